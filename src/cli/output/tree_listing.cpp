// ls and tree over a disk reader's directory tree (see tree_listing.h).
#include "cli/output/tree_listing.h"

#include <algorithm>
#include <set>

#include "cli/output/image_identity.h"
#include "cli/texts/sparta_texts.h"
#include "common/charsets.h"
#include "common/strings.h"

namespace korvel::cli::inline output {

namespace {

constexpr std::size_t TREE_SIZE_COLUMN = 9;  // the size column of a list line
constexpr int32_t TWO_DIGIT_CENTURY = 80;    // years 80-99 are 19xx

// Takes a fixed slice of the stored name bytes and converts it for display. The name field is 11
// bytes here, 8 of name and 3 of extension, so from + count must not pass 11.
std::string entryName(const disk::RawEntry& e, std::size_t from, std::size_t count) {
    return common::KONVTEXT(
        std::string_view(reinterpret_cast<const char*>(e.name.data()) + from, count));
}

std::string twoDigits(int value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// Prints the six stamp bytes as stored (day, month, year, hour, minute, second) without checking
// them. An impossible date therefore still shows in the list, while treeEntryJson() gives null for
// it.
std::string stampText(const disk::RawEntry& e) {
    const auto& s = e.stamp;
    return twoDigits(s[0]) + "-" + twoDigits(s[1]) + "-" + twoDigits(s[2]) + " " + twoDigits(s[3]) +
           ":" + twoDigits(s[4]) + ":" + twoDigits(s[5]);
}

// Undoes the offsets of std::tm, which counts years from 1900 and months from 0: tm_year 117 and
// tm_mon 1 give "2017-02". No zone is appended, as the disk records none.
std::string isoStamp(const std::tm& t) {
    return std::to_string(t.tm_year + 1900) + "-" + twoDigits(t.tm_mon + 1) + "-" +
           twoDigits(t.tm_mday) + "T" + twoDigits(t.tm_hour) + ":" + twoDigits(t.tm_min) + ":" +
           twoDigits(t.tm_sec);
}

// Gathers one listing, as text or as a JSON array depending on the request, while it walks the
// tree. It keeps references to the session, the request and the tree, so all three must outlive
// it. Use one object per listing, since the output and the set of visited directories build up.
class TreeLister {
public:
    TreeLister(CliSession& session, const TreeListRequest& request)
        : s_(session), r_(request), tree_(session.tree()) {}

    void entry(int32_t e) {
        if (r_.json)
            entries_.push_back(treeEntryJson(tree_, e, tree_.displayPath(e)));
        else
            text_ += treeListLine(tree_, e) + '\n';
    }

    // Lists all rows of the directory first and descends afterwards, so that a subdirectory's
    // block never splits its parent's rows. The directory is marked as listed before anything
    // else, which lets descend() catch an entry that leads back to it or to one of its parents.
    void directory(int32_t dir, int32_t depth) {
        listed_.insert(dir);
        const disk::DirectoryNode& node = tree_.dirs[static_cast<std::size_t>(dir)];
        // A directory chain that ended abnormally is reported, but the entries read up to there
        // are still listed.
        if (node.end != disk::DirectoryEnd::Normal)
            s_.reportError(s_.tx(SPARTA_MSG_ROWS, SPARTA_DIRECTORY_CUT), tree_.directoryPath(dir));
        const std::vector<int32_t> rows = sortedEntries(tree_, dir, r_.sort);
        for (int32_t e : rows) entry(e);
        if (!r_.recursive) return;
        for (int32_t e : rows)
            if (tree_.entries[static_cast<std::size_t>(e)].isDirectory()) descend(e, depth);
    }

    // The JSON member stays null in text mode, and the text stays empty in JSON mode.
    ImageOutcome outcome() {
        ImageOutcome out{EXIT_OK, text_, nullptr};
        if (r_.json) out.json = entries_;
        return out;
    }

private:
    CliSession& s_;
    const TreeListRequest& r_;
    const disk::DirectoryTree& tree_;
    std::string text_;
    nlohmann::ordered_json entries_ = nlohmann::ordered_json::array();
    // Indices into tree_.dirs, shared by the whole recursion.
    std::set<int32_t> listed_;

    // Goes one level down, or leaves a note and skips the directory if it opens nothing, was
    // already listed or lies too deep. In JSON no heading is needed, because entry() stores the
    // full display path with every element.
    void descend(int32_t e, int32_t depth) {
        const int32_t opens = tree_.entries[static_cast<std::size_t>(e)].opens;
        const std::string path = tree_.displayPath(e);
        // A damaged disk may point a subdirectory back at a directory already shown.
        if (opens < 0 || listed_.count(opens) != 0) return s_.note(CLI_ALREADY_LISTED, path);
        // The starting directory has depth 0, so the deepest one listed has depth STAPEL_LEVELS -
        // 1. This bounds the recursion even where no directory repeats.
        if (depth + 1 >= disk::STAPEL_LEVELS) return s_.note(CLI_TOO_DEEP, path);
        if (!r_.json) text_ += "\n" + path + ":\n";
        directory(opens, depth + 1);
    }
};

}  // namespace

// The dot gives a file fixed columns: in "A128    .DAT" the extension starts at index 9, which
// sortedEntries() relies on.
std::string treeListName(const disk::DirectoryTree& tree, int32_t entry) {
    const disk::RawEntry& e = tree.entries[static_cast<std::size_t>(entry)];
    if (e.isDirectory()) return entryName(e, 0, 11) + ">";
    return entryName(e, 0, 8) + "." + entryName(e, 8, 3);
}

std::string treeListLine(const disk::DirectoryTree& tree, int32_t entry) {
    const disk::RawEntry& e = tree.entries[static_cast<std::size_t>(entry)];
    // A negative length is shown as 0.
    const std::string size =
        e.isDirectory() ? "<DIR>" : std::to_string(std::max<int64_t>(e.bytes, 0));
    std::string line = treeListName(tree, entry) + common::padLeft(size, TREE_SIZE_COLUMN);
    if (e.hasStamp) line += "  " + stampText(e);
    return line;
}

// Checks each field against its own range and leaves `out` untouched on failure.
bool entryTime(const disk::RawEntry& e, std::tm& out) {
    const auto& s = e.stamp;
    if (!e.hasStamp || s[0] < 1 || s[0] > 31 || s[1] < 1 || s[1] > 12 || s[2] > 99 || s[3] > 23 ||
        s[4] > 59 || s[5] > 59)
        return false;
    out = std::tm{};
    out.tm_mday = s[0];
    out.tm_mon = s[1] - 1;
    // tm_year counts from 1900: a stored 85 stays 85 (1985), a stored 21 becomes 121 (2021).
    out.tm_year = s[2] >= TWO_DIGIT_CENTURY ? s[2] : s[2] + 100;
    out.tm_hour = s[3];
    out.tm_min = s[4];
    out.tm_sec = s[5];
    // Leaves it to the C library to work out whether daylight saving time applied, for instance in
    // mktime.
    out.tm_isdst = -1;
    return true;
}

nlohmann::ordered_json treeEntryJson(const disk::DirectoryTree& tree, int32_t entry,
                                     const std::string& path) {
    const disk::RawEntry& e = tree.entries[static_cast<std::size_t>(entry)];
    nlohmann::ordered_json j;
    j["path"] = path;
    j["name"] = common::ENTFLEER(entryName(e, 0, 8));
    j["extension"] = common::ENTFLEER(entryName(e, 8, 3));
    // A directory has no "size" key at all, and a file's length goes out as stored, without the
    // lower limit of 0 that the text list applies.
    if (e.isFile()) j["size"] = e.bytes;
    j["sectors"] = e.sectors;
    j["start"] = e.start;
    j["flag"] = e.flag;
    j["kind"] = e.isDirectory() ? "directory" : "file";
    std::tm t{};
    if (entryTime(e, t))
        j["date"] = isoStamp(t);
    else
        j["date"] = nullptr;
    return j;
}

// Returns indices into tree.entries, not positions within the directory. A directory's entries lie
// there as one run: firstEntry 12 with entryCount 3 gives 12, 13, 14. Any order other than 0 or 1
// sorts as 2.
std::vector<int32_t> sortedEntries(const disk::DirectoryTree& tree, int32_t dir, uint8_t order) {
    const disk::DirectoryNode& node = tree.dirs[static_cast<std::size_t>(dir)];
    std::vector<int32_t> rows;
    for (int32_t i = node.firstEntry; i < node.firstEntry + node.entryCount; ++i) rows.push_back(i);
    if (order == 0) return rows;
    // The bytes as the Atari list compares them: the listed name, or its extension.
    auto key = [&](int32_t e) {
        const std::string name = treeListName(tree, e);
        return order == 1 ? name : name.substr(9, 3);
    };
    // Stable, so entries with equal keys, such as two files with the same extension, keep their
    // stored order. The bytes are compared unsigned because plain char may be signed, which would
    // put bytes from 0x80 up before the letters.
    std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) {
        const std::string ka = key(a), kb = key(b);
        return std::lexicographical_compare(
            ka.begin(), ka.end(), kb.begin(), kb.end(),
            [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); });
    });
    return rows;
}

