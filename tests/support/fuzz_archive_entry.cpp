// The archive harness: bytes from outside taken as an archive of disk images and read as the
// commands read an ARCHIVE/INNER path, every read within the caps.
#include <algorithm>

#include "disk/containers/image_archive.h"
#include "disk/containers/loaded_image.h"
#include "disk/containers/packed_image.h"
#include "support/fuzz_entries.h"
#include "support/fuzz_session.h"

namespace korvel::fuzz {

namespace {

// Entries read as images per input at most.
constexpr std::size_t MAX_ENTRY_READS = 4;

void readMember(const disk::ArchiveMember& member) {
    if (member.fault != disk::ArchiveFault::None) return;
    if (member.bytes.size() > disk::MAX_ARCHIVE_UNPACKED) fail("an entry beyond the archive cap");
    const std::string name = member.name.substr(member.name.rfind('/') + 1);
    const disk::Packing packing = disk::packingOf(member.bytes, name);
    disk::Protection protection;
    const disk::Unpacked unpacked = disk::unpackImage(packing, member.bytes, &protection);
    if (unpacked.bytes.size() > disk::MAX_UNPACKED + 16) fail("an image beyond the image cap");
    if (unpacked.fault == disk::UnpackFault::None) (void)disk::loadImage(unpacked.bytes, false);
}

}  // namespace

void readArchive(std::span<const uint8_t> bytes) {
    const disk::ArchiveSource source{"", bytes};
    const disk::ArchiveListing listing = disk::listArchive(source);
    if (listing.entries.size() > disk::MAX_ARCHIVE_ENTRIES) fail("more entries than the cap");
    readMember(disk::readImageIn(source, ""));
    std::size_t reads = 0;
    for (const disk::ArchiveEntry& e : listing.entries) {
        if (++reads > MAX_ENTRY_READS) break;
        readMember(disk::readImageIn(source, e.name));
    }
}

}  // namespace korvel::fuzz
