// Telling a packed image by its first bytes and handing it to its unpacker.
#include "disk/containers/packed_image.h"

#include <algorithm>
#include <array>

#include "common/strings.h"
#include "disk/containers/convert_image.h"

namespace korvel::disk::inline containers {

namespace {

// Tells how a file is packed from its first bytes, with the name as a second witness where those
// bytes are weak, and turns it into the bytes of a plain image. The Packing chosen by packingOf
// steers the rest: unpackImage gives the three stream kinds to their unpackers with one shared
// size limit and sends ATX and PRO through decodeProtected, which also hands back the protection.
// containerName turns the same value into a short label.
bool startsWith(std::span<const uint8_t> head, std::initializer_list<uint8_t> magic) {
    return head.size() >= magic.size() && std::equal(magic.begin(), magic.end(), head.begin());
}

// Just the name's tail is upper-cased, so `extension` must be given in upper case: "disk.dcm"
// matches ".DCM". The size test comes first because a shorter name would make the substr start
// wrap around.
bool endsWith(std::string_view name, std::string_view extension) {
    return name.size() >= extension.size() &&
           common::upperAscii(std::string(name.substr(name.size() - extension.size()))) ==
               extension;
}

}  // namespace

// A signature wins over the name: a file called "x.pro" that starts with 1F 8B is Gzip. A head too
// short for a signature does not match it, so xz needs at least 6 bytes here.
Packing packingOf(std::span<const uint8_t> head, std::string_view name) {
    if (startsWith(head, {0x1F, 0x8B})) return Packing::Gzip;
    if (startsWith(head, {'B', 'Z', 'h'})) return Packing::Bzip2;
    if (startsWith(head, {0xFD, '7', 'z', 'X', 'Z', 0x00})) return Packing::Xz;
    // DiskComm: byte 0 is 0xFA (one file) or 0xF9 (part of several).
    if (endsWith(name, ".DCM") && !head.empty() && (head[0] == 0xFA || head[0] == 0xF9))
        return Packing::Dcm;
    if (startsWith(head, {'A', 'T', '8', 'X'})) return Packing::Atx;
    // PRO: a record count, then 'P'; the count alone says too little to tell it.
    if (endsWith(name, ".PRO") && head.size() >= 3 && head[2] == 'P') return Packing::Pro;
    return Packing::None;
}

// `protection` may be null, and is written only when an ATX or PRO image decodes; otherwise the
// caller's object keeps what it held.
Unpacked unpackImage(Packing packing, std::span<const uint8_t> file, Protection* protection) {
    switch (packing) {
        case Packing::Gzip:
            return gunzip(file, MAX_UNPACKED);
        case Packing::Bzip2:
            return bunzip2(file, MAX_UNPACKED);
        case Packing::Xz:
            return unxz(file, MAX_UNPACKED);
        case Packing::Dcm:
            return decodeDcm(file);
        case Packing::Atx:
        case Packing::Pro: {
            Protection unused;
            return decodeProtected(packing, file, protection ? *protection : unused);
        }
        case Packing::None:
            break;
    }
    // Packing::None ends here: the file is copied whole, without a test that it is an image.
    return {UnpackFault::None, std::vector<uint8_t>(file.begin(), file.end()), ""};
}

Unpacked decodeProtected(Packing packing, std::span<const uint8_t> file, Protection& protection) {
    ProtectedRead read = packing == Packing::Atx ? readAtx(file) : readPro(file);
    Unpacked out;
    if (read.fault == ProtectedFault::NotThisFormat) {
        out.fault = UnpackFault::NoImage;
        return out;
    }
    if (read.fault == ProtectedFault::Damaged) {
        out.fault = UnpackFault::Damaged;
        out.detail = std::move(read.detail);
        return out;
    }
    const ProtectedImage& image = read.image;
    out.bytes = plainAtr(image.sectorSize, image.sectorCount, image.records);
    // Moved after plainAtr has used the records, since `image` refers into the same `read`.
    protection = std::move(read.image.protection);
    return out;
}

std::string containerName(Packing packing, bool xfd) {
    const std::string inner = xfd ? "xfd" : "atr";
    switch (packing) {
        case Packing::Gzip:
            return inner + ".gz";
        case Packing::Bzip2:
            return inner + ".bz2";
        case Packing::Xz:
            return inner + ".xz";
        case Packing::Dcm:
            return "dcm";
        case Packing::Atx:
            return "atx";
        case Packing::Pro:
            return "pro";
        case Packing::None:
            break;
    }
    return inner;
}

}  // namespace korvel::disk::inline containers
