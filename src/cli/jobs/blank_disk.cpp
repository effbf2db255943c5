// The --format table of new and build, and the blank disk both start from.
#include "cli/jobs/blank_disk.h"

#include <array>

#include "cli/jobs/image_change.h"
#include "common/io_error.h"
#include "disk/disk_internal.h"
#include "disk/dos2/dos_boot_sectors.h"
#include "disk/host/file_io.h"
#include "platform/io_error_box.h"

namespace korvel::cli::inline jobs {

namespace {

// A row with 0 sectors has no size of its own: formatLayout then takes both numbers from the
// options.
struct FormatRow {
    const char* name;
    disk::DosKind kind;
    int32_t sectorSize;
    int32_t sectors;
};
// The --format names; "mydos" takes its size from --sectors and --sector-size.
constexpr std::array<FormatRow, 7> FORMATS = {{
    {"dos2-sd", disk::DosKind::Dos2, 128, 720},
    {"dos25-ed", disk::DosKind::Dos25, 128, 1040},
    {"dos2-dd", disk::DosKind::Dos2, 256, 720},
    {"mydos-sd", disk::DosKind::MyDos, 128, 720},
    {"mydos-ed", disk::DosKind::MyDos, 128, 1040},
    {"mydos-dd", disk::DosKind::MyDos, 256, 720},
    {"mydos", disk::DosKind::MyDos, 0, 0},
}};

}  // namespace

// the layout of a --format name (with --sectors/--sector-size for "mydos").
std::optional<disk::DosLayout> formatLayout(const std::string& format, int32_t sectors,
                                            int32_t sectorSize) {
    // "dos2-dd" asks for 720 sectors of 256 bytes whatever the options say, while "mydos" with
    // 1040 and 128 asks for just that size. An empty result can therefore mean an unknown name or
    // a size that layoutFor turns down.
    for (const FormatRow& f : FORMATS)
        if (format == f.name)
            return f.sectors ? disk::layoutFor(f.kind, f.sectorSize, f.sectors)
                             : disk::layoutFor(f.kind, sectorSize, sectors);
    return std::nullopt;
}

// adds --format, --sectors, --sector-size.
void addFormatOptions(CLI::App& cmd, std::string& format, int32_t& sectors, int32_t& sectorSize,
                      bool required) {
    // The accepted names come from FORMATS, so a new row there is offered without a change here.
    std::vector<std::string> names;
    for (const FormatRow& f : FORMATS) names.emplace_back(f.name);
    cmd.add_option("--format", format, "Disk format")
        ->required(required)
        ->check(CLI::IsMember(names));
    // The range is stated but not checked at this point; the number goes on to layoutFor, and
    // blankDisk reports a size that gets no layout.
    cmd.add_option("--sectors", sectors, "Sectors of a --format mydos disk (368-65535)");
    cmd.add_option("--sector-size", sectorSize, "Bytes per sector of a --format mydos disk")
        ->check(CLI::IsMember({128, 256}));
}

// a blank editor for the image, or nullopt after reporting.
std::optional<disk::DiskEditor> blankDisk(CliSession& session, const std::string& image,
                                          const std::string& format, int32_t sectors,
                                          int32_t sectorSize, bool force,
                                          const std::string& bootFile) {
    // The checks run from the format through the target's name and file to the boot file, and the
    // first that fails is reported and ends the call. Nothing is written here: the caller gets a
    // disk in memory and has to save it.
    const auto layout = formatLayout(format, sectors, sectorSize);
    if (!layout) {
        session.reportError(writeText(session, W_BAD_FORMAT), format);
        return std::nullopt;
    }
    const bool xfd = disk::isXfdName(image);
    if (xfd && !disk::xfdHolds(layout->sectorSize, layout->sectorCount)) {
        session.reportError(writeText(session, W_XFD_SIZE), image);
        return std::nullopt;
    }
    // Asked before any disk is built, so that an existing file is refused up front rather than
    // after the caller's work.
    if (const disk::SaveResult r = disk::newImageRefusal(image, force); !r.ok()) {
        failSave(session, r);
        return std::nullopt;
    }
    // Stays empty without a boot file, and is handed to format() like that.
    std::vector<uint8_t> boot;
    if (!bootFile.empty()) {
        // The limit is 385 bytes, one above the largest accepted size, so a file that is just too
        // long can be read and then refused below.
        if (const int err = disk::fileio::readAll(bootFile, 3 * 128 + 1, boot)) {
            platform::IO_FEHLER(session.dialogs, common::ioCodeFromErrno(err));
            return std::nullopt;
        }
        // Leaves 128, 256 and 384 bytes, that is one to three whole boot sectors; an empty file or
        // one of 200 bytes is refused.
        if (boot.empty() || boot.size() % 128 != 0 || boot.size() > 3 * 128) {
            session.reportError(writeText(session, W_BAD_BOOT), bootFile);
            return std::nullopt;
        }
        // DOS boot code made for the other density reads DOS.SYS's sectors wrong: no disk of
        // this size boots with it.
        const auto fields = disk::dosBootFields(boot);
        // 0 stands for boot code whose sector size cannot be told, and that is let through. Code
        // that reads 128-byte sectors is refused for "dos2-dd", with 128 and 256 in the message.
        const int32_t reads = fields ? disk::dosBootSectorSize(*fields) : 0;
        if (reads != 0 && reads != layout->sectorSize) {
            session.reportError(writeText(session, W_BOOT_DENSITY, reads, layout->sectorSize),
                                bootFile);
            return std::nullopt;
        }
    }
    return disk::DiskEditor::format(*layout, xfd ? disk::Container::Xfd : disk::Container::Atr,
                                    boot);
}

}  // namespace korvel::cli::inline jobs
