#pragma once
// Builds Atari disk images in memory for tests: DOS 2 layout (boot sectors 1-3, VTOC at 360,
// root directory 361-368), files as sector chains, MyDOS subdirectories, 128- and 256-byte
// sectors, SpartaDOS boot marks and raw pokes for damaged variants; writes ATR or XFD files.
//
//   DiskImageBuilder b(720, 128);                 // formatted, empty DOS 2 disk
//   b.addFile("HELLO", "TXT", bytes);             // into the root directory
//   int32_t games = b.addDirectory("GAMES");      // MyDOS subdirectory, 8 sectors
//   b.addFile("PACMAN", "COM", data, FileOptions().inDir(games).mydos());
//   b.writeAtr(folder, "TEST.ATR", AtrOptions().fullBoot());
//
// Sector allocation is simple: data sectors are taken upward from sector 4, skipping the VTOC,
// the root directory and sectors already in use. The VTOC holds the DOS 2 code (2), the total
// and the free count (no bitmap). A file's chain uses DOS 2 link bytes: byte SEK_LN-3 holds the
// file number (the entry's slot in its directory) in bits 2-7 and bits 8-9 of the next sector,
// byte SEK_LN-2 the low byte of the next sector and byte SEK_LN-1 the byte count. With
// `mydosLinks` the first link byte holds the whole high byte of the next sector instead.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::test {

// How a double-density ATR stores sectors 1-3: 128 bytes each (the usual layout) or full.
enum class BootLayout { Short, Full };

// Header fields of an ATR file; unset ones follow from the geometry.
struct AtrOptions {
    BootLayout boot = BootLayout::Short;  // only used for 256-byte sectors
    std::optional<uint32_t> paragraphs;   // size of the data in 16-byte paragraphs
    std::optional<uint16_t> sectorSize;   // header bytes 4-5
    std::optional<uint16_t> signature;    // header bytes 0-1 (0x0296)

    AtrOptions& fullBoot() {
        boot = BootLayout::Full;
        return *this;
    }
    AtrOptions& withParagraphs(uint32_t p) {
        paragraphs = p;
        return *this;
    }
    AtrOptions& withSectorSize(uint16_t s) {
        sectorSize = s;
        return *this;
    }
    AtrOptions& withSignature(uint16_t s) {
        signature = s;
        return *this;
    }
};

// Where and how a file is added.
struct FileOptions {
    int32_t dir = 361;         // first sector of the directory that receives the entry
    uint8_t flag = 0x42;       // DOS 2 "in use"; MyDOS files use 0x46
    bool mydosLinks = false;   // plain sector numbers in the link bytes (no file number)
    uint16_t sectorField = 0;  // entry's sector count; 0 = the chain's real length

    FileOptions& inDir(int32_t first) {
        dir = first;
        return *this;
    }
    FileOptions& withFlag(uint8_t f) {
        flag = f;
        return *this;
    }
    // A MyDOS file: flag 0x46 and plain sector numbers in the links.
    FileOptions& mydos() {
        flag = 0x46;
        mydosLinks = true;
        return *this;
    }
    FileOptions& withSectorField(uint16_t n) {
        sectorField = n;
        return *this;
    }
};

class DiskImageBuilder {
public:
    // An empty DOS 2 disk of `sectors` sectors of `sectorSize` (128 or 256) bytes.
    explicit DiskImageBuilder(int32_t sectors = 720, int32_t sectorSize = 128);

    int32_t sectorCount() const { return static_cast<int32_t>(sectors_.size()) - 1; }
    int32_t sectorSize() const { return sectorSize_; }
    // Data bytes a chain sector carries (sector size minus the 3 link bytes).
    int32_t dataPerSector() const { return sectorSize_ - 3; }

