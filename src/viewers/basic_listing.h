#pragma once
// Atari BASIC listing of the text window (mode 4): turns a tokenized program (the SAVE format)
// back into program text, one line per BASIC line.
//
// The file starts with seven little-endian words (LOMEM, VNT, VNTE, VVT, STMTAB, STMCUR,
// STARP); from byte 14 on it holds the memory image from address VNT: the variable name
// table, the value table and the tokenized lines up to the end-marker line (number 32768).
// Memory address X lies at file index X - VNT + 14.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "viewers/basic_tokens.h"
#include "viewers/generator_context.h"

namespace korvel::viewers {

struct RHEADER {
    uint16_t LOMEM = 0, VNT = 0, VNTE = 0, VVT = 0, STMTAB = 0, STMCUR = 0, STARP = 0;
};

// What BASICZEILE returns for the end of the program.
inline constexpr std::string_view LIST_END = "ListEnd";
inline constexpr uint16_t END_LINE_NUMBER = 32768;  // the direct-mode line after the program

// Decoder state of one listing, reading only `data` (the bytes of the file).
class BasicDecoder {
public:
    BasicDecoder(std::span<const uint8_t> data, platform::Dialogs& dialogs,
                 BasicDialect dialect = BasicDialect::Atari)
        : data_(data), dialogs_(dialogs), dialect_(dialect) {}

    RHEADER HEADER;
    int32_t NX_LINE = 0, ST_VARTAB = 14, EN_VARTAB = 14, EN_TOKAREA = 14;
    std::array<std::string, 128> VARTAB;  // variable names by number; "" when unnamed
    bool BRK = false;        // an unknown token was met: the listing stops after this line
    bool turboSeen = false;  // a token only Turbo-BASIC XL knows was listed

    // Reads the 14 header bytes (missing bytes count as 0) and the positions derived from them.
    void LESEHEADER();
    // Fills VARTAB from the name table (at most 128 names of at most 8 characters).
    void LESEVARLISTE();
    // Decodes the line at file index Z_IX and sets NX_LINE to the next one. Returns LIST_END
    // for the end-marker line and when no further line header lies in the data. An unknown
    // statement or operator byte, or a line shorter than 6 bytes, shows the "Kein ATARI-Basic!"
    // box, ends the text with "???" and sets BRK. Never reads outside the data.
    std::string BASICZEILE(int32_t Z_IX);
    // True when the 5-byte line header at file index Z_IX lies inside the data.
    bool lineInData(int32_t Z_IX) const {
        return Z_IX >= 0 && static_cast<int64_t>(Z_IX) + 4 < static_cast<int64_t>(data_.size());
    }

private:
    std::span<const uint8_t> data_;
    platform::Dialogs& dialogs_;
    BasicDialect dialect_;
    std::array<uint8_t, 256> DATEN_{};  // the current line, zero past its copied bytes
    int32_t end_ = 0;                   // bytes of the current line that lie in the data
    std::string lineNumber_;

    uint8_t byteAt(int32_t p) const { return p >= 0 && p < end_ ? DATEN_[p] : 0; }
    uint16_t word(std::size_t index) const;
    void unknownToken(std::string& text);
    void appendText(std::string& text, int32_t& p, bool mapped) const;
    bool appendStatement(std::string& text, int32_t& p);
    bool appendToken(std::string& text, int32_t& p);
    const std::string_view* statement(uint8_t S);
    void appendNumber(std::string& text, int32_t p, bool hex) const;
};

// Mode 4: reads the file (SEK_NR) and lists it until the end marker or an unknown token. A file
// whose first line lies outside its data is no BASIC program: the "Kein ATARI-Basic!" box
// alone, and no text.
void BASICLIST(GenContext& ctx, LineSink& sink);
// BASICLIST on the file already in APUFFER[0..I_MAX], without reading the disk; the text
// window lists Atari BASIC, korvel-cli also Turbo-BASIC XL.
void basicListBuffer(GenContext& ctx, LineSink& sink, BasicDialect dialect = BasicDialect::Atari);
// Turbo when the program in `data` lists a token that only Turbo-BASIC XL knows, else Atari.
BasicDialect detectBasicDialect(std::span<const uint8_t> data);

}  // namespace korvel::viewers
