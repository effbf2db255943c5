// The text window on real disk images and files written by other people.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/testdata.h"
#include "text_window_fixture.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

struct RealDataTest : TextWindowTest {
    // Opens a real image in place (read only; the working copy goes to the start folder).
    bool openImage(const std::string& name) {
        f.disk.PCPFAD = (testdataDir() / "images").string();
        if (!f.openExisting(name)) return false;
        f.disk.ATLISTE();
        return true;
    }
    void openAs(int32_t TYP, int32_t row, const std::string& image) {
        if (form->isVisible()) form->reject();
        ub.TYP = TYP;
        form->setSelection(row, image);
        form->show();
    }
};

TEST_F(RealDataTest, BasicListingEqualsTheListingSavedBesideIt) {
    KORVEL_REQUIRE_TESTDATA();
    ASSERT_TRUE(openImage("basicdemo_YOURPROG.atr"));
    open(4, "YOUR.BAS");
    const QString listing = text();
    open(0, "YOUR.LST");
    EXPECT_GT(lines().size(), 10);
    EXPECT_EQ(listing, text());
    EXPECT_TRUE(f.dialogs.messages.empty());
}

TEST_F(RealDataTest, RunSegmentOfARealLoadFile) {
    KORVEL_REQUIRE_TESTDATA();
    std::ifstream in(testdataDir() / "files" / "atrcopy_air_defense_v18.xex", std::ios::binary);
    const std::vector<uint8_t> xex{std::istreambuf_iterator<char>(in), {}};
    DiskImageBuilder image(720, 128);
    image.addFile("AIRDEF", "COM", xex);
    ASSERT_TRUE(f.open(image, "REAL.ATR"));
    f.disk.ATLISTE();
    open(2, "AIRDEF.COM");
    EXPECT_TRUE(lines().value(1).contains("-> Run:  $")) << text().toStdString();
    answer({"0"});
    open(3, "AIRDEF.COM");
    EXPECT_TRUE(form->segmentLabel()->text().endsWith(" (RUN)"));
    EXPECT_GT(lines().size(), 2);
}

// Every view of every listed file of every real image opens, answers "0" to each start-address
// question and shows a caption; the directory report of each image is not empty.
TEST_F(RealDataTest, EveryViewOfEveryRealFileOpens) {
    KORVEL_REQUIRE_TESTDATA();
    int images = 0, views = 0;
    for (const auto& entry : fs::directory_iterator(testdataDir() / "images")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        if (!openImage(name) || f.disk.SPARTA) continue;
        ++images;
        for (int32_t row = 0; row < disk::ALISTE_ROWS; ++row) {
            const disk::AFILES& file = f.disk.ALISTE[std::size_t(row)];
            if (file.NAME.empty() || (file.ATTR & 0x10)) continue;
            for (int32_t TYP = 0; TYP <= 4; ++TYP) {
                f.dialogs.inputAnswers.assign(2, std::string("0"));
                openAs(TYP, row, name);
                EXPECT_TRUE(form->windowTitle().startsWith(
                    QString::fromStdString(common::ENTFLEER(file.NAME))));
                ++views;
            }
        }
        openAs(5, 0, name);
        EXPECT_EQ(form->windowTitle().toStdString(), name + " - Verzeichnis");
        EXPECT_FALSE(text().isEmpty());
    }
    EXPECT_GT(images, 20);
    EXPECT_GT(views, 500);
}

}  // namespace
}  // namespace korvel::test
