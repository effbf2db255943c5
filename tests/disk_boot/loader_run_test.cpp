// The boot loader run on the 6502 interpreter, booting disks the writer made: every segment
// in memory, INIT called after the segment that sets it, the RUN jump; and the messages it stops
// with on a read error or a file it cannot load.
#include <gtest/gtest.h>

#include <array>

#include "disk_boot/boot_fixture.h"
#include "disk_boot/boot_run.h"

namespace korvel::test {
namespace {

struct LoaderCase {
    const char* name;
    const char* format;
    std::vector<Segment> segments;
    uint16_t run;
    std::vector<uint16_t> inits;
    uint16_t base;  // where the writer puts the loader
};

// The memory the segments leave, in load order (RUNAD/INITAD not followed: the loader resets
// INITAD before each segment).
struct Expected {
    std::array<int, 0x10000> byte{};  // -1 where nothing loads
    Expected() { byte.fill(-1); }
    void load(const Segment& s) {
        for (std::size_t k = 0; k < s.data.size(); ++k)
            if (s.start + k < 0x02E0 || s.start + k > 0x02E3) byte[s.start + k] = s.data[k];
    }
    // Addresses where `memory` differs from what is loaded.
    int mismatches(const uint8_t* memory) const {
        int n = 0;
        for (std::size_t a = 0; a < byte.size(); ++a)
            if (byte[a] >= 0 && memory[a] != byte[a]) ++n;
        return n;
    }
};

bool setsInit(const Segment& s) {
    return s.start <= 0x02E3 && s.start + s.data.size() > 0x02E2;
}

class LoaderRunTest : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(LoaderRunTest, LoadsEverySegmentCallsInitsAndRuns) {
    const LoaderCase& c = GetParam();
    disk::BootDiskResult made;
    const disk::DiskEditor editor = bootDisk(c.format, loadFile(c.segments), &made);
    EXPECT_EQ(made.loader.base, c.base);
    const BootRun r = bootImage(editor.image());
    EXPECT_FALSE(r.badDcb);
    EXPECT_FALSE(r.stopped) << r.message;
    EXPECT_FALSE(r.returned);
    ASSERT_TRUE(r.run.has_value());
    EXPECT_EQ(*r.run, c.run);

    Expected all;
    for (const Segment& s : c.segments) all.load(s);
    EXPECT_EQ(all.mismatches(r.cpu.mem.data()), 0);
    EXPECT_TRUE(r.cpu.mem[0xD301] & 0x02) << "BASIC left on";

