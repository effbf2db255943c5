// DiskComm archives: passes of sector groups, each sector made from a 256-byte buffer that
// carries over from the sector before (see the type codes below). The archive is decoded into
// an ATR image; every read is checked against the archive's end, so a damaged archive stops
// with a message. What the emulator's decoder accepts is taken the same way: sectors are
// decoded at the density's sector size (256 on a double-density disk, boot sectors too, of
// which the image keeps the first 128 bytes), and a sector past the density's last one makes
// the disk longer.
#include <algorithm>
#include <array>
#include <optional>

#include "disk/containers/packed_image.h"
#include "disk/image/disk_image.h"

namespace korvel::disk::inline containers {

namespace {

constexpr uint8_t MULTI_FILE = 0xF9;
constexpr uint8_t SINGLE_FILE = 0xFA;
constexpr uint8_t LAST_PASS = 0x80;
constexpr uint8_t PASS_NUMBER = 0x1F;
constexpr uint8_t FOLLOWS = 0x80;  // type bit: sector number + 1 comes next
constexpr uint8_t END_OF_PASS = 0x45;
constexpr int32_t MAX_SECTOR = 0xFFFF;  // the most an ATR (and a 2-byte number) names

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
        if (in_[0] != SINGLE_FILE && in_[0] != MULTI_FILE) return damaged("not a DiskComm archive");
        for (bool last = false; !last;) {
            const auto kind = byte();
            const auto flags = byte();
            // An archive of several files ends after a pass that is not the last: the next
            // file holds the rest.
            if (!kind && in_[0] == MULTI_FILE) return {UnpackFault::MultiFile, {}, ""};
            if (!kind || !flags) return damaged("archive ends before the last pass");
            if (*kind != in_[0]) return damaged("no pass header where one is due");
            if (!startPass(*flags)) return damaged(error_);
            if (!pass()) return damaged(error_);
            last = (*flags & LAST_PASS) != 0;
        }
        return {UnpackFault::None, imageBytes(), ""};
    }

private:
    std::span<const uint8_t> in_;
    std::size_t at_ = 0;
    Density density_{};
    std::vector<uint8_t> records_;  // sector n at (n - 1) * sector size
    int32_t sectorCount_ = 0;
    int32_t nextSector_ = 1;  // sector numbers only grow, across passes too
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
        if (records_.empty()) {
            if ((flags & PASS_NUMBER) != 1) return fail("the first pass is not pass 1");
            density_ = d;
            sectorCount_ = d.sectors;
            records_.resize(static_cast<std::size_t>(d.sectorSize) * d.sectors);
        } else if (density_.sectorSize != d.sectorSize || density_.sectors != d.sectors) {
            return fail("passes of different densities");
        }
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
            if (sector < nextSector_) return fail("sectors out of order");
            if (sector > MAX_SECTOR) return fail("a sector lies outside the disk");
            if (!decodeSector(*type & 0x7F, density_.sectorSize)) return false;
            store(sector);
            nextSector_ = sector + 1;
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

    void store(int32_t sector) {
        if (sector > sectorCount_) {
            sectorCount_ = sector;
            records_.resize(static_cast<std::size_t>(density_.sectorSize) * sector);
        }
        std::copy_n(
            buffer_.begin(), density_.sectorSize,
            records_.begin() + static_cast<std::ptrdiff_t>(sector - 1) * density_.sectorSize);
    }

    std::vector<uint8_t> imageBytes() const {
        DiskImage image = blankImage(density_.sectorSize, sectorCount_, Container::Atr);
        for (int32_t n = 1; n <= sectorCount_; ++n) {
            const auto from =
                records_.begin() + static_cast<std::ptrdiff_t>(n - 1) * density_.sectorSize;
            if (std::any_of(from, from + density_.sectorSize, [](uint8_t b) { return b != 0; }))
                std::copy_n(from, image.storedSize(n), image.sector(n).begin());
        }
        return disk::imageBytes(image);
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

    bool decodeSector(uint8_t type, int32_t size) {
        switch (type) {
            case 0x41: {  // n, then bytes n down to 0 (n may lie past a 128-byte sector)
                const auto n = byte();
                if (!n) return fail("archive ends inside a sector");
                for (int32_t i = *n; i >= 0; --i) {
                    const auto b = byte();
                    if (!b) return fail("archive ends inside a sector");
                    buffer_[static_cast<std::size_t>(i)] = *b;
                }
                return true;
            }
            case 0x42:  // bytes 123-127 given, 0-122 all equal to byte 123
                if (!literal(123, 128)) return false;
                std::fill(buffer_.begin(), buffer_.begin() + 123, buffer_[123]);
                return true;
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

    // An end index of a run: 0 stands for 256 where it lies below `from` (a run cannot end
    // before it starts), so a sector that starts with a fill begins with 0, no literal bytes.
    std::optional<int32_t> runEnd(int32_t from) {
        const auto b = byte();
        if (!b) return std::nullopt;
        if (*b >= from) return *b;
        if (*b == 0) return 256;
        return -1;
    }

    // Literal bytes up to j, then a fill of byte c up to k, in turn from the sector's start;
    // the buffer holds 256 bytes, so a run may end past a 128-byte sector (the rest is unused).
    bool runs(int32_t size) {
        int32_t i = 0;
        while (i < size) {
            const auto j = runEnd(i);
            if (!j) return fail("archive ends inside a sector");
            if (*j < 0) return fail("a run lies outside its sector");
            if (!literal(i, *j)) return false;
            if (*j >= size) return true;
            const auto k = runEnd(*j);
            const auto c = byte();
            if (!k || !c) return fail("archive ends inside a sector");
            if (*k < 0) return fail("a run lies outside its sector");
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
