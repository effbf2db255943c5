#pragma once
// Decoders of the four Atari picture formats read into the file buffer:
//   Graphics 8   320x192, 1 bit per pixel, 40 bytes a row, at most 7680 bytes drawn;
//   Graphics 15  160x192, 2 bits per pixel; a 7684-byte file carries the colour registers
//                for pixel values 0-3 in its last four bytes;
//   GTIA         80 pixels a row, 4 bits per pixel, every byte of the file drawn;
//   Koala        160x192 compressed: a 27-byte header (FF 80, compression type at 7, colour
//                registers at 13-15 and 17), then run-length records laid out in vertical
//                8-pixel columns (even rows first) or horizontal rows.
// Every decoder fills the whole surface with the background first and never reads past
// APUFFER[I_MAX] nor past the end of the buffer it is given.
#include <cstdint>
#include <span>
#include <string>

#include "graphics/palette.h"
#include "graphics/surface.h"
#include "lang/sprache.h"
#include "platform/dialogs.h"

namespace korvel::graphics {

// TYP values of a picture.
enum PictureType : int32_t { GR8 = 0, GR15 = 1, GTIA = 2, KOALA = 3 };

// The four status fields of the picture window.
struct StatusTexts {
    std::string format, width, height, compression;
};

// What a decoder draws with and reports to.
struct PictureTarget {
    Surface& surface;
    Palette& palette;  // PALETTE[0..3] may be taken from the file when F_RD
    const lang::Sprache& sprache;
    platform::Dialogs& dialogs;
    StatusTexts& status;
};

// Graphics 8: bytes 0..min(7679, I_MAX), set bits in SW[1] on SW[0].
void COLOR8BILD(std::span<const uint8_t> APUFFER, int32_t I_MAX, PictureTarget& t);
// Graphics 15: bytes 0..min(7679, I_MAX); a file of exactly 7684 bytes sets PALETTE[0..3] from
// its last four bytes when F_RD.
void COLOR15BILD(std::span<const uint8_t> APUFFER, int32_t I_MAX, PictureTarget& t);
// GTIA: every byte, two nibbles per byte; rows past 191 fall outside and are not drawn.
void COLOR10BILD(std::span<const uint8_t> APUFFER, int32_t I_MAX, PictureTarget& t);
// Koala: an unknown compression type (or a file too short to hold it) shows B_STA[1] as an
// error and leaves surface and status untouched; a run past the end of the file ends decoding.
void PACKBILD(std::span<const uint8_t> APUFFER, int32_t I_MAX, PictureTarget& t);

// The show-picture command's guess: 1 for a 7684-byte file, 3 when it starts FF 80 (wins),
// otherwise 0.
int32_t guessPictureType(std::span<const uint8_t> APUFFER, int32_t I_MAX);

// Index of the last byte a decoder may read: I_MAX, but never past the buffer; -1 when empty.
int32_t lastReadableIndex(std::span<const uint8_t> APUFFER, int32_t I_MAX);

}  // namespace korvel::graphics
