#pragma once
// Changing a DOS 2.0S / 2.5 / 2.0D or MyDOS disk in memory: adding, replacing, deleting,
// renaming, locking files and making or removing MyDOS subdirectories, exactly as those DOSes
// lay them out (see dos_volume.h for the VTOC, directory_entry.h for the directory).
//
// Every operation checks everything first and changes nothing when it fails, so a caller may
// run several on one editor and take the bytes at the end. Sectors are only ever taken when the
// VTOC marks them free and nothing on the disk holds them (a damaged bitmap never gets a file's
// data overwritten). Whether the result is healthy is the caller's check (see disk_edit_check.h).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "disk/dos2/dos_volume.h"
#include "disk/host/host_names.h"
#include "disk/image/disk_image.h"
#include "disk/image/large_buffer.h"

namespace korvel::disk::inline dos2 {

enum class EditErrorKind {
    None,
    NotAnImage,        // size or header no ATR/XFD the writer can take
    SpartaDos,         // SpartaDOS disks are not written
    UnknownDos,        // the VTOC matches no DOS with certainty (say which with --dos)
    WrongGeometry,     // the DOS named cannot have a disk of this size
    NotFound,          // no entry of that name
    NotADirectory,     // a path walks through a file
    IsADirectory,      // a file was named but it is a directory
    Exists,            // the name is taken
    Locked,            // the file is locked
    BadName,           // a name DOS cannot hold
    DiskFull,          // needed/available sectors
    DirectoryFull,     // 64 entries in use
    NoSubdirectories,  // only MyDOS has subdirectories
    NotEmpty,          // a directory to remove still holds entries
    Damaged,           // the directory cannot be read safely (outside the disk, a loop)
    NotThisDos,        // the DOS named is not the disk's: `needed` a DosDoubt, `available` a sector
    TooDeep,           // a subdirectory deeper than MAX_DIRECTORY_DEPTH (`needed`: that depth)
};

// Why a disk is no sound disk of the DOS it was said to be (see dos_doubt.h).
enum class DosDoubt {
    Totals,        // the VTOC's total or free count is out of range
    SystemFree,    // the VTOC marks a boot, VTOC or directory sector free
    HeldFree,      // the VTOC marks a sector free that a file holds
    FileInSystem,  // a file holds a VTOC or directory sector
};

struct EditError {
    EditErrorKind kind = EditErrorKind::None;
    std::string subject;         // the name or path concerned
    int32_t needed = 0;          // DiskFull: sectors needed
    int32_t available = 0;       // DiskFull: sectors free, as DOS reports them
    bool bitmapDamaged = false;  // DiskFull: the VTOC's count is not what can be given out

    explicit operator bool() const { return kind != EditErrorKind::None; }
};

// What a changed entry is now (for messages and --json).
struct EditDone {
    std::string path;       // display path of the entry ("GAMES>PACMAN.COM")
    int32_t sectors = 0;    // sectors it holds
    int32_t first = 0;      // its first sector
    bool replaced = false;  // put: a file of that name was replaced
};

// The Atari name of a typed or host name: extract's host-name mapping reversed ("%2F", "~2"),
// ASCII letters upper-cased; nullopt for a name that mapping cannot give.
std::optional<AtariName> typedName(std::string_view name);
// Display form of an Atari name: "NAME.EXT", "NAME" (trailing spaces dropped).
std::string displayName(const AtariName& name);

// One change made by DiskEditor::repair.
enum class RepairKind {
    MarkedUsed,    // sectors a file or directory holds were marked free
    MarkedFree,    // sectors nothing holds were marked in use
    FreeCount,     // a VTOC free count (before -> after)
    SectorCount,   // a directory entry's sector count set to its chain's length
    Closed,        // a file left open for writing closed (flag bit 0x01 cleared)
    FileNumber,    // file numbers in a file's link bytes set to its directory slot
    DosCode,       // VTOC byte 0 set to the code of the disk's DOS (before -> after)
    TotalSectors,  // VTOC total of usable sectors set for the disk's DOS (before -> after)
    FileFlag,      // DOS 2.5: a file reaching above sector 719 flagged as DOS 2.5 flags it
    Restored,      // an entry past its directory's end mark listed again (flag before -> after)
};

struct RepairChange {
    RepairKind kind = RepairKind::MarkedUsed;
    std::string path;              // the entry ("" for the VTOC)
    std::vector<int32_t> sectors;  // the sectors concerned
    int32_t before = 0;
    int32_t after = 0;
};

class DiskEditor {
public:
    // Takes image bytes for changing; `dos` overrides the detection. On failure `error` is set.
    static std::optional<DiskEditor> open(std::span<const uint8_t> bytes, bool xfd,
                                          std::optional<DosKind> dos, EditError& error);
    // A freshly formatted disk (zero boot sectors unless `boot` gives them: 128 * n bytes).
    static DiskEditor format(const DosLayout& layout, Container container,
                             std::span<const uint8_t> boot = {});

