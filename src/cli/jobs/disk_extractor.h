#pragma once
// Writes every file of an open disk into a PC folder, subdirectories as folders, under the
// host names of disk/host/host_names.h, and says per file what happened. Nothing is written outside
// the folder (see cli/jobs/safe_folder.h); an existing file is kept unless replacing is asked for.
// Every file is written by its own chain; one whose chain runs into the sectors of a file read
// before is written too and reported as cross-linked. Those repeats of shared sectors may add
// up to about the disk's size: beyond that such entries are reported, not written, so the work
// stays bounded by the disk however many entries share its chains.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/jobs/safe_folder.h"
#include "disk/atari_disk.h"
#include "disk/disk_reader.h"
#include "disk/dos2/directory_walk.h"
#include "disk/dos2/shared_chain_reader.h"

namespace korvel::cli::inline jobs {

// What happened to one file or (only when something went wrong) one subdirectory.
struct ExtractLine {
    std::string atariPath;  // "GAMES>PACMAN.COM"
    std::string hostPath;   // the PC path, the folder as given first
    bool directory = false;
    int64_t bytes = 0;    // bytes written
    std::string status;   // "ok", "incomplete", "bad_start", "cross_linked", "exists",
                          // "io_error", "skipped", "limit"
    std::string message;  // "ok" or the problem in words
    int64_t more = 0;     // a summary line: the entries of this status not listed

    bool ok() const { return status == "ok"; }
    // "path<TAB>bytes<TAB>message" ("-" for the bytes of a directory).
    std::string text() const;
    nlohmann::ordered_json json() const;
};

class DiskExtractor {
public:
    // `readerFiles`: every file is read through the reader (a disk whose files are no DOS 2
    // sector chains, such as SpartaDOS or a loader's program).
    DiskExtractor(const disk::AtariDisk& disk, const disk::DiskReader& reader, bool replace,
                  bool readerFiles = false)
        : disk_(disk),
          reader_(reader),
          replace_(replace),
          readerFiles_(readerFiles),
          shared_(disk) {}

    // Extracts the whole tree into `folder`, shown as `shown` in the lines.
    void extract(const SafeFolder& folder, const std::string& shown);
    const std::vector<ExtractLine>& lines() const { return lines_; }
    // True when every line is "ok".
    bool allOk() const;
    // True when the disk has no readable root directory (nothing was extracted).
    bool noDirectory() const { return noDirectory_; }

private:
    const disk::AtariDisk& disk_;
    const disk::DiskReader& reader_;
    bool replace_;
    bool readerFiles_;
    disk::DirectoryTree tree_;
    std::vector<ExtractLine> lines_;
    bool noDirectory_ = false;
    int64_t budget_ = 0;              // bytes this disk may still write (see outputLimit)
    int64_t repeatBudget_ = 0;        // bytes of shared sectors that may still be written again,
                                      // -1 once exceeded
    disk::SharedChainReader shared_;  // DOS 2 files, each sector read once
    // Lines of the statuses whose entries need no sector of their own, so that a crafted disk
    // can have any number of them: listed up to a limit, then counted.
    std::map<std::string, int64_t> unlisted_;

    void extractDirectory(int32_t dir, const SafeFolder& folder, const std::string& shown);
    void extractFile(int32_t entry, const SafeFolder& folder, const std::string& hostPath,
                     const std::string& name);
    void extractSubdirectory(int32_t entry, const SafeFolder& folder, const std::string& hostPath,
                             const std::string& name);
    void problem(int32_t entry, const std::string& hostPath, bool directory,
                 const std::string& status, const std::string& message);
    bool listed(const std::string& status);
    void summarise(const std::string& shown);
};

}  // namespace korvel::cli::inline jobs
