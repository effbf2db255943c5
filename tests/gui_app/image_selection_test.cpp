// Selecting an image that is refused, empty or gone: what the window shows behind the box and
// after it.
#include "main_window_fixture.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

// GOOD.ATR holds README.TXT; the others are refused, each in its own way.
void writeImages(const fs::path& folder) {
    DiskImageBuilder good(720, 128);
    good.addFile("README", "TXT", std::string_view("HELLO"));
    good.writeAtr(folder, "GOOD.ATR");
    DiskImageBuilder sparta(720, 128);
    sparta.markSparta();
    sparta.writeAtr(folder, "SPARTA.ATR");
    DiskImageBuilder(720, 128).writeAtr(folder, "NOFILES.ATR");
    writeBytes(folder, "BROKEN.XFD", std::vector<uint8_t>(1000, 0));
    writeBytes(folder, "EMPTY.ATR", {});
    writeBytes(folder, "EMPTY.XFD", {});
}

// What the window showed while a box was open.
struct Behind {
    int atariRows = -1;
    QString pcFile, atariFile, fileType, sectorLength;
};

TEST_F(MainWindowTest, RefusedImageShowsNothingOfThePreviousImageBehindItsBox) {
    writeImages(disks.path());
    configureDisks();
    auto& w = startProgram();
    Behind behind;
    dialogs.whileShown = [&](const ShownMessage&) {
        behind = {w.AtariList->count(), w.LabelPcFile->text(), w.LabelAtariFile->text(),
                  w.LabelFileTyp->text(), w.LabelSekLn->text()};
    };
    const std::pair<const char*, const char*> cases[] = {
        {"SPARTA.ATR", "Sparta-Dos und nicht Dos2-kompatible Formate\r\nwerden nicht unterstützt"},
        {"NOFILES.ATR", "Keine Files zur Auswahl"},
        {"BROKEN.XFD", "Image-File beschaedigt"},
        {"EMPTY.ATR", "unbekanntes Format"},  // 0 bytes: no ATR signature
        {"EMPTY.XFD", "Image-File beschaedigt"},
    };
    for (const auto& [name, text] : cases) {
        openImage("GOOD.ATR");
        ASSERT_EQ(w.AtariList->count(), 1);
        ASSERT_EQ(w.LabelAtariFile->text(), "README.TXT");
        const std::size_t before = dialogs.messages.size();
        openImage(name);
        ASSERT_EQ(dialogs.messages.size(), before + 1) << name;
        EXPECT_EQ(dialogs.messages.back().text, text);
        EXPECT_EQ(behind.atariRows, 0) << name;
        EXPECT_EQ(behind.pcFile.toStdString(), name);
        EXPECT_TRUE(behind.atariFile.isEmpty()) << name;
        EXPECT_TRUE(behind.fileType.isEmpty()) << name;
        // The sector size shows once the format check passed: then it is this image's own.
        const bool formatPassed = std::string_view(name).find("EMPTY") == std::string_view::npos &&
                                  std::string_view(name) != "BROKEN.XFD";
        EXPECT_EQ(behind.sectorLength.isEmpty(), !formatPassed) << name;
    }
}

// A 0-byte image is an image: opening it gives the format error, never a folder change that
// fails and drops the listing.
TEST_F(MainWindowTest, EmptyImageIsOpenedAsAnImageNotAsAFolder) {
    writeImages(disks.path());
    configureDisks();
    auto& w = startProgram();
    const int rows = w.PcList->count();
    int row = -1;
    for (int r = 0; r < rows; ++r)
        if (w.PcList->item(r)->text() == "EMPTY.ATR            0") row = r;
    ASSERT_GE(row, 0);
    doubleClickRow(w.PcList, row);
    ASSERT_FALSE(dialogs.messages.empty());
    for (const ShownMessage& m : dialogs.messages) EXPECT_EQ(m.text, "unbekanntes Format");
    EXPECT_EQ(programm().WORK_DIR, disksDir());
    EXPECT_EQ(w.LabelPcDirectory->text().toStdString(), disks.str());
    EXPECT_EQ(w.PcList->count(), rows);
}

TEST_F(MainWindowTest, ImageDeletedFromOutsideIsReportedAndNotDescribed) {
    writeImages(disks.path());
    DiskImageBuilder(720, 128).writeAtr(disks.path(), "OTHER.ATR");
    configureDisks("en");
    auto& w = startProgram();
    openImage("GOOD.ATR");
    ASSERT_EQ(w.LabelPcFile->text(), "GOOD.ATR");
    const int rows = w.PcList->count();
    fs::remove(disks.path() / "OTHER.ATR");
    openImage("OTHER.ATR");  // still listed: the folder was listed before
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text, "Image file no longer exists:\r\nOTHER.ATR");
    EXPECT_EQ(dialogs.messages.back().icon, platform::Icon::Error);
    EXPECT_EQ(w.AtariList->count(), 0);
    for (QLabel* label : {w.LabelPcFile, w.LabelSekLn, w.LabelAtariFile, w.LabelFileTyp})
        EXPECT_TRUE(label->text().isEmpty()) << label->text().toStdString();
    EXPECT_EQ(w.PcList->count(), rows - 1);  // the refresh after the box lists it no more
    EXPECT_FALSE(w.action(app::Act::DiskEdit)->isEnabled());
}

}  // namespace
}  // namespace korvel::test
