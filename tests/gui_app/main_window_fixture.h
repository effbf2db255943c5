/*
 * Runs the main window inside a test and gives the tests hands and eyes for it: clicks, key
 * presses, list lines and the set of enabled commands. A test first writes its images into the
 * disk folder and a configuration that points there, then calls startProgram, and only then uses
 * the helpers that reach through the window. Boxes and folder choices go to the scripted objects,
 * which the window gets as pointers and which the test reads or fills. The process's current
 * folder is shared state: it is switched for each test and put back afterwards.
 */
#pragma once
// The real main window under the offscreen platform, with scripted boxes and dialogs, a start
// folder of its own (made the current folder) and a folder of disk images.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "app/folder_paths.h"
#include "app/list_box.h"
#include "app/list_click.h"
#include "app/main_window.h"
#include "support/disk_image_builder.h"
#include "support/scripted_desktop.h"
#include "support/scripted_dialogs.h"

namespace korvel::test {

// Qt allows one application object per process, so the tests share this one. QApplication keeps a
// reference to argc and uses argv for as long as it lives, which is why they are static. The
// object is never deleted, so it can't be torn down in the middle of static destruction.
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "test_gui_app";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Binary mode keeps CR LF pairs as they are. A file that can't be opened gives an empty string.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Six lines of extensions, one line per file class, then the work folder and the language, each
// ended by CR LF. The order of the lines carries the meaning.
inline std::string configText(const std::string& workDir, const std::string& language) {
    return "DOC,TXT\r\nACT,BAT,C__,PAS,SRC,LST\r\nBIN,COM,EXE,OBJ,OVL,SYS\r\nMIC,PIC\r\n"
           "CHR,FNT,ICN,ICO,SET,CRS\r\nBAS\r\n" +
           workDir + "\r\n" + language + "\r\n";
}

class MainWindowTest : public ::testing::Test {
protected:
    TempFolder start;
    TempFolder disks;
    ScriptedDialogs dialogs;
    ScriptedDesktop desktop;
    // Null until startProgram, so helpers that use the window must come after it. Declared after
    // dialogs and desktop so that it is destroyed before the objects it points to.
    std::unique_ptr<app::THauptForm> window;
    // Read while the fixture is constructed, before SetUp changes the current folder.
    std::filesystem::path previousFolder = std::filesystem::current_path();

    void SetUp() override {
        application();
        std::filesystem::current_path(start.path());
    }
    // The window goes first, while its folders and scripted dialogs still exist. The current
    // folder is restored before the temporary folders are destroyed with the other members. A test
    // may have reset the window itself, hence the check.
    void TearDown() override {
        if (window) window->close();
        window.reset();
        std::filesystem::current_path(previousFolder);
    }

    std::filesystem::path configFile() const { return start.path() / "korvel.cfg"; }
    // Ends in a slash, the form WORK_DIR has; the folder label shows the path without it.
    std::string disksDir() const { return disks.str() + "/"; }

    // Writes a configuration that lists the disk folder.
    void configureDisks(const std::string& language = "de") {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the window is created.
        std::ofstream(configFile(), std::ios::binary) << configText(disksDir(), language);
    }

    // Creates the window and shows it; the first activation runs as in the program.
    app::THauptForm& startProgram() {
        window = std::make_unique<app::THauptForm>(&dialogs, &desktop);
        window->show();
        // Delivers the events that show() queued, so the first activation is over before the test
        // goes on.
        QApplication::processEvents();
        return *window;
    }

    app::MainModel& model() { return window->model(); }
    app::Programm& programm() { return window->programm(); }

    static void clickRow(app::ListBox* list, int row) {
        // A failed ASSERT leaves only this helper. The test is marked as failed but carries on
        // with its next line.
        ASSERT_TRUE(app::clickListRow(list, row)) << "row " << row;
    }

    static void doubleClickRow(app::ListBox* list, int row) {
        clickRow(list, row);
        // Item rectangles are in viewport coordinates, and the viewport is also where a list
        // receives its mouse events.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The button state of a release describes the moment after it, so no button is held any
        // more.
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &dbl);
        QApplication::sendEvent(list->viewport(), &release);
    }

    static void pressKey(QWidget* target, int key, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }

    // Clicks the PC list row whose line starts with `name`.
    void openImage(const std::string& name) {
        // The first row with this prefix wins. Lines go on with the size after the name, so a name
        // without its extension could match an earlier image. Folder rows such as "[..]" can be
        // opened the same way.
        for (int row = 0; row < window->PcList->count(); ++row)
            if (window->PcList->item(row)->text().startsWith(QString::fromStdString(name))) {
                clickRow(window->PcList, row);
                return;
            }
        FAIL() << name << " is not listed";
    }

    QStringList atariLines() const {
        QStringList lines;
        for (int row = 0; row < window->AtariList->count(); ++row)
            lines << window->AtariList->item(row)->text();
        return lines;
    }

    // The commands whose action is enabled, by name.
    std::set<std::string> enabledCommands() const {
        // Only commands listed here are seen by the tests; a new one must be added to count in the
        // comparisons.
        static const std::pair<app::Act, const char*> names[] = {
            {app::Act::FileCopy, "copy"},       {app::Act::Text, "text"},
            {app::Act::HexDump, "hex"},         {app::Act::Segments, "segments"},
            {app::Act::Disassembler, "disasm"}, {app::Act::Basic, "basic"},
            {app::Act::CharSet, "charset"},     {app::Act::CharSetColor, "charsetColor"},
            {app::Act::Picture, "picture"},     {app::Act::DiskEdit, "sectorEditor"},
            {app::Act::Directory, "directory"}, {app::Act::UpDir, "up"},
            {app::Act::MainDir, "root"}};
        std::set<std::string> on;
        for (const auto& [act, name] : names)
            if (window->action(act)->isEnabled()) on.insert(name);
        return on;
    }
};

}  // namespace korvel::test
