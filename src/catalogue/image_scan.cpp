#include "catalogue/image_scan.h"

#include <array>
#include <memory>

#include "catalogue/digests.h"
#include "catalogue/file_text.h"
#include "common/strings.h"
#include "disk/atari_disk.h"
#include "disk/disk_reader.h"
#include "disk/dos2/dos_volume.h"
#include "disk/image/disk_image.h"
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
    const std::unique_ptr<disk::DiskReader> reader = disk::readerFor(d);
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
    if (stamp.size > IMAGE_READ_LIMIT) return record;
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
    if (!d->SEKFORMAT(name)) return record;
    d->LESEPCFILE(name);
    if (d->IOSTA > 0) return record;

    const bool xfd = isXfdName(path);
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
    return record;
}

}  // namespace korvel::catalogue
