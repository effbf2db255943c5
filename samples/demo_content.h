#pragma once
// The files on the demo disks, made from the project's own content: texts, a packed text, an
// Atari BASIC program, binary load files, pictures in the four screen formats and fonts.
#include <cstdint>
#include <string>
#include <vector>

namespace korvel::samples {

using Bytes = std::vector<uint8_t>;

// ATASCII text: each "\n" becomes the Atari end of line (155).
Bytes atasciiText(const std::string& text);
// The packed form the text reader unpacks: signature, runs (7F n b) and back-references
// (7E len/dist); literal 7E and 7F are escaped with a 00.
Bytes packedText(const Bytes& text);
// A tokenized Atari BASIC program (SAVE format) that prints a greeting in a loop.
Bytes basicProgram();
// A binary load file: code at $2000, an init routine at $2100, init and run vectors.
Bytes binaryLoadFile();
// Graphics 8 (7680 bytes, 320x192, one bit per pixel): rings.
Bytes graphics8Picture();
// Graphics 15 (7680 bytes + 4 colour registers): a sunset of stripes.
Bytes graphics15Picture();
// GTIA (7680 bytes, two 16-level pixels per byte): shaded bars.
Bytes gtiaPicture();
// Koala, horizontally compressed (FF 80 header, colour registers at 13-17, records from 27).
Bytes koalaPicture();
// A 1024-byte font: digits and capital letters drawn from a 5x7 table, line graphics elsewhere.
Bytes monoFont();
// A 1024-byte four-colour font of bricks, tiles and stripes.
Bytes colourFont();

}  // namespace korvel::samples
