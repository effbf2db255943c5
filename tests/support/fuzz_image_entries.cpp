// The image harnesses: a disk image from outside opened, listed level by level, reported and
// its files read, as the main window, the text window and korvel-cli do it.
#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "disk/disk_reader.h"
#include "disk/dos2/directory_walk.h"
#include "disk/dos2/disk_check.h"
#include "disk/dos2/shared_chain_reader.h"
#include "disk/host/host_names.h"
#include "selection/list_texts.h"
#include "support/fuzz_entries.h"
#include "support/fuzz_session.h"
#include "viewers/text_window_logic.h"

namespace korvel::fuzz {

namespace {

// Files whose views are shown per image: one of the first few listed, picked from the input.
constexpr uint32_t VIEWED_FILE_CHOICES = 8;
// Bytes read per SpartaDOS image at most: entries may share one long sector map.
constexpr std::size_t MAX_BYTES_READ = std::size_t{1} << 20;
// Findings of a check whose texts are made per input.
constexpr std::size_t TEXTED_FINDINGS = 32;

const disk::AFILES& row(const disk::AtariDisk& d, int32_t r) {
    return d.ALISTE[static_cast<std::size_t>(r)];
}

// The main window's texts for every listed row, in the sort order the level number picks.
void showLevel(disk::AtariDisk& d, int32_t last) {
    d.SRT = static_cast<uint8_t>(d.STX % 3);
    if (last > 0) d.ATSORT(last);
    for (int32_t r = 0; r <= last; ++r) {
        requireUtf8(selection::atariListLine(row(d, r)), "Atari list line");
        requireUtf8(selection::fileTypeName(d, r), "file type name");
        requireUtf8(selection::footerPath(d, r), "footer path");
    }
}

// The directory report, which must leave the listed level as it found it.
void report(disk::AtariDisk& d, selection::Uebergabe& ub, const std::string& name, uint8_t order) {
    const int32_t stx = d.STX;
    d.SRT = order;
    ub.TYP = viewers::TYP_DIRECTORY;
    viewers::GenContext ctx(d, ub);
    requireUtf8(viewers::prepareView(ctx, 0, name), "report caption");
    CheckedSink sink;
    viewers::runView(ctx, sink);
    if (d.STX != stx) fail("the directory report did not restore the listed level");
}

// Text view, copy command and get command on the file in row r.
void readFile(disk::AtariDisk& d, selection::Uebergabe& ub, int32_t r) {
    const int32_t first = row(d, r).SECT;
    ub.TYP = 0;
    viewers::GenContext ctx(d, ub);
    viewers::prepareView(ctx, r, {});
    CheckedSink sink;
    viewers::runView(ctx, sink);

    ub.I_MAX = d.LESEFILE(first);
    if (ub.I_MAX < -1 || ub.I_MAX >= disk::PUFF_MAX) fail("LESEFILE gave an index outside APUFFER");
    bool complete = false;
    const std::vector<uint8_t> whole = d.readWholeFile(first, &complete);
    // Both walk the same chain; the whole-file reader only stops earlier on a loop.
    const auto common = std::min<std::size_t>(whole.size(), static_cast<std::size_t>(ub.I_MAX + 1));
    if (!std::equal(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(common),
                    d.APUFFER.begin()))
        fail("LESEFILE and readWholeFile read different bytes");
}

// The disk check of korvel-cli check, with the text and key of every finding.
void checkImage(const disk::AtariDisk& d) {
    const disk::CheckReport report = disk::readerFor(d)->check();
    // The texts of the first findings: a damaged disk has hundreds, all made alike.
    const std::size_t shown = std::min<std::size_t>(report.findings.size(), TEXTED_FINDINGS);
    for (const disk::Finding& f : std::span(report.findings).first(shown)) {
        requireUtf8(disk::findingText(f), "disk check finding");
        if (disk::findingKey(f.kind).empty()) fail("disk check finding without a key");
    }
}

// The host name korvel-cli extract gives an entry must stay inside the folder it is made in
// and lead back to the Atari name.
void checkHostName(const disk::RawEntry& e) {
    const std::string host = disk::hostName(e.name);
    if (host.empty() || host == "." || host == ".." || host.find('/') != std::string::npos ||
        host.find('\0') != std::string::npos)
        fail("unsafe host name " + host);
    for (const std::string& name : {host, disk::withDuplicateSuffix(host, 2)}) {
        const auto back = disk::atariName(name);
        if (!back || *back != e.name) fail("host name " + name + " does not lead back");
    }
}

// The raw tree walk of korvel-cli extract: every entry's host name, and the files read as
// extract reads them: DOS 2 files with each sector read once, SpartaDOS files whole while the
// byte budget lasts.
void extractImage(const disk::AtariDisk& d) {
    const auto reader = disk::readerFor(d);
    const disk::DirectoryTree tree = reader->walk();
    disk::SharedChainReader shared(d);
    std::size_t spent = 0;
    for (std::size_t i = 0; i < tree.entries.size(); ++i) {
        const disk::RawEntry& e = tree.entries[i];
        checkHostName(e);
        requireUtf8(tree.displayPath(static_cast<int32_t>(i)), "entry path");
        if (!e.isFile()) continue;
        if (!d.SPARTA) {
            shared.read(e, static_cast<int32_t>(i));
            continue;
        }
        if (spent >= MAX_BYTES_READ) continue;
        const disk::FileContent content = reader->read(e);
        if (e.bytes >= 0 && content.bytes.size() > static_cast<std::size_t>(e.bytes))
            fail("a file gave more bytes than its length");
        spent += content.bytes.size();
    }
}

// A SpartaDOS disk as korvel-cli reads it: the tree and its files with the free count, or the
// check, picked from the input.
void spartaImage(const disk::AtariDisk& d, uint32_t picked) {
    if (picked % 2 == 0) return checkImage(d);
    extractImage(d);
    disk::readerFor(d)->freeSectors();
}

}  // namespace

void listImage(std::span<const uint8_t> bytes) {
    auto s = std::make_unique<FuzzSession>();
    disk::AtariDisk& d = s->disk;
    // The working copy stays in memory: writing it to a file costs more than the rest together
    // and is the same few lines for every input.
    if (!openImage(d, bytes, /*inMemory=*/true, true)) return;
    if (d.SPARTA) return spartaImage(d, pick(bytes));
    forEachLevel(d, [&d](int32_t last) { showLevel(d, last); });
    d.ATFREI();
    // Either the report, in one of its orders, or the disk check, picked from the input.
    switch (pick(bytes) % 3) {
        case 0:
            return checkImage(d);
        case 1:
            return report(d, *std::make_unique<selection::Uebergabe>(), imageName(bytes), 0);
        default:
            return report(d, *std::make_unique<selection::Uebergabe>(), imageName(bytes), 2);
    }
}

void readImageFiles(std::span<const uint8_t> bytes) {
    auto s = std::make_unique<FuzzSession>();
    disk::AtariDisk& d = s->disk;
    if (!openImage(d, bytes, /*inMemory=*/true)) return;
    selection::Uebergabe ub;
    // The views of one file, picked from the input among the first ones listed.
    const uint32_t wanted = pick(bytes) % VIEWED_FILE_CHOICES;
    uint32_t seen = 0;
    forEachLevel(d, [&](int32_t last) {
        for (int32_t r = 0; r <= last; ++r) {
            if (row(d, r).ATTR == disk::DIRECTORY_FLAG || seen++ != wanted) continue;
            readFile(d, ub, r);
        }
    });
    extractImage(d);
}

}  // namespace korvel::fuzz