    // Adds `data` as `name` to the directory at `dirPath` ("" the root); replaces a file of that
    // name only when `replace` (and it is not locked). A directory deeper than the listing
    // reaches (another writer's) takes no file.
    EditError put(std::string_view dirPath, const AtariName& name, std::span<const uint8_t> data,
                  bool replace, EditDone* done = nullptr);
    // Deletes the file (flag 0x80, sectors freed, name kept as DOS does).
    EditError remove(std::string_view path, EditDone* done = nullptr);
    // Renames the file or directory in place.
    EditError rename(std::string_view path, const AtariName& newName, EditDone* done = nullptr);
    // Sets or clears the locked flag of a file.
    EditError setLocked(std::string_view path, bool locked, EditDone* done = nullptr);
    // Brings back the deleted entry (flag 0x80) in slot `slot` of the directory at `dirPath` as
    // a file, named `newName` when given: only when its whole chain is provably its own and
    // free (see doctor/deleted_files.h), Damaged otherwise. Its sectors are marked in use.
    EditError undelete(std::string_view dirPath, int32_t slot, const AtariName* newName,
                       EditDone* done = nullptr);
    // MyDOS: a new empty subdirectory of eight contiguous sectors, at most MAX_DIRECTORY_DEPTH
    // levels below the root (as deep as the listing reaches).
    EditError makeDirectory(std::string_view path, EditDone* done = nullptr);
    // MyDOS: removes an empty subdirectory.
    EditError removeDirectory(std::string_view path, EditDone* done = nullptr);

    // Fixes what can be fixed without guessing: entries hidden past a directory's end mark
    // listed again where their chains are whole and their names valid and unique, sector
    // counts, files left open and file numbers of entries whose chains are sound (end normally,
    // share no sector), the VTOC's code byte and total for the disk's DOS, then the bitmap and
    // free counts rebuilt from what the disk holds. File data is never touched; broken, cut or
    // cross-linked chains are left alone, and while one is on the disk no sector is freed that
    // nothing holds but that holds bytes (it may hold the rest of such a file). Sectors that
    // entries past an end mark hold, and whole chains whose links carry one file number, are
    // never freed: they are files whose entry a damaged byte hid.
    std::vector<RepairChange> repair();
    // Writes boot sectors 1, 2, ... from `boot` (128 bytes each; a last part shorter than 128
    // fills its sector's start). The VTOC and files are not touched: sectors 1-3 are DOS's own.
    void setBootSectors(std::span<const uint8_t> boot);

    // DOS 2.0S, 2.5 and MyDOS boot sectors load DOS.SYS from the sector in their bytes 15-16
    // when byte 14 is set: both are set to the root directory's DOS.SYS (byte 14 kept where it
    // is set: it tells DOS 2.0S and MyDOS the density), as DOS's own write of DOS.SYS does.
    // put calls it for the root's DOS.SYS. False, nothing changed, when sector 1 holds no such
    // boot sectors or the root has no DOS.SYS.
    bool pointBootAtDosSys();
    // The highest sector of the root DOS.SYS's chain, when sector 1 holds such boot sectors
    // and the root has a DOS.SYS (their code reads no further than DOS_BOOT_REACH - 1).
    std::optional<int32_t> highestDosSysSector() const;

    const DiskImage& image() const { return image_; }
    const DosLayout& layout() const { return layout_; }
    // Free sectors left for files: what the writer can give out.
    int32_t freeSectors() const;
    // Free sectors as DOS reports them (see dos_free_count.h); on a healthy disk the same.
    int32_t dosFreeSectors() const;
    // The image file's bytes.
    std::vector<uint8_t> bytes() const { return imageBytes(image_); }

private:
    // Who holds a sector (held_).
    enum Holder : uint8_t { NONE = 0, FILE_DATA = 1, SYSTEM = 2, PAST_END = 3 };

