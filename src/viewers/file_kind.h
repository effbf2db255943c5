#pragma once
// What a file holds, told from its bytes alone (never from its name): a binary load file, an
// Atari BASIC or Turbo-BASIC XL program, ATASCII or PC text, a picture (a screen dump of 40
// bytes a row, optionally with colour registers after it, or Koala-compressed), a character
// set, or data. Where the bytes allow more than one reading the confidence is below 1.
#include <cstdint>
#include <optional>
#include <span>

namespace korvel::viewers {

// (The order is that of the tables in cli/output/content_kind.cpp.)
enum class FileKind { Empty, LoadFile, AtariBasic, TurboBasic, Text, Picture, Charset, Data };

// Screen layouts of a picture.
enum class PictureLayout { Gr8, Gr15, Gr9, Koala };

struct KindFacts {
    FileKind kind = FileKind::Data;
    double confidence = 1.0;  // 0..1: how sure the reading is
    // LoadFile
    int segments = 0;
    uint16_t firstAddress = 0, lastAddress = 0;  // lowest start and highest end of the segments
    bool init = false;
    std::optional<uint16_t> run;
    // Text: the end-of-line byte (0x9B, 0x0A, 0x0D); crlf for CR LF pairs
    uint8_t eol = 0x9B;
    bool crlf = false;
    // Picture
    PictureLayout layout = PictureLayout::Gr8;
    int rows = 0;                  // screen rows of a dump (40 bytes each)
    bool colourRegisters = false;  // colour bytes follow the screen data
    // Charset
    int characters = 0;
};

// The reading of `bytes` that fits them best.
KindFacts detectFileKind(std::span<const uint8_t> bytes);

}  // namespace korvel::viewers
