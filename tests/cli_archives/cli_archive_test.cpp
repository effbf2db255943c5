// korvel-cli on images inside archives: read commands take ARCHIVE/INNER paths and read what the
// unpacked image holds, batches go into archives as into folders, changes are refused, and
// hostile archives (bombs, "../" names, encryption, deep nesting, masses of entries, damaged
// directories) end with a clear message and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/run_cli.h"
#include "support/archive_files.h"
#include "support/disk_image_builder.h"
#include "support/packed_images.h"
#include "support/protected_images.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, so a missing output shows up as a failed
// size or content check.
std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary: it is flushed and closed at the end of the statement, before a child
// process reads the file.
void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// An image of 720 sectors of 128 bytes with the single file NAME.DAT. The length of the name
// shifts the pattern, so GAME.DAT starts 4, 11, 18 and TOOLS.DAT 5, 12, 19.
std::vector<uint8_t> diskWith(const std::string& name, std::size_t size) {
    DiskImageBuilder b(720, 128);
    std::vector<uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 7 + name.size());
    b.addFile(name, "DAT", data);
    return b.atrBytes();
}

// The two disks differ in file name and in size (GAME.DAT has 3000 bytes, TOOLS.DAT 500), so a
// listing or an extracted size tells which image a command really read.
class CliArchive : public ::testing::Test {
protected:
    TempFolder folder;
    std::vector<uint8_t> game = diskWith("GAME", 3000);
    std::vector<uint8_t> tools = diskWith("TOOLS", 500);

    // The name may contain folders, as in "coll/set.zip"; writeBytes creates them.
    fs::path write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const fs::path path = folder.path() / name;
        writeBytes(path, bytes);
        return path;
    }
    // The expected listing comes from korvel-cli itself, run on the same image as a plain file, so
    // the tests do not depend on the layout of ls. Each call overwrites PLAIN.ATR, which stays in
    // the test folder.
    std::string lsOf(const std::vector<uint8_t>& atr) const {
        const fs::path plain = folder.path() / "plain" / "PLAIN.ATR";
        writeBytes(plain, atr);
        return runCli({"ls", plain.string()}).out;
    }
};

TEST_F(CliArchive, EachKindReadsTheImagesItHolds) {
    // The ATX image is built from the sectors of the tools disk, so its listing must equal that of
    // the plain ATR.
    const std::vector<uint8_t> atx = [&] {
        int32_t size = 0, count = 0;
        return atxBytes(128, 720, atrRecords(tools, size, count));
    }();
    // Covers an image in a subfolder, one in another format, one that is gzipped again inside the
    // archive, and a text file that is no image.
    const std::vector<ArchiveFile> files = {{"disks/GAME.ATR", game},
                                            {"TOOLS.ATX", atx},
                                            {"packed/GAME.ATR.GZ", gzipBytes(game)},
                                            {"README.TXT", {'h', 'i'}}};
    struct Kind {
        ArchiveKind kind;
        const char* name;
    };
    for (const Kind k :
         {Kind{ArchiveKind::Zip, "c.zip"}, Kind{ArchiveKind::SevenZip, "c.7z"},
          Kind{ArchiveKind::Tar, "c.tar"}, Kind{ArchiveKind::TarGz, "c.tar.gz"},
          Kind{ArchiveKind::TarBz2, "c.tar.bz2"}, Kind{ArchiveKind::TarXz, "c.tar.xz"}}) {
        const fs::path archive = write(k.name, archiveBytes(k.kind, files));
        // Each inner path is paired with the plain ATR whose listing it must give; pointers avoid
        // copying the images.
        for (const auto& [inner, atr] : {std::pair{"disks/GAME.ATR", &game},
                                         {"TOOLS.ATX", &tools},
                                         {"packed/GAME.ATR.GZ", &game}}) {
            const CliRun ls = runCli({"ls", (archive / inner).string()});
            EXPECT_EQ(ls.status, 0) << k.name << "/" << inner << ": " << ls.err;
            EXPECT_EQ(ls.out, lsOf(*atr)) << k.name << "/" << inner;
        }
        const fs::path got = folder.path() / (std::string(k.name) + ".dat");
        const CliRun get =
            runCli({"get", (archive / "disks/GAME.ATR").string(), "GAME.DAT", "-o", got.string()});
        EXPECT_EQ(get.status, 0) << get.err;
        EXPECT_EQ(readBytes(got).size(), 3000u) << k.name;
    }
}

