#include "viewers/basic_listing.h"

#include <algorithm>

#include "common/charsets.h"
#include "viewers/basic_number.h"
#include "viewers/basic_tokens.h"

namespace korvel::viewers {

namespace {
constexpr int32_t HEADER_SIZE = 14;
constexpr int32_t MIN_LINE_LENGTH = 6;  // number, length, statement offset, token, EOL
// The message is German in both languages.
constexpr std::string_view NOT_BASIC = "Kein ATARI-Basic!";
constexpr std::string_view UNKNOWN_STATEMENT = "\n\rUnbekanntes Statement in Zeile ";
}  // namespace

uint16_t BasicDecoder::word(std::size_t index) const {
    const uint8_t lo = index < data_.size() ? data_[index] : 0;
    const uint8_t hi = index + 1 < data_.size() ? data_[index + 1] : 0;
    return static_cast<uint16_t>(lo | hi << 8);
}

void BasicDecoder::LESEHEADER() {
    HEADER = {word(0), word(2), word(4), word(6), word(8), word(10), word(12)};
    const int32_t base = HEADER_SIZE - HEADER.VNT;
    ST_VARTAB = HEADER_SIZE;
    EN_VARTAB = HEADER.VNTE + base;
    NX_LINE = HEADER.STMTAB + base;
    EN_TOKAREA = HEADER.STMCUR + base;
}

void BasicDecoder::LESEVARLISTE() {
    VARTAB.fill({});
    const int32_t limit = std::min(EN_VARTAB, static_cast<int32_t>(data_.size()));
    int32_t pos = ST_VARTAB;
    for (std::size_t n = 0; pos < limit; ++n) {
        std::string name;
        while (pos < limit) {
            const uint8_t b = data_[static_cast<std::size_t>(pos++)];
            const char c = static_cast<char>(b & 0x7F);
            // digits, letters and "$" stay; the "(" of an array name does not
            if ((c > '/' || c == '$') && name.size() < 8) name.push_back(c);
            if (b & 0x80) break;  // bit 7 marks the last character of a name
        }
        if (n < VARTAB.size()) VARTAB[n] = std::move(name);
    }
}

void BasicDecoder::unknownToken(std::string& text) {
    dialogs_.message(std::string(NOT_BASIC).append(UNKNOWN_STATEMENT).append(lineNumber_),
                     platform::Icon::Error, platform::Buttons::Ok);
    text += "???";
    BRK = true;
}

// REM and DATA text from p up to the ATASCII end of line, mapped for the first statement of a
// line and raw after ":" or THEN.
void BasicDecoder::appendText(std::string& text, int32_t& p, bool mapped) const {
    for (; p < end_ && DATEN_[p] != ATASCII_EOL; ++p) {
        if (mapped)
            text.push_back(static_cast<char>(ATASCII(DATEN_[p])));
        else
            text += common::cp437ToUtf8(DATEN_[p]);
    }
}

// The name of statement token S in the decoder's dialect; nullptr when unknown.
const std::string_view* BasicDecoder::statement(uint8_t S) {
    const std::string_view* name = statementName(S, dialect_);
    if (name && S > LAST_STATEMENT) turboSeen = true;
    return name;
}

// The BCD constant after the token at p; Turbo-BASIC XL's hexadecimal ones as "$" and four
// digits (a value that is no 16-bit integer falls back to decimal).
void BasicDecoder::appendNumber(std::string& text, int32_t p, bool hex) const {
    std::array<uint8_t, 6> bcd;
    for (int32_t i = 0; i < 6; ++i) bcd[static_cast<std::size_t>(i)] = byteAt(p + 1 + i);
    if (bcd[0] == 0) bcd[0] = 0x40;  // the stored zero
    if (hex) {
        // d1d2.d3d4... x 100^(E-64): an integer below 65536 has E from 0x40 to 0x42
        const int32_t pairs = bcd[0] - 0x40 + 1;
        uint32_t value = 0;
        bool integer = pairs >= 1 && pairs <= 3;
        for (int32_t i = 0; i < 5 && integer; ++i) {
            const uint8_t b = bcd[static_cast<std::size_t>(i + 1)];
            const uint32_t pair = (b >> 4) * 10u + (b & 0xF);
            if (i < pairs)
                value = value * 100 + pair;
            else if (pair != 0)
                integer = false;
        }
        if (integer && value <= 0xFFFF) {
            static constexpr char DIGITS[] = "0123456789ABCDEF";
            text += '$';
            for (int shift = 12; shift >= 0; shift -= 4) text += DIGITS[(value >> shift) & 0xF];
            return;
        }
    }
    text += BCDTOSTRING(bcd);
}

// The statement whose token is at p (after ":" or THEN); false when the line is done.
bool BasicDecoder::appendStatement(std::string& text, int32_t& p) {
    if (p >= end_) return false;
    const uint8_t S = DATEN_[p];
    const std::string_view* name = statement(S);
    if (!name) {
        unknownToken(text);
        return false;
    }
    text += *name;
    ++p;
    if (S > 1) return true;
    appendText(text, p, false);  // REM or DATA: the rest of the line is text
    return false;
}

// One token of a statement at p; false when the line is done.
bool BasicDecoder::appendToken(std::string& text, int32_t& p) {
    const uint8_t T = DATEN_[p];
    const bool hex = T == TOK_HEX_NUMBER && dialect_ == BasicDialect::Turbo;
    if (T == TOK_NUMBER || hex) {
        // A constant cut off by the end of the file has no value to show; the line ends there.
        if (p + 7 > end_) return false;
        appendNumber(text, p, hex);
        turboSeen = turboSeen || hex;
        p += 7;
    } else if (T == TOK_STRING) {
        const int32_t n = byteAt(p + 1);
        text += '"';
        for (int32_t i = p + 2; i < std::min(p + 2 + n, end_); ++i)
            text.push_back(static_cast<char>(ATASCII(DATEN_[i])));
        text += '"';
        p += n + 2;
    } else if (T >= TOK_FIRST_VARIABLE) {
        text += VARTAB[T - TOK_FIRST_VARIABLE];
        ++p;
    } else if (T == TOK_EOL) {
        return false;
    } else if (T == TOK_COLON) {
        text += ':';
        p += 2;  // the token and the next statement's offset byte
        return appendStatement(text, p);
    } else if (T == TOK_THEN) {
        text += OPERANDLIST[TOK_THEN];
        const uint8_t exponent = byteAt(p + 2);
        // THEN followed by a line number (a constant below 10^6) or by a statement
        if (byteAt(p + 1) == TOK_NUMBER && exponent >= 0x40 && exponent <= 0x42) {
            p += 1;
        } else {
            p += 2;
            return appendStatement(text, p);
        }
    } else if (const std::string_view* name = operatorName(T, dialect_)) {
        text += *name;
        turboSeen = turboSeen || T > TOK_LAST_OPERATOR;
        ++p;
    } else {
        unknownToken(text);
        return false;
    }
    return true;
}

std::string BasicDecoder::BASICZEILE(int32_t Z_IX) {
    const auto size = static_cast<int64_t>(data_.size());
    if (!lineInData(Z_IX)) return std::string(LIST_END);
    DATEN_.fill(0);
    int32_t length = std::max(data_[Z_IX + 2], data_[Z_IX + 3]);  // ZEILEN_LN, TOKEN_LN
    end_ = static_cast<int32_t>(std::min<int64_t>(std::max(length, 5), size - Z_IX));
    std::copy_n(data_.begin() + Z_IX, end_, DATEN_.begin());
    NX_LINE = Z_IX + length;
    const uint16_t number = static_cast<uint16_t>(DATEN_[0] | DATEN_[1] << 8);
    const uint8_t TOKEN = DATEN_[4];
    lineNumber_ = std::to_string(number);

    std::string text = lineNumber_ + " ";
    const std::string_view* name = statementName(TOKEN, dialect_);
    if (!name) unknownToken(text);
    if (number == END_LINE_NUMBER) return std::string(LIST_END);
    if (BRK) return text;
    if (length < MIN_LINE_LENGTH) {
        unknownToken(text);
        return text;
    }
    text += *statement(TOKEN);
    int32_t p = 5;
    if (TOKEN <= 1) {  // REM or DATA
        appendText(text, p, true);
        return text;
    }
    while (p < end_ && appendToken(text, p)) {
    }
    return text;
}

void BASICLIST(GenContext& ctx, LineSink& sink) {
    ctx.ub.I_MAX = ctx.disk.LESEFILE(ctx.ub.SEK_NR);
    basicListBuffer(ctx, sink);
}

void basicListBuffer(GenContext& ctx, LineSink& sink, BasicDialect dialect) {
    BasicDecoder decoder(ctx.data(), ctx.dialogs(), dialect);
    decoder.LESEHEADER();
    decoder.LESEVARLISTE();
    if (!decoder.lineInData(decoder.NX_LINE)) {
        ctx.dialogs().message(NOT_BASIC, platform::Icon::Error, platform::Buttons::Ok);
        return;
    }
    LineWriter out(sink, ctx);
    while (true) {
        const std::string text = decoder.BASICZEILE(decoder.NX_LINE);
        if (text == LIST_END || !out.put(text) || decoder.BRK) return;
    }
}

}  // namespace korvel::viewers

