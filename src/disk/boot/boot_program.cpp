// The load file as the boot loader reads it, and the loader's place beside its segments.
#include "disk/boot/boot_program.h"

#include <array>

#include "disk/boot/boot_loader.h"
#include "disk/files/load_file.h"

namespace korvel::disk::inline boot {

namespace {

// The loader writes on the first screen line when it stops; a 40K machine with BASIC on has
// its screen at $9C20, so the loader stays below.
constexpr uint32_t LOADER_LIMIT = 0x9C00;
constexpr uint32_t LOWEST_PAGE = 0x04;  // pages 0-3: page zero, stack and the OS's tables

class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}
    bool atEnd() const { return k_ >= b_.size(); }
    std::size_t at() const { return k_; }
    std::optional<uint16_t> word() {
        if (k_ + 2 > b_.size()) return std::nullopt;
        const auto w = static_cast<uint16_t>(b_[k_] | b_[k_ + 1] << 8);
        k_ += 2;
        return w;
    }
    std::optional<std::span<const uint8_t>> data(std::size_t n) {
        if (b_.size() - k_ < n) return std::nullopt;
        const auto d = b_.subspan(k_, n);
        k_ += n;
        return d;
    }

private:
    std::span<const uint8_t> b_;
    std::size_t k_ = 0;
};

// RUNAD and INITAD as the loader leaves them in memory.
struct Vectors {
    std::array<uint8_t, 4> bytes{};
    uint16_t run() const { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
    void set(int at, uint16_t w) {
        bytes[at] = static_cast<uint8_t>(w & 0xFF);
        bytes[at + 1] = static_cast<uint8_t>(w >> 8);
    }
    // Stores the segment's bytes that fall on the vectors; true for each vector touched.
    void store(uint16_t start, std::span<const uint8_t> data, bool& run, bool& init) {
        for (int i = 0; i < 4; ++i) {
            const uint32_t a = RUNAD + static_cast<uint32_t>(i);
            if (a < start || a - start >= data.size()) continue;
            bytes[i] = data[a - start];
            (i < 2 ? run : init) = true;
        }
    }
};

BootProgram fault(BootProgram p, BootProgramFault f, std::size_t at) {
    p.fault = f;
    p.faultAt = at;
    return p;
}

}  // namespace

BootProgram readBootProgram(std::span<const uint8_t> bytes) {
    BootProgram p;
    Reader r(bytes);
    const auto magic = r.word();
    if (!magic || *magic != 0xFFFF) return fault(p, BootProgramFault::NoLoadFile, 0);
    Vectors v;
    while (!r.atEnd()) {
        const std::size_t header = r.at();
        const auto start = r.word();
        if (!start) return fault(p, BootProgramFault::CutShort, header);
        if (*start == 0xFFFF) continue;
        const auto end = r.word();
        if (!end) return fault(p, BootProgramFault::CutShort, header);
        if (*end < *start) return fault(p, BootProgramFault::NoLoadFile, header);
        const auto data = r.data(std::size_t(*end - *start) + 1);
        if (!data) return fault(p, BootProgramFault::CutShort, header);
        if (p.segments.empty()) v.set(0, *start);
        bool run = false, init = false;
        v.store(*start, *data, run, init);
        p.runGiven = p.runGiven || run;
        if (init) ++p.inits;
        p.segments.push_back({*start, *end});
    }
    if (p.segments.empty()) return fault(p, BootProgramFault::NoLoadFile, 2);
    p.run = v.run();
    return p;
}

bool overlapsBootLoader(const BootProgram& program, uint16_t base, int32_t sectorSize) {
    // Page-wise, as the loader checks: it starts on a page and its buffer ends on one.
    const uint32_t first = base >> 8;
    const uint32_t last = (base + bootLoaderSpan(sectorSize) - 1) >> 8;
    for (const BootSegment& s : program.segments)
        if (uint32_t(s.start >> 8) <= last && uint32_t(s.end >> 8) >= first) return true;
    return false;
}

std::optional<uint16_t> placeBootLoader(const BootProgram& program, int32_t sectorSize) {
    const uint32_t pages = (bootLoaderSpan(sectorSize) + 255) / 256;
    std::vector<uint32_t> candidates = {BOOT_LOADER_HOME >> 8};
    for (uint32_t page = (BOOT_LOADER_HOME >> 8) + 1; (page + pages) * 256 <= LOADER_LIMIT; ++page)
        candidates.push_back(page);
    for (uint32_t page = LOWEST_PAGE; page < BOOT_LOADER_HOME >> 8; ++page)
        candidates.push_back(page);
    for (const uint32_t page : candidates) {
        const auto base = static_cast<uint16_t>(page << 8);
        if (!overlapsBootLoader(program, base, sectorSize)) return base;
    }
    return std::nullopt;
}

}  // namespace korvel::disk::inline boot
