#pragma once
// Segment structure of a binary load file (text window mode 2): one line per segment with its
// position in the file, load range and length, and the run and init addresses it sets.
#include <string>
#include <string_view>

#include "viewers/generator_context.h"

namespace korvel::viewers {

// First line of the segment list (UTF-8).
inline constexpr std::string_view SEGMENT_HEADING = "Byte#   Start  Ende    L\xC3\xA4nge";

// Line of segment k of SEGMENTE (k inside the table), with " -> Run:  $hhhh" or
// " -> Init: $hhhh" for a segment loading at 0x02E0 or 0x02E2 whose vector bytes were read.
std::string segmentLine(const GenContext& ctx, int32_t k);

// Mode 2: reads the file (SEK_NR) and lists its segments up to the first one loading at
// 0x0000; a file without the FF FF header gets the T_MSG row 3 error box and no text.
void SEGM(GenContext& ctx, LineSink& sink);
// SEGM on the file already in APUFFER[0..I_MAX], without reading the disk.
void segmentListBuffer(GenContext& ctx, LineSink& sink);

}  // namespace korvel::viewers
