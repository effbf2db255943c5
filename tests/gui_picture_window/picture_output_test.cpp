// Saving, printing and copying the picture, and a real picture file shown end to end.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QPrinter>
#include <QTemporaryDir>
#include <fstream>

#include "graphics/picture_file.h"
#include "picture_fixture.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

using graphics::BildAction;

// A Graphics 15 picture in the start palette: bands of 48 rows in black, fuchsia, lime, blue.
std::vector<uint8_t> stripes() {
    // A row is 40 bytes and 192 rows make 7680. Each byte holds four pixels of two bits, giving
    // 160 columns.
    std::vector<uint8_t> file(7680);
    // i / 40 is the row and / 48 its band, 0 to 3. Multiplying by 0x55 repeats the band number in
    // all four pixels of the byte: i = 3840 is row 96, band 2, so 0xAA, four pixels of value 2.
    for (std::size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>(0x55 * (i / 40 / 48));
    return file;
}

// Gives at most the first n bytes. A file that can't be opened yields an empty array, so a
// caller's comparison fails instead of the helper reporting it.
QByteArray fileStart(const QString& path, int n) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(n);
}

// The chooser set by saveAs() records what the window proposed, so a test can check the proposal
// as well as the file. QTemporaryDir deletes its folder with its contents at the end of each test.
struct PictureOutput : ::testing::Test {
    PictureFixture f;
    QTemporaryDir dir;
    QString proposedFolder, proposedName;

    // Stands in for the save dialog and runs the command to its end, so the file can be examined
    // on return. The name is captured by value because the window keeps the chooser after this
    // call.
    void saveAs(const QString& name) {
        f.form->setSavePathChooser([this, name](const QString& folder, const QString& proposed) {
            proposedFolder = folder;
            proposedName = proposed;
            return std::optional<QString>(dir.filePath(name));
        });
        f.form->action(BildAction::Speichern)->trigger();
    }
};

TEST_F(PictureOutput, SavesAtTheBitmapSizeInTheFormatOfTheExtension) {
    struct Case {
        const char* name;
        const char* magic;
        bool exact;  // lossless formats read back pixel for pixel
    };
    // Set before the save, since this folder is expected back as the one proposed to the chooser.
    f.disk->STAMMPFAD = "/start/folder";
    f.open(1, 1, stripes());
    // The last case has an extension that is no output format here and is expected to come out as
    // a BMP.
    for (const Case& c : {Case{"a.bmp", "BM", true}, Case{"b.jpg", "\xFF\xD8\xFF", false},
                          Case{"c.png", "\x89PNG", true}, Case{"d.pic", "BM", true}}) {
        saveAs(c.name);
        const QString path = dir.filePath(c.name);
        EXPECT_EQ(fileStart(path, static_cast<int>(strlen(c.magic))), QByteArray(c.magic))
            << c.name;
        // A null format leaves Qt to find out the type, which lets d.pic be read although its name
        // does not say BMP.
        QImage back(path, c.exact ? nullptr : "JPG");
        ASSERT_EQ(back.size(), QSize(320, 192)) << c.name;
        // QImage's == treats images of different pixel formats as unequal, so both sides are
        // brought to RGB32 first.
        const QImage shown = f.form->picture().convertToFormat(QImage::Format_RGB32);
        if (c.exact) {
            EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), shown) << c.name;
        } else {
            // JPEG blurs colours near an edge, so the sample is row 120, 24 rows from either end
            // of the band that starts at row 96. The limits allow for small losses around pure
            // lime (0, 255, 0).
            const QColor lime = back.pixelColor(100, 2 * 48 + 24);  // middle of a lime band
            EXPECT_LT(lime.red(), 40);
            EXPECT_GT(lime.green(), 215);
        }
    }
    // These strings hold the proposal of the last save in the loop.
    EXPECT_EQ(proposedFolder, "/start/folder");
    EXPECT_EQ(proposedName, "PICTURE.bmp");
    EXPECT_TRUE(f.dialogs.messages.empty());
}

TEST_F(PictureOutput, ReplacesAnExistingFile) {
    f.open(1, 0, std::vector<uint8_t>(7680, 0x81));
    const QString path = dir.filePath("old.bmp");
    {
        // The inner block closes the stream, so the old text is on disk before the save starts and
        // none of it is flushed over the new picture later.
        std::ofstream old(path.toStdString());
        old << "old contents";
    }
    saveAs("old.bmp");
    // Leftover text would not load as an image, so the size also proves that the old contents are
    // gone.
    EXPECT_EQ(QImage(path).size(), QSize(320, 192));
}