    // Adds a file to a directory and writes its chain; returns its first sector (0 for an
    // empty file, which gets no sectors). Each directory keeps 8 entries per sector.
    uint16_t addFile(std::string_view name, std::string_view ext, std::span<const uint8_t> data,
                     const FileOptions& options = {});
    // The same with text content.
    uint16_t addFile(std::string_view name, std::string_view ext, std::string_view text,
                     const FileOptions& options = {});
    // Adds a MyDOS subdirectory (flag 0x10, 8 sectors of its own) to directory `parent`;
    // returns its first directory sector.
    int32_t addDirectory(std::string_view name, int32_t parent = 361);
    // Writes a raw 16-byte entry in slot `slot` (0-based, 8 per sector) of directory `dir`;
    // `name11` is padded with spaces to 11 bytes. The directory's next free slot moves past it.
    void setEntry(int32_t dir, int32_t slot, uint8_t flag, uint16_t sectors, uint16_t start,
                  std::string_view name11);
    // Stores 16 entries in each directory sector (both halves of 256-byte sectors), as some
    // DOSes do; default is 8 (the first 128 bytes only).
    void fillWholeDirectorySectors(bool on) { entriesPerDirSector_ = on ? 16 : 8; }

    // Writes the link bytes of sector `sector`: next sector, byte count, file number.
    void setLink(int32_t sector, uint16_t next, uint8_t count, uint8_t fileNumber = 0,
                 bool mydosLinks = false);
    // Marks sector 1 as a SpartaDOS boot sector (byte 7 = 0x80).
    void markSparta() { poke(1, 7, {0x80}); }
    // Free-sector count of the VTOC (bytes 3-4); overrides the computed value.
    void setFreeCount(uint16_t count);
    // Writes the DOS 2 free-sector bitmap of the VTOC (from byte 10, bit 7 first, a set bit is
    // free) for the sectors in use so far, the last sector of the disk marked in use as DOS 2
    // leaves it, and sets the free count to match. Sectors beyond the room in sector 360 are
    // left out.
    void writeBitmap();
    // Marks sector `n` free or in use in the bitmap written by writeBitmap (bytes only).
    void setBitmapBit(int32_t n, bool free);
    // Overwrites bytes of a sector from `offset` on (must lie inside the sector).
    void poke(int32_t sector, int32_t offset, std::initializer_list<uint8_t> bytes);
    // Direct access to sector `n` (1-based), sectorSize() bytes.
    std::vector<uint8_t>& sector(int32_t n) { return sectors_.at(static_cast<std::size_t>(n)); }
    // Takes `count` consecutive free sectors and returns the first (0 when none are left).
    int32_t allocateRun(int32_t count);

    // The sector data: sectors 1..n in order, each sectorSize() bytes; with BootLayout::Short
    // on 256-byte sectors sectors 1-3 contribute their first 128 bytes only.
    std::vector<uint8_t> body(BootLayout boot = BootLayout::Short) const;
    // A whole ATR file: 16-byte header and body.
    std::vector<uint8_t> atrBytes(const AtrOptions& options = {}) const;
    // A whole XFD file (plain body).
    std::vector<uint8_t> xfdBytes() const { return body(BootLayout::Full); }
    // Writes atrBytes()/xfdBytes() to folder/name and returns the path.
    std::filesystem::path writeAtr(const std::filesystem::path& folder, const std::string& name,
                                   const AtrOptions& options = {}) const;
    std::filesystem::path writeXfd(const std::filesystem::path& folder,
                                   const std::string& name) const;

private:
    int32_t sectorSize_;
    int32_t entriesPerDirSector_ = 8;
    int32_t freeCount_ = 0;
    std::optional<uint16_t> freeOverride_;
    std::vector<std::vector<uint8_t>> sectors_;  // index 0 unused
    std::vector<bool> used_;
    int32_t firstFree_ = 4;                              // no free data sector lies below it
    std::vector<std::pair<int32_t, int32_t>> nextSlot_;  // directory first sector -> next slot

    int32_t allocate();
    int32_t takeSlot(int32_t dir);
    void writeVtoc();
};

// Writes `bytes` to folder/name (replacing it) and returns the path.
std::filesystem::path writeBytes(const std::filesystem::path& folder, const std::string& name,
                                 const std::vector<uint8_t>& bytes);

// A fresh empty folder under the system's temporary folder, removed with everything in it
// when the object goes away.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace korvel::test
