// The container harness: bytes from outside taken as a packed image (gzip, bzip2, xz or a
// DiskComm archive; the length picks the name the file would have), unpacked within the
// limit, read for what it holds, and the disk told for what it is: file system, boot header
// and the sectors the OS loads, a known loader's program and the tree of its reader.
#include <algorithm>

#include "disk/containers/loaded_image.h"
#include "disk/containers/packed_image.h"
#include "disk/probe/boot_disk_reader.h"
#include "disk/probe/disk_identity.h"
#include "support/fuzz_entries.h"
#include "support/fuzz_session.h"

namespace korvel::fuzz {

namespace {

// Bytes of a file a reader gives per input at most (its tree may be a SpartaDOS one).
constexpr std::size_t MAX_FILE_READS = 8;

void readTree(const disk::AtariDisk& d, const disk::DiskIdentity& id) {
    const auto reader = disk::readerForFileSystem(d, id.fileSystem, id.loader);
    const disk::DirectoryTree tree = reader->walk();
    std::size_t reads = 0;
    for (const disk::RawEntry& e : tree.entries) {
        if (!e.isFile() || ++reads > MAX_FILE_READS) continue;
        const disk::FileContent content = reader->read(e);
        if (id.loader && e.bytes >= 0 && static_cast<int64_t>(content.bytes.size()) > e.bytes)
            fail("a loader's program is longer than it records");
    }
}

}  // namespace

void readContainer(std::span<const uint8_t> bytes) {
    // The length picks the name the file has: a DiskComm archive, an ATR or an XFD inside.
    const std::size_t pick = bytes.size() % 3;
    const char* name = pick == 0 ? "image.dcm" : pick == 1 ? "image.atr.gz" : "image.xfd.xz";
    const std::span<const uint8_t> file = bytes;
    const disk::Packing packing = disk::packingOf(file, name);
    const disk::Unpacked unpacked = disk::unpackImage(packing, file);
    if (unpacked.bytes.size() > disk::MAX_UNPACKED) fail("unpacked past the limit");
    if (unpacked.fault != disk::UnpackFault::None) return;
    auto image = disk::loadImage(unpacked.bytes, pick == 2);
    if (!image) return;
    if (image->records.size() != static_cast<std::size_t>(image->extent.presentSectors) *
                                     static_cast<std::size_t>(image->sectorSize))
        fail("records do not match the present sectors");
    FuzzSession s;
    disk::AtariDisk& d = s.disk;
    d.KEEPINMEMORY(false);
    d.bigSectors = true;
    d.useSectors(image->sectorSize, image->extent.claimedSectors, std::move(image->records));
    const disk::DiskIdentity id = disk::identifyDisk(d);
    const disk::BootLoad load = disk::bootLoad(d, id.boot);
    if (load.bytes.size() !=
        static_cast<std::size_t>(load.presentSectors) * disk::BOOT_SECTOR_BYTES)
        fail("boot bytes do not match the present boot sectors");
    if (id.loader && disk::loaderProgram(d, *id.loader).size() >
                         static_cast<std::size_t>(std::max<int64_t>(0, id.loader->presentBytes)))
        fail("a loader's program is longer than the image holds");
    d.SPARTA = id.fileSystem.fs == disk::FileSystem::Sparta;
    d.rootLevel();
    readTree(d, id);
}

}  // namespace korvel::fuzz
