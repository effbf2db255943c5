// A new image in the listed PC folder that boots straight into a binary load file: the program
// stored as an ordinary file, the boot loader in sectors 1-3 (see disk/boot/boot_disk.h).
#include <array>
#include <filesystem>

#include "app/disk_changes.h"
#include "app/main_model.h"
#include "disk/boot/boot_disk.h"
#include "disk/boot/boot_disk_formats.h"
#include "disk/boot/boot_disk_words.h"
#include "disk/host/file_io.h"
#include "lang/boot_disk_texts.h"
#include "lang/disk_menu_texts.h"

namespace korvel::app {

namespace {

// A binary load file fits a 64 KB machine many times over below this.
constexpr std::size_t MAX_PROGRAM_BYTES = std::size_t{65535} * 253 + 1;
// MyDOS disks of 256-byte sectors for programs too large for the boot-disk formats: 360 KB,
// 720 KB, 1.44 MB ... up to the largest MyDOS disk.
constexpr std::array<int32_t, 7> LARGER_SECTOR_COUNTS = {1440,  2880,  5760, 11520,
                                                         23040, 46080, 65535};

// The program did not fit the disk (anything else is the program's or the name's fault).
bool tooSmall(const disk::BootDiskResult& r) {
    return r.fault == disk::BootDiskFault::Edit && r.edit.kind == disk::EditErrorKind::DiskFull;
}

}  // namespace

void DiskChanges::bootDisk() {
    if (!canNewImage()) return;
    const auto program = dialogs_.chooseProgram(m_.p.LabelPcDirectory);
    if (m_.hooks.closed) m_.hooks.closed();
    if (!program) return;
    std::vector<uint8_t> bytes;
    if (disk::fileio::readAll(*program, MAX_PROGRAM_BYTES, bytes) != 0) {
        say(lang::CG_PC_FILE_UNREADABLE, *program);
        return;
    }
    // The program is checked before a name is asked for: most faults do not depend on the disk.
    const disk::BootDiskResult plan = disk::planBootDisk(bytes, 128);
    if (plan.fault == disk::BootDiskFault::Program) {
        m_.p.dialogs.message(disk::bootFaultText(m_.p.sprache, plan) + "\n" + *program,
                             platform::Icon::Error, platform::Buttons::Ok);
        return;
    }
    const std::filesystem::path pcName(*program);
    const auto name = askName(pcName.filename().string());
    if (!name) return;
    NewImageRequest proposed = bootDiskProposal(bytes, *name);
    proposed.name = pcName.stem().string();
    // A format the user chose that is too small is said in the dialog, which stays open.
    std::optional<disk::DiskEditor> editor;
    disk::BootDiskResult r;
    const auto target = askNewImage(proposed, [&](const NewImageTarget& t) {
        editor = disk::DiskEditor::format(t.layout, t.container);
        r = disk::addBootProgram(*editor, "", *name, bytes, false);
        if (!tooSmall(r)) return true;
        m_.p.dialogs.message(lang::diskMenuText(m_.p.sprache, lang::DM_PROGRAM_TOO_BIG,
                                                lang::sectorCount(m_.p.sprache, r.edit.needed)),
                             platform::Icon::Error, platform::Buttons::Ok);
        return false;
    });
    if (!target || !editor) return;
    if (r.fault == disk::BootDiskFault::Edit) {
        fail(r.edit);
        return;
    }
    if (!r) {
        m_.p.dialogs.message(disk::bootFaultText(m_.p.sprache, r) + "\n" + *program,
                             platform::Icon::Error, platform::Buttons::Ok);
        return;
    }
    // What korvel-cli says: where the loader went, and the start it takes without a RUN address.
    writeNewImage(*target, *editor, r.done.first, disk::bootDoneText(m_.p.sprache, r, r.done.path));
}

NewImageRequest DiskChanges::bootDiskProposal(const std::vector<uint8_t>& program,
                                              const disk::AtariName& name) const {
    const auto& formats = newImageFormats();
    const auto indexOf = [&](disk::DosKind kind, int32_t size, int32_t sectors) {
        for (std::size_t i = 0; i < formats.size(); ++i)
            if (formats[i].kind == kind && formats[i].sectorSize == size &&
                formats[i].sectors == sectors)
                return static_cast<int>(i);
        return -1;
    };
    const auto fits = [&](disk::DosKind kind, int32_t size, int32_t sectors) {
        const auto layout = disk::layoutFor(kind, size, sectors);
        if (!layout) return false;
        disk::DiskEditor e = disk::DiskEditor::format(*layout, disk::Container::Atr);
        return !tooSmall(disk::addBootProgram(e, "", name, program, false));
    };
    // The first of the formats korvel-cli boot-disk tries that holds the program.
    for (const disk::BootDiskFormat& f : disk::BOOT_DISK_FORMATS)
        if (const int index = indexOf(f.kind, f.sectorSize, f.sectors);
            index >= 0 && fits(f.kind, f.sectorSize, f.sectors))
            return {"", index, f.sectors, f.sectorSize};
    // Larger programs: a MyDOS disk of 256-byte sectors, as korvel-cli advises, of the first
    // common size that holds it.
    const int any = indexOf(disk::DosKind::MyDos, 0, 0);
    for (const int32_t sectors : LARGER_SECTOR_COUNTS)
        if (fits(disk::DosKind::MyDos, 256, sectors)) return {"", any, sectors, 256};
    return {"", any, LARGER_SECTOR_COUNTS.back(), 256};
}

}  // namespace korvel::app
