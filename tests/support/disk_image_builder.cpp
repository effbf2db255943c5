/*
 * Keeps a disk as one byte vector per sector, next to a map of used sectors and the next free slot
 * of each directory. Adding a file takes a slot, allocates the whole chain, copies the data with
 * its links and writes the entry last; a subdirectory takes a run of eight sectors instead.
 * Allocations also refresh the VTOC counts, while the bitmap is a snapshot written only on
 * request. The output methods join the sectors into an ATR or XFD body without changing the
 * builder.
 */
#include "support/disk_image_builder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace korvel::test {

namespace {
constexpr int32_t VTOC = 360;
constexpr int32_t ROOT = 361;
constexpr int32_t DIR_SECTORS = 8;  // DOS 2 and MyDOS directories: 8 sectors, 64 entries
constexpr int32_t ENTRY = 16;

// Cuts as well as fills, so the result has exactly `width` characters and the fields after it keep
// their place.
std::string padded(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}
}  // namespace

// One extra element at index 0 lets sector numbers serve directly as indices.
DiskImageBuilder::DiskImageBuilder(int32_t sectors, int32_t sectorSize)
    : sectorSize_(sectorSize),
      sectors_(static_cast<std::size_t>(sectors) + 1,
               std::vector<uint8_t>(static_cast<std::size_t>(sectorSize), 0)),
      used_(static_cast<std::size_t>(sectors) + 1, false) {
    // Sector 0 does not exist; 1-3 boot, 360 VTOC, 361-368 root directory are never data.
    used_[0] = true;
    for (int32_t s = 1; s <= std::min(3, sectors); ++s) used_[static_cast<std::size_t>(s)] = true;
    for (int32_t s = VTOC; s <= std::min(ROOT + DIR_SECTORS - 1, sectors); ++s)
        used_[static_cast<std::size_t>(s)] = true;
    // DOS 2 counts sectors 4..719 less VTOC and directory as free (707 on a 720-sector disk).
    freeCount_ = std::max(0, std::min(sectors, 719) - 3 - (sectors >= ROOT ? 9 : 0));
    if (sectors > 719) freeCount_ += sectors - 720;
    nextSlot_.push_back({ROOT, 0});
    writeVtoc();
}

// Touches bytes 0-4 only, so a bitmap written earlier survives the calls that allocateRun makes. A
// disk that ends before sector 360 has no VTOC to write.
void DiskImageBuilder::writeVtoc() {
    if (sectorCount() < VTOC) return;
    auto& v = sector(VTOC);
    uint16_t total = static_cast<uint16_t>(std::min(sectorCount(), 719) - 12);
    uint16_t free = freeOverride_.value_or(static_cast<uint16_t>(freeCount_));
    v[0] = 2;  // DOS 2 VTOC code
    v[1] = static_cast<uint8_t>(total & 0xFF);
    v[2] = static_cast<uint8_t>(total >> 8);
    v[3] = static_cast<uint8_t>(free & 0xFF);
    v[4] = static_cast<uint8_t>(free >> 8);
}

// The override stays for good: sectors allocated later no longer change the stored count.
void DiskImageBuilder::setFreeCount(uint16_t count) {
    freeOverride_ = count;
    writeVtoc();
}

// Call it after the last file or directory is added, since later allocations update neither the
// bits nor the count fixed here.
void DiskImageBuilder::writeBitmap() {
    if (sectorCount() < VTOC) return;
    // Bits start at byte 10, so a 128-byte VTOC has room for sectors 0 to (128 - 10) * 8 - 1 =
    // 943, a 256-byte one up to 1967.
    const int32_t last = std::min(sectorCount(), (sectorSize_ - 10) * 8 - 1);
    int32_t free = 0;
    for (int32_t n = 0; n <= last; ++n) {
        const bool isFree = !used_[static_cast<std::size_t>(n)] && n != sectorCount();
        setBitmapBit(n, isFree);
        free += isFree ? 1 : 0;
    }
    setFreeCount(static_cast<uint16_t>(free));
}

// Sector 361 is byte 10 + 45 = 55, bit 0x80 >> 1 = 0x40. A number beyond the VTOC sector makes
// at() throw; the free count stays as it was.
void DiskImageBuilder::setBitmapBit(int32_t n, bool free) {
    auto& v = sector(VTOC);
    auto& byte = v.at(static_cast<std::size_t>(10 + n / 8));
    const auto bit = static_cast<uint8_t>(0x80 >> (n % 8));
    byte = static_cast<uint8_t>(free ? (byte | bit) : (byte & ~bit));
}

int32_t DiskImageBuilder::allocate() {
    return allocateRun(1);
}

