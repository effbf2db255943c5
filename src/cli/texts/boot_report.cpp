/*
 * Turns the result of a boot loader operation into user output: a fault goes to the session's
 * error report, a success into the change log as a text line and a JSON action.
 */
#include "cli/texts/boot_report.h"

#include "disk/boot/boot_disk_words.h"

namespace korvel::cli::inline texts {

std::string bootText(const CliSession& session, lang::BootDiskText row) {
    return lang::bootDiskText(session.sprache, row);
}

void reportBootFault(CliSession& session, const disk::BootDiskResult& result,
                     const std::string& subject) {
    // An edit fault carries its own error, which failEdit() reports without the subject.
    if (result.fault == disk::BootDiskFault::Edit) {
        failEdit(session, result.edit);
        return;
    }
    session.reportError(disk::bootFaultText(session.sprache, result), subject);
}

void addBootLine(CliSession& session, ChangeLog& log, const disk::BootDiskResult& result) {
    log.text += disk::bootDoneText(session.sprache, result, result.done.path) + "\n";
    nlohmann::ordered_json j;
    j["action"] = "boot";
    j["path"] = result.done.path;
    j["loader_start"] = result.loader.base;
    // The end is inclusive: base $0700 with a span of 512 bytes gives $08FF.
    j["loader_end"] = result.loader.base + disk::bootLoaderSpan(result.loader.sectorSize) - 1;
    j["run"] = result.program.run;
    j["run_given"] = result.program.runGiven;
    log.actions.push_back(std::move(j));
}

}  // namespace korvel::cli::inline texts
