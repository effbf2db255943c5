#pragma once
// Pieces shared by the disk layer's own files: image paths, the directory flag classes and the
// walk along a file's sector chain.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "disk/atari_disk.h"

namespace korvel::disk {

// folder + "/" + name (an empty folder stands for the file-system root).
std::string imagePath(const std::string& folder, const std::string& name);
// True when the name's last three characters are "XFD" in any case.
bool isXfdName(const std::string& name);

// Flag byte of a directory entry that is listed as a file (DOS 2 in use / open / locked, and
// the MyDOS variants with bit 0x04).
bool isFileFlag(uint8_t flag);
// Where DOS 2 and MyDOS keep their tables: the VTOC, the root directory's first sector, and
// the sector DOS 2.0 and 2.5 never use.
inline constexpr int32_t VTOC = 360;
inline constexpr int32_t ROOT_FIRST = 361;
inline constexpr int32_t NEVER_USED = 720;

// MyDOS sets this flag bit on files whose links hold plain sector numbers.
inline constexpr uint8_t PLAIN_LINKS_BIT = 0x04;

// True when the chain from `first` is one sector with a byte count of 0 and no next sector:
// the empty file DOS writes (it takes a sector even for no data). Readers of whole files give
// no bytes for it.
bool isEmptyFile(const AtariDisk& disk, int32_t first, uint8_t mask);

// Walks a DOS 2 sector chain byte by byte. Each sector gives its first F bytes, F being its
// byte count (cut to the sector's data area; a count of 0 still gives one byte); the next
// sector comes from the link bytes and must lie in 1..SEK_MAX. Optionally every sector is
// visited at most once, so a looping chain ends.
class ChainWalk {
public:
    enum class End { Running, Normal, Broken, Looped, BadStart };

    ChainWalk(const AtariDisk& disk, int32_t first, uint8_t mask, bool stopOnLoop = false);
    // True while bytes remain.
    bool ok() const { return end_ == End::Running; }
    // The next byte; only valid while ok().
    uint8_t next();
    // The bytes next() would give up to the end of the current sector, at once (for readers of
    // whole files); only valid while ok().
    std::span<const uint8_t> nextRun();
    // The raw bytes of the sector being read (empty once the walk ended).
    std::span<const uint8_t> current() const { return sector_; }
    // Continues inside the current sector at `position` (used to skip a signature); at or
    // past the sector's byte count the walk goes on with the next sector.
    void seek(int32_t position);
    End end() const { return end_; }

private:
    const AtariDisk& disk_;
    uint8_t mask_;
    bool stopOnLoop_;
    std::vector<bool> seen_;
    std::span<const uint8_t> sector_;
    int32_t j_ = 0;
    int32_t count_ = 0;
    End end_ = End::Running;

    void enter(int32_t sectorNumber, End endIfInvalid);
    void advance();
};

}  // namespace korvel::disk
