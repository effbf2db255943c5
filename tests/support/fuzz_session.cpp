/*
 * Writes one fuzz input to the scratch folder under a name chosen from its first bytes, opens it
 * through AtariDisk, and walks its directory tree depth first. A broken promise or a failed setup
 * step ends in fail(), while an image that cannot be used just makes openImage return false. The
 * scratch folder is shared by all inputs of the process. It is made by the first scratchFolder()
 * call and removed by an exit handler, which abort() does not run, so it stays behind after a
 * failure.
 */
#include "support/fuzz_session.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace korvel::fuzz {

namespace {

constexpr uint8_t ATTR_SUBDIR = 0x10;  // MyDOS subdirectory entry

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot lead one.
int sequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    // 0x80-0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and 0xF5
    // and up would pass U+10FFFF.
    return 0;
}

// The allowed range of the byte after a lead byte (excludes overlong forms, surrogates and
// code points above U+10FFFF).
bool secondByteFits(uint8_t lead, uint8_t second) {
    if (lead == 0xE0) return second >= 0xA0 && second <= 0xBF;
    // ED A0 would start U+D800, the first surrogate, so the range ends at 0x9F.
    if (lead == 0xED) return second >= 0x80 && second <= 0x9F;
    if (lead == 0xF0) return second >= 0x90 && second <= 0xBF;
    if (lead == 0xF4) return second >= 0x80 && second <= 0x8F;
    return second >= 0x80 && second <= 0xBF;
}

void removeScratchFolder();

std::string makeScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvel-fuzz.XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) fail("cannot make a scratch folder");
    // By the time the handler runs, the static in scratchFolder() is set, so its call there
    // returns the name and makes no new folder.
    std::atexit(removeScratchFolder);
    return buf.data();
}

void removeScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(scratchFolder(), ec);
}

// One Walk serves the whole recursion: `listed` and `listings` count across all branches, not per
// depth. A directory is identified by its first sector, so one that contains itself or its parent
// is not entered again.
struct Walk {
    disk::AtariDisk& disk;
    const std::function<void(int32_t)>& visit;
    std::set<int32_t> listed;  // first sectors of the directories listed so far
    int listings = 0;

    void level() {
        listed.insert(disk.STAPEL[static_cast<std::size_t>(disk.STX)].SECT);
        ++listings;
        // `last` is an index, so last + 1 rows are copied below; -1 would give an empty copy.
        const int32_t last = disk.ATLISTE();
        visit(last);
        // The visit may have sorted the rows; descending overwrites them, so work on a copy.
        const std::vector<disk::AFILES> rows(disk.ALISTE.begin(), disk.ALISTE.begin() + (last + 1));
        for (const disk::AFILES& e : rows) {
            if (e.ATTR != ATTR_SUBDIR || listed.count(e.SECT) != 0) continue;
            // The limit is tested first, so no directory is entered that could not be listed. A
            // refused entry needs no leaveSubdirectory(); a successful one is paired with it after
            // level().
            if (listings >= MAX_LISTINGS || !disk.enterSubdirectory(e)) continue;
            level();
            disk.leaveSubdirectory();
        }
    }
};

}  // namespace

platform::Answer FuzzDialogs::message(std::string_view text, platform::Icon, platform::Buttons b) {
    requireUtf8(text, "message box");
    ++shown;
    return b == platform::Buttons::YesNo ? yesNo : platform::Answer::Ok;
}

std::optional<std::string> FuzzDialogs::input(std::string_view, std::string_view,
                                              std::string_view) {
    if (inputs.empty()) return std::nullopt;
    // A queued nullopt also cancels its box, but uses up its place, so later answers still follow.
    std::optional<std::string> answer = std::move(inputs.front());
    inputs.pop_front();
    return answer;
}

bool CheckedSink::append(std::string_view line) {
    // A line past the limit is refused before the check, so it is neither validated nor counted.
    if (lines >= MAX_FUZZ_LINES) return false;
    requireUtf8(line, "generated line");
    ++lines;
    return true;
}

bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        const int n = sequenceLength(lead);
        // This runs before any following byte is read: E2 82 at the end of the text needs three
        // bytes, has two and is rejected.
        if (n == 0 || i + static_cast<std::size_t>(n) > text.size()) return false;
        if (n > 1 && !secondByteFits(lead, static_cast<uint8_t>(text[i + 1]))) return false;
        for (int k = 2; k < n; ++k)
            if ((static_cast<uint8_t>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(n);
    }
    return true;
}

void fail(std::string_view what) {
    std::fprintf(stderr, "korvel fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

void requireUtf8(std::string_view text, std::string_view where) {
    if (!validUtf8(text)) fail(std::string(where) + " is not valid UTF-8");
}

const std::string& scratchFolder() {
    // Kept for the whole run: the exit handler that removes the folder still needs its name.
    static const std::string* folder = new std::string(makeScratchFolder());
    return *folder;
}

std::string writeScratchFile(const std::string& name, std::span<const uint8_t> bytes) {
    const std::string path = scratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write " + path);
    return path;
}

uint32_t pick(std::span<const uint8_t> bytes) {
    // FNV-1a over the size and the last eight bytes.
    uint32_t h = 2166136261u ^ static_cast<uint32_t>(bytes.size());
    // Ten bytes hash indexes 2 to 9; the size test keeps the subtraction from wrapping for shorter
    // input.
    for (std::size_t i = bytes.size() > 8 ? bytes.size() - 8 : 0; i < bytes.size(); ++i)
        h = (h ^ bytes[i]) * 16777619u;
    return h;
}

std::string imageName(std::span<const uint8_t> bytes) {
    const bool atr = bytes.size() >= 2 && bytes[0] == 0x96 && bytes[1] == 0x02;
    return atr ? "IMAGE.ATR" : "IMAGE.XFD";
}

bool openImage(disk::AtariDisk& disk, std::span<const uint8_t> bytes, bool inMemory,
               bool allowSparta) {
    const std::string name = imageName(bytes);
    writeScratchFile(name, bytes);
    disk.TMPPFAD(scratchFolder());
    disk.PCPFAD = scratchFolder();
    disk.APUFFERCLEAR();
    if (inMemory) disk.KEEPINMEMORY();
    if (!disk.SEKFORMAT(name)) return false;
    disk.LESEPCFILE(name);
    // LESEPCFILE reports through IOSTA, so it is read right after the load. After a false return
    // rootLevel() has not run, and the disk must not be passed to forEachLevel.
    if (disk.IOSTA > 0 || (disk.SPARTA && !allowSparta)) return false;
    disk.rootLevel();
    return true;
}

void forEachLevel(disk::AtariDisk& disk, const std::function<void(int32_t last)>& visit) {
    Walk walk{disk, visit, {}, 0};
    walk.level();
}

}  // namespace korvel::fuzz
