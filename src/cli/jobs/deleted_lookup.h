#pragma once
// What korvel-cli undelete and get --deleted share: the deleted entries of a disk, the ones a
// typed path names, and their sureness in words.
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_session.h"
#include "cli/texts/doctor_cli_texts.h"
#include "disk/doctor/deleted_files.h"

namespace korvel::cli::inline jobs {

// A message of DOCTOR_CLI_ROWS with %1, %2 filled in.
std::string doctorCliText(const CliSession& session, DoctorCliMsg msg, std::string_view a = {},
                          std::string_view b = {});

// The deleted entries of `disk` and the holder table they were judged by.
struct DeletedLookup {
    disk::SectorHolders holders;
    std::vector<disk::DeletedFile> files;
};
DeletedLookup lookUpDeleted(const disk::AtariDisk& disk);

// The entries whose path is `typed` ("GAMES>OLD.COM", "games/old.com"; case and spaces as
// ATARIPATH takes them), the best first: whole ones, then those with more sectors provable.
std::vector<const disk::DeletedFile*> deletedNamed(const DeletedLookup& lookup,
                                                   std::string_view typed);

// "whole", "partly overwritten: 5 of 12 sectors", "beyond recovery".
std::string surenessText(const CliSession& session, const disk::DeletedFile& f);
// Why the proof stopped, in words ("sector 50 now belongs to GAMES>X"); "" for a whole chain.
std::string stopText(const CliSession& session, const DeletedLookup& lookup,
                     const disk::DeletedFile& f);

}  // namespace korvel::cli::inline jobs
