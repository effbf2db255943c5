// DiskComm archives: passes of sector groups, each sector made from a 256-byte buffer that
// carries over from the sector before (see the type codes below). The archive is decoded into
// an ATR image; every read is checked against the archive's end and every sector number
// against the disk, so a damaged archive stops with a message.
#include <algorithm>
#include <array>
#include <optional>

#include "disk/containers/packed_image.h"
#include "disk/image/disk_image.h"

namespace korvel::disk::inline containers {

namespace {

constexpr uint8_t SINGLE_FILE = 0xFA;
constexpr uint8_t MULTI_FILE = 0xF9;
constexpr uint8_t LAST_PASS = 0x80;
constexpr uint8_t FOLLOWS = 0x80;  // type bit: sector number + 1 comes next
constexpr uint8_t END_OF_PASS = 0x45;

struct Density {
    int32_t sectorSize;
    int32_t sectors;
};
// Pass flags bits 5-6.
constexpr std::array<Density, 3> DENSITIES = {{{128, 720}, {256, 720}, {128, 1040}}};

class DcmDecoder {
public:
    explicit DcmDecoder(std::span<const uint8_t> in) : in_(in) {}

    Unpacked run() {
        if (in_.size() < 2) return damaged("archive too short");
        if (in_[0] == MULTI_FILE) return {UnpackFault::MultiFile, {}, ""};
        for (bool last = false; !last;) {
            const auto type = byte();
            const auto flags = byte();
            if (!type || !flags) return damaged("archive ends before the last pass");
            if (*type == MULTI_FILE) return {UnpackFault::MultiFile, {}, ""};
            if (*type != SINGLE_FILE) return damaged("no pass header where one is due");
            if (!startPass(*flags)) return damaged(error_);
            if (!pass()) return damaged(error_);
            last = (*flags & LAST_PASS) != 0;
        }
        return {UnpackFault::None, imageBytes(image_), ""};
    }

private:
    std::span<const uint8_t> in_;
    std::size_t at_ = 0;
    DiskImage image_;
    std::array<uint8_t, 256> buffer_{};
    std::string error_;

    static Unpacked damaged(std::string words) {
        return {UnpackFault::Damaged, {}, std::move(words)};
    }

    std::optional<uint8_t> byte() {
        if (at_ >= in_.size()) return std::nullopt;
        return in_[at_++];
    }

    bool fail(const char* words) {
        error_ = words;
        return false;
    }

    bool startPass(uint8_t flags) {
        const auto density = static_cast<std::size_t>((flags >> 5) & 3);
        if (density >= DENSITIES.size()) return fail("unknown density");
        const Density d = DENSITIES[density];
        if (image_.records.empty())
            image_ = blankImage(d.sectorSize, d.sectors, Container::Atr);
        else if (image_.sectorSize != d.sectorSize || image_.sectorCount != d.sectors)
            return fail("passes of different densities");
        buffer_.fill(0);
        return true;
    }

    bool pass() {
        auto lo = byte(), hi = byte();
        if (!lo || !hi) return fail("archive ends inside a pass");
        int32_t sector = *lo + 256 * *hi;
        for (;;) {
            const auto type = byte();
            if (!type) return fail("archive ends inside a pass");
            if (*type == END_OF_PASS) return true;
            if (sector < 1 || sector > image_.sectorCount)
                return fail("a sector lies outside the disk");
            const int32_t size = image_.storedSize(sector);
            if (!decodeSector(*type & 0x7F, size)) return false;
            std::copy_n(buffer_.begin(), size, image_.sector(sector).begin());
            if ((*type & FOLLOWS) != 0) {
                ++sector;
                continue;
            }
            lo = byte();
            hi = byte();
            if (!lo || !hi) return fail("archive ends inside a pass");
            sector = *lo + 256 * *hi;
        }
    }

    // Bytes into buffer_[from..to-1] in order.
    bool literal(int32_t from, int32_t to) {
        for (int32_t i = from; i < to; ++i) {
            const auto b = byte();
            if (!b) return fail("archive ends inside a sector");
            buffer_[static_cast<std::size_t>(i)] = *b;
        }
        return true;
    }

    // A count byte where 0 stands for 256.
    std::optional<int32_t> index() {
        const auto b = byte();
        if (!b) return std::nullopt;
        return *b == 0 ? 256 : *b;
    }

    bool decodeSector(uint8_t type, int32_t size) {
        switch (type) {
            case 0x41: {  // n, then bytes n down to 0
                const auto n = byte();
                if (!n || *n >= size) return fail("a sector's bytes run past its end");
                for (int32_t i = *n; i >= 0; --i) {
                    const auto b = byte();
                    if (!b) return fail("archive ends inside a sector");
                    buffer_[static_cast<std::size_t>(i)] = *b;
                }
                return true;
            }
            case 0x42: {  // bytes 123-127 given, 0-122 all equal to byte 123
                if (size != 128) return fail("a 128-byte sector type in a 256-byte sector");
                if (!literal(123, 128)) return false;
                std::fill(buffer_.begin(), buffer_.begin() + 123, buffer_[123]);
                return true;
            }
            case 0x43:
                return runs(size);
            case 0x44: {  // bytes from i to the end
                const auto i = byte();
                if (!i || *i >= size) return fail("a sector's bytes run past its end");
                return literal(*i, size);
            }
            case 0x46:
                return true;  // the same as the sector before
            case 0x47:
                return literal(0, size);
            default:
                return fail("unknown sector type");
        }
    }

    // Literal bytes up to j, then a fill of byte c up to k, in turn from the sector's start.
    bool runs(int32_t size) {
        int32_t i = 0;
        while (i < size) {
            const auto j = index();
            if (!j || *j < i || *j > size) return fail("a run lies outside its sector");
            if (!literal(i, *j)) return false;
            if (*j >= size) return true;
            const auto k = index();
            const auto c = byte();
            if (!k || !c || *k < *j || *k > size) return fail("a run lies outside its sector");
            std::fill(buffer_.begin() + *j, buffer_.begin() + *k, *c);
            i = *k;
        }
        return true;
    }
};

}  // namespace

Unpacked decodeDcm(std::span<const uint8_t> in) {
    return DcmDecoder(in).run();
}

}  // namespace korvel::disk::inline containers
