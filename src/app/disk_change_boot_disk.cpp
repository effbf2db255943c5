// A new image in the listed PC folder that boots straight into a binary load file: the program
// stored as an ordinary file, the boot loader in sectors 1-3 (see disk/boot/boot_disk.h).
#include <filesystem>

#include "app/disk_changes.h"
#include "app/main_model.h"
#include "disk/boot/boot_disk.h"
#include "disk/boot/boot_disk_words.h"
#include "disk/host/file_io.h"
#include "lang/boot_disk_texts.h"

namespace korvel::app {

namespace {

// A binary load file fits a 64 KB machine many times over below this.
constexpr std::size_t MAX_PROGRAM_BYTES = std::size_t{65535} * 253 + 1;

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
    const auto request = dialogs_.newImage();
    if (m_.hooks.closed) m_.hooks.closed();
    if (!request) return;
    const auto target = newImageTarget(*request);
    if (!target) return;
    const auto name = askName(std::filesystem::path(*program).filename().string());
    if (!name) return;
    disk::DiskEditor editor = disk::DiskEditor::format(target->layout, target->container);
    const disk::BootDiskResult r = disk::addBootProgram(editor, "", *name, bytes, false);
    if (r.fault == disk::BootDiskFault::Edit) {
        fail(r.edit);
        return;
    }
    if (!r) {
        m_.p.dialogs.message(disk::bootFaultText(m_.p.sprache, r) + "\n" + *program,
                             platform::Icon::Error, platform::Buttons::Ok);
        return;
    }
    writeNewImage(*target, editor, r.done.first);
}

}  // namespace korvel::app
