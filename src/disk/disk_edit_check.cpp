// Checking the writer's in-memory images with the disk check.
#include "disk/disk_edit_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "platform/dialogs.h"

namespace korvel::disk {

namespace {

// Disks with more than 1040 sectors link with whole sector numbers (as the image reader sets).
constexpr int32_t FILE_NUMBER_LIMIT = 1040;

std::map<FindingKind, int32_t> kinds(const CheckReport& report) {
    std::map<FindingKind, int32_t> n;
    for (const Finding& f : report.findings) ++n[f.kind];
    return n;
}

// Sectors named by the cross-link findings of a report.
std::set<int32_t> crossLinked(const CheckReport& report) {
    std::set<int32_t> out;
    for (const Finding& f : report.findings)
        if (f.kind == FindingKind::CrossLink) out.insert(f.sectors.begin(), f.sectors.end());
    return out;
}

// The check names no file numbers in sectors two files share. Once one of them is deleted the
// other's wrong numbers there show: damage the disk had before, not new damage.
int32_t revealedFileNumbers(const CheckReport& after, const CheckReport& before) {
    const std::set<int32_t> shared = crossLinked(before);
    int32_t n = 0;
    for (const Finding& f : after.findings)
        if (f.kind == FindingKind::FileNumber && !f.sectors.empty() &&
            std::all_of(f.sectors.begin(), f.sectors.end(),
                        [&shared](int32_t s) { return shared.count(s) != 0; }))
            ++n;
    return n;
}

}  // namespace

void AtariDisk::useSectors(int32_t sectorLength, int32_t count, std::vector<uint8_t> records) {
    mirrored = false;
    SEK_LN = sectorLength;
    SEK_MAX = count;
    DD = sectorLength == 256;
    MSK = count > FILE_NUMBER_LIMIT ? 255 : 3;
    LAYOUT = DD ? ImageLayout::ShortBootSectors : ImageLayout::Plain;
    working.assign(std::move(records));
    SPARTA = working.size() > 7 && working.bytes()[7] == 0x80;
    IOSTA = 0;
}

CheckReport checkImage(const DiskImage& image) {
    platform::SilentDialogs dialogs;
    lang::Sprache sprache;
    auto disk = std::make_unique<AtariDisk>(dialogs, sprache);
    disk->useSectors(image.sectorSize, image.sectorCount, image.records);
    disk->rootLevel();
    return checkDisk(*disk);
}

bool worseThan(const CheckReport& after, const CheckReport& before) {
    const auto was = kinds(before);
    auto now = kinds(after);
    if (const int32_t revealed = revealedFileNumbers(after, before)) {
        now[FindingKind::FileNumber] -= revealed;
        if (now[FindingKind::FileNumber] == 0) now.erase(FindingKind::FileNumber);
    }
    for (const auto& [kind, n] : now) {
        const auto it = was.find(kind);
        if (it == was.end() || n > it->second) return true;
    }
    return false;
}

}  // namespace korvel::disk