    struct Directory {
        int32_t first = 0;
        std::string path;  // display path, "" for the root
    };
    struct Entry {
        Directory dir;
        int32_t slot = 0;
        uint8_t flag = 0;
        int32_t count = 0;
        int32_t start = 0;
        AtariName name{};
        std::string path;
        bool dosSlot = true;  // in the first half of its sector, where DOS keeps entries

        bool isDirectory() const { return flag == 0x10; }  // MyDOS subdirectory
    };

    struct ChainStart {
        int32_t first = 0;
        uint8_t mask = 3;
    };

    DiskImage image_;
    DosLayout layout_;
    AllocationMap map_;
    // who holds each sector: nobody, a file, the system or a directory, an entry past the end
    ZeroedVector<uint8_t> held_;
    std::vector<bool> crossed_;  // directory sectors a file's chain also runs through
    int32_t cursor_ = 1;         // no free sector lies below it

    void scanHeld();
    std::vector<int32_t> systemSectors() const;
    // Why the disk is no sound disk of layout_'s DOS; nullopt when nothing speaks against it.
    std::optional<EditError> dosDoubt() const;
    std::optional<Directory> resolveDirectory(std::string_view path, EditError& error) const;
    std::optional<Entry> find(const Directory& dir, const AtariName& name) const;
    std::optional<Entry> locate(std::string_view path, EditError& error) const;
    std::optional<Directory> directoryOf(const Entry& entry, EditError& error) const;
    std::optional<int32_t> freeSlot(const Directory& dir) const;
    bool entryWritable(const Directory& dir, int32_t slot) const;
    bool numberedAsDosDoes(const Directory& dir, int32_t slot) const;
    std::vector<Entry> storedEntries(const Directory& dir) const;
    std::vector<int32_t> chainOf(const Entry& e) const;
    uint8_t linkMask(uint8_t flag) const;
    int32_t nextSector(int32_t s, uint8_t mask) const;
    std::vector<ChainStart> chainStarts(const Entry* skip) const;
    std::vector<uint8_t> chainHolders(const std::vector<ChainStart>& starts) const;
    std::vector<int32_t> unsharedSectors(const Entry& e) const;
    bool usable(int32_t s) const;
    // True when `count` sectors are free for files (looks no further than it must).
    bool hasFree(int32_t count) const;
    std::vector<int32_t> allocate(int32_t count);
    std::optional<int32_t> contiguous(int32_t count) const;
    void take(int32_t s);
    void release(int32_t s);
    void writeChain(const std::vector<int32_t>& sectors, int32_t slot,
                    std::span<const uint8_t> data);
    void writeEntry(const Directory& dir, int32_t slot, uint8_t flag, int32_t count, int32_t first,
                    const AtariName& name);
    void endDirectoryAfter(const Directory& dir, int32_t slot);
    void setFlag(const Entry& e, uint8_t flag);
    std::vector<Directory> directories() const;
    std::vector<Entry> fileEntries() const;
    std::optional<int32_t> endSlot(const Directory& dir) const;
    std::vector<Entry> pastEndEntries(const Directory& dir) const;
    void holdPastEnd(const std::vector<int32_t>& dirs);
    std::vector<int32_t> restorableChain(const Entry& e, std::vector<int32_t>& walkedBy) const;
    void restorePastEnd(const Directory& dir, std::vector<RepairChange>& out);
    std::vector<bool> numberedLostChains() const;
    std::vector<int32_t> soundChain(const Entry& e, int32_t id, const std::vector<uint8_t>& claims,
                                    std::vector<int32_t>& walkedBy) const;
    void repairEntry(const Entry& e, const std::vector<int32_t>& chain, bool keepCount,
                     std::vector<RepairChange>& out);
    bool hasLostSectors() const;
    bool blank(int32_t s) const;
    void repairFlag(const Entry& e, const std::vector<int32_t>& chain,
                    std::vector<RepairChange>& out);
    void repairHeader(std::vector<RepairChange>& out);
    void repairBitmap(bool keepLost, const std::vector<bool>& kept, std::vector<RepairChange>& out);
    uint8_t fileFlag(const std::vector<int32_t>& sectors) const;
    std::vector<int32_t> deletedChain(int32_t slot, int32_t start, int32_t count) const;
};

}  // namespace korvel::disk::inline dos2
