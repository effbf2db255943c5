#pragma once
// Byte strings as valid UTF-8 text, reversibly. Linux file names are bytes and Atari names are
// ATASCII, but JSON holds Unicode text only. Every well-formed UTF-8 sequence stays as it is; a
// backslash becomes "\\" and each byte that is not part of a well-formed UTF-8 sequence becomes
// "\xHH" (a backslash, "x" and two lower-case hex digits). "caf\xE9.atr" as bytes reads
// "caf\xe9.atr" as text, and "a\b" reads "a\\b".
#include <optional>
#include <string>
#include <string_view>

namespace korvel::common {

// `bytes` escaped as above; always well-formed UTF-8, and equal to `bytes` when that is
// well-formed UTF-8 without a backslash.
std::string escapeBytes(std::string_view bytes);
// The bytes escapeBytes was given; nullopt for text it cannot have made (a lone backslash, a
// backslash before anything but "\" or "x" and two hex digits).
std::optional<std::string> unescapeBytes(std::string_view text);
// Text for a terminal: well-formed UTF-8 kept, but every control character (below 0x20, DEL,
// U+0080-U+009F) and every byte of no well-formed sequence becomes ".", as the Atari name filter
// shows such bytes. A name read from a file can then not move the cursor or recolour the screen.
std::string terminalSafe(std::string_view text);
// Length of the well-formed UTF-8 sequence at the start of `bytes` (no overlong forms, no
// surrogates, at most U+10FFFF); 0 when there is none.
std::size_t utf8SequenceLength(std::string_view bytes);

}  // namespace korvel::common
