#pragma once
// Disk images inside another container: a gzip, bzip2 or xz stream around an ATR or XFD file,
// a DiskComm archive, or a protected disk's ATX or PRO image (read into its plain view). The
// streams are unpacked by zlib, libbz2 and liblzma. Every reader is bounded: an unpacked image is
// at most MAX_UNPACKED bytes (more than any ATR header can describe), so a small file that would
// unpack to gigabytes stops there.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disk/containers/protected_image.h"

namespace korvel::disk::inline containers {

inline constexpr std::size_t MAX_UNPACKED = std::size_t{16} << 20;

enum class Packing { None, Gzip, Bzip2, Xz, Dcm, Atx, Pro };

// The packing the first bytes of a file show (gzip 1F 8B, bzip2 "BZh", xz FD "7zXZ" 00), or a
// DiskComm archive: a name ending in ".dcm" whose first byte is 0xFA or 0xF9 (that byte alone is
// too common to tell it); an ATX image ("AT8X"), or a PRO image: a name ending in ".pro" with
// 'P' at byte 2.
Packing packingOf(std::span<const uint8_t> head, std::string_view name);

enum class UnpackFault {
    None,
    Damaged,    // the stream or archive is cut short or damaged
    TooLarge,   // it unpacks to more than MAX_UNPACKED bytes
    MultiFile,  // a DiskComm archive of several files
    NoImage,    // what it holds is no ATR or XFD image
};

struct Unpacked {
    UnpackFault fault = UnpackFault::None;
    std::vector<uint8_t> bytes;  // the image file it holds (a DiskComm archive: as an ATR)
    std::string detail;          // the library's or decoder's own words, when it gave some
};

// The image file inside `file`, packed as `packing` says; an ATX or PRO image's protection (what
// the plain view leaves out) into `protection` when given.
Unpacked unpackImage(Packing packing, std::span<const uint8_t> file,
                     Protection* protection = nullptr);

// One stream each; the output is cut at `limit` bytes (TooLarge).
Unpacked gunzip(std::span<const uint8_t> in, std::size_t limit);
Unpacked bunzip2(std::span<const uint8_t> in, std::size_t limit);
Unpacked unxz(std::span<const uint8_t> in, std::size_t limit);
// A DiskComm archive decoded to the bytes of an ATR image.
Unpacked decodeDcm(std::span<const uint8_t> in);
// An ATX or PRO image as the bytes of its plain view's ATR image, with its protection.
Unpacked decodeProtected(Packing packing, std::span<const uint8_t> in, Protection& protection);

// The container's short name: "atr", "xfd", "atr.gz", "atr.bz2", "atr.xz", "xfd.gz", ...,
// "dcm", "atx", "pro". `xfd` tells what a gzip/bzip2/xz stream holds.
std::string containerName(Packing packing, bool xfd);

// True for ATX and PRO: images whose protection a plain image cannot keep.
inline bool isProtectedImage(Packing packing) {
    return packing == Packing::Atx || packing == Packing::Pro;
}

}  // namespace korvel::disk::inline containers
