#pragma once
// An index run: walks the folders, reads every image that is new or whose size, modification
// time or inode changed, drops the images of those folders that are gone, and takes in DAT
// files of known dumps, all in one transaction (a run that fails or is cancelled leaves the
// catalogue as it was).
#include <cstddef>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "catalogue/catalogue_db.h"
#include "catalogue/dat_file.h"
#include "catalogue/image_walk.h"

namespace korvel::catalogue {

struct IndexRequest {
    std::vector<std::string> folders;
    std::vector<std::string> datFiles;
    std::string database;  // "" for DEFAULT_DB_NAME in the first folder
    ImageNameTest isImage = isAtrOrXfdName;
};

// Where a run stands: `done` of `total` images seen, `path` the one being read now.
struct IndexProgress {
    std::size_t done = 0;
    std::size_t total = 0;
    std::string path;
};
// Called before each image; returning false cancels the run.
using IndexProgressFn = std::function<bool(const IndexProgress&)>;

struct FolderProblem {
    std::string folder;
    std::error_code error;
};
struct DatProblem {
    std::string path;
    DatError error = DatError::None;
    std::string detail;
};

struct IndexOutcome {
    DbStatus status;  // the catalogue's own problem; nothing was changed when set
    std::string database;
    bool cancelled = false;  // nothing was changed
    std::size_t read = 0, unchanged = 0, dropped = 0, known = 0;
    std::vector<FolderProblem> folderProblems;  // folders that could not be walked (kept as were)
    std::vector<DatProblem> datProblems;        // DAT files not taken (their old entries kept)
};

// The catalogue path a request writes to.
std::string databasePathFor(const IndexRequest& request);

// The folders index runs have walked into the catalogue.
std::vector<std::string> indexedFolders(const Database& db, DbStatus& status);

// The catalogue file (DEFAULT_DB_NAME) in `folder` or the nearest folder above it; "" when none.
std::string catalogueAbove(const std::string& folder);

// The run that brings the catalogue of `folder` up to date: the catalogue in it or in the
// nearest folder above (over the folders it was built from), or, `isNew`, one to build in
// `folder` itself.
struct UpdatePlan {
    IndexRequest request;
    bool isNew = false;
};
UpdatePlan updatePlanFor(const std::string& folder);

// Runs the index; see above.
IndexOutcome runIndex(const IndexRequest& request, const IndexProgressFn& progress = {});

}  // namespace korvel::catalogue