int32_t DiskImageBuilder::allocateRun(int32_t count) {
    // Sectors below firstFree_ are all in use, so filling a large disk stays linear.
    while (firstFree_ <= sectorCount() && used_[static_cast<std::size_t>(firstFree_)]) ++firstFree_;
    // First fit: with 355 the lowest free sector, a run of 8 would hit the VTOC at 360 and goes to
    // 369. firstFree_ stays at 355, so single sectors can still fill the gap.
    for (int32_t first = firstFree_; first + count - 1 <= sectorCount(); ++first) {
        bool fits = true;
        for (int32_t s = first; s < first + count && fits; ++s)
            fits = !used_[static_cast<std::size_t>(s)];
        if (!fits) continue;
        for (int32_t s = first; s < first + count; ++s) used_[static_cast<std::size_t>(s)] = true;
        // The floor matters on a 720-sector disk: 708 sectors can be allocated, sector 720 among
        // them, but the count starts at 707.
        freeCount_ = std::max(0, freeCount_ - count);
        writeVtoc();
        return first;
    }
    return 0;
}

// A directory not seen before is recorded with 1 as its next slot, because slot 0 is handed out
// here.
int32_t DiskImageBuilder::takeSlot(int32_t dir) {
    for (auto& [first, slot] : nextSlot_)
        if (first == dir) return slot++;
    nextSlot_.push_back({dir, 1});
    return 0;
}

void DiskImageBuilder::setEntry(int32_t dir, int32_t slot, uint8_t flag, uint16_t sectors,
                                uint16_t start, std::string_view name11) {
    // Slot 10 is byte 32 of the second sector with 8 entries per sector, but byte 160 of the first
    // with 16. Changing the setting after entries exist would therefore move where later slots are
    // looked for.
    int32_t perSector = entriesPerDirSector_;
    auto& sec = sector(dir + slot / perSector);
    auto off = static_cast<std::size_t>((slot % perSector) * ENTRY);
    sec[off] = flag;
    sec[off + 1] = static_cast<uint8_t>(sectors & 0xFF);
    sec[off + 2] = static_cast<uint8_t>(sectors >> 8);
    sec[off + 3] = static_cast<uint8_t>(start & 0xFF);
    sec[off + 4] = static_cast<uint8_t>(start >> 8);
    std::string name = padded(name11, 11);
    std::copy(name.begin(), name.end(), sec.begin() + static_cast<std::ptrdiff_t>(off + 5));
    // The next slot only moves forward: rewriting slot 0 frees nothing, and writing slot 5 of a
    // new directory makes addFile go on at slot 6.
    bool known = false;
    for (auto& [first, next] : nextSlot_)
        if (first == dir) {
            next = std::max(next, slot + 1);
            known = true;
        }
    if (!known) nextSlot_.push_back({dir, slot + 1});
}

void DiskImageBuilder::setLink(int32_t sec, uint16_t next, uint8_t count, uint8_t fileNumber,
                               bool mydosLinks) {
    auto& s = sector(sec);
    auto base = static_cast<std::size_t>(sectorSize_ - 3);
    uint8_t high = static_cast<uint8_t>(next >> 8);
    // File 5 with next sector 720 (0x2D0) gives (5 << 2) | 2 = 0x16 here, or plain 0x02 with MyDOS
    // links. The DOS 2 form keeps ten bits of the sector number.
    s[base] = mydosLinks ? high : static_cast<uint8_t>((fileNumber << 2) | (high & 0x03));
    s[base + 1] = static_cast<uint8_t>(next & 0xFF);
    s[base + 2] = count;
}

uint16_t DiskImageBuilder::addFile(std::string_view name, std::string_view ext,
                                   std::span<const uint8_t> data, const FileOptions& options) {
    int32_t slot = takeSlot(options.dir);
    auto per = static_cast<std::size_t>(dataPerSector());
    // Rounds up: 300 bytes at 125 per sector need 3 sectors, the last holding 50 bytes.
    std::size_t count = (data.size() + per - 1) / per;
    // The whole chain is allocated before any data is written, because each sector's link needs
    // the number of the one after it.
    std::vector<int32_t> chain;
    for (std::size_t i = 0; i < count; ++i) {
        int32_t s = allocate();
        if (s == 0) throw std::runtime_error("DiskImageBuilder: disk full");
        chain.push_back(s);
    }
    for (std::size_t i = 0; i < chain.size(); ++i) {
        std::size_t from = i * per;
        std::size_t n = std::min(per, data.size() - from);
        auto& sec = sector(chain[i]);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), n, sec.begin());
        uint16_t next = i + 1 < chain.size() ? static_cast<uint16_t>(chain[i + 1]) : 0;
        setLink(chain[i], next, static_cast<uint8_t>(n), static_cast<uint8_t>(slot & 0x3F),
                options.mydosLinks);
    }
    uint16_t start = chain.empty() ? 0 : static_cast<uint16_t>(chain.front());
    uint16_t sectors = options.sectorField ? options.sectorField : static_cast<uint16_t>(count);
    setEntry(options.dir, slot, options.flag, sectors, start, padded(name, 8) + padded(ext, 3));
    return start;
}