ImageOutcome listTree(CliSession& session, const TreeListRequest& request) {
    const ImageOutcome failed{EXIT_ERROR, "", nullptr};
    if (!session.filesReadable()) return failed;
    // An index from 0 up is an entry, -2 is a failure, and any other negative value means the root
    // directory, number 0.
    const int32_t entry = session.locateEntry(request.atariPath);
    if (entry == -2) return failed;
    TreeLister lister(session, request);
    const disk::DirectoryTree& tree = session.tree();
    int32_t dir = 0;
    if (entry >= 0) {
        const disk::RawEntry& e = tree.entries[static_cast<std::size_t>(entry)];
        // A file, or a directory entry that opens nothing, is listed as a single row.
        if (!e.isDirectory() || e.opens < 0) {
            lister.entry(entry);
            return lister.outcome();
        }
        dir = e.opens;
    }
    // An empty directory is no error for a script; the window's note goes to stderr.
    // A disk without a file system says what it is instead.
    if (tree.dirs[static_cast<std::size_t>(dir)].entryCount == 0)
        session.dialogs.message(
            session.identity().fileSystem.fs == disk::FileSystem::None
                ? std::string(session.tx(lang::H_MSG_ROWS, 2)) + ": " + noFileSystemText(session)
                : std::string(session.tx(lang::H_MSG_ROWS, 2)),
            platform::Icon::Information, platform::Buttons::Ok);
    // Also runs for an empty directory, so the JSON form still gets its empty array.
    lister.directory(dir, 0);
    return lister.outcome();
}

