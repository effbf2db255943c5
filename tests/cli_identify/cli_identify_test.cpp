// korvel-cli tells every image for what it is: the real images of others identified, the
// programs of boot loaders and the files of 512-byte SpartaDOS disks reached, packed images
// read as the plain ones, and changes of packed images refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "support/disk_image_builder.h"
#include "support/packed_images.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> bytesOf(const fs::path& p) {
    const std::string s = slurp(p);
    return {s.begin(), s.end()};
}

// Every file below `root`, relative path -> bytes.
std::map<std::string, std::string> treeOf(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = slurp(e.path());
    return out;
}

TEST(CliIdentify, RealImagesTellTheirFileSystem) {
    KORVEL_REQUIRE_TESTDATA();
    // Each name is paired with the file system key that info must report; "none" stands for disks
    // that only boot. The suffix of the name also decides the container expected below, and that
    // test is case-sensitive, so a new XFD entry needs its suffix in capitals.
    const std::map<std::string, std::string> expected = {
        {"atari800_acid800.atr", "none"},      {"respeqt_diag.atr", "none"},
        {"atrcopy_kboot_test1.atr", "none"},   {"atari8bitbot_MSBASIC.atr", "dos25"},
        {"atari8bitbot_dos2.atr", "dos2"},     {"atrcopy_dos_dd_test1.atr", "dos2"},
        {"atrcopy_dos_ed_test3.atr", "dos25"}, {"atrcopy_tpl_dos2ed.atr", "dos25"},
        {"atrcopy_tpl_dos2sd.atr", "dos2"},    {"atrcopy_sd_dd_test2.atr", "sparta"},
        {"atrcopy_sd_sd_test4.atr", "sparta"}, {"xedisk_MYDIRS.ATR", "mydos"},
        {"xedisk_epi.atr", "sparta"},          {"basicdemo_YOURPROG.atr", "dos2"},
        {"xedisk_DOS25.XFD", "dos2"},
    };
    for (const auto& [name, fsKey] : expected) {
        const std::string image = (testdataDir() / "images" / name).string();
        const CliRun info = runCli({"info", image, "--json"});
        ASSERT_EQ(info.status, 0) << name << info.err;
        const json j = json::parse(info.out);
        EXPECT_EQ(j["filesystem"], fsKey) << name;
        EXPECT_EQ(j["container"], name.ends_with(".XFD") ? "xfd" : "atr") << name;
        ASSERT_TRUE(j["boot"].is_object()) << name;
        // A free count only where the file system keeps one.
        EXPECT_EQ(j.contains("free_sectors"), fsKey != "none") << name;
        // For most entries only some output is demanded, since these real disks may have findings
        // of their own. Status 0 is required just for the boot disks handled in the branch below.
        const CliRun check = runCli({"check", image});
        EXPECT_NE(check.out, "") << name;
        // The KBoot disk has no file system either, but its listing is not empty: the program it
        // loads appears as a file, as the next test checks.
        if (fsKey == "none" && name != "atrcopy_kboot_test1.atr") {
            const CliRun ls = runCli({"ls", image});
            EXPECT_EQ(ls.status, 0) << name;
            EXPECT_EQ(ls.out, "") << name;  // nothing read as a directory
            EXPECT_NE(ls.err.find("No file system on this disk"), std::string::npos) << name;
            EXPECT_EQ(check.status, 0) << name;
        }
    }
    const json boot = json::parse(
        runCli({"info", "--json", (testdataDir() / "images" / "atari800_acid800.atr").string()})
            .out)["boot"];
    // JSON carries plain numbers, so the hexadecimal constants compare by value: 0x13 is 19 boot
    // sectors and 0x0700 is address 1792.
    EXPECT_EQ(boot["sectors"], 0x13);
    EXPECT_EQ(boot["load_address"], 0x0700);
}

TEST(CliIdentify, KBootProgramComesOutByteForByte) {
    KORVEL_REQUIRE_TESTDATA();
    const std::string image = (testdataDir() / "images" / "atrcopy_kboot_test1.atr").string();
    const std::string xex = slurp(testdataDir() / "files" / "atrcopy_air_defense_v18.xex");
    const json info = json::parse(runCli({"info", image, "--json"}).out);
    EXPECT_EQ(info["loader"]["kind"], "kboot");
    // The loader's stated length has to match the program exactly, since the disk stores whole
    // sectors and the last one may hold padding that must not reach the output.
    EXPECT_EQ(info["loader"]["program_bytes"], xex.size());
    const CliRun ls = runCli({"ls", image});
    EXPECT_NE(ls.out.find("KBOOT"), std::string::npos);
    // Without a target the file goes to standard output, so `get.out` holds the raw program and
    // can be compared directly with the reference.
    const CliRun get = runCli({"get", image, "KBOOT.XEX"});
    ASSERT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, xex);
    TempFolder out;
    ASSERT_EQ(runCli({"extract", image, out.str()}).status, 0);
    EXPECT_EQ(slurp(out.path() / "KBOOT.XEX"), xex);
    EXPECT_EQ(runCli({"segments", image, "KBOOT.XEX"}).status, 0);
}

