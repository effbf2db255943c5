// Fuzz body of the disk writer: image bytes through every changing operation of korvel-cli.
#include <optional>
#include <string>

#include "disk/dos2/disk_edit.h"
#include "disk/dos2/disk_edit_check.h"
#include "support/fuzz_entries.h"
#include "support/fuzz_session.h"

namespace korvel::fuzz {

namespace {

using disk::DiskEditor;

// The operations in the order a script might run them; each may fail with an error.
const std::vector<disk::EditError (*)(DiskEditor&)> OPERATIONS = {
    [](DiskEditor& e) {
        return e.put("", *disk::typedName("NEW.DAT"), std::vector<uint8_t>(300, 7), false);
    },
    [](DiskEditor& e) { return e.put("", *disk::typedName("NEW.DAT"), {}, true); },
    [](DiskEditor& e) { return e.makeDirectory("DIR"); },
    [](DiskEditor& e) {
        return e.put("DIR", *disk::typedName("IN"), std::vector<uint8_t>(600, 1), false);
    },
    [](DiskEditor& e) { return e.rename("NEW.DAT", *disk::typedName("OLD.DAT")); },
    [](DiskEditor& e) { return e.setLocked("OLD.DAT", true); },
    [](DiskEditor& e) { return e.remove("OLD.DAT"); },
    [](DiskEditor& e) { return e.setLocked("OLD.DAT", false); },
    [](DiskEditor& e) { return e.remove("OLD.DAT"); },
    [](DiskEditor& e) { return e.remove("DIR>IN"); },
    [](DiskEditor& e) { return e.removeDirectory("DIR"); },
};

std::string findingLines(const disk::CheckReport& report) {
    std::string lines;
    for (const disk::Finding& f : report.findings) lines += "\n  " + disk::findingText(f);
    return lines.empty() ? "\n  (none)" : lines;
}

// Operations checked per input, from the one the input picks on.
constexpr std::size_t CHECKED_RUN = 2;

// The check of the disk as it came, made when a check after a change first needs it.
class Before {
public:
    Before(std::span<const uint8_t> bytes, bool xfd) : bytes_(bytes), xfd_(xfd) {}
    const disk::CheckReport& report() {
        if (!report_) {
            disk::EditError error;
            report_ =
                disk::checkImage(DiskEditor::open(bytes_, xfd_, std::nullopt, error)->image());
        }
        return *report_;
    }

private:
    std::span<const uint8_t> bytes_;
    bool xfd_;
    std::optional<disk::CheckReport> report_;
};

// A healthy disk stays healthy after every operation; a damaged one never gets worse.
void keepsHealth(const DiskEditor& e, Before& was, std::string_view step) {
    const disk::CheckReport after = disk::checkImage(e.image());
    if (after.healthy()) return;
    const disk::CheckReport& before = was.report();
    if (before.healthy() || disk::worseThan(after, before))
        fail(std::string("the writer damaged the disk: ") + std::string(step) +
             "\nbefore:" + findingLines(before) + "\nafter:" + findingLines(after));
}

}  // namespace

void editImage(std::span<const uint8_t> bytes) {
    for (const bool xfd : {false, true}) {
        disk::EditError error;
        auto editor = DiskEditor::open(bytes, xfd, std::nullopt, error);
        if (!editor) continue;
        Before before(bytes, xfd);
        // Every operation runs; those of a run picked from the input are checked after they
        // succeed (checking is most of the work), the others by the check after the repair.
        const std::size_t first = pick(bytes) % OPERATIONS.size();
        for (std::size_t i = 0; i < OPERATIONS.size(); ++i)
            if (!OPERATIONS[i](*editor) && i >= first && i < first + CHECKED_RUN)
                keepsHealth(*editor, before, "operation " + std::to_string(i + 1));
        editor->repair();
        keepsHealth(*editor, before, "repair");
        if (!disk::parseImage(editor->bytes(), xfd)) fail("the written image cannot be read back");
    }
}

}  // namespace korvel::fuzz
