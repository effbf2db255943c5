// korvel-cli on protected disks' ATX and PRO images: their files list and read as the real DOS
// in the emulator lists and reads them from the same file, info names the protection, sector
// shows every copy, convert warns that the protection is lost, and changes are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/run_cli.h"
#include "support/disk_image_builder.h"
#include "support/protected_images.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector and no error, so the tests assert the exit
// status of the run that wrote a file before they compare its bytes.
std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is closed at the end of the statement, so the whole file is on disk before
// the caller starts a program that reads it. An existing file is replaced.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string readText(const fs::path& path) {
    const std::vector<uint8_t> b = readBytes(path);
    return {b.begin(), b.end()};
}

// Protection on sectors no file of a DOS 2 disk uses, so its DOS reads every file.
DiskProtection freeAreaProtection() {
    DiskProtection p;
    p.missing = {700};
    // This is the second copy of sector 701; the first keeps the disk's own data. The 0x5A fill
    // lets a test tell from a dump which copy it is looking at.
    p.duplicate[701] = std::vector<uint8_t>(128, 0x5A);
    p.crcError = {702};
    p.weak = {703};
    return p;
}

struct Made {
    fs::path atr, atx, pro;
};

// The real DOS 2.0S disk as ATR (its sectors), ATX and PRO with the same protection.
Made makeImages(const TempFolder& folder, const DiskProtection& p) {
    const std::vector<uint8_t> atr = readBytes(testdataDir() / "images" / "atari8bitbot_dos2.atr");
    int32_t size = 0, count = 0;
    // The call fills size and count, which the ATX writer needs below, so it has to come before
    // the images are built.
    const std::vector<uint8_t> records = atrRecords(atr, size, count);
    Made m{folder.path() / "DISK.ATR", folder.path() / "DISK.ATX", folder.path() / "DISK.PRO"};
    // The ATR is written byte for byte as it was read, so it can serve as the unprotected
    // reference for the two protected images.
    writeBytes(m.atr, atr);
    writeBytes(m.atx, atxBytes(size, count, records, p));
    writeBytes(m.pro, proBytes(count, records, p));
    return m;
}

fs::path toolDir() {
    return fs::path(KORVEL_SOURCE_DIR) / ".." / "shared" / "tools" / "atari800";
}

// Runs the DOS on `image` in the emulator over `commands`; its outputs in `out`.
bool dosRun(const fs::path& image, const std::string& commands, const fs::path& out) {
    // The directory has to exist first, because opening an output stream does not create one. The
    // stream for the commands closes within its own statement, so the emulator finds the complete
    // text.
    fs::create_directories(out);
    std::ofstream(out / "commands.txt") << commands;
    // Each path is put in single quotes so that the shell does not split it at a space.
    const std::string line = "'" + (toolDir() / "dos-run").string() + "' '" + image.string() +
                             "' '" + (out / "commands.txt").string() + "' '" +
                             (out / "run").string() + "' > /dev/null 2>&1";
    // The result is 0 only if the shell ran and the tool ended with status 0; a failed start or
    // any other exit counts as a failure.
    return std::system(line.c_str()) == 0;
}

TEST(CliProtected, TheEmulatorsDosReadsWhatKorvelReads) {
    KORVEL_REQUIRE_TESTDATA();
    if (!fs::exists(toolDir() / "dos-run")) GTEST_SKIP() << "no emulator";
    TempFolder folder;
    const Made m = makeImages(folder, freeAreaProtection());
    for (const fs::path& image : {m.atx, m.pro}) {
        // The extension without its dot names the directory, ATX or PRO, so the second image's
        // outputs do not mix with the first's.
        const fs::path out = folder.path() / image.extension().string().substr(1);
        // The outputs are numbered in the order of the commands: the listing is O01.DAT, DOS.SYS
        // is O02.DAT and DUP.SYS is O03.DAT. A command added in between would shift the names used
        // below.
        ASSERT_TRUE(dosRun(image, "L D1:*.*\nC D1:DOS.SYS\nC D1:DUP.SYS\n", out)) << image;
        const std::string listing = readText(out / "run" / "O01.DAT");
        const CliRun ls = runCli({"ls", image.string()});
        ASSERT_EQ(ls.status, 0) << ls.err;
        // The free count fits the two files: an empty DOS 2 disk has 707 free sectors, and 707 -
        // 39 - 42 = 626.
        for (const char* name : {"DOS     SYS 039", "DUP     SYS 042", "626 FREE SECTORS"})
            EXPECT_NE(listing.find(name), std::string::npos) << image << ": " << name;
        // The sector counts are the same as in the DOS listing, but korvel-cli has its own column
        // layout, so the text is matched separately.
        EXPECT_NE(ls.out.find("DOS     .SYS   39"), std::string::npos) << ls.out;
        EXPECT_NE(ls.out.find("DUP     .SYS   42"), std::string::npos) << ls.out;
        // The first pair is spelled out because the list takes its element type from it; the
        // second is converted to that type.
        for (const auto& [file, output] :
             {std::pair{"DOS.SYS", "O02.DAT"}, {"DUP.SYS", "O03.DAT"}}) {
            // The extension goes in front of the file name, for example .ATXDOS.SYS, so that the
            // ATX and PRO extractions stay apart.
            const fs::path got = folder.path() / (image.extension().string() + file);
            const CliRun get = runCli({"get", image.string(), file, "-o", got.string()});
            ASSERT_EQ(get.status, 0) << get.err;
            EXPECT_EQ(readBytes(got), readBytes(out / "run" / output)) << image << " " << file;
        }
    }
}