TEST(CliIdentify, SpartaDiskOf512ByteSectorsReadsLikeTheOthers) {
    KORVEL_REQUIRE_TESTDATA();
    const std::string image = (testdataDir() / "images" / "xedisk_epi.atr").string();
    // The recursive listing drives the loop, and each file is then read in two more ways: its size
    // must match what get delivers, and get must match what extract wrote.
    const CliRun ls = runCli({"ls", image, "-R", "--json"});
    ASSERT_EQ(ls.status, 0) << ls.err;
    TempFolder out;
    ASSERT_EQ(runCli({"extract", image, out.str()}).status, 0);
    int files = 0;
    for (const auto& entry : json::parse(ls.out)) {
        if (entry["kind"] != "file") continue;
        const std::string path = entry["path"];
        const CliRun get = runCli({"get", image, path});
        EXPECT_EQ(get.status, 0) << path << get.err;
        EXPECT_EQ(get.out.size(), entry["size"].get<std::size_t>()) << path;
        std::string host = path;
        // Paths inside the image separate folders with '>', while the extracted tree uses host
        // folders: SUB>A.COM is looked for as SUB/A.COM.
        std::replace(host.begin(), host.end(), '>', '/');
        EXPECT_EQ(slurp(out.path() / host), get.out) << path;
        ++files;
    }
    // Without this count a listing with no files would pass, because the loop would then check
    // nothing.
    EXPECT_GT(files, 0);
    EXPECT_EQ(runCli({"check", image}).status, 0);
}

