#pragma once
// Saving the working copy as a new image file. An ATR gets the 16-byte header (0x96 0x02, size
// in 16-byte paragraphs at bytes 2-3 and 6, sector size at 4-5); any other extension (".xfd")
// gets the raw sectors. A double-density image whose boot sectors 1-3 came with 128 bytes each
// is saved that way again as ATR, which is how other Atari tools expect it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "disk/atari_disk.h"
#include "platform/dialogs.h"

namespace korvel::sector_editor {

// Bytes sector `nr` holds on the disk: 128 for the boot sectors 1-3 of a double-density image
// read with short boot sectors (the second half of their records is only padding), SEK_LN
// otherwise.
int32_t storedSectorLength(const disk::AtariDisk& disk, int32_t nr);
// ATR header for `paragraphs` 16-byte paragraphs (bits 0-23 kept) of SEK_LN-byte sectors.
std::array<uint8_t, 16> atrHeader(uint32_t paragraphs, int32_t SEK_LN);
// True when the path ends in ".atr", in any case.
bool hasAtrExtension(std::string_view path);
// The sector data to save: SEK_MAX sectors of the working copy, boot sectors cut to 128 bytes
// when `atr` and the image was read that way. Missing bytes of a short working copy are 0.
std::vector<uint8_t> imageBody(const disk::AtariDisk& disk, bool atr);
// Writes the working copy to NAME (case kept) through a temporary file in the same folder that
// replaces NAME only once every byte is written, so a failed save leaves an existing NAME
// intact. False on failure: reported with IO_FEHLER, code in disk.IOSTA.
bool COPYDISKFILE(disk::AtariDisk& disk, platform::Dialogs& dialogs, const std::string& NAME);

}  // namespace korvel::sector_editor
