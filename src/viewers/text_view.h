#pragma once
// Plain text of the text window (mode 0): the file read as text (unpacked, ATASCII turned into
// PC text bytes), one line per end-of-line code, long lines wrapped at 80 characters.
#include <cstdint>
#include <span>

#include "viewers/generator_context.h"

namespace korvel::viewers {

// Longest line the plain-text view shows.
inline constexpr std::size_t TEXT_LINE_MAX = 80;

// Mode 0: I_MAX := LESETEXT(SEK_NR), then the lines of APUFFER[0..I_MAX]. A full text area
// shows PUFFERVOLL once and ends the text.
void TEXT(GenContext& ctx, LineSink& sink);

// The lines of PC text bytes (0x0D ends a line, code page 437 shown as UTF-8). A line that
// reaches 81 characters breaks after its last space or "-" among the first 80, or after the
// 80th character when there is none. False when the text area became full.
bool writeTextLines(LineWriter& out, std::span<const uint8_t> text);

}  // namespace korvel::viewers
