// korvel-cli map, undelete, get --deleted and diff end to end, on disks made and changed by
// korvel-cli itself: the deleted file brought back equals what was deleted and the disk checks
// healthy; the same disk in other containers compares equal; a changed copy differs in exactly
// what was changed.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "support/disk_image_builder.h"
#include "support/packed_images.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next CLI run opens it. An existing file is replaced, which the tests use to write a patched
// image back.
void spill(const fs::path& p, std::span<const uint8_t> bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Bytes step by 11 modulo 256, so seed 2 gives 2, 13, 24. A single-density DOS 2 sector holds 125
// file bytes, and the next one starts 125 * 11 = 1375, or 95 modulo 256, higher, so swapped or
// repeated sectors show up in a comparison.
std::vector<uint8_t> patterned(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(seed + i * 11);
    return out;
}

// The tests' expected numbers rest on the layout built here: after boot sectors 1-3, A takes 4-6,
// B 7-11 and C 12-13. Changing a size or the order of the puts shifts the sector numbers, map rows
// and byte offsets expected below.
class CliDoctor : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path at(const std::string& name) const { return folder.path() / name; }

    // A DOS 2 disk with A.DAT (3 sectors), B.DAT (5) and C.DAT (2), B then deleted.
    std::string diskWithDeletedB() {
        const std::string image = at("disk.atr").string();
        EXPECT_EQ(runCli({"new", image, "--format", "dos2-sd"}).status, 0);
        for (const auto& [name, size, seed] :
             {std::tuple{"A.DAT", 375, 1}, std::tuple{"B.DAT", 625, 2},
              std::tuple{"C.DAT", 250, 3}}) {
            spill(at(name), patterned(static_cast<std::size_t>(size), static_cast<uint8_t>(seed)));
            EXPECT_EQ(runCli({"put", image, at(name).string()}).status, 0);
        }
        // The removal comes last, because a later put could take B's freed sectors and its remains
        // would no longer be whole.
        EXPECT_EQ(runCli({"rm", image, "B.DAT"}).status, 0);
        return image;
    }
};

TEST_F(CliDoctor, MapShowsEachHolderAsTextJsonAndPicture) {
    const std::string image = diskWithDeletedB();
    const CliRun text = runCli({"map", image});
    ASSERT_EQ(text.status, 0) << text.err;
    // Sectors 1-18: boot, A (a), the deleted B's remains (~), C (b).
    EXPECT_NE(text.out.find("  1 ###aaa~~~~~bb.....\n"), std::string::npos) << text.out;
    // A row holds 18 sectors, so sector 361 opens one (20 * 18 + 1), and the eight directory
    // sectors 361-368 stand at its start.
    EXPECT_NE(text.out.find("361 ++++++++"), std::string::npos);
    EXPECT_NE(text.out.find("~  free, remains of a deleted file (5)"), std::string::npos);
    EXPECT_NE(text.out.find("b  C.DAT (2)"), std::string::npos);

    const CliRun json = runCli({"map", image, "--json"});
    ASSERT_EQ(json.status, 0);
    const auto j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["sectors"], 720);
    EXPECT_EQ(j["row_length"], 18);
    EXPECT_EQ(j["counts"]["deleted"], 5);
    // The array counts from zero while sectors count from one: entry 3 is sector 4, A's first;
    // entry 6 is sector 7, B's first; entry 359 is sector 360.
    EXPECT_EQ(j["map"][3]["use"], "file");
    EXPECT_EQ(j["map"][3]["holder"], "A.DAT");
    EXPECT_EQ(j["map"][6]["holder"], "deleted B.DAT");
    EXPECT_EQ(j["map"][359]["use"], "vtoc");

    const CliRun png = runCli({"map", image, "-o", at("map.png").string()});
    ASSERT_EQ(png.status, 0) << png.err;
    const auto bytes = slurp(at("map.png"));
    // Stops the test on a short file, since the next check reads bytes 1 to 3. A PNG file starts
    // with 0x89 and has its three letters after that.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
    EXPECT_NE(png.out.find("#F0B020  free, remains of a deleted file (5)"), std::string::npos)
        << png.out;
    EXPECT_EQ(runCli({"map", image, "-o", at("map.txt").string()}).status, 2);
}