TEST_F(CliArchive, AnArchiveNamedAloneOpensItsOnlyImage) {
    const fs::path one = write("one.zip", archiveBytes(ArchiveKind::Zip, {{"x/GAME.ATR", game}}));
    const CliRun ls = runCli({"ls", one.string()});
    EXPECT_EQ(ls.status, 0) << ls.err;
    EXPECT_EQ(ls.out, lsOf(game));
    const CliRun info = runCli({"info", "--json", one.string()});
    // The path is compared without JSON escaping, which holds as long as the temporary folder's
    // name needs none.
    EXPECT_NE(info.out.find("\"archive\": \"" + one.string() + "\""), std::string::npos)
        << info.out;
    const fs::path two = write(
        "two.zip", archiveBytes(ArchiveKind::Zip, {{"GAME.ATR", game}, {"TOOLS.ATR", tools}}));
    const CliRun several = runCli({"ls", two.string()});
    EXPECT_EQ(several.status, 1);
    EXPECT_NE(several.err.find("The archive holds 2 images: name one as ARCHIVE/NAME"),
              std::string::npos)
        << several.err;
    const fs::path none = write("none.zip", archiveBytes(ArchiveKind::Zip, {{"A.TXT", {'a'}}}));
    EXPECT_NE(runCli({"ls", none.string()}).err.find("holds no disk image"), std::string::npos);
    EXPECT_NE(runCli({"ls", (two / "OTHER.ATR").string()}).err.find("No such image"),
              std::string::npos);
}

TEST_F(CliArchive, BatchesGoIntoArchivesAsIntoFolders) {
    write("coll/plain/TOOLS.ATR", tools);
    write("coll/set.zip",
          archiveBytes(ArchiveKind::Zip, {{"GAME.ATR", game}, {"sub/TOOLS.ATR", tools}}));
    // A tar.gz inside a zip is one archive within another, the depth that is still read; deep.zip
    // in the hostile cases goes one further.
    write("coll/nest.zip",
          archiveBytes(ArchiveKind::Zip,
                       {{"in.tar.gz", archiveBytes(ArchiveKind::TarGz, {{"GAME.ATR", game}})}}));
    const std::string coll = (folder.path() / "coll").string();
    const CliRun info = runCli({"info", "--recursive", coll});
    EXPECT_EQ(info.status, 0) << info.err;
    // The leading slash and the closing colon pin down the whole path after the collection folder,
    // so a shortened or extended name does not match.
    for (const std::string inner : {"/nest.zip/in.tar.gz/GAME.ATR:", "/plain/TOOLS.ATR:",
                                    "/set.zip/GAME.ATR:", "/set.zip/sub/TOOLS.ATR:"})
        EXPECT_NE(info.out.find(coll + inner), std::string::npos) << inner << "\n" << info.out;
    const fs::path out = folder.path() / "out";
    const CliRun extract = runCli({"extract", "--recursive", coll, out.string()});
    EXPECT_EQ(extract.status, 0) << extract.err;
    // The output repeats the path below coll: the archive's name becomes a folder, and the image's
    // name loses its extension and becomes another, so set.zip/sub/TOOLS.ATR ends up in
    // set.zip/sub/TOOLS.
    EXPECT_EQ(readBytes(out / "set.zip" / "sub" / "TOOLS" / "TOOLS.DAT").size(), 500u);
    EXPECT_EQ(readBytes(out / "nest.zip" / "in.tar.gz" / "GAME" / "GAME.DAT").size(), 3000u);
}