namespace korvel::viewers {

BasicDialect detectBasicDialect(std::span<const uint8_t> data) {
    platform::SilentDialogs silent;
    BasicDecoder decoder(data, silent, BasicDialect::Turbo);
    decoder.LESEHEADER();
    // Only a header as BASIC saves it (LOMEM 0, the tables in ascending order) can be a
    // Turbo-BASIC XL program; any other bytes keep Atari BASIC's own refusal.
    const RHEADER& h = decoder.HEADER;
    if (h.LOMEM != 0 || !(h.VNT <= h.VNTE && h.VNTE <= h.VVT && h.VVT <= h.STMTAB &&
                          h.STMTAB <= h.STMCUR && h.STMCUR <= h.STARP))
        return BasicDialect::Atari;
    decoder.LESEVARLISTE();
    // Every line is visited once at most: each step moves forward through the data.
    for (int32_t at = decoder.NX_LINE; decoder.lineInData(at) && !decoder.BRK;) {
        if (decoder.BASICZEILE(at) == LIST_END || decoder.turboSeen) break;
        if (decoder.NX_LINE <= at) break;
        at = decoder.NX_LINE;
    }
    return decoder.turboSeen ? BasicDialect::Turbo : BasicDialect::Atari;
}

}  // namespace korvel::viewers
