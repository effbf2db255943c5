#pragma once
// A boot disk's outcome in words of the chosen language (the texts are lang/boot_disk_texts.h).
#include <string>
#include <string_view>

#include "disk/boot/boot_disk.h"
#include "lang/sprache.h"

namespace korvel::disk::inline boot {

// Why `result` failed, for a fault other than Edit (whose error the caller words); "" for None.
std::string bootFaultText(const lang::Sprache& sprache, const disk::BootDiskResult& result);
// The line saying where the loader went and what it runs (and the start it takes when the file
// has no RUN address).
std::string bootDoneText(const lang::Sprache& sprache, const disk::BootDiskResult& result,
                         std::string_view program);

}  // namespace korvel::disk::inline boot