TEST_F(PictureOutput, AFailedSaveIsReportedAndWritesNothing) {
    f.open(1, 0, std::vector<uint8_t>(7680));
    // The folder "missing" does not exist. The empty directory afterwards shows that the save
    // neither creates it nor leaves a partial file behind.
    saveAs("missing/x.bmp");
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].icon, platform::Icon::Error);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(PictureOutput, CancelledSaveWritesNothing) {
    f.open(1, 0, std::vector<uint8_t>(7680));
    // An empty optional means the user cancelled. Unlike a failed save, this must stay silent.
    f.form->setSavePathChooser([](const QString&, const QString&) { return std::nullopt; });
    f.form->action(BildAction::Speichern)->trigger();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(f.dialogs.messages.empty());
}

TEST(PictureFileName, ProposedNameReplacesTheExtension) {
    struct Case {
        const char* atari;
        const char* proposed;
    };
    // Padding blanks are dropped and the extension is replaced. A slash becomes an underscore, so
    // "../.." turns into the plain file name ".._.." and not a path; an empty name leaves just the
    // extension.
    for (const Case& c :
         {Case{"PICTURE .PIC", "PICTURE.bmp"}, Case{"FONT    .FNT", "FONT.bmp"},
          Case{"NOEXT   .   ", "NOEXT.bmp"}, Case{"../..   .X  ", ".._...bmp"}, Case{"", ".bmp"}})
        EXPECT_EQ(graphics::defaultPictureName(c.atari).toStdString(), c.proposed) << c.atari;
}

TEST_F(PictureOutput, PrintsOnePageToAPdfPrinter) {
    f.open(1, 1, stripes());
    const QString pdf = dir.filePath("page.pdf");
    // Takes the place of the print dialog: it sets up the printer it is handed, and returning true
    // lets the printing go ahead.
    f.form->setPrinterChooser([&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    f.form->action(BildAction::Drucken)->trigger();
    const QByteArray start = fileStart(pdf, 1 << 20);
    ASSERT_TRUE(start.startsWith("%PDF"));
    // "/Type /Page" is also the beginning of "/Type /Pages", the page tree node, so those hits are
    // subtracted: one page and one tree node count 2 - 1 = 1.
    EXPECT_EQ(start.count("/Type /Page") - start.count("/Type /Pages"), 1);
}

TEST_F(PictureOutput, CancelledPrintDialogPrintsNothing) {
    f.open(1, 1, stripes());
    const QString pdf = dir.filePath("page.pdf");
    // The output file is set even though the answer is no, so that printing in spite of the cancel
    // would leave a file to be noticed.
    f.form->setPrinterChooser([&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return false;
    });
    f.form->action(BildAction::Drucken)->trigger();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PictureOutput, CopiesThePictureToTheClipboardByMenuAndKey) {
    f.open(1, 1, stripes());
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QImage shown = f.form->picture().convertToFormat(QImage::Format_RGB32);
    clipboard->clear();
    f.form->action(BildAction::Kopieren)->trigger();
    EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32), shown);

    // Without clearing, the image left by the menu command would satisfy the check for the key.
    clipboard->clear();
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier);
    QApplication::sendEvent(f.form.get(), &plus);
    EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32), shown);

    // With Shift held as well the key must not copy, so the cleared clipboard has to stay empty.
    clipboard->clear();
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(f.form.get(), &shifted);
    EXPECT_TRUE(clipboard->image().isNull());
}

TEST(RealPicture, NineKilobyteGraphics15FileShowsItsFirst192Rows) {
    KORVEL_REQUIRE_TESTDATA();
    std::ifstream in(testdataDir() / "files" / "fujinet_apps_real.mic", std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    // Also stops the test when the file could not be read. Only 192 * 40 = 7680 of the 9604 bytes
    // fit the picture; the other 1924 are not shown.
    ASSERT_EQ(file.size(), 9604u);
    PictureFixture f;
    f.open(1, 1, file, "REAL    .MIC");
    // Not 7684 bytes: the start palette stays and no message is shown.
    EXPECT_EQ(f.palette.PALETTE[0], 0x000000u);
    EXPECT_TRUE(f.dialogs.messages.empty());
    // Counts the pixels that are not black. An empty picture would give 0 of 61440, so the limit
    // proves that real contents were drawn without fixing the exact image.
    int coloured = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 320; ++x) coloured += f.pixel(x, y) != 0;
    EXPECT_GT(coloured, 1000);
}

}  // namespace
}  // namespace korvel::test
