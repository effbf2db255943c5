// Opening an image file of any container: plain ATR/XFD files are mapped as they are; packed
// images (gzip, bzip2, xz, DiskComm) and images whose size does not match their header are read
// into memory, and the sectors they hold in full become the working copy.
#include "cli/cli_session.h"
#include "cli/output/image_identity.h"
#include "cli/texts/identity_texts.h"
#include "common/io_error.h"
#include "common/strings.h"
#include "disk/disk_internal.h"
#include "disk/host/file_io.h"
#include "platform/dialogs.h"

namespace korvel::cli {

namespace {

// The image name inside a packed file's name: "GAME.XFD.GZ" holds "GAME.XFD".
bool innerNameIsXfd(const std::string& name) {
    const std::string upper = common::upperAscii(name);
    for (const char* packed : {".GZ", ".BZ2", ".XZ"})
        if (upper.ends_with(packed))
            return disk::isXfdName(upper.substr(0, upper.size() - std::string_view(packed).size()));
    return disk::isXfdName(upper);
}

IdentityText unpackMessage(disk::UnpackFault fault) {
    switch (fault) {
        case disk::UnpackFault::TooLarge:
            return ID_PACKED_LARGE;
        case disk::UnpackFault::MultiFile:
            return ID_DCM_MULTI;
        case disk::UnpackFault::NoImage:
            return ID_PACKED_NO_IMAGE;
        default:
            return ID_PACKED_DAMAGED;
    }
}

}  // namespace

bool CliSession::treeDisk() const {
    return atari->SPARTA || identity_.fileSystem.fs == disk::FileSystem::None;
}

bool CliSession::loadImageFile(const std::string& path, const std::string& name) {
    disk::AtariDisk& d = *atari;
    source_ = {};
    if (const auto inArchive = disk::splitArchivePath(path)) return loadFromArchive(*inArchive);
    std::array<uint8_t, 16> head{};
    int64_t size = 0;
    if (const int err = disk::fileio::probe(path, size, head)) {
        d.IOSTA = common::ioCodeFromErrno(err);
        return false;
    }
    const disk::Packing packing = disk::packingOf(head, name);
    if (packing == disk::Packing::None) {
        // The usual image, checked as the window checks it but without its message: one whose
        // size does not match its header is still read below, for what it holds.
        platform::SilentDialogs silent;
        platform::Dialogs* shown = d.dialogs;
        d.dialogs = &silent;
        const bool exact = d.SEKFORMAT(name);
        d.dialogs = shown;
        if (d.IOSTA > 0) return false;
        if (exact) {
            d.LESEPCFILE(name);
            source_.xfd = disk::isXfdName(name);
            source_.extent.claimedSectors = source_.extent.presentSectors = d.SEK_MAX;
            return d.IOSTA == 0;
        }
    }
    return loadInMemory(path, name, packing);
}

bool CliSession::loadInMemory(const std::string& path, const std::string& name,
                              disk::Packing packing) {
    disk::AtariDisk& d = *atari;
    std::vector<uint8_t> file;
    // A packed file is never larger than what it unpacks to, give or take its headers.
    if (const int err = disk::fileio::readAll(path, disk::MAX_UNPACKED + 4096, file)) {
        d.IOSTA = common::ioCodeFromErrno(err);
        return false;
    }
    return loadBytes(std::move(file), name, packing);
}

bool CliSession::loadFromArchive(const disk::ArchivePath& path) {
    disk::ArchiveMember member = disk::readImageInArchive(path);
    if (member.fault != disk::ArchiveFault::None) {
        std::string text(tx(IDENTITY_ROWS, archiveMessage(member.fault)));
        if (member.fault == disk::ArchiveFault::SeveralImages)
            text = filledText(text, {member.detail});
        else if (!member.detail.empty())
            text += " (" + member.detail + ")";
        reportError(text);
        return false;
    }
    const std::string name = member.name.substr(member.name.rfind('/') + 1);
    const disk::Packing packing = disk::packingOf(member.bytes, name);
    source_.archive = path.archive;
    const auto slash = path.archive.rfind('/');
    atari->PCPFAD = slash == std::string::npos ? "." : path.archive.substr(0, slash);
    return loadBytes(std::move(member.bytes), name, packing);
}

bool CliSession::loadBytes(std::vector<uint8_t> file, const std::string& name,
                           disk::Packing packing) {
    disk::AtariDisk& d = *atari;
    disk::Protection protection;
    disk::Unpacked unpacked = disk::unpackImage(packing, file, &protection);
    if (unpacked.fault != disk::UnpackFault::None) {
        std::string text(tx(IDENTITY_ROWS, unpackMessage(unpacked.fault)));
        if (!unpacked.detail.empty()) text += " (" + unpacked.detail + ")";
        reportError(text);
        return false;
    }
    const bool xfd =
        packing != disk::Packing::Dcm && !disk::isProtectedImage(packing) && innerNameIsXfd(name);
    std::optional<disk::LoadedImage> image = disk::loadImage(unpacked.bytes, xfd);
    // An image without one whole sector holds nothing to read.
    if (!image || image->extent.presentSectors == 0) {
        if (packing != disk::Packing::None || !source_.archive.empty())
            reportError(tx(IDENTITY_ROWS, ID_PACKED_NO_IMAGE));
        else
            d.SEKFORMAT(name);  // its own message says why
        return false;
    }
    source_.packing = packing;
    source_.xfd = image->container == disk::Container::Xfd;
    source_.extent = image->extent;
    source_.protection = std::move(protection);
    // The disk is what the file holds: every sector 1..SEK_MAX is readable, and info says what
    // the header describes beyond that.
    d.useSectors(image->sectorSize, image->extent.presentSectors, std::move(image->records));
    d.LAYOUT = image->shortBoot ? disk::ImageLayout::ShortBootSectors : disk::ImageLayout::Plain;
    d.FGROESSE = static_cast<int32_t>(file.size());
    return true;
}

}  // namespace korvel::cli
