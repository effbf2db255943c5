#include "catalogue/image_scan.h"

#include <array>
#include <memory>

#include "catalogue/digests.h"
#include "catalogue/file_text.h"
#include "common/strings.h"
#include "disk/atari_disk.h"
#include "disk/containers/image_archive.h"
#include "disk/containers/loaded_image.h"
#include "disk/containers/packed_image.h"
#include "disk/disk_reader.h"
#include "disk/dos2/dos_volume.h"
#include "disk/image/disk_image.h"
#include "disk/probe/boot_disk_reader.h"
#include "disk/probe/disk_identity.h"
#include "disk/sparta/sparta_fs.h"
#include "viewers/file_kind.h"

namespace korvel::catalogue {

namespace {

// By viewers::FileKind, as ls --json names the kinds.
constexpr std::array<std::string_view, 8> KIND_KEYS = {
    "empty", "binary_load", "atari_basic", "turbo_basic", "text", "picture", "charset", "data"};

bool isXfdName(const std::string& path) {
    return path.size() >= 4 && common::upperAscii(path.substr(path.size() - 4)) == ".XFD";
}

// Room kept for the records of the next image is given back past this size (a 16 MB disk).
constexpr std::size_t KEPT_ROOM = std::size_t{1} << 20;

std::optional<disk::DosKind> dosKind(std::span<const uint8_t> bytes, bool xfd) {
    // One image's room kept for the next: an index run parses thousands of images of the same
    // few sizes, and fresh room for each cost more in page faults than the parse.
    thread_local disk::DiskImage image;
    const auto kind =
        disk::parseImageInto(bytes, xfd, image) ? disk::detectDos(image) : std::nullopt;
    if (image.records.capacity() > KEPT_ROOM) image = {};
    return kind;
}

// The DOS that wrote a DOS 2 style disk, as far as its VTOC tells it.
std::string dosName(std::span<const uint8_t> bytes, bool xfd) {
    const auto kind = dosKind(bytes, xfd);
    if (!kind) return "DOS 2";
    switch (*kind) {
        case disk::DosKind::Dos2:
            return "DOS 2.0";
        case disk::DosKind::Dos25:
            return "DOS 2.5";
        case disk::DosKind::MyDos:
            return "MyDOS";
    }
    return "DOS 2";
}

// An image shorter or longer than its header says, read for the sectors it holds in full as
// ls reads it; `whole` false. False when it holds no whole sector.
bool readWhatItHolds(disk::AtariDisk& d, std::span<const uint8_t> bytes, bool xfd, bool& whole) {
    std::optional<disk::LoadedImage> image = disk::loadImage(bytes, xfd);
    if (!image || image->extent.presentSectors == 0) return false;
    whole = image->extent.complete();
    d.useSectors(image->sectorSize, image->extent.presentSectors, std::move(image->records));
    d.LAYOUT = image->shortBoot ? disk::ImageLayout::ShortBootSectors : disk::ImageLayout::Plain;
    d.FGROESSE = static_cast<int32_t>(bytes.size());
    return true;
}

FileRecord fileRecord(disk::AtariDisk& d, const disk::DirectoryTree& tree, int32_t index,
                      const std::vector<uint8_t>& bytes) {
    FileRecord f;
    f.path = tree.displayPath(index);
    f.name = tree.displayName(index);
    f.size = static_cast<int64_t>(bytes.size());
    const Digests digests = fileDigestsOf(bytes);
    f.sha1 = digests.sha1;
    f.crc32 = digests.crc32;
    const viewers::KindFacts facts = viewers::detectFileKind(bytes);
    f.kind = kindKey(static_cast<int>(facts.kind));
    if (facts.kind == viewers::FileKind::LoadFile) {
        f.loadAddress = facts.firstAddress;
        if (facts.run) f.runAddress = *facts.run;
    }
    f.text = searchableText(d, bytes, facts);
    return f;
}

void scanDisk(disk::AtariDisk& d, ImageRecord& record) {
    // The reader ls takes: a disk without a file system lists only the program of a known
    // loader, and an overwritten VTOC records no free count.
    const disk::DiskIdentity id = disk::identifyDisk(d);
    const std::unique_ptr<disk::DiskReader> reader =
        disk::readerForFileSystem(d, id.fileSystem, id.loader);
    const disk::DirectoryTree tree = reader->walk();
    for (std::size_t i = 0; i < tree.entries.size(); ++i) {
        const disk::RawEntry& entry = tree.entries[i];
        if (!entry.isFile()) continue;
        const disk::FileContent content = reader->read(entry);
        record.files.push_back(fileRecord(d, tree, static_cast<int32_t>(i), content.bytes));
    }
    record.health = reader->check().healthy() ? "healthy" : "damaged";
    record.freeSectors = reader->freeSectors();
}

// An image that is no plain file on disk (inside an archive, packed, DiskComm, ATX, PRO): its
// bytes unpacked into `atr`, the sectors it holds in full made the disk.
bool loadHeld(disk::AtariDisk& d, std::span<const uint8_t> file, const std::string& name,
              disk::Packing packing, std::vector<uint8_t>& atr, bool& xfd) {
    disk::Unpacked unpacked = disk::unpackImage(packing, file);
    if (unpacked.fault != disk::UnpackFault::None) return false;
    std::string inner = common::upperAscii(name);
    for (const char* wrap : {".GZ", ".BZ2", ".XZ"})
        if (inner.ends_with(wrap)) inner.resize(inner.size() - std::string_view(wrap).size());
    xfd = packing != disk::Packing::Dcm && !disk::isProtectedImage(packing) && isXfdName(inner);
    std::optional<disk::LoadedImage> image = disk::loadImage(unpacked.bytes, xfd);
    if (!image || image->extent.presentSectors == 0) return false;
    xfd = image->container == disk::Container::Xfd;
    // SpartaDOS marks its boot sector with 0x80 in byte 7.
    d.SPARTA = image->records.size() > 7 && image->records[7] == 0x80;
    d.useSectors(image->sectorSize, image->extent.presentSectors, std::move(image->records));
    d.LAYOUT = image->shortBoot ? disk::ImageLayout::ShortBootSectors : disk::ImageLayout::Plain;
    atr = std::move(unpacked.bytes);
    return true;
}

}  // namespace

std::string_view kindKey(int kind) {
    return kind >= 0 && kind < static_cast<int>(KIND_KEYS.size())
               ? KIND_KEYS[static_cast<std::size_t>(kind)]
               : "data";
}

ImageRecord scanImage(const std::string& path, const FileStamp& stamp,
                      std::span<const uint8_t> bytes) {
    ImageRecord record;
    record.path = path;
    record.stamp = stamp;
    record.health = "unreadable";
    const bool inArchive = disk::splitIndexPath(path).has_value();
    if (!inArchive && stamp.size > IMAGE_READ_LIMIT) return record;
    record.digests = digestsOf(bytes);

    // Messages of the readers (a format error, a damaged chain) are the record's health here,
    // not boxes for a user.
    platform::SilentDialogs dialogs;
    const lang::Sprache sprache;
    auto d = std::make_unique<disk::AtariDisk>(dialogs, sprache);
    d->KEEPINMEMORY(false);  // a copy: a file cut short while mapped would fault
    const auto slash = path.rfind('/');
    d->PCPFAD = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    bool xfd = isXfdName(path);
    bool whole = true;
    std::vector<uint8_t> atr;  // a packed or protected image unpacked, an archive's image
    const disk::Packing packing = disk::packingOf(bytes, name);
    if (inArchive || packing != disk::Packing::None) {
        if (!loadHeld(*d, bytes, name, packing, atr, xfd)) return record;
        bytes = atr;
    } else if (d->SEKFORMAT(name)) {
        d->LESEPCFILE(name);
        if (d->IOSTA > 0) return record;
    } else if (d->IOSTA > 0 || !readWhatItHolds(*d, bytes, xfd, whole)) {
        return record;
    }

    record.format = xfd ? "XFD" : "ATR";
    if (d->SPARTA) {
        record.fileSystem = "SpartaDOS";
        if (disk::spartaFault(*d, disk::readSpartaBoot(*d)) != disk::SpartaFault::None) {
            record.health = "damaged";
            return record;
        }
    } else {
        record.fileSystem = dosName(bytes, xfd);
    }
    scanDisk(*d, record);
    if (!whole) record.health = "damaged";
    return record;
}

}  // namespace korvel::catalogue