namespace {

// Each level is 5 characters wide: level 0 gives "", level 1 "  +- ", and level 2 five spaces and
// then "  +- ".
std::string reportIndent(int32_t level) {
    if (level <= 0) return {};
    return std::string(static_cast<std::size_t>(level - 1) * 5, ' ') + "  +- ";
}

// Puts a directory's contents right below its own line, unlike TreeLister, which lists them after
// all the rows. `shown` and the level limit stop loops on a damaged disk; a directory skipped that
// way keeps its line, without a note.
void reportDirectory(const disk::DirectoryTree& tree, int32_t dir, int32_t level, uint8_t sort,
                     std::set<int32_t>& shown, std::vector<std::string>& lines) {
    shown.insert(dir);
    for (int32_t e : sortedEntries(tree, dir, sort)) {
        const disk::RawEntry& entry = tree.entries[static_cast<std::size_t>(e)];
        const std::string name = tree.displayName(e);
        if (!entry.isDirectory()) {
            lines.push_back(reportIndent(level) + name +
                            common::padLeft(std::to_string(std::max<int64_t>(entry.bytes, 0)), 9) +
                            " ");
            continue;
        }
        lines.push_back(reportIndent(level) + name + "   <DIR>");
        if (entry.opens >= 0 && shown.count(entry.opens) == 0 && level + 1 < disk::STAPEL_LEVELS)
            reportDirectory(tree, entry.opens, level + 1, sort, shown, lines);
    }
}

}  // namespace

// Works in two passes, because the width of the longest line is known only once the whole tree has
// been collected.
std::string treeReport(CliSession& session, uint8_t sort) {
    std::vector<std::string> lines;
    std::set<int32_t> shown;
    reportDirectory(session.tree(), 0, 0, sort, shown, lines);
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    std::string out;
    for (std::string& line : lines) {
        // Sizes and "<DIR>" end in one column: the spaces go in front of them.
        const std::size_t tail = line.ends_with("<DIR>") ? 5 : 10;
        if (line.size() <= longest && line.size() >= tail)
            line.insert(line.size() - tail, longest + 1 - line.size(), ' ');
        out += line + '\n';
    }
    // A negative count means that no free count is available, shown as "-".
    const int32_t free = session.reader().freeSectors();
    out += "\n" + (free < 0 ? std::string("-") : common::ZKZAHL(free)) +
           std::string(session.tx(lang::T_MSG_ROWS, 6)) + "\n";
    return out;
}

}  // namespace korvel::cli::inline output