TEST_F(CliArchive, ChangingCommandsRefuseAnImageInsideAnArchive) {
    const fs::path archive = write("set.zip", archiveBytes(ArchiveKind::Zip, {{"GAME.ATR", game}}));
    const fs::path pc = write("NEW.DAT", {1, 2, 3});
    const std::vector<uint8_t> before = readBytes(archive);
    const std::string inner = (archive / "GAME.ATR").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"put", inner, pc.string()},
          {"rm", inner, "GAME.DAT"},
          {"check", "--repair", inner}}) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 1) << args[0];
        // The message must name the archive on disk, not the path of the image inside it.
        EXPECT_NE(run.err.find("inside " + archive.string() + ": extract it first"),
                  std::string::npos)
            << args[0] << ": " << run.err;
    }
    // Compared only after all three commands, so a change by any of them is caught.
    EXPECT_EQ(readBytes(archive), before);
    // convert takes it out.
    const fs::path out = folder.path() / "OUT.ATR";
    EXPECT_EQ(runCli({"convert", inner, out.string()}).status, 0);
    // Converting ATR to ATR must give back the packed image byte for byte.
    EXPECT_EQ(readBytes(out), game);
}

TEST_F(CliArchive, HostileArchivesEndWithAClearMessage) {
    // 20 MiB of zeros pack into a tiny zip, so a single entry is the bomb here.
    const std::vector<uint8_t> zeros(std::size_t{20} << 20, 0);
    // No single entry is large here, but a tar.xz is one compressed stream: to reach GAME.ATR at
    // its end, the 40 MiB of padding before it must be unpacked first.
    std::vector<ArchiveFile> manyZeros;
    for (int i = 0; i < 40; ++i)
        manyZeros.push_back({"pad" + std::to_string(i) + ".atr", std::vector<uint8_t>(1 << 20, 0)});
    manyZeros.push_back({"GAME.ATR", game});
    std::vector<ArchiveFile> tooMany;
    // One entry more than the 65536 named in the message. The entries are empty to keep the
    // archive small.
    for (int i = 0; i < 65537; ++i) tooMany.push_back({"f" + std::to_string(i), {}});
    // GAME.ATR lies in c.zip, in b.zip, in the outer zip: two archives deep inside the one on
    // disk.
    const std::vector<uint8_t> deep = archiveBytes(
        ArchiveKind::Zip,
        {{"b.zip",
          archiveBytes(ArchiveKind::Zip,
                       {{"c.zip", archiveBytes(ArchiveKind::Zip, {{"GAME.ATR", game}})}})}});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string inner;
        std::string message;
    };
    // The message is looked for as a part of stderr. many.zip holds no GAME.ATR, yet the error
    // must be about the number of entries, and junk.7z is 5000 equal bytes without a 7z signature.
    const std::vector<Case> cases = {
        {"bomb.zip", archiveBytes(ArchiveKind::Zip, {{"BIG.ATR", zeros}}), "BIG.ATR",
         "unpacks to more than allowed"},
        {"ratio.tar.xz", archiveBytes(ArchiveKind::TarXz, manyZeros), "GAME.ATR",
         "unpacks to more than allowed"},
        {"secret.zip", archiveBytes(ArchiveKind::Zip, {{"GAME.ATR", game}}, "pass"), "GAME.ATR",
         "Encrypted entry"},
        {"deep.zip", deep, "b.zip/c.zip/GAME.ATR", "only one level is read"},
        {"many.zip", archiveBytes(ArchiveKind::Zip, tooMany), "GAME.ATR", "more than 65536"},
        {"junk.7z", std::vector<uint8_t>(5000, 0x37), "GAME.ATR", "damaged"},
    };
    for (const Case& c : cases) {
        const fs::path archive = write(c.name, c.bytes);
        const CliRun ls = runCli({"ls", (archive / c.inner).string()});
        EXPECT_EQ(ls.status, 1) << c.name;
        EXPECT_NE(ls.err.find(c.message), std::string::npos) << c.name << ": " << ls.err;
        // A refused archive must not leave a partial listing on stdout either.
        EXPECT_EQ(ls.out, "") << c.name;
    }
    // In a walk the same archives are reported and the others still read.
    write("walk/ok.zip", archiveBytes(ArchiveKind::Zip, {{"GAME.ATR", game}}));
    for (const Case& c : cases) write("walk/" + std::string(c.name), c.bytes);
    const CliRun walk = runCli({"ls", "--recursive", (folder.path() / "walk").string()});
    EXPECT_NE(walk.out.find("ok.zip/GAME.ATR:"), std::string::npos) << walk.out;
    EXPECT_NE(walk.err.find("junk.7z"), std::string::npos) << walk.err;
}

