// Checking the writer's in-memory images with the disk check.
#include "disk/dos2/disk_edit_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "platform/dialogs.h"

namespace korvel::disk::inline dos2 {

namespace {

// What a report finds of one kind: the sectors its findings name, and how many findings name
// none (those about an entry or a count as a whole).
struct KindDamage {
    std::set<int32_t> sectors;
    int32_t withoutSectors = 0;
};

std::map<FindingKind, KindDamage> damage(const CheckReport& report) {
    std::map<FindingKind, KindDamage> out;
    for (const Finding& f : report.findings) {
        KindDamage& d = out[f.kind];
        if (f.sectors.empty())
            ++d.withoutSectors;
        else
            d.sectors.insert(f.sectors.begin(), f.sectors.end());
    }
    return out;
}

}  // namespace

}  // namespace korvel::disk::inline dos2

// The open disk over an image held in memory: members of the disk layer's own class.
namespace korvel::disk {

namespace {

// Disks with more than 1040 sectors link with whole sector numbers (as the image reader sets).
constexpr int32_t FILE_NUMBER_LIMIT = 1040;

}  // namespace

void AtariDisk::setGeometry(int32_t sectorLength, int32_t count) {
    mirrored = false;
    SEK_LN = sectorLength;
    SEK_MAX = count;
    DD = sectorLength == 256;
    MSK = count > FILE_NUMBER_LIMIT ? 255 : 3;
    LAYOUT = DD ? ImageLayout::ShortBootSectors : ImageLayout::Plain;
    SPARTA = working.size() > 7 && working.bytes()[7] == 0x80;
    IOSTA = 0;
}

void AtariDisk::useSectors(int32_t sectorLength, int32_t count, std::vector<uint8_t> records) {
    working.assign(std::move(records));
    setGeometry(sectorLength, count);
}

void AtariDisk::viewSectors(int32_t sectorLength, int32_t count, std::span<const uint8_t> records) {
    working.borrow(records);
    setGeometry(sectorLength, count);
}

}  // namespace korvel::disk

namespace korvel::disk::inline dos2 {

CheckReport checkImage(const DiskImage& image) {
    platform::SilentDialogs dialogs;
    lang::Sprache sprache;
    auto disk = std::make_unique<AtariDisk>(dialogs, sprache);
    // The image's own records, not a copy of them: 16 MB on the largest disks.
    disk->viewSectors(image.sectorSize, image.sectorCount, image.records);
    disk->rootLevel();
    CheckReport report = checkDisk(*disk);
    std::erase_if(report.findings, [](const Finding& f) { return isBootFinding(f.kind); });
    return report;
}

bool worseThan(const CheckReport& after, const CheckReport& before) {
    auto was = damage(before);
    // The check names no file numbers in sectors two files share; once one of them is gone the
    // other's wrong numbers there show: damage the disk had before.
    if (const auto shared = was.find(FindingKind::CrossLink); shared != was.end())
        was[FindingKind::FileNumber].sectors.insert(shared->second.sectors.begin(),
                                                    shared->second.sectors.end());
    // A file past the end mark whose entry a new one takes (as DOS takes the first never-used
    // slot) leaves its sectors held by nothing: still in use, the same damage.
    if (const auto hidden = was.find(FindingKind::PastEndMark); hidden != was.end())
        was[FindingKind::LostSectors].sectors.insert(hidden->second.sectors.begin(),
                                                     hidden->second.sectors.end());
    for (const auto& [kind, now] : damage(after)) {
        const KindDamage& then = was[kind];
        if (now.withoutSectors > then.withoutSectors) return true;
        if (!std::includes(then.sectors.begin(), then.sectors.end(), now.sectors.begin(),
                           now.sectors.end()))
            return true;
    }
    return false;
}

}  // namespace korvel::disk::inline dos2
