// Known dumps from DAT files: index --dat, find --known/--unknown, info's known name, and a DAT
// file that is untrusted XML.
#include <fstream>

#include "catalogue/digests.h"
#include "catalogue_fixture.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

// The tests check how digests are computed, how DAT entries mark images as known, and how unusable
// DAT files and databases are reported. In most of them buildCollection creates the images, index
// takes in a DAT file, and find or info shows the effect. writeDat hashes the images on disk, so
// it can only be called after buildCollection. fileBytes supplies the bytes for those digests and
// for comparing a database before and after; it returns an empty vector for a file that cannot be
// opened.
std::vector<uint8_t> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The digests a DAT file names are the standard ones: the published values of "abc" and of
// nothing at all.
TEST(Digests, StandardValues) {
    const std::string abc = "abc";
    // The span only borrows the characters, so abc has to outlive the call. size() leaves out the
    // terminating zero, so exactly three bytes are hashed.
    const auto d =
        catalogue::digestsOf(std::span(reinterpret_cast<const uint8_t*>(abc.data()), abc.size()));
    EXPECT_EQ(d.crc32, "352441c2");
    EXPECT_EQ(d.md5, "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(d.sha1, "a9993e364706816aba3e25717850c26c9cd0d89d");
    const auto none = catalogue::fileDigestsOf({});
    // Digests are lower-case hex text of full width, so a CRC of zero is eight zeros and not "0".
    EXPECT_EQ(none.crc32, "00000000");
    // fileDigestsOf leaves the MD5 empty, unlike digestsOf above.
    EXPECT_EQ(none.md5, "");
    EXPECT_EQ(none.sha1, "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

// Adds a DAT writer to the collection fixture. Its entries are computed from the images as they
// are on disk, so they match whatever buildCollection wrote.
class KnownDumps : public CatalogueTest {
protected:
    // A DAT naming A.ATR by its SHA-1 and C.XFD by CRC32 and size alone.
    std::string writeDat(const std::string& alpha = "Alpha (1984)") {
        const auto a = catalogue::digestsOf(fileBytes(coll / "A.ATR"));
        const auto cBytes = fileBytes(coll / "C.XFD");
        const auto c = catalogue::digestsOf(cBytes);
        const fs::path dat = folder.path() / "atari.dat";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. alpha goes in unescaped: a name with "&" or "<" would have to be
        // passed in already escaped, as "Camel &amp; Co" is written here.
        std::ofstream(dat) << "<?xml version=\"1.0\"?>\n<datafile><header><name>Atari</name>"
                              "</header>\n<game name=\""
                           << alpha << "\"><rom name=\"alpha.atr\" size=\"92176\" crc=\"" << a.crc32
                           << "\" sha1=\"" << a.sha1
                           << "\"/></game>\n<game name=\"Camel &amp; Co\"><rom name=\"c.xfd\" "
                              "size=\""
                           << cBytes.size() << "\" crc=\"" << c.crc32
                           << "\"/></game>\n</datafile>\n";
        return dat.string();
    }
};

TEST_F(KnownDumps, DatEntriesMarkImagesKnownAndInfoNamesThem) {
    buildCollection();
    const CliRun index = runCli({"index", coll.string(), "--dat", writeDat()});
    ASSERT_EQ(index.status, 0) << index.err;
    // This counts DAT entries, not images. The two entries mark three images, because A_COPY.ATR
    // has the same bytes as A.ATR.
    EXPECT_NE(index.out.find("2 known dumps taken in"), std::string::npos) << index.out;

    // Without file criteria a line stands for the whole image: the middle column is empty and the
    // size is that of the image file. The ATR files are 16 bytes longer than the XFD because of
    // their header.
    EXPECT_EQ(runCli({"find", "--db", db, "--known"}).out,
              path("A.ATR") + "\t\t92176\n" + path("C.XFD") + "\t\t92160\n" +
                  path("sub/A_COPY.ATR") + "\t\t92176\n");
    EXPECT_EQ(runCli({"find", "--db", db, "--unknown"}).out,
              path("junk.atr") + "\t\t13\n" + path("sub/deep/B.ATR") + "\t\t92176\n");
    // File criteria on known images: the files found there.
    EXPECT_EQ(runCli({"find", "--db", db, "--known", "--kind", "load"}).status, 0);

    // info gets no --db and still knows the name, so it finds the catalogue in the folder above
    // the image.
    const CliRun info = runCli({"info", path("sub/A_COPY.ATR")});
    EXPECT_NE(info.out.find("known as: Alpha (1984)\n"), std::string::npos) << info.out;
    const CliRun infoC = runCli({"info", path("C.XFD"), "--json"});
    // The entity from the DAT file is stored decoded, as a plain "&".
    EXPECT_NE(infoC.out.find("\"known_as\": \"Camel & Co\""), std::string::npos) << infoC.out;
    // An unknown image gets no such line at all, rather than an empty one.
    EXPECT_EQ(runCli({"info", path("sub/deep/B.ATR")}).out.find("known as"), std::string::npos);
}

// A DAT name is text from anywhere: its control characters (escape sequences that would clear
// the screen, a bell, C1 controls) reach the terminal as ".", as an Atari name's do; JSON keeps
// them, escaped.
TEST_F(KnownDumps, InfoFiltersControlCharactersOfADatName) {
    buildCollection();
    // The literal is split after \x9b because a hex escape takes in all hex digits that follow,
    // and the "31" would become part of it. The bytes c2 9b are the UTF-8 form of U+009B.
    const std::string name =
        "Alpha\x1b[2J\a \xc2\x9b"
        "31m(1984) \xc3\xa9t\xc3\xa9";
    const CliRun index = runCli({"index", coll.string(), "--dat", writeDat(name)});
    ASSERT_EQ(index.status, 0) << index.err;
    const CliRun info = runCli({"info", path("A.ATR")});
    // Escape, bell and U+009B each become one ".", the last although it is two bytes long. The two
    // accented letters stay as they are, so the filter works on characters and not on bytes.
    EXPECT_NE(info.out.find("known as: Alpha.[2J. .31m(1984) \xc3\xa9t\xc3\xa9\n"),
              std::string::npos)
        << info.out;
    const CliRun json = runCli({"info", path("A.ATR"), "--json"});
    EXPECT_NE(json.out.find("\"known_as\": \"Alpha\\u001b[2J\\u0007"), std::string::npos)
        << json.out;
}

TEST_F(KnownDumps, ForeignXmlAndEntitiesAreRefusedOrLeftUnexpanded) {
    buildCollection();
    const fs::path secret = folder.path() / "secret.txt";
    std::ofstream(secret) << "TOPSECRET";
    const fs::path evil = folder.path() / "evil.dat";
    // The game name is a reference to an external entity that points at the file written above.
    // Expanding it would copy that file's text into the catalogue.
    std::ofstream(evil)
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile [<!ENTITY x SYSTEM \"file://"
        << secret.string()
        << "\">]>\n<datafile><game name=\"&x;\"><rom name=\"a\" crc=\"12345678\"/>"
           "</game></datafile>\n";
    const fs::path notXml = folder.path() / "plain.dat";
    std::ofstream(notXml) << "clrmamepro ( name \"x\" )";
    // The usable file comes first and two bad ones follow, so one run shows both messages and the
    // entry that is still taken in.
    const CliRun r = runCli({"index", coll.string(), "--dat", evil.string(), "--dat",
                             notXml.string(), "--dat", (folder.path() / "gone.dat").string()});
    // One refused DAT file is enough for status 1, even though the run was carried through.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Not a DAT file (XML with <datafile>): " + notXml.string()),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("DAT file cannot be read: " + (folder.path() / "gone.dat").string()),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("1 known dumps taken in"), std::string::npos) << r.out;
    // An empty or absent database would let the search below succeed without proving anything.
    EXPECT_EQ(fileBytes(db).size() > 0, true);
    const std::vector<uint8_t> stored = fileBytes(db);
    EXPECT_EQ(std::search(stored.begin(), stored.end(), std::begin("TOPSECRET"),
                          std::end("TOPSECRET") - 1),
              stored.end());
}

TEST_F(KnownDumps, ForeignOrDamagedDatabaseIsNamedAndNeverChanged) {
    buildCollection();
    const fs::path foreign = folder.path() / "notes.sqlite";
    std::ofstream(foreign) << "my own notes, not a database\n";
    // The bytes are taken before any command runs and compared after all three, so a write by any
    // of them shows.
    const std::vector<uint8_t> before = fileBytes(foreign);
    // Only the first list names its type. The loop deduces the element type from it, which the
    // bare braces could not provide.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"index", coll.string(), "--db", foreign.string()},
          {"find", "--db", foreign.string(), "--name", "*"},
          {"dupes", "--db", foreign.string()}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(r.err.find("The file is no KORVEL collection index and is left unchanged: " +
                             foreign.string()),
                  std::string::npos)
            << r.err;
    }
    EXPECT_EQ(fileBytes(foreign), before);

    // A catalogue whose pages after the first (the table of tables) were overwritten.
    ASSERT_EQ(runCli({"index", coll.string()}).status, 0);
    {
        const auto size = static_cast<std::ptrdiff_t>(fs::file_size(db));
        // Opening with both in and out keeps the existing content; out alone would empty the file.
        // The inner block closes the stream, so the bytes are on disk before the commands run.
        std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);
        // The file keeps its length. It has to be longer than 4096 bytes, since a negative
        // difference would turn into a huge count.
        const std::string garbage(static_cast<std::size_t>(size - 4096), '\x5A');
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"find", "--db", db, "--text", "camel"},
          {"dupes", "--db", db},
          {"index", coll.string()}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 1) << args[0];
        // The first 4096 bytes are intact, so the file is still taken for a catalogue and reported
        // as damaged, not as foreign.
        EXPECT_NE(r.err.find("The collection index is damaged: " + db), std::string::npos) << r.err;
    }

    const CliRun missing =
        runCli({"find", "--db", (folder.path() / "none.sqlite").string(), "--name", "*"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("No collection index there"), std::string::npos) << missing.err;
    // SQLite creates a missing file when opened in its default mode; a search must not leave an
    // empty database behind.
    EXPECT_FALSE(fs::exists(folder.path() / "none.sqlite"));
}

}  // namespace
}  // namespace korvel::test
