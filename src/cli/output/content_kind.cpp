/*
 * Describes a recognised file kind twice from the same facts: as a sentence in the session's
 * language and as JSON with fixed English keys. Both switch on the kind and use only the facts
 * that belong to it, then add the confidence. The tables are indexed by enum value.
 */
#include "cli/output/content_kind.h"

#include <array>
#include <cmath>
#include <utility>

#include "cli/texts/kind_texts.h"

namespace korvel::cli::inline output {

namespace {

using viewers::FileKind;
using viewers::PictureLayout;

// Writes exactly `digits` digits and drops higher bits: with 2, 0x9B gives "$9B"; with 4, it gives
// "$009B".
std::string hex(uint16_t value, int digits) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string s = "$";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) s += DIGITS[(value >> shift) & 0xF];
    return s;
}

// By PictureLayout: the shown name (the same in both languages) and the JSON key.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> LAYOUTS = {
    {{"Graphics 8", "gr8"}, {"Graphics 15", "gr15"}, {"Graphics 9", "gr9"}, {"Koala", "koala"}}};

// JSON keys by FileKind.
constexpr std::array<std::string_view, 8> KIND_KEYS = {
    "empty", "binary_load", "atari_basic", "turbo_basic", "text", "picture", "charset", "data"};

// The enum value is the index and nothing checks it, so LAYOUTS must keep the order of
// PictureLayout and grow with it; KIND_KEYS depends on FileKind in the same way.
std::string_view layoutName(PictureLayout layout) {
    return LAYOUTS[static_cast<std::size_t>(layout)].first;
}
std::string_view layoutKey(PictureLayout layout) {
    return LAYOUTS[static_cast<std::size_t>(layout)].second;
}
std::string_view kindKey(FileKind kind) {
    return KIND_KEYS[static_cast<std::size_t>(kind)];
}

// A CR LF pair has no single byte to show, so `crlf` is asked first and `eol` counts only without
// it.
std::string eolText(const viewers::KindFacts& k) {
    return k.crlf ? "CR LF" : hex(k.eol, 2);
}

}  // namespace

std::string kindText(const CliSession& session, const viewers::KindFacts& k) {
    auto tx = [&](KindText row) { return std::string(session.tx(KIND_ROWS, row)); };
    std::string s;
    switch (k.kind) {
        case FileKind::Empty:
            s = tx(KIND_EMPTY);
            break;
        case FileKind::LoadFile:
            s = tx(KIND_LOAD) + ", " + std::to_string(k.segments) + " " +
                tx(k.segments == 1 ? KIND_SEGMENT : KIND_SEGMENTS) + ", " + hex(k.firstAddress, 4) +
                "-" + hex(k.lastAddress, 4);
            if (k.init) s += ", INIT";
            // `run` is optional and is read only when set, so address 0 would still be shown.
            if (k.run) s += ", RUN " + hex(*k.run, 4);
            break;
        case FileKind::AtariBasic:
            s = tx(KIND_ATARI_BASIC);
            break;
        case FileKind::TurboBasic:
            s = tx(KIND_TURBO_BASIC);
            break;
        case FileKind::Text:
            s = tx(k.eol == 0x9B ? KIND_ATASCII_TEXT : KIND_TEXT) + ", " + tx(KIND_EOL) + " " +
                eolText(k);
            break;
        case FileKind::Picture:
            s = tx(KIND_PICTURE) + ", ";
            if (k.layout == PictureLayout::Koala) {
                s += tx(KIND_KOALA);
                // Leaves the whole switch, so a Koala picture gets no rows or colour note, but the
                // confidence below is still added.
                break;
            }
            s += std::string(layoutName(k.layout)) + ", " + std::to_string(k.rows) + " " +
                 tx(KIND_SCREEN_ROWS);
            if (k.colourRegisters) s += ", " + tx(KIND_COLOURS);
            break;
        case FileKind::Charset:
            s = tx(KIND_CHARSET) + ", " + std::to_string(k.characters) + " " + tx(KIND_CHARACTERS);
            break;
        case FileKind::Data:
            s = tx(KIND_DATA);
            break;
    }
    // Full confidence is left unsaid. Rounding matters: 0.29 * 100 comes out just under 29 in
    // floating point, and a plain cast would show 28%.
    if (k.confidence < 1.0)
        s += " (" + std::to_string(static_cast<int>(std::lround(k.confidence * 100))) + "%)";
    return s;
}

// Keys after "kind" depend on the kind, with "confidence" closing each object. Addresses are plain
// numbers here, not "$" text.
nlohmann::ordered_json kindJson(const viewers::KindFacts& k) {
    nlohmann::ordered_json j;
    j["kind"] = kindKey(k.kind);
    if (k.kind == FileKind::LoadFile) {
        j["segments"] = k.segments;
        j["first_address"] = k.firstAddress;
        j["last_address"] = k.lastAddress;
        j["init"] = k.init;
        // Without a run address the key stays, with null, so each load file has the same keys.
        j["run"] = k.run ? nlohmann::ordered_json(*k.run) : nlohmann::ordered_json(nullptr);
    } else if (k.kind == FileKind::Text) {
        // A reader must expect two types: the string "CR LF", or the byte as a number, such as 155
        // for 0x9B.
        j["eol"] = k.crlf ? nlohmann::ordered_json("CR LF") : nlohmann::ordered_json(k.eol);
    } else if (k.kind == FileKind::Picture) {
        j["layout"] = layoutKey(k.layout);
        if (k.layout != PictureLayout::Koala) {
            j["rows"] = k.rows;
            j["colour_registers"] = k.colourRegisters;
        }
    } else if (k.kind == FileKind::Charset) {
        j["characters"] = k.characters;
    }
    j["confidence"] = std::round(k.confidence * 100) / 100;
    return j;
}

}  // namespace korvel::cli::inline output
