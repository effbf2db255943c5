// The in-memory ATR/XFD image of the writer: parsing a file's bytes and writing them back.
#include "disk/image/disk_image.h"

#include <algorithm>

#include "disk/image/large_buffer.h"

namespace korvel::disk::inline image {

namespace {

constexpr std::size_t ATR_HEADER = 16;
constexpr int32_t BOOT_SECTORS = 3;
constexpr int32_t BOOT_BYTES = 128;

struct XfdGeometry {
    int32_t sectorSize;
    int32_t sectors;
};
// The sizes an XFD file is recognised by (single, enhanced, double density, 1440-sector DD).
constexpr std::array<XfdGeometry, 4> XFD_GEOMETRIES = {
    {{128, 720}, {128, 1040}, {256, 720}, {256, 1440}}};

// Works in 64 bits and caps the boot sectors at `count`, so an image of fewer than three sectors
// still adds up. Example: 720 sectors of 256 bytes with short boot give 3 * 128 + 717 * 256 =
// 183936.
int64_t storedBytes(int32_t sectorSize, int32_t count, bool shortBoot) {
    if (!shortBoot) return int64_t{sectorSize} * count;
    const int32_t boot = std::min(count, BOOT_SECTORS);
    return int64_t{BOOT_BYTES} * boot + int64_t{sectorSize} * (count - boot);
}

// Stored bytes of the sectors into records of sectorSize (boot sectors of a short-boot image
// into the first half of theirs, the rest of those records zero as fresh room is).
void fillRecords(DiskImage& image, std::span<const uint8_t> stored) {
    const auto size = static_cast<std::size_t>(image.sectorSize) * image.sectorCount;
    // Room taken back from an earlier image still holds its bytes (see ZeroBytes).
    if (image.records.capacity() == 0)
        image.records.resize(size);
    else
        image.records.assign(size, 0);
    // Advances by stored bytes while the target advances by whole records: with short boot, sector
    // 4 is read at 384 and lands at 768. `stored` must hold all the bytes storedBytes counts, as
    // nothing here checks its length.
    std::size_t from = 0;
    for (int32_t s = 1; s <= image.sectorCount; ++s) {
        const auto n = static_cast<std::size_t>(image.storedSize(s));
        std::copy_n(stored.begin() + static_cast<std::ptrdiff_t>(from), n, image.sector(s).begin());
        from += n;
    }
}

// Runs of the records from sector `from` on: the written sectors as they are, the ones a blank
// image never handed out as zeros.
std::vector<ImagePiece> recordPieces(const DiskImage& image, int32_t from) {
    const auto records = std::span<const uint8_t>(image.records);
    // Also valid for sectorCount + 1, where it gives the end of the records; both the run ends and
    // an empty rest rely on that.
    const auto at = [&](int32_t s) { return static_cast<std::size_t>(s - 1) * image.sectorSize; };
    if (image.written.empty()) return {{records.subspan(at(from)), 0}};
    const auto written = [&](int32_t s) { return image.written[static_cast<std::size_t>(s)]; };
    std::vector<ImagePiece> out;
    for (int32_t s = from; s <= image.sectorCount;) {
        // Each pass takes a written run and the unwritten run after it, either of which may be
        // empty, but not both, so the loop advances. With sectors 1, 2 and 5 of 6 written, the
        // pieces are 1-2 plus two sectors of zeros, then 5 plus one.
        const int32_t dataFrom = s;
        while (s <= image.sectorCount && written(s)) ++s;
        const int32_t zerosFrom = s;
        while (s <= image.sectorCount && !written(s)) ++s;
        out.push_back(
            {records.subspan(at(dataFrom), at(zerosFrom) - at(dataFrom)), at(s) - at(zerosFrom)});
    }
    return out;
}

}  // namespace

std::span<uint8_t> DiskImage::sector(int32_t n) {
    if (n < 1 || n > sectorCount) return {};
    // Handing the record out counts as writing it, even if the caller only reads; use the const
    // overload to look without marking.
    if (!written.empty()) written[static_cast<std::size_t>(n)] = true;
    const auto size = static_cast<std::size_t>(sectorSize);
    return std::span<uint8_t>(records).subspan(static_cast<std::size_t>(n - 1) * size, size);
}

std::span<const uint8_t> DiskImage::sector(int32_t n) const {
    if (n < 1 || n > sectorCount) return {};
    const auto size = static_cast<std::size_t>(sectorSize);
    return std::span<const uint8_t>(records).subspan(static_cast<std::size_t>(n - 1) * size, size);
}

int32_t DiskImage::storedSize(int32_t n) const {
    return shortBoot && n <= BOOT_SECTORS ? BOOT_BYTES : sectorSize;
}

bool xfdHolds(int32_t sectorSize, int32_t sectorCount) {
    return std::any_of(XFD_GEOMETRIES.begin(), XFD_GEOMETRIES.end(), [&](const XfdGeometry& g) {
        return g.sectorSize == sectorSize && g.sectors == sectorCount;
    });
}

bool parseImageInto(std::span<const uint8_t> bytes, bool xfd, DiskImage& image) {
    // The buffer is moved out before the reset and put back emptied, so its room survives while
    // every other field, `written` included, returns to its default. With `written` empty, the
    // sector() calls in fillRecords mark nothing.
    ZeroBytes room = std::move(image.records);
    room.clear();
    image = DiskImage{};
    image.records = std::move(room);
    if (xfd) {
        image.container = Container::Xfd;
        for (const XfdGeometry& g : XFD_GEOMETRIES)
            if (storedBytes(g.sectorSize, g.sectors, false) == static_cast<int64_t>(bytes.size())) {
                image.sectorSize = g.sectorSize;
                image.sectorCount = g.sectors;
                fillRecords(image, bytes);
                return true;
            }
        return false;
    }
    if (bytes.size() < ATR_HEADER || bytes[0] != 0x96 || bytes[1] != 0x02) return false;
    std::copy_n(bytes.begin(), ATR_HEADER, image.header.begin());
    // Low byte first: 0x00 0x01 is 256.
    const int32_t size = bytes[4] + 256 * bytes[5];
    if (size != 128 && size != 256) return false;
    const int64_t body = static_cast<int64_t>(bytes.size() - ATR_HEADER);
    // The length is counted in 16-byte paragraphs, its low 16 bits in bytes 2 and 3 and the top 8
    // in byte 6.
    const int64_t claimed =
        16 * (int64_t{bytes[2]} + 256 * int64_t{bytes[3]} + 65536 * int64_t{bytes[6]});
    if (claimed != body) return false;
    image.sectorSize = size;
    // Three 128-byte boot sectors leave a remainder of 128: 183936 % 256 is 128, and the count
    // becomes 3 + (183936 - 384) / 256 = 720.
    image.shortBoot = size == 256 && body % 256 == 128;
    image.sectorCount = static_cast<int32_t>(
        image.shortBoot ? BOOT_SECTORS + (body - BOOT_SECTORS * BOOT_BYTES) / 256 : body / size);
    // The divisions above round, so the count is turned back into bytes. A 256-byte image with a
    // body of 128 gives 2 sectors, or 256 bytes, and is refused.
    if (storedBytes(size, image.sectorCount, image.shortBoot) != body) return false;
    fillRecords(image, bytes.subspan(ATR_HEADER));
    return true;
}

std::optional<DiskImage> parseImage(std::span<const uint8_t> bytes, bool xfd) {
    DiskImage image;
    if (!parseImageInto(bytes, xfd, image)) return std::nullopt;
    return image;
}

std::vector<uint8_t> imageBytes(const DiskImage& image) {
    std::size_t size = 0;
    // Must stay alive through the copying below: the first piece points into its `head`.
    const ImageFileParts parts = imageParts(image);
    const std::vector<ImagePiece> pieces = parts.pieces();
    for (const ImagePiece& p : pieces) size += p.bytes.size() + p.zeros;
    std::vector<uint8_t> out;
    reserveLarge(out, size);
    for (const ImagePiece& p : pieces) {
        out.insert(out.end(), p.bytes.begin(), p.bytes.end());
        out.resize(out.size() + p.zeros, 0);
    }
    return out;
}

std::vector<ImagePiece> ImageFileParts::pieces() const {
    // Points into this object's `head`, so the result must not outlive it. For an XFD this piece
    // is empty.
    std::vector<ImagePiece> out{{head, 0}};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

ImageFileParts imageParts(const DiskImage& image) {
    const int64_t body = storedBytes(image.sectorSize, image.sectorCount, image.shortBoot);
    ImageFileParts out;
    if (image.container == Container::Atr) {
        // A copy, so the image's own header stays as read while bytes 7-15 pass through to the
        // file.
        std::array<uint8_t, 16> h = image.header;
        // Exact, as sectors of 128 or 256 bytes are whole paragraphs: 183936 / 16 = 11496 =
        // 0x2CE8, stored as 0xE8, 0x2C and 0 in bytes 2, 3 and 6.
        const int64_t paragraphs = body / 16;
        h[0] = 0x96;
        h[1] = 0x02;
        h[2] = static_cast<uint8_t>(paragraphs & 0xFF);
        h[3] = static_cast<uint8_t>((paragraphs >> 8) & 0xFF);
        h[4] = static_cast<uint8_t>(image.sectorSize & 0xFF);
        h[5] = static_cast<uint8_t>(image.sectorSize >> 8);
        h[6] = static_cast<uint8_t>((paragraphs >> 16) & 0xFF);
        out.head.assign(h.begin(), h.end());
    }
    // Only boot sectors are stored shorter than their records.
    const int32_t shortened = image.shortBoot ? std::min(image.sectorCount, BOOT_SECTORS) : 0;
    for (int32_t s = 1; s <= shortened; ++s) {
        const auto rec = image.sector(s);
        // Copied because the unused half of each boot record lies between them, so they form no
        // single run in the records.
        out.head.insert(out.head.end(), rec.begin(), rec.begin() + image.storedSize(s));
    }
    out.body = recordPieces(image, shortened + 1);
    return out;
}

DiskImage blankImage(int32_t sectorSize, int32_t sectorCount, Container container) {
    DiskImage image;
    image.container = container;
    image.sectorSize = sectorSize;
    image.sectorCount = sectorCount;
    image.shortBoot = container == Container::Atr && sectorSize == 256;
    // Fresh room is zero: only the sectors written later are ever touched, and only those
    // need writing to a file.
    image.records.resize(static_cast<std::size_t>(sectorSize) * sectorCount);
    // One more than the sectors because flags are indexed by sector number, leaving entry 0
    // unused. Being non-empty is also what turns the tracking on in sector() and recordPieces.
    image.written.assign(static_cast<std::size_t>(sectorCount) + 1, false);
    return image;
}

}  // namespace korvel::disk::inline image
