#pragma once
// A whole ATR or XFD image held in memory for changing it: the sectors as records of the
// sector size (sector N at (N-1)*sectorSize; a double-density disk keeps sectors 1-3 in the
// first 128 bytes of their records) and what is needed to write the container back as it was:
// the ATR header and whether sectors 1-3 are stored with 128 bytes.
//
// Only images whose size matches their header exactly are taken: a writer must not guess
// where sectors lie.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "disk/image/large_buffer.h"

namespace korvel::disk::inline image {

enum class Container { Atr, Xfd };

struct DiskImage {
    Container container = Container::Atr;
    std::array<uint8_t, 16> header{};  // ATR only; kept as read (bytes 7-15 are the maker's)
    bool shortBoot = false;            // 256-byte sectors, sectors 1-3 stored with 128 bytes
    int32_t sectorSize = 128;
    int32_t sectorCount = 0;
    ZeroBytes records;  // sectorCount * sectorSize bytes
    // A blank image's sectors handed out for writing (by sector() of a non-const image), one
    // flag per sector number: the others still hold the zeros the image began with. Empty for
    // an image made otherwise, and cleared by whoever writes `records` directly: any sector
    // may then hold data.
    std::vector<bool> written;

    // The record of sector `n`; empty outside 1..sectorCount.
    std::span<uint8_t> sector(int32_t n);
    std::span<const uint8_t> sector(int32_t n) const;
    // Bytes of sector `n` that are stored (128 for boot sectors of a short-boot image).
    int32_t storedSize(int32_t n) const;
};

// The image in `bytes` (an XFD when `xfd`); nullopt for a size that matches no XFD or not
// exactly its ATR header, an ATR without the 0x96 0x02 signature, or sector sizes other than
// 128 and 256.
std::optional<DiskImage> parseImage(std::span<const uint8_t> bytes, bool xfd);
// parseImage into `image`, whose room for the records is kept for them: a caller that parses
// image after image (an index run) then maps and faults in no fresh memory for each. False
// where parseImage gives nullopt (`image` then holds nothing of use).
bool parseImageInto(std::span<const uint8_t> bytes, bool xfd, DiskImage& image);

// The file bytes of the image: ATR header (paragraph count and sector size set from the
// geometry) or nothing for an XFD, then the sectors as stored.
std::vector<uint8_t> imageBytes(const DiskImage& image);

// A stretch of an image file: `bytes`, then `zeros` bytes of zero.
struct ImagePiece {
    std::span<const uint8_t> bytes;
    std::size_t zeros = 0;
};

// The same bytes in parts, the sectors not copied: `head`, the ATR header and the boot sectors
// of a short-boot image as stored, then `body`, the records from there on, where sectors a
// blank image never handed out for writing are given as zeros (see DiskImage::written).
struct ImageFileParts {
    std::vector<uint8_t> head;
    std::vector<ImagePiece> body;  // into the image's records: valid while they are

    // `head`, then `body`.
    std::vector<ImagePiece> pieces() const;
};
ImageFileParts imageParts(const DiskImage& image);

// A new image of zero sectors. XFD only for the sizes an XFD can hold (see xfdHolds); a
// double-density ATR stores sectors 1-3 with 128 bytes.
DiskImage blankImage(int32_t sectorSize, int32_t sectorCount, Container container);

// True when an XFD file can hold this geometry (it has no header to tell the size otherwise).
bool xfdHolds(int32_t sectorSize, int32_t sectorCount);

}  // namespace korvel::disk::inline image