uint16_t DiskImageBuilder::addFile(std::string_view name, std::string_view ext,
                                   std::string_view text, const FileOptions& options) {
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return addFile(name, ext, bytes, options);
}

int32_t DiskImageBuilder::addDirectory(std::string_view name, int32_t parent) {
    int32_t slot = takeSlot(parent);
    int32_t first = allocateRun(DIR_SECTORS);
    if (first == 0) throw std::runtime_error("DiskImageBuilder: no room for a directory");
    // Registers the new directory as empty, so its first file gets slot 0.
    nextSlot_.push_back({first, 0});
    setEntry(parent, slot, 0x10, DIR_SECTORS, static_cast<uint16_t>(first), padded(name, 11));
    return first;
}

// Both checks, the sector number in sector() and the range here, throw before any byte is changed.
void DiskImageBuilder::poke(int32_t sec, int32_t offset, std::initializer_list<uint8_t> bytes) {
    auto& s = sector(sec);
    if (offset < 0 || offset + static_cast<int32_t>(bytes.size()) > sectorSize_)
        throw std::out_of_range("DiskImageBuilder::poke outside the sector");
    std::copy(bytes.begin(), bytes.end(), s.begin() + offset);
}

// A 720-sector disk of 256-byte sectors gives 184320 bytes in full, 183936 with short boot
// sectors.
std::vector<uint8_t> DiskImageBuilder::body(BootLayout boot) const {
    std::vector<uint8_t> out;
    out.reserve(static_cast<std::size_t>(sectorCount()) * static_cast<std::size_t>(sectorSize_));
    for (int32_t n = 1; n <= sectorCount(); ++n) {
        const auto& s = sectors_[static_cast<std::size_t>(n)];
        bool shortBoot = boot == BootLayout::Short && sectorSize_ == 256 && n <= 3;
        out.insert(out.end(), s.begin(), shortBoot ? s.begin() + 128 : s.end());
    }
    return out;
}

std::vector<uint8_t> DiskImageBuilder::atrBytes(const AtrOptions& options) const {
    std::vector<uint8_t> data = body(options.boot);
    // The options change header fields only, never the data, so a header can be made to disagree
    // with its body. By default 720 sectors of 128 bytes give 92160 / 16 = 5760 = 0x1680, stored
    // as 80 16 in bytes 2-3 with the third byte, 0, in byte 6.
    uint32_t paragraphs = options.paragraphs.value_or(static_cast<uint32_t>(data.size() / 16));
    uint16_t size = options.sectorSize.value_or(static_cast<uint16_t>(sectorSize_));
    uint16_t sig = options.signature.value_or(0x0296);
    std::vector<uint8_t> out(16 + data.size(), 0);
    out[0] = static_cast<uint8_t>(sig & 0xFF);
    out[1] = static_cast<uint8_t>(sig >> 8);
    out[2] = static_cast<uint8_t>(paragraphs & 0xFF);
    out[3] = static_cast<uint8_t>((paragraphs >> 8) & 0xFF);
    out[4] = static_cast<uint8_t>(size & 0xFF);
    out[5] = static_cast<uint8_t>(size >> 8);
    out[6] = static_cast<uint8_t>((paragraphs >> 16) & 0xFF);
    std::copy(data.begin(), data.end(), out.begin() + 16);
    return out;
}

std::filesystem::path DiskImageBuilder::writeAtr(const std::filesystem::path& folder,
                                                 const std::string& name,
                                                 const AtrOptions& options) const {
    return writeBytes(folder, name, atrBytes(options));
}

std::filesystem::path DiskImageBuilder::writeXfd(const std::filesystem::path& folder,
                                                 const std::string& name) const {
    return writeBytes(folder, name, xfdBytes());
}

std::filesystem::path writeBytes(const std::filesystem::path& folder, const std::string& name,
                                 const std::vector<uint8_t>& bytes) {
    auto path = folder / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one test covers both the
    // open and the write.
    if (!out) throw std::runtime_error("cannot write " + path.string());
    return path;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvel-test-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so path_ may be set only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code form reports failure without throwing, which a destructor must not do; what
    // cannot be removed is left behind.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace korvel::test