TEST(CliProtected, InfoNamesTheProtectionInTextAndJson) {
    KORVEL_REQUIRE_TESTDATA();
    TempFolder folder;
    const Made m = makeImages(folder, freeAreaProtection());
    for (const fs::path& image : {m.atx, m.pro}) {
        const CliRun info = runCli({"info", image.string()});
        ASSERT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find("protection: 1 missing (700), 1 duplicated (701), 1 with CRC error "
                                "(702), 1 weak (703)"),
                  std::string::npos)
            << info.out;
        const CliRun json = runCli({"info", "--json", image.string()});
        ASSERT_EQ(json.status, 0) << json.err;
        // The match includes line breaks and indentation, so a change in the JSON layout fails
        // here even if the values stay right.
        EXPECT_NE(json.out.find(
                      "\"duplicated\": {\n      \"count\": 1,\n      \"sectors\": [\n        701"),
                  std::string::npos)
            << json.out;
    }
    const CliRun plain = runCli({"info", m.atr.string()});
    EXPECT_EQ(plain.out.find("protection"), std::string::npos) << plain.out;
}

TEST(CliProtected, SectorShowsEachCopyWithItsStatus) {
    KORVEL_REQUIRE_TESTDATA();
    TempFolder folder;
    DiskProtection p = freeAreaProtection();
    // Sector 701 now has both kinds of protection: the CRC error falls on the first copy, which is
    // reported with status $08, while the 0x5A copy stays good.
    p.crcError.insert(701);  // a bad first copy, then the good second one
    const Made m = makeImages(folder, p);
    const CliRun dup = runCli({"sector", m.atx.string(), "701"});
    ASSERT_EQ(dup.status, 0) << dup.err;
    EXPECT_NE(dup.out.find("copy 1 of 2, status $08 (CRC error):"), std::string::npos) << dup.out;
    EXPECT_NE(dup.out.find("copy 2 of 2, status $00 (good):\n00: 5A 5A"), std::string::npos)
        << dup.out;
    // The search returns the first hit, so position 0 means that the output opens with the second
    // copy's data, ahead of the list of copies.
    EXPECT_EQ(dup.out.find("00: 5A 5A"), 0u) << "the view shows the good copy";
    const CliRun missing = runCli({"sector", m.pro.string(), "700"});
    ASSERT_EQ(missing.status, 0) << missing.err;
    EXPECT_NE(missing.out.find("Sector missing on the disk: zeros shown"), std::string::npos)
        << missing.out;
    // Sector 4 has no protection, so the output must not speak of copies at all.
    const CliRun plain = runCli({"sector", m.atx.string(), "4"});
    EXPECT_EQ(plain.out.find("copy"), std::string::npos) << plain.out;
}

TEST(CliProtected, ConvertWritesThePlainViewAndWarnsOfTheProtection) {
    KORVEL_REQUIRE_TESTDATA();
    TempFolder folder;
    const Made m = makeImages(folder, freeAreaProtection());
    const fs::path out = folder.path() / "OUT.ATR";
    const CliRun run = runCli({"convert", m.atx.string(), out.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("protection (missing, duplicated, bad sectors) is not kept"),
              std::string::npos)
        << run.err;
    std::vector<uint8_t> expected = readBytes(m.atr);
    // Sectors count from 1, so 699 sectors of 128 bytes lie between the 16-byte ATR header and
    // sector 700: 16 + 89472 = offset 89488. Sectors 701 to 703 must still equal the source; for
    // 701 that means its first copy, which is good here.
    std::fill_n(expected.begin() + 16 + 699 * 128, 128, 0);  // the missing sector
    EXPECT_EQ(readBytes(out), expected);
    const fs::path clean = folder.path() / "CLEAN.ATX";
    int32_t size = 0, count = 0;
    // The size and count are given as numbers because the order in which a call's arguments are
    // evaluated is not fixed: the variables could still be 0 when read. They are here only because
    // atrRecords needs somewhere to put its results.
    writeBytes(clean, atxBytes(128, 720, atrRecords(readBytes(m.atr), size, count)));
    const CliRun quiet = runCli({"convert", clean.string(), (folder.path() / "C.ATR").string()});
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    // An ATX without protection converts with nothing on stderr, so the warning depends on the
    // protection and not on the format.
    EXPECT_EQ(quiet.err, "");
}

TEST(CliProtected, ChangesAreRefusedInWordsAndTheFileStays) {
    KORVEL_REQUIRE_TESTDATA();
    TempFolder folder;
    const Made m = makeImages(folder, freeAreaProtection());
    const fs::path pc = folder.path() / "NEW.DAT";
    writeBytes(pc, std::vector<uint8_t>(300, 1));
    for (const fs::path& image : {m.atx, m.pro}) {
        // One copy is taken before the three commands and compared after them, so a change by any
        // of them shows up.
        const std::vector<uint8_t> before = readBytes(image);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"put", image.string(), pc.string()},
              {"rm", image.string(), "DUP.SYS"},
              {"check", "--repair", image.string()}}) {
            const CliRun run = runCli(args);
            EXPECT_EQ(run.status, 1) << args[0] << " " << image;
            EXPECT_NE(run.err.find("Protected-disk image (ATX/PRO): a change would lose its "
                                   "protection"),
                      std::string::npos)
                << args[0] << ": " << run.err;
        }
        EXPECT_EQ(readBytes(image), before) << image;
    }
}

}  // namespace
}  // namespace korvel::test
