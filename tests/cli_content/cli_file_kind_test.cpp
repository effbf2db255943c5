// korvel-cli ls --long and the JSON of ls: the kind of every real file of the test data against
// its true kind; render --as auto.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "support/disk_image_builder.h"
#include "support/file_text.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

using Bytes = std::vector<uint8_t>;

// True kinds by file name (the last name of the path) or by extension ("*.COM").
const std::vector<std::pair<std::string, std::string>> TRUE_KINDS = {
    {"DOS.SYS", "data"},  // DOS 2 loads it from the boot sectors: no load header
    {"DUP.SYS", "binary_load"},
    {"AUTORUN.SYS", "binary_load"},
    {"RS232.SYS", "binary_load"},
    {"*.COM", "binary_load"},
    {"FILE2121.", "binary_load"},
    {"CIOUSR.", "data"},  // code without a load header
    {"MEM.SAV", "data"},
    {"YOUR.BAS", "atari_basic"},
    {"YOUR.LST", "text"},
    {"*.DAT", "data"},
    // the files beside the images, on a disk built here
    {"AIRDEF.XEX", "binary_load"},
    {"T7.BAS", "atari_basic"},
    {"FNFONT.FNT", "charset"},
    {"REAL.MIC", "picture"},
};

// Looks up the last name of a path in TRUE_KINDS, first as it stands and then by extension, row by
// row; the first matching row wins. GAMES>PACMAN.COM gives the name PACMAN.COM and the key *.COM,
// hence binary_load. An empty result means that no row matches.
std::string trueKind(const std::string& path) {
    // Without a '>' rfind returns npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string name = path.substr(path.rfind('>') + 1);
    // A name without a dot would make substr throw at npos; the minimum limits the start to the
    // end of the name, which leaves just "*" as the key.
    const std::string ext = "*" + name.substr(std::min(name.find('.'), name.size()));
    for (const auto& [key, kind] : TRUE_KINDS)
        if (key == name || key == ext) return kind;
    return "";
}

// Puts the loose files of the test data on one disk, so that korvel-cli can reach them by an Atari
// name. It reads them from the test data folder, so callers check for that first. The image is
// written into the caller's folder, which has to stay in place while the path is used.
std::string filesImage(const TempFolder& folder) {
    DiskImageBuilder b(720, 128);
    const std::pair<const char*, const char*> files[] = {
        {"atrcopy_air_defense_v18.xex", "AIRDEF.XEX"},
        {"atari800_t7.bas", "T7.BAS"},
        {"fujinet_apps_fnfont.fnt", "FNFONT.FNT"},
        {"fujinet_apps_real.mic", "REAL.MIC"},
        {"basicdemo_YOUR.BAS", "YOUR.BAS"},
    };
    for (const auto& [source, name] : files) {
        const std::string bytes = slurp(testdataDir() / "files" / source);
        const std::string n = name;
        // addFile takes name and extension apart: AIRDEF.XEX is split at its dot into AIRDEF and
        // XEX.
        b.addFile(n.substr(0, n.find('.')), n.substr(n.find('.') + 1),
                  Bytes(bytes.begin(), bytes.end()));
    }
    return b.writeAtr(folder.path(), "FILES.ATR").string();
}

TEST(CliFileKind, EveryRealFileHasItsTrueKind) {
    KORVEL_REQUIRE_TESTDATA();
    TempFolder folder;
    std::vector<std::string> images = {filesImage(folder)};
    for (const auto& entry : std::filesystem::directory_iterator(testdataDir() / "images"))
        images.push_back(entry.path().string());
    int checked = 0;
    for (const std::string& image : images) {
        const CliRun ls = runCli({"ls", "--json", "-R", image});
        if (ls.status != 0) continue;  // no file system
        for (const auto& e : nlohmann::json::parse(ls.out)) {
            // Entries of SpartaDOS disks carry no content kind.
            if (e["kind"] != "file" || !e.contains("content")) continue;
            const std::string path = e["path"];
            SCOPED_TRACE(image + " " + path);
            const std::string expected = trueKind(path);
            // A file that no row covers ends the test here, so a new image in the folder may need
            // new rows in TRUE_KINDS.
            ASSERT_FALSE(expected.empty()) << "no true kind in the table";
            EXPECT_EQ(e["content"]["kind"], expected);
            ++checked;
        }
    }
    // Images that cannot be listed and entries without a content kind are skipped above; this
    // minimum keeps the test from passing with hardly anything compared.
    EXPECT_GE(checked, 100);
}

TEST(CliFileKind, LongListingAndJsonSayWhatEachFileHolds) {
    KORVEL_REQUIRE_TESTDATA();
    TempFolder folder;
    const std::string image = filesImage(folder);
    const CliRun r = runCli({"ls", "--long", image});
    EXPECT_EQ(r.status, 0) << r.err;
    // Fragments rather than whole lines, so load and run addresses stay open. Those ending in a
    // newline also require that the description closes its line.
    for (const char* text : {"binary load file, ", ", RUN $", "  Atari BASIC program\n",
                             "  character set, 32 characters (50%)\n",
                             "  picture, Graphics 15, 240 rows, with colour registers (90%)\n"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    const CliRun de = runCli({"ls", "-l", "--lang", "de", image, "REAL.MIC"});
    EXPECT_NE(de.out.find("Bild, Graphics 15, 240 Zeilen, mit Farbregistern"), std::string::npos)
        << de.out;
    // The plain listing stays as it was.
    EXPECT_EQ(runCli({"ls", image}).out.find("picture"), std::string::npos);

    const auto json = nlohmann::json::parse(runCli({"ls", "--json", image, "REAL.MIC"}).out);
    // The whole object is compared, so an added or missing field fails as well. The confidence is
    // a fraction here, 0.9, where the long listing shows 90%.
    EXPECT_EQ(json[0]["content"],
              nlohmann::json::parse(R"({"kind": "picture", "layout": "gr15", "rows": 240,
                                        "colour_registers": true, "confidence": 0.9})"));
}

// For each file, the run with the format named outright is the reference for the run with auto.
// Both write to the same PNG path, so the path cannot make their printed output differ. The second
// file also gives the word in capitals.
TEST(CliFileKind, RenderAutoTakesTheFormatFromTheContent) {
    KORVEL_REQUIRE_TESTDATA();
    TempFolder folder;
    const std::string image = filesImage(folder);
    const std::string png = (folder.path() / "out.png").string();
    const CliRun mic = runCli({"render", image, "REAL.MIC", "--as", "auto", "-o", png});
    EXPECT_EQ(mic.status, 0) << mic.err;
    const CliRun gr15 = runCli({"render", image, "REAL.MIC", "--as", "gr15", "-o", png});
    EXPECT_EQ(mic.out, gr15.out);
    const CliRun font = runCli({"render", image, "FNFONT.FNT", "--as", "AUTO", "-o", png});
    const CliRun asFont = runCli({"render", image, "FNFONT.FNT", "--as", "font", "-o", png});
    EXPECT_EQ(font.status, asFont.status);
    EXPECT_EQ(font.out, asFont.out);
}

}  // namespace
}  // namespace korvel::test