// Images that exercise the readers: DOS 2 in each density, MyDOS subdirectories.
std::vector<std::pair<std::string, DiskImageBuilder>> sampleDisks() {
    std::vector<std::pair<std::string, DiskImageBuilder>> disks;
    // 4000 bytes make a chain of many sectors: 32 at 125 file bytes per 128-byte sector, and 16 at
    // 253 per 256-byte sector, the last one partly filled.
    std::vector<uint8_t> data(4000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    for (const auto& [name, sectors, size] :
         {std::tuple{"sd", 720, 128}, std::tuple{"dd", 720, 256}, std::tuple{"ed", 1040, 128}}) {
        DiskImageBuilder b(sectors, size);
        b.addFile("GAME", "COM", data);
        // 0x9B is the ATASCII end of line. The escape stops before W, which is no hexadecimal
        // digit; a letter from A to F there would be taken into it.
        b.addFile("READ", "ME", std::string_view("HELLO\x9bWORLD\x9b"));
        const int32_t dir = b.addDirectory("SUB");
        FileOptions inner;
        // The value returned for the new directory ties INNER.DAT to SUB; the files added without
        // options go elsewhere, so the recursive listing has two levels to show.
        inner.dir = dir;
        b.addFile("INNER", "DAT", std::string_view("inside"), inner);
        // Comes after the last file and directory, when the sectors in use are settled.
        b.writeBitmap();
        disks.emplace_back(name, std::move(b));
    }
    return disks;
}

TEST(CliIdentify, EveryWrapperListsAndExtractsAsThePlainImage) {
    TempFolder dir;
    for (auto& [name, b] : sampleDisks()) {
        const std::vector<uint8_t> atr = b.atrBytes();
        const fs::path plain = writeBytes(dir.path(), name + ".atr", atr);
        // The DCM packer takes the sectors one after another from number 1, without the ATR
        // header, so they are gathered here and not cut from the `atr` bytes.
        std::vector<uint8_t> records;
        for (int32_t n = 1; n <= b.sectorCount(); ++n)
            records.insert(records.end(), b.sector(n).begin(), b.sector(n).end());
        const std::vector<std::pair<std::string, std::vector<uint8_t>>> wrapped = {
            {name + ".atr.gz", gzipBytes(atr)},
            {name + ".atr.bz2", bzip2Bytes(atr)},
            {name + ".atr.xz", xzBytes(atr)},
            {name + ".dcm", dcmBytes(b.sectorSize(), b.sectorCount(), records)},
        };
        // The plain image's listing and extracted tree are the reference for all four wrappers.
        // Since the JSON is compared as text, it must not contain anything that depends on the
        // image's file name.
        const CliRun want = runCli({"ls", plain.string(), "-R", "--json"});
        ASSERT_EQ(want.status, 0) << want.err;
        ASSERT_EQ(
            runCli({"extract", plain.string(), (dir.path() / (name + "-plain")).string()}).status,
            0);
        const auto wantTree = treeOf(dir.path() / (name + "-plain"));
        for (const auto& [file, bytes] : wrapped) {
            const std::string path = writeBytes(dir.path(), file, bytes).string();
            const CliRun ls = runCli({"ls", path, "-R", "--json"});
            EXPECT_EQ(ls.status, 0) << file << ls.err;
            EXPECT_EQ(ls.out, want.out) << file;
            const fs::path out = dir.path() / (file + "-out");
            EXPECT_EQ(runCli({"extract", path, out.string()}).status, 0) << file;
            EXPECT_EQ(treeOf(out), wantTree) << file;
            const json info = json::parse(runCli({"info", path, "--json"}).out);
            // The expected container is everything after the first dot: sd.atr.gz gives atr.gz and
            // sd.dcm gives dcm. This works only while the sample names themselves have no dot.
            EXPECT_EQ(info["container"], file.substr(file.find('.') + 1)) << file;
            EXPECT_EQ(runCli({"check", path}).status, 0) << file;
            // convert gives back the plain image.
            const fs::path converted = dir.path() / (file + ".atr");
            // The target ends in .atr even for names like sd.atr.gz.atr, as convert writes plain
            // ATR files only. Comparing every byte also covers the header and the unused sectors,
            // which the listing and the tree cannot show.
            ASSERT_EQ(runCli({"convert", path, converted.string()}).status, 0) << file;
            EXPECT_EQ(bytesOf(converted), atr) << file;
        }
    }
}

TEST(CliIdentify, RecursiveWalksFindPackedImages) {
    TempFolder dir;
    const std::vector<uint8_t> atr = sampleDisks().front().second.atrBytes();
    writeBytes(dir.path(), "a.atr.gz", gzipBytes(atr));
    // The capital suffix checks that the walk finds packed images in either case; the container is
    // still reported in lower case. The checks by index below need the results in name order, a
    // before b.
    writeBytes(dir.path(), "b.ATR.XZ", xzBytes(atr));
    const CliRun info = runCli({"info", "--json", "--recursive", dir.str()});
    ASSERT_EQ(info.status, 0) << info.err;
    const json all = json::parse(info.out);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["container"], "atr.gz");
    EXPECT_EQ(all[1]["container"], "atr.xz");
}

