// Extracting a disk's directory tree into a PC folder (see disk_extractor.h).
#include "cli/jobs/disk_extractor.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "cli/output/tree_listing.h"
#include "cli/texts/extract_texts.h"
#include "common/io_error.h"
#include "disk/host/host_names.h"

namespace korvel::cli::inline jobs {

namespace {

// The path stack of the program has 16 levels: the root and 15 nested subdirectories.
constexpr int32_t MAX_DEPTH = disk::STAPEL_LEVELS - 1;

// What the files of one disk may add up to on the PC. A sound disk's files fit in the disk
// itself. DOS 2 files are read so that each sector is read once, but for the repeats of shared
// sectors (bounded by repeatLimit), so they stay within three times the disk; the bound holds
// the SpartaDOS reader, whose entries may share their sector maps.
int64_t outputLimit(const disk::AtariDisk& disk) {
    return 4 * static_cast<int64_t>(disk.workingCopy().size()) + (int64_t{1} << 20);
}

// What the files that share sectors with a file written before may add to that: a disk's worth
// (and a little), enough for every real cross-link, while a crafted disk of countless entries
// on one chain writes it a few times, not once per entry.
int64_t repeatLimit(const disk::AtariDisk& disk) {
    return static_cast<int64_t>(disk.workingCopy().size()) + (int64_t{1} << 20);
}

// Statuses of entries that need no sector of their own (any number of them can share one
// chain, start outside the disk or open one directory, or on a SpartaDOS disk claim lengths
// beyond what may still be written), and how many of each are listed.
constexpr std::array<std::string_view, 4> SUMMARISED = {"cross_linked", "bad_start", "skipped",
                                                        "limit"};
constexpr int64_t MAX_LISTED_LINES = 256;

// `text` with "%1" and "%2" replaced.
std::string filled(std::string_view text, const std::string& one, const std::string& two) {
    std::string out(text);
    for (const auto& [mark, value] : {std::pair{"%1", &one}, std::pair{"%2", &two}}) {
        const std::size_t at = out.find(mark);
        if (at != std::string::npos) out.replace(at, 2, *value);
    }
    return out;
}

std::string writeError(int err) {
    if (err == EEXIST) return "not extracted: a file of that name exists (use --force)";
    if (err == EISDIR) return "not extracted: a folder of that name is in the way";
    return "not written: " + common::ioErrorWords(common::ioCodeFromErrno(err));
}

std::string folderError(int err) {
    if (err == ELOOP || err == ENOTDIR)
        return "not extracted: a file or link of that name is in the way";
    return "not extracted: " + common::ioErrorWords(common::ioCodeFromErrno(err));
}

}  // namespace

std::string ExtractLine::text() const {
    const bool written = !directory && (status == "ok" || status == "incomplete" ||
                                        (status == "cross_linked" && bytes > 0));
    return hostPath + (directory ? "/" : "") + "\t" + (written ? std::to_string(bytes) : "-") +
           "\t" + message;
}

nlohmann::ordered_json ExtractLine::json() const {
    nlohmann::ordered_json j;
    j["atari_path"] = atariPath;
    j["path"] = hostPath;
    j["kind"] = directory ? "directory" : "file";
    if (!directory) j["bytes"] = bytes;
    j["status"] = status;
    j["message"] = message;
    if (more > 0) j["more"] = more;
    return j;
}

bool DiskExtractor::allOk() const {
    for (const ExtractLine& line : lines_)
        if (!line.ok()) return false;
    return true;
}

void DiskExtractor::extract(const SafeFolder& folder, const std::string& shown) {
    tree_ = reader_.walk();
    const disk::DirectoryNode& root = tree_.dirs.front();
    noDirectory_ = root.end == disk::DirectoryEnd::OutsideDisk && root.sectorsRead == 0;
    budget_ = outputLimit(disk_);
    repeatBudget_ = repeatLimit(disk_);
    extractDirectory(0, folder, shown);
    summarise(shown);
}

void DiskExtractor::extractDirectory(int32_t dir, const SafeFolder& folder,
                                     const std::string& shown) {
    const disk::DirectoryNode node = tree_.dirs[static_cast<std::size_t>(dir)];
    // FAT and exFAT take "abc.txt" for "ABC.TXT" and refuse some characters: there the names
    // are told apart without case and written in the portable form.
    const bool fat = folder.ignoresCase();
    disk::HostNameSet names(fat);
    std::vector<std::pair<int32_t, std::string>> subdirectories;
    for (int32_t i = node.firstEntry; i < node.firstEntry + node.entryCount; ++i) {
        const disk::RawEntry& e = tree_.entries[static_cast<std::size_t>(i)];
        // An entry of no sectors without a first sector holds nothing (a DOS 2 comment line);
        // a file system that records lengths has empty files instead.
        if (e.isFile() && e.bytes < 0 && e.sectors == 0 && e.start == 0) continue;
        const std::string name = names.unique(disk::hostName(e.name, fat));
        if (e.isDirectory())
            subdirectories.emplace_back(i, name);
        else
            extractFile(i, folder, shown + "/" + name, name);
    }
    for (const auto& [entry, name] : subdirectories)
        extractSubdirectory(entry, folder, shown + "/" + name, name);
}

void DiskExtractor::extractFile(int32_t entry, const SafeFolder& folder,
                                const std::string& hostPath, const std::string& name) {
    const disk::RawEntry& e = tree_.entries[static_cast<std::size_t>(entry)];
    // A length beyond what may still be written is refused before the file is read.
    if (e.bytes > budget_)
        return problem(entry, hostPath, false, "limit",
                       "not extracted: the disk's files add up to more than " +
                           std::to_string(outputLimit(disk_)) + " bytes");
    disk::FileContent content;
    std::string crossLink;  // the cross-link in words, when the chain runs into another file's
    if (disk_.SPARTA || readerFiles_) {
        content = reader_.read(e);
    } else {
        disk::SharedRead read = shared_.read(e, entry);
        if (read.sharedWith >= 0) {
            const std::string sharedFrom = std::to_string(read.sharedFrom);
            const std::string other = tree_.displayPath(read.sharedWith);
            // Each file is written by its own chain; what the repeats of shared sectors may
            // add up to is bounded, for crafted disks of countless entries on one chain.
            const auto own = static_cast<int64_t>(read.content.bytes.size());
            if (repeatBudget_ < 0 || !shared_.readRest(e, entry, read, repeatBudget_)) {
                repeatBudget_ = -1;
                if (listed("cross_linked"))
                    lines_.push_back({tree_.displayPath(entry), hostPath, false, 0, "cross_linked",
                                      filled(disk_.sprache->tx(EXTRACT_ROWS, EXTRACT_CROSS_LINKED),
                                             sharedFrom, other)});
                return;
            }
            repeatBudget_ -= static_cast<int64_t>(read.content.bytes.size()) - own;
            crossLink = filled(disk_.sprache->tx(EXTRACT_ROWS, EXTRACT_CROSS_LINKED_WRITTEN),
                               sharedFrom, other);
        }
        content = std::move(read.content);
    }
    if (content.end == disk::ChainEnd::BadStart)
        return problem(
            entry, hostPath, false, "bad_start",
            "not extracted: start sector " + std::to_string(e.start) + " lies outside the disk");
    const auto size = static_cast<int64_t>(content.bytes.size());
    if (size > budget_)
        return problem(entry, hostPath, false, "limit",
                       "not extracted: the disk's files add up to more than " +
                           std::to_string(outputLimit(disk_)) +
                           " bytes (entries share their sectors)");
    const int err = folder.writeFile(name, content.bytes, replace_);
    if (err != 0)
        return problem(entry, hostPath, false, err == EEXIST ? "exists" : "io_error",
                       writeError(err));
    budget_ -= size;
    std::tm stamp{};
    if (entryTime(e, stamp)) folder.setModified(name, std::mktime(&stamp));
    ExtractLine line{tree_.displayPath(entry), hostPath, false, size, "ok", "ok"};
    if (!crossLink.empty()) {
        line.status = "cross_linked";
        line.message = crossLink;
        if (listed(line.status)) lines_.push_back(std::move(line));
        return;
    }
    if (content.end == disk::ChainEnd::Broken) {
        line.status = "incomplete";
        line.message = "incomplete: sector chain broken";
    } else if (content.end == disk::ChainEnd::Looped) {
        line.status = "incomplete";
        line.message = "incomplete: sector chain loops";
    }
    lines_.push_back(std::move(line));
}

void DiskExtractor::extractSubdirectory(int32_t entry, const SafeFolder& folder,
                                        const std::string& hostPath, const std::string& name) {
    const disk::RawEntry& e = tree_.entries[static_cast<std::size_t>(entry)];
    if (e.opens < 0) return;
    const disk::DirectoryNode& node = tree_.dirs[static_cast<std::size_t>(e.opens)];
    if (node.openedBy != entry)
        return problem(
            entry, hostPath, true, "skipped",
            "not extracted: the same directory as " +
                (node.openedBy < 0 ? std::string("the root") : tree_.displayPath(node.openedBy)));
    if (node.depth > MAX_DEPTH)
        return problem(
            entry, hostPath, true, "skipped",
            "not extracted: more than " + std::to_string(MAX_DEPTH) + " nested directories");
    if (node.sectorsRead == 0 && node.end == disk::DirectoryEnd::OutsideDisk)
        return problem(entry, hostPath, true, "bad_start",
                       "not extracted: directory sector " + std::to_string(node.endSector) +
                           " lies outside the disk");
    SafeFolder child;
    if (int err = folder.openChild(name, child))
        return problem(entry, hostPath, true, "io_error", folderError(err));
    extractDirectory(e.opens, child, hostPath);
    if (node.end != disk::DirectoryEnd::Normal)
        problem(entry, hostPath, true, "incomplete",
                "incomplete: the directory breaks off at sector " + std::to_string(node.endSector));
}

void DiskExtractor::problem(int32_t entry, const std::string& hostPath, bool directory,
                            const std::string& status, const std::string& message) {
    if (listed(status))
        lines_.push_back({tree_.displayPath(entry), hostPath, directory, 0, status, message});
}

bool DiskExtractor::listed(const std::string& status) {
    if (std::find(SUMMARISED.begin(), SUMMARISED.end(), status) == SUMMARISED.end()) return true;
    auto [it, added] = unlisted_.try_emplace(status, -MAX_LISTED_LINES);
    return ++it->second <= 0;
}

void DiskExtractor::summarise(const std::string& shown) {
    for (const auto& [status, more] : unlisted_) {
        if (more <= 0) continue;
        const std::string text = filled(disk_.sprache->tx(EXTRACT_ROWS, EXTRACT_MORE_LINES),
                                        std::to_string(more), status);
        lines_.push_back({"", shown, false, 0, status, text, more});
    }
}

}  // namespace korvel::cli::inline jobs
