// The identification facts of a disk in words (see identity_words.h).
#include "disk/probe/identity_words.h"

#include <algorithm>
#include <array>

#include "common/strings.h"
#include "disk/files/load_file.h"
#include "lang/identity_texts.h"

namespace korvel::disk::inline probe {

namespace {

// Load ranges a text names before it ends in "...".
constexpr std::size_t SHOWN_RANGES = 8;

// Both bounds are inclusive: INITAD + 1 is the high byte of the two-byte init vector. A segment
// that starts lower or runs on past it counts as a real load range.
bool isVectorSegment(const LoadSegment& s) {
    return s.start >= RUNAD && s.end <= INITAD + 1;
}

std::string tx(const lang::Sprache& sp, lang::IdentityText row) {
    return std::string(sp.tx(lang::IDENTITY_ROWS, row));
}

}  // namespace

// Goes from the highest mark down, so that with ten values "%10" is filled before "%1" could match
// its first two characters. Only the first occurrence of a mark is replaced, and a mark the text
// lacks is skipped.
std::string filledText(std::string_view text, const std::vector<std::string>& values) {
    std::string out(text);
    for (std::size_t i = values.size(); i > 0; --i) {
        const std::string mark = "%" + std::to_string(i);
        if (const auto at = out.find(mark); at != std::string::npos)
            out.replace(at, mark.size(), values[i - 1]);
    }
    return out;
}

// Caps instead of wrapping: three boot sectors loaded to $FF00 end at $1007F, which shows as $FFFF
// and not as $007F.
std::string hexWord(uint32_t value) {
    return "$" + common::DEZTOHEX(static_cast<uint16_t>(std::min<uint32_t>(value, 0xFFFF)), 4);
}

// The two lengths come from the loader's finding, but the ranges and the run address are parsed
// from the bytes the image holds.
LoaderProgramFacts loaderProgramFacts(const AtariDisk& disk, const LoaderFinding& loader) {
    LoaderProgramFacts facts{loader.programBytes, loader.presentBytes, {}, std::nullopt};
    const LoadFile file = parseLoadFile(loaderProgram(disk, loader));
    for (const LoadSegment& s : file.segments)
        if (!isVectorSegment(s)) facts.ranges.emplace_back(s.start, s.end);
    facts.run = file.run;
    return facts;
}

// For DOS 2 the density alone picks the letter. SpartaDOS's byte is split into its two halves, so
// 0x21 gives "2.1".
std::string fileSystemVersion(const AtariDisk& disk, const DiskIdentity& id) {
    const FileSystemProbe& fs = id.fileSystem;
    if (fs.fs == FileSystem::Dos2) return disk.DD ? "2.0D" : "2.0S";
    if (fs.fs == FileSystem::Sparta && fs.version != 0)
        return std::to_string(fs.version >> 4) + "." + std::to_string(fs.version & 0x0F);
    return "";
}

std::string fileSystemWords(const AtariDisk& disk, const DiskIdentity& id,
                            const lang::Sprache& sp) {
    // Indexed by the FileSystem value, so the order must follow that enum. The empty first name is
    // never shown, since None returns before the lookup.
    constexpr std::array<std::string_view, 7> NAMES = {
        "", "DOS 1.0", "DOS 2", "DOS 2.5", "MyDOS", "SpartaDOS/BW-DOS", "LiteDOS"};
    const FileSystem fs = id.fileSystem.fs;
    if (fs == FileSystem::None) return tx(sp, lang::ID_NONE);
    const std::string version = fileSystemVersion(disk, id);
    std::string name(NAMES[static_cast<std::size_t>(fs)]);
    // The version takes the place of the "2" in the table's name, giving "DOS 2.0S" and not "DOS 2
    // 2.0S".
    if (fs == FileSystem::Dos2) return "DOS " + version;
    return version.empty() ? name : name + " " + version;
}

std::string bootWords(const AtariDisk& disk, const BootHeader& h, const lang::Sprache& sp) {
    if (!h.present) return tx(sp, lang::ID_NO_BOOT_SECTOR);
    const BootLoad load = bootLoad(disk, h);
    // The values must stand in the order of the text's marks. The count is the stored byte, while
    // the range covers at least one sector: a count of 0 with load address $0700 still gives
    // 0700-077F. substr(1) drops the "$" that hexWord adds.
    return filledText(tx(sp, lang::ID_BOOT_LINE),
                      {std::to_string(h.sectors), hexWord(load.memoryStart).substr(1),
                       hexWord(load.memoryEnd).substr(1), hexWord(h.initAddress).substr(1),
                       common::DEZTOHEX(h.flags, 2)});
}

std::string loaderWords(const LoaderFinding& loader, const LoaderProgramFacts& p,
                        const lang::Sprache& sp) {
    std::string text =
        filledText(tx(sp, lang::ID_LOADER_LINE),
                   {common::upperAscii(std::string(loader.kind)), std::to_string(p.bytes)});
    if (p.present < p.bytes)
        text += ", " + filledText(tx(sp, lang::ID_PROGRAM_CUT), {std::to_string(p.present)});
    std::string ranges;
    // A ninth range is not written out; it only brings the dots below.
    for (std::size_t i = 0; i < p.ranges.size() && i < SHOWN_RANGES; ++i)
        ranges +=
            (i == 0 ? "" : ", ") + hexWord(p.ranges[i].first) + "-" + hexWord(p.ranges[i].second);
    if (p.ranges.size() > SHOWN_RANGES) ranges += ", ...";
    if (!ranges.empty()) text += ", " + filledText(tx(sp, lang::ID_LOADS), {ranges});
    if (p.run) text += ", " + filledText(tx(sp, lang::ID_RUN), {hexWord(*p.run).substr(1)});
    return text;
}

std::string noFileSystemWords(const AtariDisk& disk, const DiskIdentity& id,
                              const lang::Sprache& sp) {
    return tx(sp, lang::ID_NO_FILE_SYSTEM) + ": " + tx(sp, lang::ID_BOOT) + ": " +
           bootWords(disk, id.boot, sp) + " (" + tx(sp, lang::ID_SEE_BOOT) + ")";
}

}  // namespace korvel::disk::inline probe