    // Each INIT finds its own and every earlier segment loaded, none after it.
    ASSERT_EQ(r.inits.size(), c.inits.size());
    Expected sofar;
    std::size_t call = 0;
    for (std::size_t i = 0; i < c.segments.size(); ++i) {
        sofar.load(c.segments[i]);
        if (!setsInit(c.segments[i])) continue;
        ASSERT_LT(call, r.inits.size());
        EXPECT_EQ(r.inits[call].address, c.inits[call]);
        EXPECT_EQ(sofar.mismatches(r.inits[call].memory.data()), 0) << "INIT " << call;
        if (i + 1 < c.segments.size() && c.segments[i + 1].data.size() > 2) {
            Expected next;
            next.load(c.segments[i + 1]);
            EXPECT_GT(next.mismatches(r.inits[call].memory.data()), 0) << "INIT " << call;
        }
        ++call;
    }
}

// Three 32 KB segments over each other: files longer than the low sectors of the disk.
std::vector<Segment> threeLayers() {
    return {filled(0x1000, 0x8000, 0, 1), filled(0x1000, 0x8000, 0, 2),
            filled(0x1000, 0x8000, 0, 3), runAt(0x1000)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderRunTest,
    ::testing::Values(
        LoaderCase{"SeveralSegments",
                   "dos2-sd",
                   {filled(0x2000, 100), filled(0x3000, 300), filled(0x2100, 1000), runAt(0x2000)},
                   0x2000,
                   {},
                   0x0700},
        LoaderCase{"InitSegments",
                   "dos2-sd",
                   {filled(0x4000, 50), initAt(0x4000), filled(0x5000, 600), initAt(0x5000),
                    filled(0x6000, 10), runAt(0x6000)},
                   0x6000,
                   {0x4000, 0x5000},
                   0x0700},
        LoaderCase{"InitAndRunInOneSegment",
                   "dos2-sd",
                   {filled(0x3000, 40), Segment{0x02E0, {0x10, 0x30, 0x00, 0x30}, 0}},
                   0x3010,
                   {0x3000},
                   0x0700},
        LoaderCase{
            "RunSegmentFirst", "dos2-sd", {runAt(0x2100), filled(0x2100, 200)}, 0x2100, {}, 0x0700},
        LoaderCase{"NoRunStartsAtFirstSegment",
                   "dos2-sd",
                   {filled(0x3000, 20), filled(0x2000, 20)},
                   0x3000,
                   {},
                   0x0700},
        LoaderCase{
            "MarkersBetweenSegments",
            "dos2-sd",
            {filled(0x2000, 10, 2), filled(0x2100, 10, 1), filled(0x2200, 10, 3), runAt(0x2000, 1)},
            0x2000,
            {},
            0x0700},
        LoaderCase{"SegmentsAroundTheLoader",
                   "dos2-sd",
                   {filled(0x0600, 256), filled(0x0900, 100), runAt(0x0600)},
                   0x0600,
                   {},
                   0x0700},
        LoaderCase{"LoaderMovedAboveSegments",
                   "dos2-sd",
                   {filled(0x0700, 0x900), runAt(0x0700)},
                   0x0700,
                   {},
                   0x1000},
        LoaderCase{"LoaderMovedBelowSegments",
                   "dos2-dd",
                   {filled(0x0700, 0x9400), initAt(0x0700), runAt(0x9000)},
                   0x9000,
                   {0x0700},
                   0x0400},
        LoaderCase{"DoubleDensity",
                   "dos2-dd",
                   {filled(0x0400, 0x300), filled(0x0A00, 5000), initAt(0x0A00), runAt(0x0A10)},
                   0x0A10,
                   {0x0A00},
                   0x0700},
        LoaderCase{"EnhancedDensityHighSectors", "dos25-ed", threeLayers(), 0x1000, {}, 0x0700},
        LoaderCase{"MyDosWholeSectorLinks", "mydos-dd-big", threeLayers(), 0x1000, {}, 0x0700}),
    [](const auto& info) { return std::string(info.param.name); });

// What a damaged disk does to the loader: a message on the first screen line, and it stops.
struct DamageCase {
    const char* name;
    const char* message;
    // Damages the image of a disk whose program starts at `first` (its chain given).
    void (*damage)(disk::DiskEditor& editor, const std::vector<int32_t>& chain);
    int32_t failingChainIndex = -1;  // a read of this sector of the chain fails
};

std::vector<uint8_t> twoSectorProgram() {
    return loadFile({filled(0x3000, 200), runAt(0x3000)});
}

uint8_t* sectorBytes(disk::DiskEditor& editor, int32_t s) {
    return const_cast<uint8_t*>(editor.image().sector(s).data());
}

class LoaderDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(LoaderDamageTest, ShowsAMessageAndStops) {
    const DamageCase& c = GetParam();
    disk::BootDiskResult made;
    disk::DiskEditor editor = bootDisk("dos2-sd", twoSectorProgram(), &made);
    const std::vector<int32_t> chain = chainOf(editor, made.done.first);
    ASSERT_GE(chain.size(), 2u);
    if (c.damage) c.damage(editor, chain);
    const int32_t failing = c.failingChainIndex >= 0 ? chain[c.failingChainIndex] : 0;
    const BootRun r = bootImage(editor.image(), failing);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.message, c.message);
    EXPECT_FALSE(r.run.has_value()) << "jumped to " << *r.run;
    EXPECT_TRUE(r.inits.empty());
    EXPECT_FALSE(r.badDcb);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderDamageTest,
    ::testing::Values(DamageCase{"ReadError", "READ ERROR", nullptr, 1},
                      DamageCase{"NoLoadFile", "BAD FILE",
                                 [](disk::DiskEditor& e, const std::vector<int32_t>& chain) {
                                     sectorBytes(e, chain[0])[0] = 'H';
                                 }},
                      DamageCase{"EndBelowStart", "BAD FILE",
                                 [](disk::DiskEditor& e, const std::vector<int32_t>& chain) {
                                     sectorBytes(e, chain[0])[5] =
                                         0x20;  // end $20xx below start $3000
                                 }},
                      DamageCase{"CutShort", "BAD FILE",
                                 [](disk::DiskEditor& e, const std::vector<int32_t>& chain) {
                                     sectorBytes(e, chain.back())[127] -= 10;
                                 }},
                      DamageCase{"WrongFileNumber", "BAD FILE",
                                 [](disk::DiskEditor& e, const std::vector<int32_t>& chain) {
                                     sectorBytes(e, chain[1])[125] ^= 0x04;
                                 }},
                      DamageCase{"ChainLoops", "BAD FILE",
                                 [](disk::DiskEditor& e, const std::vector<int32_t>& chain) {
                                     // The last sector, emptied, links to itself: no byte ever
                                     // comes.
                                     uint8_t* last = sectorBytes(e, chain.back());
                                     last[125] = static_cast<uint8_t>((last[125] & 0xFC) |
                                                                      chain.back() >> 8);
                                     last[126] = static_cast<uint8_t>(chain.back() & 0xFF);
                                     last[127] = 0;
                                 }},
                      DamageCase{"SegmentOverTheLoader", "OVERLAP",
                                 [](disk::DiskEditor& e, const std::vector<int32_t>& chain) {
                                     // The program loads at $3000; a loader there is in the way.
                                     disk::BootLoaderSetup s = *disk::recogniseBootLoader(
                                         std::span<const uint8_t>(e.bytes()).subspan(16, 384));
                                     s.base = 0x3000;
                                     (void)chain;
                                     e.setBootSectors(disk::bootLoaderSectors(s));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvel::test
