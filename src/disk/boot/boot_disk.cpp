// A boot disk: the program's file, then the loader set up for its first sector.
#include "disk/boot/boot_disk.h"

namespace korvel::disk::inline boot {

namespace {

// DOS 2 keeps the file number (the directory slot) in bits 7-2 of the first link byte.
int32_t fileNumberAt(const DiskImage& image, int32_t first) {
    const auto sector = image.sector(first);
    // The unsigned size()-3 below would wrap for a sector shorter than its three link bytes.
    if (sector.size() < 3) return 0;
    // In a 128-byte sector this is byte 125: 0x15 gives file number 5, and its low two bits belong
    // to the next sector's number.
    return sector[sector.size() - 3] >> 2;
}

}  // namespace

BootDiskResult planBootDisk(std::span<const uint8_t> program, int32_t sectorSize) {
    BootDiskResult r;
    r.program = readBootProgram(program);
    if (r.program.fault != BootProgramFault::None) {
        r.fault = BootDiskFault::Program;
        return r;
    }
    const auto base = placeBootLoader(r.program, sectorSize);
    if (!base) {
        r.fault = BootDiskFault::NoRoomForLoader;
        return r;
    }
    // First sector and link format keep their defaults here; bootIntoFile fills them in once the
    // file has a place on the disk.
    r.loader.base = *base;
    r.loader.sectorSize = sectorSize;
    return r;
}

BootDiskResult addBootProgram(DiskEditor& editor, std::string_view dirPath, const AtariName& name,
                              std::span<const uint8_t> program, bool replace) {
    // Planning comes before put, so a program the loader cannot take is never stored.
    BootDiskResult r = planBootDisk(program, editor.layout().sectorSize);
    if (!r) return r;
    if ((r.edit = editor.put(dirPath, name, program, replace, &r.done))) {
        r.fault = BootDiskFault::Edit;
        return r;
    }
    // bootIntoFile returns a fresh result whose done holds only the first sector, so what put
    // reported is saved here and restored afterwards.
    const EditDone done = r.done;
    r = bootIntoFile(editor, done.first, program);
    r.done = done;
    return r;
}

BootDiskResult bootIntoFile(DiskEditor& editor, int32_t first, std::span<const uint8_t> program) {
    const DosLayout& layout = editor.layout();
    BootDiskResult r = planBootDisk(program, layout.sectorSize);
    if (!r) return r;
    r.done.first = first;
    r.loader.firstSector = first;
    r.loader.wholeLinks = layout.wholeLinks;
    r.loader.fileNumber = layout.wholeLinks ? 0 : fileNumberAt(editor.image(), first);
    r.loader.diskSectors = layout.sectorCount;
    // The editor is touched only here, after the early return for a failed plan.
    editor.setBootSectors(bootLoaderSectors(r.loader));
    return r;
}

}  // namespace korvel::disk::inline boot
