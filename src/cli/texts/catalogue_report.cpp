/*
 * Reports errors of the catalogue and of DAT files by using the error's number directly as a row
 * of one shared message table, and settles which catalogue file a command uses.
 */
#include "cli/texts/catalogue_report.h"

#include "catalogue/catalogue_index.h"
#include "lang/catalogue_texts.h"

namespace korvel::cli::inline texts {

// Pins the first and last row; those between match only while both lists keep the same order.
static_assert(static_cast<int>(catalogue::DbError::Link) == lang::CAT_LINK &&
                  static_cast<int>(catalogue::DbError::Interrupted) == lang::CAT_INTERRUPTED,
              "the catalogue's errors are rows of CATALOGUE_MSG_ROWS");

namespace {

std::string withDetail(const std::string& path, const std::string& detail) {
    return detail.empty() ? path : path + " (" + detail + ")";
}

}  // namespace

// Reports unconditionally, so call it only after a failure; the returned code can serve as the
// command's result.
int reportCatalogue(CliSession& session, const catalogue::DbStatus& status,
                    const std::string& path) {
    session.reportError(session.tx(lang::CATALOGUE_MSG_ROWS, static_cast<int>(status.error)),
                        withDetail(path, status.detail));
    return EXIT_ERROR;
}

void reportDat(CliSession& session, catalogue::DatError error, const std::string& detail,
               const std::string& path) {
    session.reportError(session.tx(lang::CATALOGUE_MSG_ROWS, static_cast<int>(error)),
                        withDetail(path, detail));
}

// A given path wins unchecked. If the search finds nothing, the default name is returned, so the
// result is never empty.
std::string searchedCatalogue(const std::string& db) {
    if (!db.empty()) return db;
    const std::string found = catalogue::catalogueAbove(".");
    return found.empty() ? std::string(catalogue::DEFAULT_DB_NAME) : found;
}

}  // namespace korvel::cli::inline texts
