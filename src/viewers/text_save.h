#pragma once
// Saving the text of the text window as a PC text file: UTF-8, every line ended by CR LF,
// written through a temporary file so a failed save never leaves half a file behind.
#include <string>
#include <string_view>

namespace korvel::viewers {

// File name proposed for a shown Atari file: its listed name without blanks with the
// extension replaced by "txt" (README.DOC -> README.txt, GAME.XL -> GAME.txt); a name without
// extension gets ".txt" (README. -> README.txt), no name gives "txt".
std::string proposedTextName(std::string_view atariName);

// The lines of `lfText` (joined by "\n"), each followed by CR LF; "" stays empty.
std::string textFileBytes(std::string_view lfText);

// Writes textFileBytes(lfText) to `path`, replacing an existing file in one step. Returns ""
// on success, otherwise the system's text of the error (the target is then unchanged).
std::string saveTextFile(const std::string& path, std::string_view lfText);

}  // namespace korvel::viewers
