// A disk without a file system seen through the DiskReader interface.
#include "disk/probe/boot_disk_reader.h"

#include <algorithm>
#include <cctype>

#include "disk/probe/disk_identity.h"

namespace korvel::disk::inline probe {

namespace {

// Shows the loader's program as the single file of a one-directory disk. walk makes up the entry
// from the loader finding, and read ignores the entry it is given, as there is only one program to
// return. Without a loader the directory is empty and read reports BadStart.
class BootDiskReader final : public DiskReader {
public:
    BootDiskReader(const AtariDisk& disk, std::optional<LoaderFinding> loader)
        : disk_(disk), loader_(loader) {}

    DirectoryTree walk() const override {
        DirectoryTree tree;
        tree.dirs.push_back({});
        if (!loader_) return tree;
        RawEntry e;
        e.flag = 0x42;  // an ordinary file, as DOS 2 flags one
        // The program starts in the sector behind the loader's boot sectors.
        e.start = static_cast<uint16_t>(loader_->programAt / BOOT_SECTOR_BYTES + 1);
        e.bytes = loader_->programBytes;
        // Rounded up, so one byte past a full sector counts as another sector. The cap comes
        // before the cast, which would turn 65536 into 0.
        e.sectors = static_cast<uint16_t>(std::min<int64_t>(
            0xFFFF, (loader_->programBytes + BOOT_SECTOR_BYTES - 1) / BOOT_SECTOR_BYTES));
        // Name and extension are one blank-padded field: a kind of "abc" becomes "ABC", five
        // blanks, then "XEX". A kind longer than eight characters is cut.
        e.name.fill(' ');
        const std::string_view kind = loader_->kind;
        for (std::size_t i = 0; i < std::min<std::size_t>(8, kind.size()); ++i)
            e.name[i] = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(kind[i])));
        e.name[8] = 'X';
        e.name[9] = 'E';
        e.name[10] = 'X';
        tree.entries.push_back(e);
        // Must match the one entry added above.
        tree.dirs[0].entryCount = 1;
        tree.dirs[0].sectorsRead = 1;
        return tree;
    }

    FileContent read(const RawEntry&) const override {
        FileContent content;
        if (!loader_) {
            content.end = ChainEnd::BadStart;
            return content;
        }
        content.bytes = loaderProgram(disk_, *loader_);
        // A program shorter than the loader announced keeps the bytes that were found, but its end
        // is marked as broken.
        if (static_cast<int64_t>(content.bytes.size()) < loader_->programBytes)
            content.end = ChainEnd::Broken;
        return content;
    }

    CheckReport check() const override { return {}; }
    int32_t freeSectors() const override { return -1; }

private:
    // Held by reference: the disk must outlive the reader.
    const AtariDisk& disk_;
    std::optional<LoaderFinding> loader_;
};

// A DOS 2 disk whose VTOC was overwritten: read as DOS 2, but its VTOC's count is no count.
class DamagedVtocReader final : public DiskReader {
public:
    explicit DamagedVtocReader(const AtariDisk& disk) : dos_(readerFor(disk)) {}
    DirectoryTree walk() const override { return dos_->walk(); }
    FileContent read(const RawEntry& entry) const override { return dos_->read(entry); }
    CheckReport check() const override { return dos_->check(); }
    int32_t freeSectors() const override { return -1; }

private:
    std::unique_ptr<DiskReader> dos_;
};

}  // namespace

std::unique_ptr<DiskReader> bootDiskReader(const AtariDisk& disk,
                                           std::optional<LoaderFinding> loader) {
    return std::make_unique<BootDiskReader>(disk, loader);
}

// The loader matters only when no file system was found. That case is tested first, so vtocDamaged
// counts only for a disk with a file system; the wrapper then changes nothing but the free sector
// count.
std::unique_ptr<DiskReader> readerForFileSystem(const AtariDisk& disk,
                                                const FileSystemProbe& fileSystem,
                                                std::optional<LoaderFinding> loader) {
    if (fileSystem.fs == FileSystem::None) return bootDiskReader(disk, loader);
    if (fileSystem.vtocDamaged) return std::make_unique<DamagedVtocReader>(disk);
    return readerFor(disk);
}

}  // namespace korvel::disk::inline probe
