/*
 * Turns the outcome of making a boot disk into one text, with separate functions for failure and
 * success. The caller picks by the result's fault, since the success text reads the loader and
 * program fields that a completed plan fills.
 */
#include "disk/boot/boot_disk_words.h"

#include "common/strings.h"
#include "lang/boot_disk_texts.h"

namespace korvel::disk::inline boot {

namespace {

std::string hex4(uint32_t value) {
    return common::DEZTOHEX(static_cast<uint16_t>(value), 4);
}

}  // namespace

std::string bootFaultText(const lang::Sprache& sprache, const BootDiskResult& r) {
    // Offset of the header at fault, in decimal, even when the bytes ran out later in that
    // segment's data.
    const std::string at = std::to_string(r.program.faultAt);
    switch (r.fault) {
        case BootDiskFault::Program:
            return lang::bootDiskText(sprache,
                                      r.program.fault == BootProgramFault::CutShort
                                          ? lang::BD_CUT_SHORT
                                          : lang::BD_NO_LOAD_FILE,
                                      at);
        case BootDiskFault::NoRoomForLoader:
            return lang::bootDiskText(sprache, lang::BD_NO_ROOM,
                                      std::to_string(bootLoaderSpan(r.loader.sectorSize)));
        case BootDiskFault::None:
        case BootDiskFault::Edit:
            break;
    }
    return "";
}

std::string bootDoneText(const lang::Sprache& sprache, const BootDiskResult& r,
                         std::string_view program) {
    // Last byte occupied, buffer included: base $0700 with 128-byte sectors spans 384 + 128 = 512
    // bytes and ends at $08FF.
    const uint32_t end = r.loader.base + bootLoaderSpan(r.loader.sectorSize) - 1;
    std::string text =
        lang::bootDiskText(sprache, lang::BD_LOADER_AT, hex4(r.loader.base), hex4(end), program);
    if (!r.program.runGiven)
        text += "; " + lang::bootDiskText(sprache, lang::BD_RUN_DEFAULT, hex4(r.program.run));
    return text;
}

}  // namespace korvel::disk::inline boot