TEST(CliIdentify, PackedImagesAreChangedOnlyOnceConverted) {
    TempFolder dir;
    const std::vector<uint8_t> packed = gzipBytes(sampleDisks().front().second.atrBytes());
    const fs::path image = writeBytes(dir.path(), "game.atr.gz", packed);
    const fs::path pc = writeBytes(dir.path(), "new.txt", {'h', 'i'});
    // Three commands that would write to the image: adding, deleting and repairing. Each must
    // point to convert and leave the packed bytes as they were, so the loop can use the same file
    // again.
    for (const std::vector<std::string>& change :
         {std::vector<std::string>{"put", image.string(), pc.string()},
          std::vector<std::string>{"rm", image.string(), "GAME.COM"},
          std::vector<std::string>{"check", "--repair", image.string()}}) {
        const CliRun run = runCli(change);
        EXPECT_EQ(run.status, 1) << change[0];
        EXPECT_NE(run.err.find("convert it first"), std::string::npos) << change[0] << run.err;
        EXPECT_EQ(bytesOf(image), packed) << change[0];
    }
    // convert writes a plain ATR only, and only where asked.
    EXPECT_EQ(runCli({"convert", image.string(), (dir.path() / "x.atr.gz").string()}).status, 1);
    // The x.atr.gz refused above did not exist, so its name was the reason. Here the target is the
    // existing text file, which is neither named as an ATR nor free to be overwritten.
    EXPECT_EQ(runCli({"convert", image.string(), pc.string()}).status, 1);
    // This target has a proper ATR name, so only its existence stands in the way: convert refuses
    // it and keeps the three bytes, then succeeds with --force.
    const fs::path taken = writeBytes(dir.path(), "taken.atr", {1, 2, 3});
    EXPECT_EQ(runCli({"convert", image.string(), taken.string()}).status, 1);
    // The parentheses around the vector are needed, because the preprocessor does not treat braces
    // as grouping and would split the macro's arguments at the commas.
    EXPECT_EQ(bytesOf(taken), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(runCli({"convert", "--force", image.string(), taken.string()}).status, 0);
}

TEST(CliIdentify, BadContainersAreNamedInWords) {
    TempFolder dir;
    std::vector<uint8_t> gz = gzipBytes(sampleDisks().front().second.atrBytes());
    // Keeping the first half leaves the gzip header in place, so the file is still recognised as
    // packed and fails only when its data ends early.
    gz.resize(gz.size() / 2);
    // The content is 16 MB plus 4096 bytes, 16781312 in all, but zeros pack into a small file. The
    // limit therefore has to act on the unpacked size, not on the size of the file.
    const std::vector<uint8_t> bomb = gzipBytes(std::vector<uint8_t>((16u << 20) + 4096, 0));
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string words;
    };
    // The cases stop at different stages: the cut file while unpacking, the large one at the size
    // limit, and the text file after unpacking well, because its 100 bytes are no disk image. The
    // words are searched for in the error output, so rewording a message means changing them here.
    const std::vector<Case> cases = {
        {"cut.atr.gz", gz, "Packed image is damaged"},
        {"bomb.atr.gz", bomb, "more than 16 MB"},
        // The first file of several: its last pass is not the archive's last.
        {"multi.dcm", {0xF9, 0x01, 0x01, 0x00, 0x45}, "several files"},
        {"past.dcm", {0xFA, 0x81, 0xD1, 0x02, 0x46}, "Packed image is damaged"},
        {"text.atr.gz", gzipBytes(std::vector<uint8_t>(100, 'x')), "no ATR or XFD image"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli({"ls", writeBytes(dir.path(), c.name, c.bytes).string()});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.err.find(c.words), std::string::npos) << c.name << ": " << run.err;
    }
}

TEST(CliIdentify, ShortImagesSayWhatIsMissingAndKeepTheRest) {
    TempFolder dir;
    DiskImageBuilder b(720, 128);
    b.addFile("FIRST", "TXT", std::string_view("early"));
    std::vector<uint8_t> atr = b.atrBytes();
    // Keeps the header, 400 whole sectors and 50 bytes of sector 401, while the header still
    // describes 720 sectors. The partial sector must not be counted as present.
    atr.resize(16 + 400 * 128 + 50);
    const std::string image = writeBytes(dir.path(), "short.atr", atr).string();
    const CliRun info = runCli({"info", image});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("the header describes 720 sectors, the file holds 400 in full"),
              std::string::npos)
        << info.out;
    const json j = json::parse(runCli({"info", image, "--json"}).out);
    EXPECT_EQ(j["present_sectors"], 400);
    // 320 sectors are not there in full, 40960 bytes, less the 50 bytes that sector 401 still has:
    // 40910.
    EXPECT_EQ(j["missing_bytes"], 320 * 128 - 50);
    // The file stays readable because its data lies near the start and the directory, sectors
    // 361-368, lies before the cut at 400.
    EXPECT_EQ(runCli({"get", image, "FIRST.TXT"}).out, "early");
    EXPECT_EQ(runCli({"check", image}).status, 1);
}

TEST(CliIdentify, BootCommandAndBootBytes) {
    TempFolder dir;
    std::vector<uint8_t> atr = DiskImageBuilder(720, 128).atrBytes();
    atr.resize(16 + 3 * 128);
    // Byte 1 of the first sector is the boot sector count and bytes 2 and 3 are the load address,
    // low byte first. Setting only the high byte to 0x30 gives the 0x3000 expected below.
    atr[16 + 1] = 255;  // 255 boot sectors claimed by a 3-sector image
    atr[16 + 3] = 0x30;
    const std::string image = writeBytes(dir.path(), "boot.atr", atr).string();
    const CliRun boot = runCli({"boot", image, "--json"});
    EXPECT_EQ(boot.status, 1);
    EXPECT_NE(boot.err.find("lacks sectors"), std::string::npos) << boot.err;
    // The JSON is complete although the command ends with status 1: it gives the claimed 255
    // sectors beside the 3 that could be loaded.
    const json j = json::parse(boot.out);
    EXPECT_EQ(j["boot"]["sectors"], 255);
    EXPECT_EQ(j["load"]["present_sectors"], 3);
    EXPECT_EQ(j["load"]["memory_start"], 0x3000);
    const fs::path out = dir.path() / "boot.bin";
    // Status 1 reports the missing sectors, yet the file is written with what is there, 3 * 128 =
    // 384 bytes.
    EXPECT_EQ(runCli({"get", "--boot", image, out.string()}).status, 1);
    EXPECT_EQ(fs::file_size(out), 3u * 128);
    const CliRun dis = runCli({"disasm", "--boot", image});
    // The listing's addresses come from the boot header's load address, not from offsets in the
    // image.
    EXPECT_NE(dis.out.find("3000:"), std::string::npos);
    const CliRun de = runCli({"boot", image, "--lang", "de"});
    EXPECT_NE(de.out.find("Dateisystem: keines"), std::string::npos) << de.out;
}

}  // namespace
}  // namespace korvel::test

