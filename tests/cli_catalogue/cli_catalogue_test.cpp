// korvel-cli index, find and dupes over a built collection: indexing, re-indexing after
// changes, the searches and their JSON forms.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "catalogue_fixture.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

// The tests put disk images into coll, run korvel-cli through runCli and compare its exit status
// and output with expected values. index has to come first: it writes the catalogue, by default
// korvel-index.sqlite in the indexed folder, which is the file db names. find and dupes then
// answer from that catalogue. A text line of find holds the image path, the path inside the image
// and the size, separated by tabs, while the JSON forms are parsed before they are compared.
TEST_F(CatalogueTest, IndexRecordsEveryImageAndFindSearchesNamesTextsAndKinds) {
    buildCollection();
    const CliRun index = runCli({"index", coll.string()});
    ASSERT_EQ(index.status, 0) << index.err;
    // The five are A.ATR, sub/A_COPY.ATR, sub/deep/B.ATR, C.XFD and junk.atr, so a file with an
    // image's extension counts as read whatever it holds.
    EXPECT_EQ(index.out, coll.string() +
                             "/korvel-index.sqlite: 5 images read, 0 unchanged, "
                             "0 dropped, 0 known dumps taken in\n");
    // args holds the search criteria alone, the loop below puts the common part before them. out
    // may contain %A and %B where a size is known only at run time.
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // The patterns ignore case, and "/" matches the Atari separator, so "games/s*" finds
    // GAMES>SCORE.BAS. Two criteria must both hold: basic together with SN* leaves SCORE.BAS out.
    // Hits are expected in the order of their image paths.
    const std::vector<Case> cases = {
        {{"--name", "*.bas"},
         path("A.ATR") + "\tGAMES>SCORE.BAS\t" + "%A" + "\n" + path("sub/A_COPY.ATR") +
             "\tGAMES>SCORE.BAS\t%A\n" + path("sub/deep/B.ATR") + "\tSNAKE.BAS\t%B\n"},
        {{"--name", "games/s*"},
         path("A.ATR") + "\tGAMES>SCORE.BAS\t%A\n" + path("sub/A_COPY.ATR") +
             "\tGAMES>SCORE.BAS\t%A\n"},
        {{"--text", "high score"},
         path("A.ATR") + "\tGAMES>SCORE.BAS\t%A\n" + path("sub/A_COPY.ATR") +
             "\tGAMES>SCORE.BAS\t%A\n"},
        {{"--text", "grün"},
         path("A.ATR") + "\tREADME.TXT\t17\n" + path("sub/A_COPY.ATR") + "\tREADME.TXT\t17\n"},
        {{"--text", "camel"}, path("C.XFD") + "\tNOTES.TXT\t6\n"},
        {{"--kind", "load"},
         path("A.ATR") + "\tGAME.COM\t15\n" + path("sub/A_COPY.ATR") + "\tGAME.COM\t15\n"},
        {{"--kind", "basic", "--name", "SN*"}, path("sub/deep/B.ATR") + "\tSNAKE.BAS\t%B\n"},
    };
    const CliRun sizes = runCli({"find", "--db", db, "--name", "*.BAS", "--json"});
    const auto j = nlohmann::json::parse(sizes.out);
    // This must stop the test on a wrong count, because indexing a const JSON array past its end
    // is undefined.
    ASSERT_EQ(j.size(), 3u);
    // Elements 0 and 1 are SCORE.BAS in A.ATR and in its copy, element 2 is SNAKE.BAS in B.ATR.
    // The sizes come from the tool's own JSON, so the text form is checked against it and not
    // against fixed figures.
    const std::string sizeA = std::to_string(j[0]["size"].get<int>());
    const std::string sizeB = std::to_string(j[2]["size"].get<int>());
    for (const Case& c : cases) {
        std::vector<std::string> args = {"find", "--db", db};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string expected = c.out;
        // The search restarts at the beginning after each replacement. It ends because the digits
        // put in never contain "%A".
        for (std::size_t at; (at = expected.find("%A")) != std::string::npos;)
            expected.replace(at, 2, sizeA);
        for (std::size_t at; (at = expected.find("%B")) != std::string::npos;)
            expected.replace(at, 2, sizeB);
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 0) << c.args[1] << r.err;
        EXPECT_EQ(r.out, expected) << c.args[1];
    }
    const CliRun none = runCli({"find", "--db", db, "--text", "nowhere"});
    // A search without a hit exits with 1 and prints nothing; a find without any criterion is a
    // usage error and exits with 2.
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(runCli({"find", "--db", db}).status, 2);
}

