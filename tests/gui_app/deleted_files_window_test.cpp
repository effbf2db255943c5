// The deleted files window from the main window: the list with its sureness column, Restore
// (one undoable change, the disk healthy after) and Save as for what is left of a file.
#include "app/deleted_files_window.h"

#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "disk/dos2/disk_edit.h"
#include "disk/dos2/disk_edit_check.h"
#include "main_window_fixture.h"

namespace korvel::test {
namespace {

// Checks listing, restoring and saving deleted files through the real window, on a disk prepared
// with the core's own editor. SetUp deletes three files and then adds one that reuses part of the
// freed space, leaving one deleted file whole and one damaged. Since the window is modal,
// withWindow queues the test's steps before opening it. The file contents come from this function:
// the seed makes each file's bytes differ, so data read from the wrong file would be noticed.
std::vector<uint8_t> patterned(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(seed + i * 11);
    return out;
}

class DeletedFilesWindowTest : public MainWindowTest {
protected:
    // OLD.DAT (whole) and GONE.DAT (its first sector given to NEW.DAT) deleted as DOS does.
    void SetUp() override {
        MainWindowTest::SetUp();
        auto e = disk::DiskEditor::format(*disk::layoutFor(disk::DosKind::Dos2, 128, 720),
                                          disk::Container::Atr);
        const auto put = [&](const char* name, std::size_t n, uint8_t seed) {
            // put returns an error value that tests false on success, so a disk that cannot be
            // built as intended is reported here.
            ASSERT_FALSE(e.put("", *disk::typedName(name), patterned(n, seed), false));
        };
        // At 125 data bytes per sector, A.DAT takes one sector, GONE.DAT two, KEEP.DAT one and
        // OLD.DAT exactly four. NEW.DAT later needs two, which are A's sector and the first of
        // GONE, so OLD stays untouched. Changing a size or the order changes which files can be
        // recovered.
        put("A.DAT", 100, 0);
        put("GONE.DAT", 250, 1);
        put("KEEP.DAT", 125, 2);
        put("OLD.DAT", 500, 3);
        ASSERT_FALSE(e.remove("A.DAT"));
        ASSERT_FALSE(e.remove("GONE.DAT"));
        ASSERT_FALSE(e.remove("OLD.DAT"));
        put("NEW.DAT", 200, 4);  // A's slot, A's sector and GONE's first one
        const std::vector<uint8_t> bytes = e.bytes();
        std::ofstream(disks.path() / "DEL.ATR", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    void withWindow(const std::function<void(app::DeletedFilesWindow&)>& steps) {
        // The timer fires inside the modal window's event loop; queued after trigger() it would
        // run too late, as that call returns only once the window is closed.
        QTimer::singleShot(0, [steps] {
            auto* w = qobject_cast<app::DeletedFilesWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            steps(*w);
            if (w->isVisible()) w->reject();
        });
        window->deletedFilesAction()->trigger();
    }

    static int rowOf(const app::DeletedFilesWindow& w, const QString& name) {
        for (int r = 0; r < w.list()->topLevelItemCount(); ++r)
            if (w.list()->topLevelItem(r)->text(0) == name) return r;
        // Tests that use the row as an index check for -1 first, so a missing name fails there.
        return -1;
    }
};

TEST_F(DeletedFilesWindowTest, ListsWithSurenessAndRestoresAWholeFileUndoably) {
    configureDisks("en");
    startProgram();
    openImage("DEL.ATR");
    EXPECT_EQ(window->deletedFilesAction()->text(), "Deleted files …");
    const std::string before = readFile(disks.path() / "DEL.ATR");
    withWindow([](app::DeletedFilesWindow& w) {
        EXPECT_EQ(w.windowTitle(), "Deleted files: DEL.ATR");
        const int old = rowOf(w, "OLD.DAT");
        const int gone = rowOf(w, "GONE.DAT");
        ASSERT_GE(old, 0);
        ASSERT_GE(gone, 0);
        EXPECT_EQ(w.list()->topLevelItem(old)->text(3), "whole");
        // GONE.DAT's first sector now holds NEW.DAT's data, so neither restoring nor saving is
        // offered for it.
        EXPECT_EQ(w.list()->topLevelItem(gone)->text(3), "beyond recovery");
        w.list()->setCurrentItem(w.list()->topLevelItem(gone));
        EXPECT_FALSE(w.restoreButton()->isEnabled());
        EXPECT_FALSE(w.saveAsButton()->isEnabled());
        w.list()->setCurrentItem(w.list()->topLevelItem(old));
        EXPECT_TRUE(w.restoreButton()->isEnabled());
        w.restoreButton()->click();
        // A successful restore closes the window by itself, and withWindow then skips its
        // reject().
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(dialogs.messages.empty());  // a healthy disk: nothing to say
    EXPECT_TRUE(atariLines().join("\n").contains("OLD     .DAT"))
        << atariLines().join("\n").toStdString();
    const std::string after = readFile(disks.path() / "DEL.ATR");
    auto image = disk::parseImage(
        std::span(reinterpret_cast<const uint8_t*>(after.data()), after.size()), false);
    ASSERT_TRUE(image);
    // The written image is parsed afresh and checked as a whole, since a restore must bring the
    // directory entry, sector map and free count back into agreement.
    EXPECT_TRUE(disk::checkImage(*image).healthy());
    EXPECT_EQ(window->changeAction(app::ChangeAct::Undo)->text(), "Undo: restore OLD.DAT");
    window->changeAction(app::ChangeAct::Undo)->trigger();
    // Compared inside EXPECT_TRUE so that a failure does not print two whole disk images.
    EXPECT_TRUE(readFile(disks.path() / "DEL.ATR") == before);
}

TEST_F(DeletedFilesWindowTest, SaveAsWritesTheFilesBytes) {
    configureDisks("de");
    startProgram();
    openImage("DEL.ATR");
    EXPECT_EQ(window->deletedFilesAction()->text(), "Gelöschte Files …");
    std::string proposed;
    const std::string target = (disks.path() / "old.bin").string();
    // Replaces the save dialog: it notes the proposed path and answers with a different one, so
    // the two can be checked separately.
    window->chooseDeletedFileTarget = [&](const std::string& p) {
        proposed = p;
        return target;
    };
    withWindow([](app::DeletedFilesWindow& w) {
        w.list()->setCurrentItem(w.list()->topLevelItem(rowOf(w, "OLD.DAT")));
        w.saveAsButton()->click();
    });
    // The proposal is the file's Atari name in the folder of the image.
    EXPECT_EQ(proposed, (disks.path() / "OLD.DAT").string());
    const std::string bytes = readFile(target);
    const std::vector<uint8_t> want = patterned(500, 3);
    // Size 500 and seed 3 are those OLD.DAT was created with, so the saved bytes must equal the
    // file as it was before deletion.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), want);
}

}  // namespace
}  // namespace korvel::test