namespace korvel::test {
namespace {

// Real disks that tools judged differently: DOS 2 disks on enhanced-density media (VTOC code 2,
// total 707) are DOS 2.5 by their second VTOC, their bitmaps judged; a DOS 2 disk whose VTOC
// was overwritten is named by its boot sectors and directory, with the VTOC called damaged,
// and the writer still refuses it.
TEST(CliIdentify, OddRealDisksAreNamedByTheirTables) {
    const fs::path odd = testdataDir() / "odd";
    // These disks are optional: without their folder the test is skipped and does not fail.
    if (!fs::is_directory(odd)) GTEST_SKIP() << "no odd real disks";
    struct Case {
        const char* name;
        const char* fileSystem;
        bool damaged;
    };
    for (const Case c :
         {Case{"cbc_A_2.atr", "dos25", false}, Case{"cbc_CMeine.atr", "dos25", false},
          Case{"cbc_JMeine.atr", "dos2", true}}) {
        const std::string image = (odd / c.name).string();
        const json info = json::parse(runCli({"info", image, "--json"}).out);
        EXPECT_EQ(info["filesystem"], c.fileSystem) << c.name;
        // An absent key counts as false here, so info may leave it out for a disk whose VTOC is
        // sound.
        EXPECT_EQ(info.value("vtoc_damaged", false), c.damaged) << c.name;
        // A damaged VTOC's count is no count.
        EXPECT_EQ(info.contains("free_sectors"), !c.damaged) << c.name;
        const CliRun check = runCli({"check", image, "--json"});
        const json report = json::parse(check.out);
        EXPECT_EQ(report["bitmap_checked"], !c.damaged) << c.name;
        // The disks with a sound VTOC are finished here; what follows applies only to the damaged
        // one.
        if (!c.damaged) {
            EXPECT_EQ(check.status, 0) << c.name << check.out;
            continue;
        }
        EXPECT_EQ(check.status, 1) << c.name;
        ASSERT_FALSE(report["findings"].empty()) << c.name;
        EXPECT_EQ(report["findings"][0]["kind"], "vtoc_damaged") << c.name;
        EXPECT_NE(runCli({"info", image}).out.find("DOS 2.0S, VTOC damaged"), std::string::npos);
        // A dash stands where the number would be, matching the absent free_sectors key in the
        // JSON.
        EXPECT_NE(runCli({"tree", image}).out.find("- sectors free"), std::string::npos);
        TempFolder dir;
        const fs::path copy = dir.path() / c.name;
        // The changes are tried on a copy, so the test disk cannot be altered and serves as the
        // reference for the byte comparison at the end.
        fs::copy_file(image, copy);
        const fs::path pc = writeBytes(dir.path(), "new.txt", {'h', 'i'});
        // Naming the DOS with --dos must not get past the refusal, whether the name fits the disk
        // or not, and repair is refused as well.
        for (const std::vector<std::string>& change :
             {std::vector<std::string>{"put", copy.string(), pc.string()},
              std::vector<std::string>{"put", "--dos", "dos2", copy.string(), pc.string()},
              std::vector<std::string>{"put", "--dos", "dos25", copy.string(), pc.string()},
              std::vector<std::string>{"put", "--dos", "mydos", copy.string(), pc.string()},
              std::vector<std::string>{"check", "--repair", copy.string()}})
            EXPECT_EQ(runCli(change).status, 1) << change[0];
        EXPECT_EQ(bytesOf(copy), bytesOf(image)) << c.name;
    }
}

}  // namespace
}  // namespace korvel::test
