// The two readers behind DiskReader: each only forwards to its own file system's code.
#include "disk/disk_reader.h"

#include "disk/sparta/sparta_check.h"
#include "disk/sparta/sparta_fs.h"

namespace korvel::disk {

namespace {

// Puts the two file systems behind the DiskReader interface. Each class keeps a reference to the
// open disk and passes calls on to its own layout's functions, and readerFor picks the class from
// the disk's SPARTA flag.
class Dos2Reader final : public DiskReader {
public:
    explicit Dos2Reader(const AtariDisk& disk) : disk_(disk) {}
    DirectoryTree walk() const override { return walkDirectories(disk_); }
    FileContent read(const RawEntry& entry) const override { return readEntry(disk_, entry); }
    CheckReport check() const override { return checkDisk(disk_); }
    int32_t freeSectors() const override {
        // DOS 2 VTOC: free-sector count at bytes 3-4 of sector 360.
        const auto vtoc = disk_.sector(VTOC_SECTOR);
        // The count is stored low byte first: bytes 44 and 1 give 44 + 256 = 300. An empty span
        // means the sector could not be read.
        return vtoc.empty() ? -1 : vtoc[3] + 256 * vtoc[4];
    }

private:
    const AtariDisk& disk_;
};

class SpartaReader final : public DiskReader {
public:
    explicit SpartaReader(const AtariDisk& disk) : disk_(disk) {}
    DirectoryTree walk() const override { return walkSpartaTree(disk_); }
    FileContent read(const RawEntry& entry) const override {
        return readSpartaFile(disk_, entry.start, entry.bytes);
    }
    CheckReport check() const override { return checkSpartaDisk(disk_); }
    int32_t freeSectors() const override {
        const SpartaBitmap bitmap = readSpartaBitmap(disk_, readSpartaBoot(disk_));
        // A bitmap with a sector outside the disk gives no usable count, so a partial one is not
        // passed off as the total.
        return bitmap.outsideSector != 0 ? -1 : bitmap.freeCount;
    }

private:
    const AtariDisk& disk_;
};

}  // namespace

std::unique_ptr<DiskReader> readerFor(const AtariDisk& disk) {
    // SPARTA must be set before this call. The choice is fixed in the reader, so a disk object
    // that gets another image needs a new one.
    if (disk.SPARTA) return std::make_unique<SpartaReader>(disk);
    return std::make_unique<Dos2Reader>(disk);
}

}  // namespace korvel::disk
