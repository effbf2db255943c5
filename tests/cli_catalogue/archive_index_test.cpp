// The catalogue of images inside archives: each image under ARCHIVE!INNER with its own digests,
// so a DAT naming the image (not the zip) knows it; its files found by name; an unchanged
// archive skipped on re-index, a changed one read again.
#include <fstream>
#include <thread>

#include "catalogue/digests.h"
#include "catalogue_fixture.h"
#include "support/archive_files.h"
#include "support/protected_images.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

class ArchiveIndex : public CatalogueTest {
protected:
    std::vector<uint8_t> a = diskA().atrBytes();
    std::vector<uint8_t> b = diskB().atrBytes();

    void writeZip(const std::vector<uint8_t>& second) const {
        writeBytes(coll / "set.zip",
                   archiveBytes(ArchiveKind::Zip, {{"disks/ALPHA.ATR", a}, {"B.ATR", second}}));
    }
    void writeArchives(const std::vector<uint8_t>& second) const {
        fs::create_directories(coll);
        writeZip(second);
        int32_t size = 0, count = 0;
        writeBytes(coll / "prot.tar.gz",
                   archiveBytes(ArchiveKind::TarGz,
                                {{"GAME.ATX", atxBytes(128, 720, atrRecords(a, size, count))}}));
    }
};

TEST_F(ArchiveIndex, ImagesInsideArchivesAreIndexedFoundAndKnown) {
    writeArchives(b);
    const auto digests = catalogue::digestsOf(a);
    const fs::path dat = folder.path() / "atari.dat";
    std::ofstream(dat) << "<?xml version=\"1.0\"?>\n<datafile><header><name>Atari</name></header>"
                          "<game name=\"Alpha (1984)\"><rom name=\"alpha.atr\" sha1=\""
                       << digests.sha1 << "\"/></game></datafile>\n";
    const CliRun index = runCli({"index", coll.string(), "--dat", dat.string()});
    ASSERT_EQ(index.status, 0) << index.err;
    EXPECT_NE(index.out.find("3 images read, 0 unchanged"), std::string::npos) << index.out;
    const std::string root = fs::canonical(coll).string();
    // Listed with the archive's size: the stamp an unchanged archive is told by.
    EXPECT_EQ(runCli({"find", "--db", db, "--known"}).out,
              root + "/set.zip!disks/ALPHA.ATR\t\t" +
                  std::to_string(fs::file_size(coll / "set.zip")) + "\n");
    const CliRun found = runCli({"find", "--db", db, "--name", "SNAKE.BAS"});
    EXPECT_EQ(found.out.find(root + "/set.zip!B.ATR\tSNAKE.BAS"), 0u) << found.out;
    // The ATX image inside a tar.gz is read too: its files are A's.
    const CliRun readme = runCli({"find", "--db", db, "--name", "README.TXT"});
    EXPECT_NE(readme.out.find(root + "/prot.tar.gz!GAME.ATX\tREADME.TXT"), std::string::npos)
        << readme.out;
}

TEST_F(ArchiveIndex, ReindexSkipsAnUnchangedArchiveAndRereadsAChangedOne) {
    writeArchives(b);
    ASSERT_EQ(runCli({"index", coll.string()}).status, 0);
    const CliRun again = runCli({"index", coll.string()});
    EXPECT_NE(again.out.find("0 images read, 3 unchanged, 0 dropped"), std::string::npos)
        << again.out;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    writeZip(diskB(true).atrBytes());
    const CliRun changed = runCli({"index", coll.string()});
    EXPECT_NE(changed.out.find("2 images read, 1 unchanged, 0 dropped"), std::string::npos)
        << changed.out;
    EXPECT_EQ(runCli({"find", "--db", db, "--name", "LEVEL2.TXT"}).status, 0);
    EXPECT_NE(runCli({"find", "--db", db, "--name", "LEVEL2.TXT"}).out.find("set.zip!B.ATR"),
              std::string::npos);
}

}  // namespace
}  // namespace korvel::test
