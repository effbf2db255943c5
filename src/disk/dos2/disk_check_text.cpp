// The words of the health check: a key and a line format for every kind of finding.
#include <algorithm>
#include <array>

#include "disk/dos2/disk_check.h"

namespace korvel::disk::inline dos2 {

namespace {

// Placeholders: {path} {other} {sector} (the first sector), {ranges} (all sectors),
// {count_n} (number of sectors, with the noun), {expected}, {actual}, {actual_n},
// {actual_files} (a number of files, with the noun), {directory} ("PATH: ", "" for the root).
struct FindingForm {
    // The lookup value: formOf returns the first row whose kind matches, so a second row for the
    // same kind would never be used.
    FindingKind kind;
    // Several kinds may share a key: the VTOC and bitmap forms of "used_marked_free" and
    // "lost_sectors" do, so a key alone does not lead back to one kind.
    std::string_view key;
    // Literal text with placeholders in braces. A name that placeholder() does not know is printed
    // with its braces, so a new placeholder has to be added there too.
    std::string_view format;
};

// The size is spelled out, so a new kind needs both a row and a higher count. With too many rows
// the table does not compile; with too few, the rest are filled with zero-valued rows that have an
// empty key and format.
constexpr std::array<FindingForm, 28> FORMS = {{
    {FindingKind::NoDos, "no_dos", "no DOS 2 directory: the disk has only {actual_n}"},
    {FindingKind::BadStart, "bad_start", "{path}: start sector {sector} lies outside the disk"},
    {FindingKind::DirectoryOutside, "directory_outside",
     "{path}: directory sector {sector} lies outside the disk"},
    {FindingKind::DirectoryShared, "directory_shared",
     "{path}: opens the directory at sector {sector}, already opened as {other}"},
    {FindingKind::DirectoryBudget, "directory_budget",
     "directory walk stopped after {actual} directory sectors"},
    {FindingKind::ChainLoop, "chain_loop",
     "{path}: chain loops back to sector {sector} after {actual_n}"},
    {FindingKind::ChainLeaves, "chain_leaves",
     "{path}: chain leaves the disk (next sector {sector}) after {actual_n}"},
    {FindingKind::ChainShort, "chain_short",
     "{path}: chain ends after {actual_n}, the directory says {expected}"},
    {FindingKind::CountDiffers, "count_differs",
     "{path}: the directory says {expected} sectors, the chain has {actual}"},
    {FindingKind::CrossLink, "cross_link", "{path}: {actual_n} also held by {other}: {ranges}"},
    {FindingKind::CrossLinkMore, "cross_link_more",
     "... and {actual} more entries sharing sectors {ranges}"},
    {FindingKind::FileNumber, "file_number",
     "{path}: file number {actual} in {count_n}, the entry is number {expected}: {ranges}"},
    {FindingKind::ByteCount, "byte_count",
     "{path}: byte count larger than the sector holds in {count_n}: {ranges}"},
    {FindingKind::UsedMarkedFree, "used_marked_free",
     "{path}: {count_n} in use but marked free in the VTOC: {ranges}"},
    {FindingKind::LostSectors, "lost_sectors",
     "{count_n} marked in use in the VTOC but held by nothing: {ranges}"},
    {FindingKind::FreeCount, "free_count",
     "{path}: free count {expected}, the bitmap has {actual} free sectors"},
    {FindingKind::PastEndMark, "past_end_mark",
     "{directory}{actual_files} past the directory's end mark: {other}"},
    {FindingKind::TooDeep, "too_deep",
     "{path}: directory nested {actual} levels deep, deeper than the {expected} levels listed"},
    {FindingKind::MoreFindings, "more_findings", "... and {actual} more {other} findings"},
    {FindingKind::LengthBeyondMap, "length_beyond_map",
     "{path}: the length needs {expected} data sectors, the sector map holds {actual}"},
    {FindingKind::MapBeyondLength, "map_beyond_length",
     "{path}: the sector map holds {actual} data sectors, the length needs {expected}"},
    {FindingKind::BitmapOutside, "bitmap_outside",
     "bitmap sector {sector} lies outside the disk (bitmap not checked)"},
    {FindingKind::BitmapUsedFree, "used_marked_free",
     "{path}: {count_n} in use but marked free in the bitmap: {ranges}"},
    {FindingKind::BitmapLost, "lost_sectors",
     "{count_n} marked in use in the bitmap but held by nothing: {ranges}"},
    {FindingKind::BootDensity, "boot_density",
     "boot sectors: they read DOS.SYS in {expected}-byte sectors, the disk has {actual}-byte "
     "sectors (the disk does not boot)"},
    {FindingKind::BootNoDosSys, "boot_no_dos_sys",
     "boot sectors: they load DOS.SYS from sector {sector}, but the root directory holds no "
     "DOS.SYS (the disk does not boot)"},
    {FindingKind::BootPointer, "boot_pointer",
     "boot sectors: they load DOS.SYS from sector {sector}, but DOS.SYS starts at sector "
     "{expected} (the disk does not boot)"},
    {FindingKind::BootReach, "boot_reach",
     "DOS.SYS: its sectors run up to sector {sector}, the boot sectors follow its chain only "
     "up to sector {expected} (DOS.SYS does not load whole)"},
}};

// Needs a row in FORMS for the kind it is given: the search result is dereferenced without a test
// for the end of the table.
const FindingForm& formOf(FindingKind kind) {
    return *std::find_if(FORMS.begin(), FORMS.end(),
                         [kind](const FindingForm& f) { return f.kind == kind; });
}

// Only exactly 1 takes the singular, so 0 gives "0 sectors".
std::string sectorsNoun(int64_t n) {
    return std::to_string(n) + (n == 1 ? " sector" : " sectors");
}

// The ranges of a finding's sectors; ", ..." marks a shared chain listed only in part.
std::string listedRanges(const Finding& f) {
    // Called without a limit of its own, so the default of sectorRanges applies and the text may
    // already end in "...".
    std::string out = sectorRanges(f.sectors);
    // `shared` is how many sectors the finding is about, which can be more than it lists. A cross
    // link carries that total in `actual`; CrossLinkMore carries it in `expected`, because its
    // `actual` counts entries. With 40 shared sectors and 10 listed, 10 < 40 adds ", ...". For the
    // other kinds both numbers are equal and nothing is added.
    int64_t shared = static_cast<int64_t>(f.sectors.size());
    if (f.kind == FindingKind::CrossLink) shared = f.actual;
    if (f.kind == FindingKind::CrossLinkMore) shared = f.expected;
    // The test on the ending keeps the mark from appearing twice when sectorRanges has cut the
    // list itself.
    if (static_cast<int64_t>(f.sectors.size()) < shared && !out.ends_with("...")) out += ", ...";
    return out;
}

// Turns one placeholder name, given without its braces, into text from the finding. The same field
// can serve several names: `actual` is printed bare, with a sector noun or with a file noun, as
// the format asks.
std::string placeholder(std::string_view name, const Finding& f) {
    if (name == "path") return f.path;
    if (name == "other") return f.other;
    // A finding without sectors prints "?", since front() of an empty vector is undefined.
    if (name == "sector") return f.sectors.empty() ? "?" : std::to_string(f.sectors.front());
    if (name == "ranges") return listedRanges(f);
    if (name == "count_n") return sectorsNoun(static_cast<int64_t>(f.sectors.size()));
    if (name == "expected") return std::to_string(f.expected);
    if (name == "actual") return std::to_string(f.actual);
    if (name == "actual_n") return sectorsNoun(f.actual);
    if (name == "actual_files")
        return std::to_string(f.actual) + (f.actual == 1 ? " file" : " files");
    // Brings its own colon and blank, so that a line about the root starts directly with the file
    // count.
    if (name == "directory") return f.path.empty() ? "" : f.path + ": ";
    // An unknown name stays visible in the output, which shows a typing error in FORMS at once.
    return "{" + std::string(name) + "}";
}

}  // namespace

// `entry` is an index into tree.entries and must be valid. The finding names two paths: that of
// the entry itself and that of the directory node it opens. The root's path is empty, so it gets
// words of its own; otherwise the line would end in "already opened as" with nothing after it.
Finding sharedDirectoryFinding(const DirectoryTree& tree, int32_t entry) {
    const RawEntry& e = tree.entries[static_cast<std::size_t>(entry)];
    const std::string other = tree.directoryPath(e.opens);
    return {FindingKind::DirectoryShared,
            tree.displayPath(entry),
            other.empty() ? "the root directory" : other,
            {e.start},
            0,
            0};
}

// The view points into the static table, so it stays valid for the whole run.
std::string_view findingKey(FindingKind kind) {
    return formOf(kind).key;
}

// Expands the format in one pass from left to right. Inserted text is not scanned again, so a path
// that happens to contain "{sector}" is printed as it is.
std::string findingText(const Finding& finding) {
    const std::string_view format = formOf(finding.kind).format;
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const std::size_t close = format.find('}', i);
        // A brace that is never closed is copied like any other character.
        if (format[i] != '{' || close == std::string_view::npos) {
            out += format[i];
            continue;
        }
        out += placeholder(format.substr(i + 1, close - i - 1), finding);
        // Leaves i on the closing brace; the loop's own step then moves past it.
        i = close;
    }
    return out;
}

// Takes its own copy, since it sorts and removes duplicates before it joins neighbours. {5, 3, 4,
// 9, 9} becomes 3, 4, 5, 9 and then "3-5, 9". No sectors give an empty string.
std::string sectorRanges(std::vector<int32_t> sectors, std::size_t limit) {
    std::sort(sectors.begin(), sectors.end());
    sectors.erase(std::unique(sectors.begin(), sectors.end()), sectors.end());
    std::string out;
    std::size_t ranges = 0;
    for (std::size_t i = 0; i < sectors.size();) {
        std::size_t j = i;
        while (j + 1 < sectors.size() && sectors[j + 1] == sectors[j] + 1) ++j;
        // `limit` counts ranges, not sectors. It is tested only when a further range is waiting,
        // so a list of exactly `limit` ranges gets no "...". With a limit of 2, {1, 2, 5, 9} gives
        // "1-2, 5, ...".
        if (ranges == limit) return out + ", ...";
        if (!out.empty()) out += ", ";
        out += std::to_string(sectors[i]);
        // A range of one sector is written as a single number.
        if (j > i) out += "-" + std::to_string(sectors[j]);
        ++ranges;
        i = j + 1;
    }
    return out;
}

}  // namespace korvel::disk::inline dos2