TEST_F(CliDoctor, UndeleteBringsBackWhatWasDeleted) {
    const std::string image = diskWithDeletedB();
    const CliRun list = runCli({"undelete", image});
    ASSERT_EQ(list.status, 0);
    EXPECT_EQ(list.out, "B.DAT  5 @7  whole\n");

    // The name is given in lower case on purpose of the check: it must still find B.DAT. With -o
    // the result goes to a new image, so the source can be listed again unchanged at the end.
    const CliRun restored = runCli({"undelete", image, "b.dat", "-o", at("back.atr").string()});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_NE(restored.out.find("B.DAT: brought back (5 sectors)"), std::string::npos);
    EXPECT_EQ(runCli({"check", at("back.atr").string()}).status, 0);
    ASSERT_EQ(runCli({"get", at("back.atr").string(), "B.DAT", "-o", at("b.out").string()}).status,
              0);
    EXPECT_EQ(slurp(at("b.out")), patterned(625, 2));
    // The image itself was left as it was.
    EXPECT_EQ(runCli({"undelete", image, "--list"}).out, "B.DAT  5 @7  whole\n");
}

TEST_F(CliDoctor, UndeleteNeedsAsForATakenNameAndRefusesPartialChains) {
    const std::string image = diskWithDeletedB();
    // Renaming C puts a live B.DAT beside the deleted one, so bringing the old file back under its
    // own name would give two files of one name.
    ASSERT_EQ(runCli({"mv", image, "C.DAT", "B.DAT"}).status, 0);
    const CliRun taken = runCli({"undelete", image, "B.DAT"});
    EXPECT_EQ(taken.status, 1);
    EXPECT_NE(taken.err.find("--as"), std::string::npos) << taken.err;
    const CliRun as = runCli({"undelete", image, "B.DAT", "--as", "OLD.DAT", "--json"});
    ASSERT_EQ(as.status, 0) << as.err;
    EXPECT_EQ(nlohmann::json::parse(as.out)["actions"][0]["path"], "OLD.DAT");
    EXPECT_TRUE(nlohmann::json::parse(as.out)["healthy"].get<bool>());

    // A fresh disk whose deleted B lost its first sector to D: nothing written, nothing changed.
    fs::remove(image);
    const std::string again = diskWithDeletedB();
    ASSERT_EQ(runCli({"rm", again, "A.DAT"}).status, 0);
    // 500 bytes need four sectors: A's freed 4-6 and then 7, the first sector of the deleted B,
    // whose chain is now broken at its start.
    spill(at("D.DAT"), patterned(500, 4));
    ASSERT_EQ(runCli({"put", again, at("D.DAT").string()}).status, 0);
    // Read after the put, so the comparison below sees only what undelete itself might write.
    const auto before = slurp(again);
    const CliRun refused = runCli({"undelete", again, "B.DAT"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("sector 7 now belongs to D.DAT"), std::string::npos) << refused.err;
    EXPECT_EQ(slurp(again), before);
    EXPECT_EQ(runCli({"undelete", again, "NOSUCH.DAT"}).status, 1);
}

TEST_F(CliDoctor, GetDeletedWritesWhatIsSurelyLeft) {
    const std::string image = diskWithDeletedB();
    ASSERT_EQ(runCli({"get", "--deleted", image, "B.DAT", "-o", at("whole.bin").string()}).status,
              0);
    EXPECT_EQ(slurp(at("whole.bin")), patterned(625, 2));
    // Sector 10 (B's fourth) now carries A's file number: three sectors are surely B's.
    auto bytes = slurp(image);
    // The offset skips the 16-byte ATR header and nine sectors, then goes to byte 125 of sector
    // 10. Its upper six bits hold the file number, so flipping 0x04 changes B's number 1 into A's
    // 0 and leaves the two link bits below alone.
    bytes.at(16 + 9 * 128 + 125) = static_cast<uint8_t>(bytes.at(16 + 9 * 128 + 125) ^ 0x04);
    spill(image, bytes);
    const CliRun part = runCli({"get", "--deleted", image, "B.DAT", "-o", at("part.bin").string()});
    EXPECT_EQ(part.status, 1);
    EXPECT_NE(part.err.find("3 of 5 sectors"), std::string::npos) << part.err;
    const auto want = patterned(625, 2);
    // Three sectors of 125 bytes make the 375 bytes expected; the file is written although the
    // command reports status 1.
    EXPECT_EQ(slurp(at("part.bin")), std::vector<uint8_t>(want.begin(), want.begin() + 375));
    EXPECT_EQ(runCli({"undelete", image, "B.DAT"}).status, 1);
}

TEST_F(CliDoctor, DiffOfOneDiskInOtherContainersIsEmpty) {
    const std::string image = diskWithDeletedB();
    const auto atr = slurp(image);
    // Without its 16-byte header the ATR's content is a plain XFD image. The span only views
    // `atr`, which must outlive both uses.
    const std::span<const uint8_t> body(atr.data() + 16, atr.size() - 16);
    spill(at("disk.xfd"), body);
    spill(at("disk.dcm"), dcmBytes(128, 720, body));
    for (const char* other : {"disk.xfd", "disk.dcm"}) {
        const CliRun run = runCli({"diff", image, at(other).string(), "--sectors"});
        EXPECT_EQ(run.status, 0) << other << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CliDoctor, DiffNamesExactlyTheChangedFilesAndSectors) {
    const std::string a = diskWithDeletedB();
    const std::string b = at("copy.atr").string();
    fs::copy_file(a, b);
    // Locking changes only C's directory entry, so sector 361 is the second differing sector
    // beside the patched sector 5, and C's contents stay equal.
    ASSERT_EQ(runCli({"lock", b, "C.DAT"}).status, 0);
    auto bytes = slurp(b);
    bytes.at(16 + 4 * 128 + 9) ^= 0xFF;  // sector 5, A's second: byte 125 + 9 of A
    spill(b, bytes);
    const CliRun text = runCli({"diff", a, b, "--sectors"});
    EXPECT_EQ(text.status, 1) << text.err;
    EXPECT_NE(text.out.find("A.DAT: contents differ (375 against 375 bytes), first difference "
                            "at byte 134"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("C.DAT: locked only in " + b), std::string::npos);
    EXPECT_NE(text.out.find("2 sectors differ"), std::string::npos);
    EXPECT_NE(text.out.find(a + ": A.DAT: 5"), std::string::npos);
    EXPECT_NE(text.out.find(b + ": the root directory: 361"), std::string::npos);

    const CliRun json = runCli({"diff", a, b, "--json"});
    EXPECT_EQ(json.status, 1);
    const auto j = nlohmann::json::parse(json.out);
    EXPECT_FALSE(j["same"].get<bool>());
    EXPECT_EQ(j["differing_sectors"], 2);
    // One entry is A.DAT with changed contents, the other C.DAT with its changed lock. The offset
    // 134 counts from zero: 125 bytes in A's first sector plus 9.
    ASSERT_EQ(j["files"].size(), 2u);
    EXPECT_EQ(j["files"][0]["first_difference"], 134);

    // Status 2 marks a comparison that could not be made, apart from 1 for disks that differ and 0
    // for equal ones.
    EXPECT_EQ(runCli({"diff", a, at("nothing.atr").string()}).status, 2);
}

}  // namespace
}  // namespace korvel::test
