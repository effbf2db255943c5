#pragma once
// korvel-cli's messages about the collection catalogue, in the chosen language, and the
// catalogue a searching command reads.
#include <string>

#include "catalogue/catalogue_db.h"
#include "catalogue/dat_file.h"
#include "cli/cli_session.h"

namespace korvel::cli::inline texts {

// Reports why the catalogue at `path` cannot be used ("<cause>: <path> (<SQLite's words>)");
// returns EXIT_ERROR.
int reportCatalogue(CliSession& session, const catalogue::DbStatus& status,
                    const std::string& path);
// Reports a DAT file that was not taken.
void reportDat(CliSession& session, catalogue::DatError error, const std::string& detail,
               const std::string& path);
// --db when given, else the catalogue in the current folder or the nearest folder above it
// (DEFAULT_DB_NAME in the current folder when there is none, which then reports it missing).
std::string searchedCatalogue(const std::string& db);

// The help of the --db option of the commands that read the catalogue.
inline constexpr const char* CATALOGUE_DB_HELP =
    "The catalogue file (default korvel-index.sqlite in the current folder or above)";

}  // namespace korvel::cli::inline texts
