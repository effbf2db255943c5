#pragma once
// Where a hex dump or disassembly starts, and the segment stepping of the text window.
//
// An Atari binary load file (FF FF header) is a chain of segments, each loaded to its own
// address range; DOS runs the word stored at 0x02E0 after loading (RUN) and calls the word at
// 0x02E2 while loading (INIT). For such a file of the binary class the user types a load
// address in hex; for any other file a byte number in decimal.
#include <cstdint>
#include <string_view>

#include "viewers/generator_context.h"

namespace korvel::viewers {

inline constexpr uint16_t RUNAD = 0x02E0;   // DOS run vector
inline constexpr uint16_t INITAD = 0x02E2;  // DOS init vector

// The run address of the load file in APUFFER (first segment covering 0x02E0), 0 when there
// is none or its bytes lie beyond the data read.
uint16_t LESERUN(const GenContext& ctx);
// The init address (first segment covering 0x02E2), 0 when there is none or it was cut off.
uint16_t LESEINIT(const GenContext& ctx);

// Number of leading SEGMENTE entries that searches and lists use: those before the first one
// loading at 0x0000, which serves as the end mark (at most SEG_MAX).
int32_t segmentCount(const disk::AtariDisk& disk);

// Load address typed by the user: after a leading "$" the next 4 characters, else the first
// 4, read as hex; anything that is not hex gives 0.
uint16_t parseStartAddress(std::string_view text);
// Byte number typed by the user: a decimal integer (blanks around it allowed); anything else,
// and a negative number, gives 0.
int32_t parseByteNumber(std::string_view text);

// Start-address input of the hex dump and disassembly, on the file in APUFFER[0..I_MAX]. Sets
// the cursor and the segment controls, or F_ABBR when the user cancelled. A load file without
// any usable segment is asked for a byte number instead. LN never reaches past I_MAX.
void STARTEINGABE(GenContext& ctx, DumpCursor& c);

// The user moved SegmentUpDown to `position` (kept within 1..SEG_MAX). When the shown segment
// changes, its whole hex dump is written to `sink` (a fresh text) and true returned; false
// means nothing changed and the shown text stays.
bool SegmentUpDownClick(GenContext& ctx, int32_t position, LineSink& sink);

// "neue Startadresse": reads the file again, asks for an address and writes the hex dump
// (TYP 1) or disassembly (TYP 3) from there to `sink` (a fresh text); true when written. False
// when cancelled (F_ABBR true) or when the segment controls are not shown; the text stays.
bool StartadrClick(GenContext& ctx, LineSink& sink);
// StartadrClick on the file already in APUFFER[0..I_MAX], without reading the disk.
bool restartFromBuffer(GenContext& ctx, LineSink& sink);

}  // namespace korvel::viewers
