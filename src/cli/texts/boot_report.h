#pragma once
// What boot-disk and build --autorun say about the boot loader: why a program cannot boot, and
// where the loader went.
#include <string>

#include "cli/cli_session.h"
#include "cli/jobs/image_change.h"
#include "disk/boot/boot_disk.h"
#include "lang/boot_disk_texts.h"

namespace korvel::cli::inline texts {

// Row `row` of the boot texts in the session's language.
std::string bootText(const CliSession& session, lang::BootDiskText row);
// The fault of `result` on stderr, naming `subject` (the program's PC path).
void reportBootFault(CliSession& session, const disk::BootDiskResult& result,
                     const std::string& subject);
// The line "boot loader at $0700-$08FF runs NAME" and its JSON action.
void addBootLine(CliSession& session, ChangeLog& log, const disk::BootDiskResult& result);

}  // namespace korvel::cli::inline texts
