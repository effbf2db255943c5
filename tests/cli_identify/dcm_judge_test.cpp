// DiskComm archives convert to the sectors the emulator's own decoder gives them: every sector
// coding and its edge cases, all three densities, passes and the follow-on bit, in archives
// made by the tests' writer and judged by the emulator's converter (skipped where it is
// absent); archives that converter refuses are refused in words, never half converted.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/run_cli.h"
#include "support/dcm_writer.h"
#include "support/disk_image_builder.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

fs::path dcm2atr() {
    return testdataDir().parent_path() / "tools" / "atari800" / "dcm2atr";
}

Bytes bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The emulator's converter on `dcm`: true when it wrote `atr`.
bool judge(const fs::path& dcm, const fs::path& atr) {
    const std::string command = "'" + dcm2atr().string() + "' '" + dcm.string() + "' '" +
                                atr.string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(atr);
}

// Sector bytes with literal stretches and runs of several lengths, different for each seed.
Bytes varied(int size, int seed) {
    Bytes s(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        s[static_cast<std::size_t>(i)] =
            static_cast<uint8_t>((i / (5 + seed % 7)) % 3 == 1 ? 0xA0 + seed : i * 7 + seed);
    return s;
}

Bytes filled(int size, uint8_t b) {
    return Bytes(static_cast<std::size_t>(size), b);
}

// `from` bytes of `b`, then varied ones.
Bytes fillThenVaried(int size, int from, uint8_t b, int seed) {
    Bytes s = varied(size, seed);
    std::fill(s.begin(), s.begin() + from, b);
    return s;
}

// Varied bytes, then `b` from `from` on.
Bytes variedThenFill(int size, int from, uint8_t b, int seed) {
    Bytes s = varied(size, seed);
    std::fill(s.begin() + from, s.end(), b);
    return s;
}

struct Geometry {
    const char* name;
    DcmDensity density;
    int size;
    int32_t last;
};
constexpr Geometry GEOMETRIES[] = {{"single", DcmDensity::Single, 128, 720},
                                   {"double", DcmDensity::Double, 256, 720},
                                   {"enhanced", DcmDensity::Enhanced, 128, 1040}};

// One pass with every coding: groups and follow-on runs, the boot sectors (coded at the
// density's size), the VTOC's neighbours and the density's last sector.
Bytes everyCoding(const Geometry& g) {
    const int n = g.size;
    Bytes head(static_cast<std::size_t>(n), 0x11);
    head[123] = 0x22;  // 0x42 keeps 123-127 and fills 0-122 with byte 123
    std::copy_n(varied(5, 3).begin(), 4, head.begin() + 124);
    DcmWriter w;
    w.pass(1, g.density, true)
        .sector(1, dcmWhole(varied(n, 1)))
        .sector(2, dcmRuns(fillThenVaried(n, 40, 0, 2)))  // starts with a fill: 0, no literals
        .sector(3, dcmReverse(varied(n, 3), n - 1))
        .sector(4, dcmHeadFill(head))
        .sector(5, dcmTail(varied(n, 5), 17))
        .sector(6, dcmSame())
        .sector(7, dcmReverse(varied(n, 7), 10))  // the rest stays from sector 6
        .sector(9, dcmRuns(filled(n, 0xE5)))
        .sector(10, dcmRuns(varied(n, 10)))                       // literals to the end
        .sector(11, dcmRuns(variedThenFill(n, 30, 0x9B, 11)))     // a fill to the end
        .sector(12, dcmRuns(fillThenVaried(n, n - 9, 0x33, 12)))  // literals to the end
        .sector(13, dcmTail(varied(n, 13), 0))
        .sector(14, dcmTail(varied(n, 14), n - 1))
        .sector(358, dcmRuns(fillThenVaried(n, 4, 0x01, 15)))
        .sector(359, dcmWhole(filled(n, 0)))
        .sector(360, dcmSame())
        .sector(g.last - 1, dcmRuns(varied(n, 16)))
        .sector(g.last, dcmWhole(varied(n, 17)))
        .endPass();
    return w.bytes();
}

// Three passes; each starts from a zero buffer, the second with a sector "as the one before".
Bytes threePasses(const Geometry& g) {
    const int n = g.size;
    DcmWriter w;
    w.pass(1, g.density, false).sector(1, dcmWhole(varied(n, 1))).sector(2, dcmSame()).endPass();
    w.pass(2, g.density, false).sector(300, dcmSame()).sector(301, dcmTail(varied(n, 2), 3));
    w.endPass();
    w.pass(3, g.density, true).sector(g.last, dcmRuns(varied(n, 4))).endPass();
    return w.bytes();
}

// A sector past the density's last one makes the disk longer.
Bytes pastTheEnd(const Geometry& g) {
    DcmWriter w;
    w.pass(1, g.density, true)
        .sector(g.last, dcmWhole(varied(g.size, 1)))
        .sector(g.last + 1, dcmRuns(varied(g.size, 2)))
        .endPass();
    return w.bytes();
}

struct Case {
    std::string name;
    Bytes dcm;
};

Bytes plus(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Case> acceptedCases() {
    std::vector<Case> cases;
    for (const Geometry& g : GEOMETRIES) {
        cases.push_back({std::string("every coding, ") + g.name, everyCoding(g)});
        cases.push_back({std::string("three passes, ") + g.name, threePasses(g)});
        cases.push_back({std::string("past the end, ") + g.name, pastTheEnd(g)});
    }
    const Bytes s200 = varied(200, 9);
    const Bytes s256 = varied(256, 8);
    cases.insert(
        cases.end(),
        {
            {"one sector of $AA",
             {0xFA, 0x81, 0x01, 0x00, 0x43, 0x00, 0x80, 0xAA, 0x02, 0x00, 0x45}},
            // A 128-byte sector's runs and reverse bytes may run on through the 256-byte buffer.
            {"literals past a 128-byte sector",
             plus(plus({0xFA, 0x81, 1, 0, 0x43, 200}, s200), {2, 0, 0x45})},
            {"fill past a 128-byte sector", {0xFA, 0x81, 1, 0, 0x43, 0x00, 200, 0x55, 2, 0, 0x45}},
            {"reverse from 255 in a 128-byte sector",
             plus(plus({0xFA, 0x81, 1, 0, 0x41, 255}, s256), {2, 0, 0x45})},
            {"boot sector of a double-density disk past 128",
             plus(plus({0xFA, 0xA1, 1, 0, 0x44, 200}, varied(56, 4)), {5, 0, 0x45})},
            {"head fill in a 256-byte sector", {0xFA, 0xA1, 4, 0, 0x42, 1, 2, 3, 4, 5, 5, 0, 0x45}},
            // 0 after 0 is an empty fill; 0 after 16 ends at 256.
            {"empty fill, then literals to 256",
             plus(plus({0xFA, 0xA1, 4, 0, 0x43, 0, 0, 0x77, 16}, varied(16, 5)),
                  plus(plus({16, 0x66, 0}, varied(240, 6)), {5, 0, 0x45}))},
            {"literals, then a fill to 256",
             plus(plus({0xFA, 0xA1, 4, 0, 0x43, 16}, varied(16, 7)), {0, 0x66, 5, 0, 0x45})},
            {"first sector as the one before", {0xFA, 0x81, 1, 0, 0x46, 2, 0, 0x45}},
            {"a pass of no sectors", {0xFA, 0x81, 0, 0, 0x45}},
            {"bytes after the last pass", {0xFA, 0x81, 1, 0, 0x46, 2, 0, 0x45, 1, 2, 3}},
            {"several-file kind, whole in one file", {0xF9, 0x81, 1, 0, 0x46, 2, 0, 0x45}},
            {"sector 65535",
             plus(plus({0xFA, 0x81, 0xFF, 0xFF, 0x47}, varied(128, 3)), {0, 0, 0x45})},
        });
    return cases;
}

std::vector<Case> refusedCases() {
    const Bytes whole = dcmWhole(varied(128, 1));
    return {
        {"first pass not pass 1", plus(plus({0xFA, 0x82, 1, 0}, whole), {2, 0, 0x45})},
        {"sector numbers going back",
         plus(plus(plus({0xFA, 0x81, 5, 0}, whole), plus({3, 0}, whole)), {9, 0, 0x45})},
        {"a sector twice across passes",
         plus(plus(plus(plus({0xFA, 0x01, 1, 0}, whole), {2, 0, 0x45, 0xFA, 0x82, 1, 0}), whole),
              {2, 0, 0x45})},
        {"sector 0", plus(plus({0xFA, 0x81, 0, 0}, whole), {2, 0, 0x45})},
        {"first file of several", plus(plus({0xF9, 0x01, 1, 0}, whole), {2, 0, 0x45})},
        {"another kind of pass",
         plus(plus({0xFA, 0x01, 1, 0}, whole), {2, 0, 0x45, 0xF9, 0x82, 5, 0, 0x46, 6, 0, 0x45})},
        {"unknown type", {0xFA, 0x81, 1, 0, 0x48, 2, 0, 0x45}},
        {"end of pass with the follow-on bit", plus(plus({0xFA, 0x81, 1, 0}, whole), {2, 0, 0xC5})},
        {"tail from the sector's end", {0xFA, 0x81, 1, 0, 0x44, 128, 2, 0, 0x45}},
        {"run ending before its start",
         plus(plus({0xFA, 0x81, 1, 0, 0x43, 0x10}, varied(16, 1)), {8, 0x55, 2, 0, 0x45})},
        {"boot sector coded at 128 on a double-density disk",
         plus(plus({0xFA, 0xA1, 1, 0, 0x47}, varied(128, 2)), {5, 0, 0x45})},
        {"unknown density", {0xFA, 0xE1, 1, 0, 0x45}},
        {"densities changing",
         plus(plus({0xFA, 0x01, 1, 0}, whole), {2, 0, 0x45, 0xFA, 0xA2, 5, 0, 0x46, 6, 0, 0x45})},
        {"cut inside a sector", {0xFA, 0x81, 1, 0, 0x47, 1, 2, 3}},
        {"no end of pass", plus({0xFA, 0x81, 1, 0}, whole)},
        {"header only", {0xFA}},
    };
}

TEST(DcmJudge, ArchivesConvertToTheEmulatorsSectors) {
    if (!fs::exists(dcm2atr())) GTEST_SKIP() << "no emulator tools";
    TempFolder dir;
    for (const Case& c : acceptedCases()) {
        const fs::path dcm = writeBytes(dir.path(), "in.dcm", c.dcm);
        const fs::path mine = dir.path() / "mine.atr", theirs = dir.path() / "theirs.atr";
        fs::remove(mine);
        fs::remove(theirs);
        ASSERT_TRUE(judge(dcm, theirs)) << c.name << ": the emulator refuses it";
        const CliRun run = runCli({"convert", dcm.string(), mine.string()});
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        const Bytes a = bytesOf(mine), b = bytesOf(theirs);
        ASSERT_EQ(a.size(), b.size()) << c.name;
        // The header's size fields, then every sector (bytes 7-15 are the maker's own).
        EXPECT_TRUE(std::equal(a.begin(), a.begin() + 7, b.begin())) << c.name;
        EXPECT_TRUE(std::equal(a.begin() + 16, a.end(), b.begin() + 16)) << c.name;
    }
}

TEST(DcmJudge, ArchivesTheEmulatorRefusesAreRefused) {
    TempFolder dir;
    const bool haveJudge = fs::exists(dcm2atr());
    for (const Case& c : refusedCases()) {
        const fs::path dcm = writeBytes(dir.path(), "in.dcm", c.dcm);
        const fs::path mine = dir.path() / "mine.atr", theirs = dir.path() / "theirs.atr";
        fs::remove(theirs);
        if (haveJudge) {
            EXPECT_FALSE(judge(dcm, theirs)) << c.name << ": the emulator takes it";
        }
        const CliRun run = runCli({"convert", dcm.string(), mine.string()});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_FALSE(fs::exists(mine)) << c.name;
        EXPECT_TRUE(run.err.find("Packed image is damaged") != std::string::npos ||
                    run.err.find("several files") != std::string::npos)
            << c.name << ": " << run.err;
    }
}

}  // namespace
}  // namespace korvel::test
