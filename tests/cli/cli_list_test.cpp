// korvel-cli ls, info and pcls on builder-made images.
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_fixture.h"

namespace korvel::test {
namespace {

// Pins the line layout: name padded to 8, a dot, extension padded to 3, the sector count
// right-aligned in 5 columns, two spaces and the start sector in hex. A directory has > in the
// last extension column, so the counts stay aligned.
TEST_F(CliTest, LsPrintsTheAtariListLines) {
    const CliRun r = runCli({"ls", writeSample()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "AUTORUN .SYS    3  $0004\n"
              "GAME    .COM    1  $0007\n"
              "GAMES      >    8  $0008\n");
    EXPECT_EQ(r.err, "");
}

// A count of 5 digits (a large MyDOS disk) widens the size column of its directory's lines, so
// it never runs into the name; other directories keep the column of 5.
TEST_F(CliTest, LsWidensTheSizeColumnForLargeCounts) {
    DiskImageBuilder b(16384, 128);
    b.addFile("SMALL", "TXT", sampleBytes(5, 1));
    // Only the entry claims 12345 sectors; ls prints the stored count without following the chain,
    // so no such file has to be built.
    b.setEntry(361, 1, 0x42, 12345, 6, "PAD     BIN");
    const int32_t sub = b.addDirectory("SUB");
    b.addFile("INNER", "DAT", sampleBytes(300, 2), FileOptions().inDir(sub));
    const CliRun r = runCli({"ls", "-R", b.writeAtr(folder.path(), "BIG.ATR").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Both lines are matched together because the wide count also moves the 1 of SMALL.TXT, now
    // right-aligned in 6 columns.
    EXPECT_NE(r.out.find("SMALL   .TXT     1  $0004\n"
                         "PAD     .BIN 12345  $0006\n"),
              std::string::npos)
        << r.out;
    // 300 bytes take 3 sectors of 125. The pattern stops at the $ because only the column width
    // matters here, not where the file starts.
    EXPECT_NE(r.out.find("INNER   .DAT    3  $"), std::string::npos) << r.out;
}

TEST_F(CliTest, LsSortsByNameAndExtension) {
    DiskImageBuilder b(720, 128);
    b.addFile("B", "SYS", sampleBytes(5, 1));
    b.addFile("AB", "COM", sampleBytes(5, 1));
    b.addFile("A", "TXT", sampleBytes(5, 1));
    const std::string image = b.writeAtr(folder.path(), "S.ATR").string();
    struct Case {
        const char* sort;
        std::vector<std::string> names;
    };
    // The three files are chosen so that each order gives a different result. Unsorted is the
    // order of the directory entries, by name A comes before AB, and by extension COM, SYS, TXT
    // decide. The capital in Ext shows that the order's name may be written in either case.
    const Case cases[] = {
        {"unsorted", {"B       .SYS", "AB      .COM", "A       .TXT"}},
        {"name", {"A       .TXT", "AB      .COM", "B       .SYS"}},
        {"Ext", {"AB      .COM", "B       .SYS", "A       .TXT"}},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli({"ls", image, "--sort", c.sort});
        ASSERT_EQ(r.status, 0) << c.sort;
        std::string expected;
        for (const auto& n : c.names) expected += n;
        std::string names;
        std::istringstream lines(r.out);
        // The first 12 characters are name, dot and extension (8 + 1 + 3); count and start sector
        // are dropped, as they don't matter for the order.
        for (std::string line; std::getline(lines, line);) names += line.substr(0, 12);
        EXPECT_EQ(names, expected) << c.sort;
    }
}

TEST_F(CliTest, LsWalksAtaripathCaseInsensitively) {
    const std::string image = writeSample();
    // Case, a separator at the end and spaces around a name make no difference to the path.
    for (const char* path : {"GAMES", "games/", " Games > "}) {
        const CliRun r = runCli({"ls", image, path});
        EXPECT_EQ(r.status, 0) << path;
        EXPECT_EQ(r.out, "PACMAN  .COM    2  $0010\nARCADE     >    8  $0012\n") << path;
    }
    // A path that ends at a file lists just that file's line. Its start sector 26 is $001A.
    const CliRun file = runCli({"ls", image, "games>arcade>readme.txt"});
    EXPECT_EQ(file.out, "README  .TXT    1  $001A\n");
}

TEST_F(CliTest, LsRecursiveFollowsEverySubdirectory) {
    const CliRun r = runCli({"ls", writeSample(), "--recursive"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The root comes first and without a heading; each subdirectory follows after an empty line,
    // headed by its full path and a colon.
    EXPECT_EQ(r.out,
              "AUTORUN .SYS    3  $0004\n"
              "GAME    .COM    1  $0007\n"
              "GAMES      >    8  $0008\n"
              "\nGAMES:\n"
              "PACMAN  .COM    2  $0010\n"
              "ARCADE     >    8  $0012\n"
              "\nGAMES>ARCADE:\n"
              "README  .TXT    1  $001A\n");
}

TEST_F(CliTest, LsJsonDescribesEveryEntry) {
    DiskImageBuilder b = sampleDisk();
    // Slot 3 is the first one free, after AUTORUN.SYS, GAME.COM and GAMES.
    b.setEntry(361, 3, 0x42, 0, 0, "NOTE");  // 0 sectors, no known class: a comment
    const std::string image = b.writeAtr(folder.path(), "J.ATR").string();
    const CliRun r = runCli({"ls", image, "-R", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // The array is flat, and only the path tells the level: four entries of the root (0 to 3), two
    // of GAMES (4 and 5) and one of ARCADE (6).
    ASSERT_EQ(j.size(), 7u);
    // The whole object is compared, so a key that is added, dropped or renamed fails here, while
    // the order of keys doesn't matter. The flag 66 is 0x42.
    EXPECT_EQ(j[0], nlohmann::json::parse(R"({"path":"AUTORUN.SYS","name":"AUTORUN",
        "extension":"SYS","sectors":3,"start":4,"flag":66,"kind":"file",
        "content":{"kind":"data","confidence":1.0}})"));
    EXPECT_EQ(j[2]["kind"], "directory");
    EXPECT_EQ(j[2]["path"], "GAMES");
    EXPECT_EQ(j[3]["kind"], "comment");
    EXPECT_EQ(j[3]["name"], "NOTE");
    EXPECT_EQ(j[4]["path"], "GAMES>PACMAN.COM");
    // 0x46 is the 0x42 of the plain files with bit 0x04 added, which the builder sets for files
    // made with mydos().
    EXPECT_EQ(j[4]["flag"], 0x46);
    EXPECT_EQ(j[6]["path"], "GAMES>ARCADE>README.TXT");
}

// Nothing to list is no error: the notice goes to stderr and stdout stays empty. With --json an
// empty array is printed, so a reader still gets valid JSON.
TEST_F(CliTest, LsOfAnEmptyDiskSaysSoButSucceeds) {
    const std::string image = DiskImageBuilder(720, 128).writeAtr(folder.path(), "E.ATR");
    const CliRun r = runCli({"ls", image});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "No files to select\n");
    EXPECT_EQ(runCli({"ls", image, "--json"}).out, "[]\n");
}

// The image sizes follow from the layout. A 128-byte ATR has 16 + 720 * 128 = 92176 bytes, and the
// XFD lacks the 16-byte header, so 92160. With 256-byte sectors and short boot sectors it is 16 +
// 3 * 128 + 717 * 256 = 183952, with full ones 16 + 720 * 256 = 184336. The line on boot sectors
// appears only for 256-byte sectors.
TEST_F(CliTest, InfoDescribesEachKindOfImage) {
    DiskImageBuilder dd(720, 256);
    dd.setFreeCount(700);
    // Only the mark is set, so the volume fields show the zeros of an otherwise blank boot sector.
    DiskImageBuilder sparta(720, 128);
    sparta.markSparta();
    struct Case {
        std::string image;
        std::string expected;
    };
    const Case cases[] = {
        {writeSample(),
         "format: ATR\nimage size: 92176 bytes\nsector size: 128\nsectors: 720\n"
         "container: atr\nfile system: MyDOS\nboot: 0 sectors to $0000-$007F, init $0000, flags "
         "$00\n"
         "free sectors: 680\nSpartaDOS: no\n"},
        {dd.writeAtr(folder.path(), "DD.ATR").string(),
         "format: ATR\nimage size: 183952 bytes\nsector size: 256\nsectors: 720\n"
         "boot sectors: 3 x 128 bytes\ncontainer: atr\nfile system: DOS 2.0D\nboot: 0 sectors to "
         "$0000-$007F, init $0000, flags $00\n"
         "free sectors: 700\nSpartaDOS: no\n"},
        {dd.writeAtr(folder.path(), "DDFULL.ATR", AtrOptions().fullBoot()).string(),
         "format: ATR\nimage size: 184336 bytes\nsector size: 256\nsectors: 720\n"
         "boot sectors: 3 x 256 bytes\ncontainer: atr\nfile system: DOS 2.0D\nboot: 0 sectors to "
         "$0000-$007F, init $0000, flags $00\n"
         "free sectors: 700\nSpartaDOS: no\n"},
        {sampleDisk().writeXfd(folder.path(), "X.xfd").string(),
         "format: XFD\nimage size: 92160 bytes\nsector size: 128\nsectors: 720\n"
         "container: xfd\nfile system: MyDOS\nboot: 0 sectors to $0000-$007F, init $0000, flags "
         "$00\n"
         "free sectors: 680\nSpartaDOS: no\n"},
        {sparta.writeAtr(folder.path(), "SP.ATR").string(),
         "format: ATR\nimage size: 92176 bytes\nsector size: 128\nsectors: 720\n"
         "container: atr\nfile system: SpartaDOS/BW-DOS\n"
         "boot: 0 sectors to $0000-$007F, init $0000, flags $00\n"
         "free sectors: 0\nSpartaDOS: yes\nvolume: ........\nversion: $00\n"
         "volume sectors: 0\nboot free count: 0\nsequence: 0\nrandom: $00\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli({"info", c.image});
        EXPECT_EQ(r.status, 0) << c.image << r.err;
        EXPECT_EQ(r.out, c.expected) << c.image;
    }
}

TEST_F(CliTest, InfoJson) {
    const CliRun r = runCli({"info", writeSample(), "--json"});
    ASSERT_EQ(r.status, 0);
    // The file system has a short lower-case key here, mydos, where the text form prints MyDOS.
    // Numbers are plain decimals without the $ form.
    EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json::parse(R"({"format":"ATR",
        "image_size":92176,"sector_size":128,"sectors":720,"container":"atr",
        "filesystem":"mydos","boot":{"flags":0,"sectors":0,
        "load_address":0,"init_address":0},"free_sectors":680,"spartados":false})"));
}

TEST_F(CliTest, PclsPrintsFoldersThenImages) {
    std::filesystem::create_directory(folder.path() / "sub");
    // Neither the hidden folder nor notes.txt may show up in the list.
    std::filesystem::create_directory(folder.path() / ".hidden");
    writeSample("GAME.ATR");
    sampleDisk().writeXfd(folder.path(), "demo.xfd");
    writeBytes(folder.path(), "notes.txt", {1, 2, 3});
    // 25 characters are more than the name column holds, so the size moves to the right but one
    // space must still part the two.
    const std::string name25 = "ABCDEFGHIJKLMNOPQRSTU.ATR";
    writeSample(name25);
    const CliRun r = runCli({"pcls", folder.str()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Folders come first, led by the parent. The images follow in byte order, which puts capitals
    // before small letters, so demo.xfd is last.
    EXPECT_EQ(r.out,
              "[..]\n[sub]\n"
              "ABCDEFGHIJKLMNOPQRSTU.ATR 92176\n"
              "GAME.ATR             92176\n"
              "demo.xfd             92160\n");
}

}  // namespace
}  // namespace korvel::test