TEST_F(CliArchive, ADamagedCentralDirectoryIsReadFromTheEntriesOrReportedDamaged) {
    const std::vector<uint8_t> zip = archiveBytes(ArchiveKind::Zip, {{"GAME.ATR", game}});
    // The end record of a zip without a comment takes 22 bytes, so cutting 30 removes it and bites
    // into the central directory before it.
    std::vector<uint8_t> cut(zip.begin(), zip.end() - 30);
    std::vector<uint8_t> garbled = zip;
    // This signature starts each central directory entry; the local headers in front of the file
    // data start with PK\x03\x04 and are not matched.
    const std::string central = "PK\x01\x02";
    const auto at = std::search(garbled.begin(), garbled.end(), central.begin(), central.end());
    // Has to stop the test here, since the fill below starts four bytes after the match.
    ASSERT_NE(at, garbled.end());
    // The signature stays, while the sizes, offsets and names after it and the end record are all
    // overwritten.
    std::fill(at + 4, garbled.end(), 0xFF);
    for (const auto& [name, bytes] : {std::pair{"cut.zip", cut}, {"garbled.zip", garbled}}) {
        const CliRun ls = runCli({"ls", write(name, bytes).string() + "/GAME.ATR"});
        // Either outcome will do, but not a half-right one: success must come with the full
        // listing, and failure must say "damaged", which a crash would not.
        if (ls.status == 0)
            EXPECT_EQ(ls.out, lsOf(game)) << name;
        else
            EXPECT_NE(ls.err.find("damaged"), std::string::npos) << name << ": " << ls.err;
    }
}

TEST_F(CliArchive, NamesInsideAnArchiveReachNothingOutsideIt) {
    // What the names would mean on disk holds another image.
    write("outside.atr", tools);
    write("abs/evil.atr", tools);
    // Taken as a path from in/h.zip, "../../outside.atr" leads to the outside.atr written above.
    // That file holds the tools disk and the entry holds the game disk, so the listing shows which
    // of them was opened.
    const fs::path archive = write(
        "in/h.zip",
        archiveBytes(ArchiveKind::Zip, {{"../../outside.atr", game}, {"/abs/evil.atr", game}}));
    for (const std::string inner : {"../../outside.atr", "/abs/evil.atr"}) {
        // Joined as strings because fs::path's operator/ drops the left side when the right one is
        // absolute: archive / "/abs/evil.atr" would be just "/abs/evil.atr".
        const CliRun ls = runCli({"ls", archive.string() + "/" + inner});
        EXPECT_EQ(ls.status, 0) << inner << ": " << ls.err;
        EXPECT_EQ(ls.out, lsOf(game)) << inner;
    }
    const fs::path out = folder.path() / "in" / "out";
    const CliRun extract =
        runCli({"extract", "--recursive", (folder.path() / "in").string(), out.string()});
    EXPECT_EQ(extract.status, 0) << extract.err;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().string();
        // The list allows .ATR because lsOf has left its PLAIN.ATR in the test folder.
        EXPECT_TRUE(path.find("/in/out/") != std::string::npos || path.ends_with(".atr") ||
                    path.ends_with(".zip") || path.ends_with(".ATR") || path.ends_with(".DAT"))
            << path;
    }
    // The "../" parts and the leading slash are dropped, so both images land below out/h.zip. The
    // 3000 bytes show that they came from the archive, as the files outside hold only 500.
    EXPECT_EQ(readBytes(out / "h.zip" / "outside" / "GAME.DAT").size(), 3000u);
    EXPECT_EQ(readBytes(out / "h.zip" / "abs" / "evil" / "GAME.DAT").size(), 3000u);
}

}  // namespace
}  // namespace korvel::test