// The catalogue takes what ls lists: the files of an image whose header claims more sectors than
// the file holds (the image called damaged), and of a DOS 2 disk whose VTOC was overwritten.
TEST_F(CatalogueTest, ImagesAreCataloguedAsLsListsThem) {
    const fs::path odd = testdataDir() / "odd";
    if (!fs::is_directory(odd)) GTEST_SKIP() << "no odd real disks";
    // buildCollection is not used here, and copy_file does not create the target folder.
    fs::create_directories(coll);
    for (const char* name : {"cbc_Basic_badheader.ATR", "cbc_JMeine.atr"})
        fs::copy_file(odd / name, coll / name);
    ASSERT_EQ(runCli({"index", coll.string()}).status, 0);
    const CliRun found = runCli({"find", "--db", db, "--name", "GROCHAR.CHS"});
    EXPECT_EQ(found.out, path("cbc_Basic_badheader.ATR") + "\tGROCHAR.CHS\t905\n" +
                             path("cbc_JMeine.atr") + "\tGROCHAR.CHS\t905\n");
    const auto all =
        nlohmann::json::parse(runCli({"find", "--db", db, "--name", "*", "--json"}).out);
    const auto listed =
        nlohmann::json::parse(runCli({"ls", path("cbc_Basic_badheader.ATR"), "--json"}).out);
    // Only the number of entries is compared: one catalogue row for this image per element of the
    // ls listing. The cast matches the signed type that count_if returns.
    EXPECT_EQ(
        std::count_if(all.begin(), all.end(),
                      [&](const auto& f) { return f["image"] == path("cbc_Basic_badheader.ATR"); }),
        static_cast<std::ptrdiff_t>(listed.size()));
}

TEST_F(CatalogueTest, FindLooksForTheCatalogueInTheFolderAndAbove) {
    buildCollection();
    ASSERT_EQ(runCli({"index", coll.string()}).status, 0);
    // No --db is given. The catalogue lies two levels above the folder named here, and the hit is
    // in C.XFD at the top, so the search is not narrowed to the starting folder.
    const CliRun r = runCli({"find", "--text", "camel"}, {(coll / "sub" / "deep").string(), ""});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, path("C.XFD") + "\tNOTES.TXT\t6\n");
}

TEST_F(CatalogueTest, SecondRunReadsOnlyChangedImagesAndDropsVanishedOnes) {
    buildCollection();
    ASSERT_EQ(runCli({"index", coll.string()}).status, 0);
    fs::remove(coll / "C.XFD");
    diskB(true).writeAtr(coll / "sub" / "deep", "B.ATR");
    const CliRun again = runCli({"index", coll.string()});
    ASSERT_EQ(again.status, 0) << again.err;
    // Of the five images C.XFD is dropped and B.ATR is read again, which leaves A.ATR, its copy
    // and junk.atr unchanged.
    EXPECT_EQ(again.out, coll.string() +
                             "/korvel-index.sqlite: 1 images read, 3 unchanged, "
                             "1 dropped, 0 known dumps taken in\n");
    // Dropping an image must take its texts along, otherwise this search would still find
    // NOTES.TXT.
    EXPECT_EQ(runCli({"find", "--db", db, "--text", "camel"}).status, 1);
    EXPECT_EQ(runCli({"find", "--db", db, "--text", "treasure"}).out,
              path("sub/deep/B.ATR") + "\tLEVEL2.TXT\t14\n");
}

TEST_F(CatalogueTest, DupesGroupsIdenticalImagesAndSharedFiles) {
    buildCollection();
    // Here the catalogue lies outside the collection, so dupes needs the same --db.
    ASSERT_EQ(
        runCli({"index", coll.string(), "--db", (folder.path() / "x.sqlite").string()}).status, 0);
    const CliRun r = runCli({"dupes", "--db", (folder.path() / "x.sqlite").string(), "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // One group of two paths is expected. An image without a twin must not appear as a group of
    // its own.
    EXPECT_EQ(j["images"], nlohmann::json::parse("[[\"" + path("A.ATR") + "\", \"" +
                                                 path("sub/A_COPY.ATR") + "\"]]"));
    ASSERT_EQ(j["files"].size(), 3u);  // README.TXT, GAME.COM, SCORE.BAS of A and its copy
    for (const auto& group : j["files"]) {
        EXPECT_EQ(group["sha1"].get<std::string>().size(), 40u);
        ASSERT_EQ(group["places"].size(), 2u);
        // A place begins with its image path, and the copy sorts after A.ATR.
        EXPECT_EQ(group["places"][1][0], path("sub/A_COPY.ATR"));
    }
    // The SHA-1 of a group finds its files.
    const CliRun bySha1 = runCli(
        {"find", "--db", (folder.path() / "x.sqlite").string(), "--sha1", j["files"][0]["sha1"]});
    // One line per place, whichever of the three groups comes first.
    EXPECT_EQ(std::count(bySha1.out.begin(), bySha1.out.end(), '\n'), 2);
}

TEST_F(CatalogueTest, FindJsonListsImagePathAndSize) {
    buildCollection();
    ASSERT_EQ(runCli({"index", coll.string()}).status, 0);
    const CliRun r = runCli({"find", "--db", db, "--text", "camel", "--json"});
    // Comparing parsed values leaves spacing and key order open, but size has to be a number and
    // not a string.
    EXPECT_EQ(nlohmann::json::parse(r.out),
              nlohmann::json::parse("[{\"image\": \"" + path("C.XFD") +
                                    "\", \"path\": \"NOTES.TXT\", \"size\": 6}]"));
}

}  // namespace
}  // namespace korvel::test
