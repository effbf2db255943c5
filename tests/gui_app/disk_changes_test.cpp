// Changing the open disk from the main window: every change writes the image file exactly as
// the core's editor (and so korvel-cli) makes it, undo puts the file back byte for byte, and a
// change that cannot be made leaves the file as it was and says why.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <thread>

#include "disk/boot/boot_loader.h"
#include "disk/dos2/directory_walk.h"
#include "disk/dos2/disk_edit.h"
#include "disk/dos2/dos_free_count.h"
#include "disk/host/host_names.h"
#include "lang/boot_disk_texts.h"
#include "lang/disk_change_texts.h"
#include "lang/disk_menu_texts.h"
#include "main_window_fixture.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;
using app::ChangeAct;
using Bytes = std::vector<uint8_t>;
using Edit = std::function<disk::EditError(disk::DiskEditor&)>;

Bytes toBytes(std::string_view s) {
    return {s.begin(), s.end()};
}

Bytes fileBytes(const fs::path& path) {
    return toBytes(readFile(path));
}

disk::AtariName atari(std::string_view name) {
    return *disk::typedName(name);
}

// A formatted disk with three files, made by the core as korvel-cli new and put make it.
Bytes makeDisk(disk::DosKind kind) {
    auto e = disk::DiskEditor::format(*disk::layoutFor(kind, 128, 720), disk::Container::Atr);
    e.put("", atari("AUTORUN.SYS"), Bytes(700, 0x60), false);
    e.put("", atari("README.TXT"), toBytes("HELLO\x9b"), false);
    e.put("", atari("GAME.BAS"), Bytes(300, 0x11), false);
    return e.bytes();
}

// `original` changed by the core's editor, as korvel-cli would change it.
Bytes edited(const Bytes& original, const Edit& edit) {
    disk::EditError error;
    auto e = disk::DiskEditor::open(original, false, std::nullopt, error);
    EXPECT_TRUE(e.has_value());
    EXPECT_FALSE(edit(*e)) << static_cast<int>(edit(*e).kind);
    return e->bytes();
}

struct ScriptedChangeDialogs : app::ChangeDialogs {
    std::vector<std::vector<std::string>> files;
    std::optional<std::string> folder;
    std::deque<app::NewImageRequest> requests;    // typed in turn while the dialog refuses them
    std::vector<app::NewImageRequest> proposals;  // what each new-image dialog started from
    std::vector<std::size_t> refused;             // requests the dialog kept open on, per dialog
    std::optional<std::string> program;
    std::vector<std::string> starts;  // the folder each file or folder dialog started in
    std::vector<std::string> chooseFiles(const std::string& start) override {
        starts.push_back(start);
        if (files.empty()) return {};
        auto f = files.front();
        files.erase(files.begin());
        return f;
    }
    std::optional<std::string> chooseFolder(const std::string& start) override {
        starts.push_back(start);
        return folder;
    }
    std::optional<app::NewImageRequest> newImage(const app::NewImageRequest& proposed,
                                                 const app::NewImageCheck& check) override {
        proposals.push_back(proposed);
        refused.push_back(0);
        while (!requests.empty()) {
            const app::NewImageRequest r = requests.front();
            requests.pop_front();
            if (check(r)) return r;
            ++refused.back();
        }
        return std::nullopt;  // cancelled
    }
    std::optional<std::string> chooseProgram(const std::string&) override { return program; }
};

class DiskChangeTest : public MainWindowTest {
protected:
    ScriptedChangeDialogs changeDialogs;
    TempFolder pc;  // PC files to copy onto the disk
    fs::path image;
    Bytes original;

    void open(disk::DosKind kind = disk::DosKind::MyDos) {
        original = makeDisk(kind);
        image = writeBytes(disks.path(), "WORK.ATR", original);
        configureDisks();
        startProgram();
        window->useChangeDialogs(changeDialogs);
        openImage("WORK.ATR");
        ASSERT_EQ(window->AtariList->count(), 3);
    }

    void select(const std::string& name) {
        for (int row = 0; row < window->AtariList->count(); ++row)
            if (window->AtariList->item(row)->text().startsWith(QString::fromStdString(name))) {
                clickRow(window->AtariList, row);
                return;
            }
        FAIL() << name << " is not listed";
    }

    void trigger(ChangeAct act) {
        QAction* a = window->changeAction(act);
        ASSERT_TRUE(a->isEnabled()) << a->text().toStdString();
        a->trigger();
    }

    std::string selectedLine() const {
        const auto* item = window->AtariList->currentItem();
        return item ? item->text().toStdString() : "";
    }

    std::string message(lang::ChangeMsg row) const {
        return std::string(lang::CHANGE_MSG_ROWS[static_cast<std::size_t>(row - 1)].de);
    }

    // Drops local files on the Atari list as a file manager does.
    void drop(const std::vector<fs::path>& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const auto& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p.string()));
        mime.setUrls(urls);
        QWidget* target = window->AtariList->viewport();
        const QPointF at(10, 10);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }
};

TEST_F(DiskChangeTest, EachChangeWritesWhatTheCoreEditorMakesAndSelectsTheEntry) {
    const Bytes hello = toBytes("NEW FILE\x9b");
    writeBytes(pc.path(), "hello.txt", hello);
    struct Case {
        const char* what;
        std::function<void()> act;
        Edit edit;
        const char* selected;  // start of the selected Atari line afterwards
    };
    const Case cases[] = {
        {"delete",
         [this] {
             select("README");
             dialogs.answers.push_back(platform::Answer::Yes);
             trigger(ChangeAct::Delete);
         },
         [](disk::DiskEditor& e) { return e.remove("README.TXT"); }, "GAME"},
        {"rename",
         [this] {
             select("README");
             dialogs.inputAnswers.push_back("notes.txt");
             trigger(ChangeAct::Rename);
         },
         [](disk::DiskEditor& e) { return e.rename("README.TXT", atari("NOTES.TXT")); }, "NOTES"},
        {"lock",
         [this] {
             select("AUTORUN");
             trigger(ChangeAct::Lock);
         },
         [](disk::DiskEditor& e) { return e.setLocked("AUTORUN.SYS", true); }, "AUTORUN"},
        {"new folder",
         [this] {
             dialogs.inputAnswers.push_back("games");
             trigger(ChangeAct::NewFolder);
         },
         [](disk::DiskEditor& e) { return e.makeDirectory("GAMES"); }, "GAMES"},
        {"drop", [this] { drop({pc.path() / "hello.txt"}); },
         [&hello](disk::DiskEditor& e) { return e.put("", atari("HELLO.TXT"), hello, false); },
         "HELLO"},
        {"file dialog",
         [this] {
             changeDialogs.files.push_back({(pc.path() / "hello.txt").string()});
             trigger(ChangeAct::CopyIn);
         },
         [&hello](disk::DiskEditor& e) { return e.put("", atari("HELLO.TXT"), hello, false); },
         "HELLO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        c.act();
        EXPECT_EQ(fileBytes(image), edited(original, c.edit));
        EXPECT_EQ(selectedLine().rfind(c.selected, 0), 0u) << selectedLine();
        EXPECT_TRUE(window->AtariList->hasFocus() || !window->isActiveWindow());
        EXPECT_TRUE(window->changeAction(ChangeAct::Undo)->isEnabled());
        window->close();
        window.reset();
    }
}

TEST_F(DiskChangeTest, UndoRestoresTheImageByteForByte) {
    open();
    select("README");
    dialogs.answers.push_back(platform::Answer::Yes);
    trigger(ChangeAct::Delete);
    const Bytes afterDelete = fileBytes(image);
    select("AUTORUN");
    trigger(ChangeAct::Lock);
    ASSERT_NE(fileBytes(image), afterDelete);
    trigger(ChangeAct::Undo);
    EXPECT_EQ(fileBytes(image), afterDelete);
    trigger(ChangeAct::Undo);
    EXPECT_EQ(fileBytes(image), original);
    EXPECT_EQ(window->AtariList->count(), 3);
    EXPECT_FALSE(window->changeAction(ChangeAct::Undo)->isEnabled());
}

TEST_F(DiskChangeTest, UndoRefusesAnImageChangedElsewhere) {
    open();
    select("AUTORUN");
    trigger(ChangeAct::Lock);
    Bytes outside = fileBytes(image);
    outside[400] ^= 0xFF;
    writeBytes(disks.path(), "WORK.ATR", outside);
    trigger(ChangeAct::Undo);
    EXPECT_EQ(fileBytes(image), outside);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text.rfind(message(lang::CG_CHANGED_OUTSIDE), 0), 0u);
}

TEST_F(DiskChangeTest, AFailedWriteLeavesTheImageAndSaysSo) {
    open();
    select("README");
    dialogs.answers.push_back(platform::Answer::Yes);
    // No file larger than 1 KiB can be written: the temporary image fails, the old one stays.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    dialogs.messages.clear();
    window->changeAction(ChangeAct::Delete)->trigger();
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(fileBytes(image), original);
    // (The listing afterwards cannot mirror the working copy under the limit either.)
    ASSERT_GE(dialogs.messages.size(), 2u);  // the question, then the failure
    EXPECT_EQ(dialogs.messages[1].text.rfind(message(lang::CG_WRITE_FAILED), 0), 0u)
        << dialogs.messages[1].text;
    EXPECT_EQ(dialogs.messages[1].icon, platform::Icon::Error);
    for (const auto& entry : fs::directory_iterator(disks.path()))
        EXPECT_EQ(entry.path().filename(), "WORK.ATR");  // no temporary file left behind
    EXPECT_FALSE(window->changeAction(ChangeAct::Undo)->isEnabled());
}

TEST_F(DiskChangeTest, WhatCannotBeDoneIsRefusedWithItsReason) {
    writeBytes(pc.path(), "big.dat", Bytes(200000, 1));
    fs::create_directories(pc.path() / "folder");
    writeBytes(pc.path() / "folder", "inner.txt", toBytes("X"));
    struct Case {
        const char* what;
        disk::DosKind kind;
        std::function<void()> act;
        lang::ChangeMsg says;
    };
    const Case cases[] = {
        {"disk full", disk::DosKind::MyDos, [this] { drop({pc.path() / "big.dat"}); },
         lang::CG_DISK_FULL},
        {"bad name", disk::DosKind::MyDos,
         [this] {
             select("README");
             dialogs.inputAnswers.push_back("MUCH.TOO.LONG");
             trigger(ChangeAct::Rename);
         },
         lang::CG_BAD_NAME},
        {"folder on DOS 2", disk::DosKind::Dos2, [this] { drop({pc.path() / "folder"}); },
         lang::CG_NO_SUBDIRECTORIES},
        {"locked", disk::DosKind::MyDos,
         [this] {
             select("README");
             trigger(ChangeAct::Lock);
             select("README");
             // Greyed, since the list shows the lock; asked for all the same, it is refused
             // before any question.
             EXPECT_FALSE(window->changeAction(ChangeAct::Delete)->isEnabled());
             EXPECT_FALSE(window->changeAction(ChangeAct::Rename)->isEnabled());
             dialogs.messages.clear();
             window->runChange([](app::DiskChanges& c) { c.deleteEntry(); });
             ASSERT_EQ(dialogs.messages.size(), 1u);
         },
         lang::CG_LOCKED},
        {"read-only image", disk::DosKind::MyDos,
         [this] {
             fs::permissions(image, fs::perms::owner_read | fs::perms::group_read);
             select("README");
             dialogs.answers.push_back(platform::Answer::Yes);
             trigger(ChangeAct::Delete);
         },
         lang::CG_READ_ONLY_IMAGE},
        {"image locked by another program", disk::DosKind::MyDos,
         [this] {
             const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
             ASSERT_EQ(flock(fd, LOCK_EX), 0);
             window->changes().lockWaitMs = 100;
             select("README");
             dialogs.answers.push_back(platform::Answer::Yes);
             trigger(ChangeAct::Delete);
             ::close(fd);
         },
         lang::CG_IMAGE_BUSY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.kind);
        dialogs.messages.clear();
        c.act();
        const Bytes now = fileBytes(image);
        if (c.says == lang::CG_LOCKED)
            EXPECT_EQ(now, edited(original, [](disk::DiskEditor& e) {
                          return e.setLocked("README.TXT", true);
                      }));
        else
            EXPECT_EQ(now, original);
        ASSERT_FALSE(dialogs.messages.empty());
        const std::string want = message(c.says).substr(0, 12);
        EXPECT_EQ(dialogs.messages.back().text.rfind(want, 0), 0u) << dialogs.messages.back().text;
        EXPECT_EQ(window->AtariList->count(), 3);  // listed again, as it was
        window->close();
        window.reset();
        fs::permissions(image, fs::perms::owner_all);
    }
}

TEST_F(DiskChangeTest, AFolderBecomesASubdirectoryAndExistingNamesAreAskedFor) {
    fs::create_directories(pc.path() / "tools");
    const Bytes inner = toBytes("INNER");
    writeBytes(pc.path() / "tools", "copy.com", inner);
    writeBytes(pc.path() / "tools", ".hidden", inner);
    const Bytes readme = toBytes("REPLACED");
    writeBytes(pc.path(), "readme.txt", readme);
    open();
    dialogs.answers.push_back(platform::Answer::No);  // leave README.TXT as it is
    drop({pc.path() / "tools", pc.path() / "readme.txt"});
    const Bytes withFolder = edited(original, [&inner](disk::DiskEditor& e) {
        if (auto error = e.makeDirectory("TOOLS")) return error;
        return e.put("TOOLS", atari("COPY.COM"), inner, false);
    });
    EXPECT_EQ(fileBytes(image), withFolder);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_NE(dialogs.messages.back().text.find("README.TXT"), std::string::npos);

    dialogs.answers.push_back(platform::Answer::Yes);
    drop({pc.path() / "readme.txt"});
    EXPECT_EQ(fileBytes(image), edited(withFolder, [&readme](disk::DiskEditor& e) {
                  return e.put("", atari("README.TXT"), readme, true);
              }));
}

TEST_F(DiskChangeTest, APcNameThatDoesNotFitIsAskedFor) {
    writeBytes(pc.path(), "long-name-file.text", toBytes("DATA"));
    open();
    dialogs.inputAnswers.push_back("short.txt");
    drop({pc.path() / "long-name-file.text"});
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].proposed, "LONGNAME.TEX");
    EXPECT_EQ(fileBytes(image), edited(original, [](disk::DiskEditor& e) {
                  return e.put("", atari("SHORT.TXT"), toBytes("DATA"), false);
              }));
}

TEST_F(DiskChangeTest, NewImageIsWrittenBlankListedAndSelected) {
    open();
    changeDialogs.requests = {app::NewImageRequest{"blank", 2, 720, 128}};  // DOS 2.0D
    trigger(ChangeAct::NewImage);
    const fs::path made = disks.path() / "blank.atr";
    const auto layout = *disk::layoutFor(disk::DosKind::Dos2, 256, 720);
    EXPECT_EQ(fileBytes(made), disk::DiskEditor::format(layout, disk::Container::Atr).bytes());
    EXPECT_EQ(window->PcList->currentItem()->text().left(9), "blank.atr");
    EXPECT_EQ(window->LabelPcFile->text(), "blank.atr");
    EXPECT_EQ(window->AtariList->count(), 0);
    // The blank disk takes files at once.
    writeBytes(pc.path(), "a.txt", toBytes("A"));
    drop({pc.path() / "a.txt"});
    EXPECT_EQ(window->AtariList->count(), 1);

    // An existing name is refused and the file stays; the dialog stays open with what was
    // typed, and the next name the user types is made.
    const Bytes before = fileBytes(made);
    dialogs.messages.clear();
    changeDialogs.requests = {app::NewImageRequest{"blank", 2, 720, 128},
                              app::NewImageRequest{"other", 2, 720, 128}};
    trigger(ChangeAct::NewImage);
    EXPECT_EQ(fileBytes(made), before);
    EXPECT_EQ(changeDialogs.refused.back(), 1u);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages[0].text.rfind(message(lang::CG_IMAGE_EXISTS), 0), 0u);
    EXPECT_EQ(fileBytes(disks.path() / "other.atr"),
              disk::DiskEditor::format(layout, disk::Container::Atr).bytes());
    EXPECT_EQ(window->LabelPcFile->text(), "other.atr");
}

TEST_F(DiskChangeTest, BootDiskFromProgramIsWrittenListedAndSelected) {
    open();
    EXPECT_EQ(window->changeAction(ChangeAct::BootDisk)->text(), "Startdiskette aus Programm …");
    // FF FF, $2000-$2003, RUN $2000.
    const Bytes game = {0xFF, 0xFF, 0x00, 0x20, 0x03, 0x20, 1,    2,
                        3,    4,    0xE0, 0x02, 0xE1, 0x02, 0x00, 0x20};
    writeBytes(pc.path(), "game.xex", game);
    changeDialogs.program = (pc.path() / "game.xex").string();
    changeDialogs.requests = {app::NewImageRequest{"boot", 2, 720, 128}};  // DOS 2.0D
    trigger(ChangeAct::BootDisk);
    const Bytes made = fileBytes(disks.path() / "boot.atr");
    const auto loader = disk::recogniseBootLoader(std::span(made).subspan(16, 384));
    ASSERT_TRUE(loader.has_value());
    EXPECT_EQ(loader->sectorSize, 256);
    EXPECT_EQ(window->LabelPcFile->text(), "boot.atr");
    ASSERT_EQ(window->AtariList->count(), 1);
    EXPECT_EQ(selectedLine().rfind("GAME", 0), 0u) << selectedLine();
    EXPECT_EQ(readFile(disks.path() / "boot.atr").size(), made.size());

    // 98 KB without a RUN address: 787 sectors, more than DOS 2.0S holds. The dialog proposes
    // the first format korvel-cli boot-disk would take (DOS 2.5, enhanced density); a smaller
    // one chosen keeps the dialog open; korvel-cli's notice is shown.
    Bytes big;
    for (int segment = 0; segment < 4; ++segment) {
        const Bytes header = {0xFF, 0xFF, 0x00, 0x20, 0xFF, 0x7F};
        big.insert(big.end(), header.begin() + (segment == 0 ? 0 : 2), header.end());
        big.insert(big.end(), 0x6000, static_cast<uint8_t>(segment));
    }
    writeBytes(pc.path(), "large.xex", big);
    changeDialogs.program = (pc.path() / "large.xex").string();
    changeDialogs.requests = {app::NewImageRequest{"large", 0, 720, 128},
                              app::NewImageRequest{"large", 1, 1040, 128}};
    dialogs.messages.clear();
    trigger(ChangeAct::BootDisk);
    EXPECT_EQ(changeDialogs.proposals.back().format, 1);
    EXPECT_EQ(changeDialogs.proposals.back().name, "large");
    EXPECT_EQ(changeDialogs.refused.back(), 1u);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Das Programm passt nicht auf eine Diskette dieses Formats (787 Sektoren nötig); "
              "bitte ein größeres Format wählen.");
    EXPECT_NE(dialogs.messages[1].text.find("ohne RUN-Adresse: Start bei $2000"), std::string::npos)
        << dialogs.messages[1].text;
    EXPECT_EQ(readFile(disks.path() / "large.atr").size(), 16 + 1040 * 128u);
    EXPECT_EQ(selectedLine().rfind("LARGE", 0), 0u) << selectedLine();

    // A file that is no binary load file is refused before the image is named.
    writeBytes(pc.path(), "notes.txt", toBytes("NOTES"));
    changeDialogs.program = (pc.path() / "notes.txt").string();
    changeDialogs.requests = {app::NewImageRequest{"notes", 0, 720, 128}};
    trigger(ChangeAct::BootDisk);
    EXPECT_FALSE(fs::exists(disks.path() / "notes.atr"));
    EXPECT_EQ(dialogs.messages.back().text.rfind("Kein Binär-Ladefile (Kopf bei Byte 0)", 0), 0u)
        << dialogs.messages.back().text;
}

TEST_F(DiskChangeTest, DraggedOutFileGetsExtractsNameAndBytes) {
    open();
    select("README");
    TempFolder out;
    std::optional<std::string> path;
    window->runChange([&](app::DiskChanges& c) { path = c.exportSelected(out.str()); });
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, out.str() + "/README.TXT");
    EXPECT_EQ(readFile(*path), "HELLO\x9b");
}

TEST_F(DiskChangeTest, CommandsFollowTheirEnableRules) {
    configureDisks();
    startProgram();
    for (auto act : {ChangeAct::CopyIn, ChangeAct::Delete, ChangeAct::Undo, ChangeAct::NewFolder})
        EXPECT_FALSE(window->changeAction(act)->isEnabled());
    EXPECT_TRUE(window->changeAction(ChangeAct::NewImage)->isEnabled());
    window->close();
    window.reset();

    open();
    select("README");
    const auto specified = enabledCommands();
    EXPECT_TRUE(window->changeAction(ChangeAct::Delete)->isEnabled());
    EXPECT_TRUE(window->changeAction(ChangeAct::Lock)->isEnabled());
    EXPECT_FALSE(window->changeAction(ChangeAct::Unlock)->isEnabled());
    EXPECT_FALSE(window->changeAction(ChangeAct::Undo)->isEnabled());

    // The sector editor wrote a changed sector into the working copy: nothing is offered for
    // this image until it is read again; the specified commands stay as they were.
    programm().disk.READATSEKTOR(4);
    programm().disk.APUFFER[0] ^= 0xFF;
    ASSERT_TRUE(programm().disk.WRITEATSEKTOR(4));
    window->FormActivate();
    window->SortTabSet->setCurrentIndex(1);
    ASSERT_EQ(window->AtariList->count(), 3);
    clickRow(window->AtariList, 0);
    for (auto act : {ChangeAct::CopyIn, ChangeAct::Delete, ChangeAct::Rename, ChangeAct::Lock,
                     ChangeAct::NewFolder})
        EXPECT_FALSE(window->changeAction(act)->isEnabled());
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(pc.str()))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->AtariList->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(fileBytes(image), original);

    // Selecting the image again reads it afresh (the sector change is gone), as specified.
    openImage("WORK.ATR");
    select("README");
    EXPECT_TRUE(window->changeAction(ChangeAct::Delete)->isEnabled());
    EXPECT_EQ(enabledCommands(), specified);
}

// A disk with nothing on it, and an empty folder entered by double-click, keep the "no files"
// box but stay the target of the disk menu: files are copied, dropped and folders made there.
TEST_F(DiskChangeTest, EmptyDiskAndEmptyFolderTakeFiles) {
    const Bytes blank = disk::DiskEditor::format(*disk::layoutFor(disk::DosKind::MyDos, 128, 720),
                                                 disk::Container::Atr)
                            .bytes();
    image = writeBytes(disks.path(), "EMPTY.ATR", blank);
    writeBytes(pc.path(), "a.txt", toBytes("A"));
    configureDisks();
    startProgram();
    window->useChangeDialogs(changeDialogs);
    openImage("EMPTY.ATR");
    ASSERT_EQ(dialogs.messages.size(), 1u);  // the specified "no files" box
    EXPECT_EQ(window->LabelPcFile->text(), "EMPTY.ATR");
    EXPECT_TRUE(window->changeAction(ChangeAct::CopyIn)->isEnabled());
    EXPECT_TRUE(window->changeAction(ChangeAct::NewFolder)->isEnabled());
    dialogs.inputAnswers.push_back("GAMES");
    trigger(ChangeAct::NewFolder);
    ASSERT_EQ(window->AtariList->count(), 1);

    // The new folder is empty: entered all the same, and files go into it.
    dialogs.messages.clear();
    doubleClickRow(window->AtariList, 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(window->AtariList->count(), 0);
    EXPECT_EQ(window->LabelAtariFile->text(), "GAMES>");
    changeDialogs.files.push_back({(pc.path() / "a.txt").string()});
    trigger(ChangeAct::CopyIn);
    EXPECT_EQ(fileBytes(image), edited(blank, [](disk::DiskEditor& e) {
                  if (auto error = e.makeDirectory("GAMES")) return error;
                  return e.put("GAMES", atari("A.TXT"), toBytes("A"), false);
              }));
    ASSERT_EQ(window->AtariList->count(), 1);
    EXPECT_TRUE(window->action(app::Act::UpDir)->isEnabled());
}

// Before a change the image is compared with what was listed: changed from outside, it is
// listed again and nothing is changed; removed, the message names it.
TEST_F(DiskChangeTest, AnImageChangedOrRemovedOutsideIsNotChanged) {
    open();
    select("README");
    // Another program deletes README.TXT and puts a file of that name in its place.
    const Bytes outside = edited(original, [](disk::DiskEditor& e) {
        if (auto error = e.remove("README.TXT")) return error;
        if (auto error = e.put("", atari("OTHER.DAT"), Bytes(500, 7), false)) return error;
        return e.put("", atari("README.TXT"), toBytes("THEIRS"), false);
    });
    writeBytes(disks.path(), "WORK.ATR", outside);
    dialogs.answers.push_back(platform::Answer::Yes);
    trigger(ChangeAct::Delete);
    EXPECT_EQ(fileBytes(image), outside);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text,
              lang::diskMenuText(programm().sprache, lang::DM_IMAGE_CHANGED));
    EXPECT_EQ(window->AtariList->count(), 4);  // listed as it is now
    EXPECT_EQ(dialogs.answers.size(), 1u);     // nothing was asked

    fs::remove(image);
    select("README");
    trigger(ChangeAct::Rename);
    EXPECT_EQ(dialogs.messages.back().text, "Image-File nicht mehr vorhanden:\r\nWORK.ATR");
    EXPECT_FALSE(fs::exists(image));
    EXPECT_FALSE(window->changeAction(ChangeAct::Delete)->isEnabled());
}

// Another program holds the image's lock when the user confirms, changes the image and lets
// go: the change that waited for the lock finds the image changed, lists it again and changes
// nothing (the other program's new README.TXT is not the one the user saw).
TEST_F(DiskChangeTest, AChangeThatWaitedForTheLockComparesAgainAfterIt) {
    open();
    select("README");
    const Bytes theirs = edited(original, [](disk::DiskEditor& e) {
        if (auto error = e.remove("README.TXT")) return error;
        return e.put("", atari("README.TXT"), toBytes("THEIRS"), false);
    });
    ASSERT_EQ(theirs.size(), original.size());
    std::thread other;
    dialogs.whileShown = [&](const ShownMessage& shown) {
        if (shown.buttons != platform::Buttons::YesNo || other.joinable()) return;
        const int fd = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_EQ(flock(fd, LOCK_EX), 0);
        other = std::thread([fd, &theirs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // Written in place under its lock, then the lock goes with the descriptor.
            EXPECT_EQ(pwrite(fd, theirs.data(), theirs.size(), 0),
                      static_cast<ssize_t>(theirs.size()));
            ::close(fd);
        });
    };
    dialogs.answers.push_back(platform::Answer::Yes);
    trigger(ChangeAct::Delete);
    if (other.joinable()) other.join();
    dialogs.whileShown = nullptr;
    EXPECT_EQ(fileBytes(image), theirs);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text,
              lang::diskMenuText(programm().sprache, lang::DM_IMAGE_CHANGED));
    EXPECT_EQ(window->AtariList->count(), 3);  // listed as it is now
    EXPECT_FALSE(window->changeAction(ChangeAct::Undo)->isEnabled());
}

// Disks without a file system KORVEL can change (as korvel-cli's put opens them) are listed as
// specified, but the free field says "–", every change is greyed or refused before anything is
// asked, and the status line says what the disk is, in korvel-cli's info words.
TEST_F(DiskChangeTest, ADiskWithoutAFileSystemToChangeIsNamedAndNotChanged) {
    std::mt19937 random(35);
    Bytes noise = makeDisk(disk::DosKind::Dos2);
    for (std::size_t i = 16; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(random());
    Bytes boot = disk::DiskEditor::format(*disk::layoutFor(disk::DosKind::Dos2, 128, 720),
                                          disk::Container::Atr)
                     .bytes();
    // A boot disk: sectors 1-3 load to $0700 and run there, nothing at sector 360.
    const Bytes header = {0x00, 0x03, 0x00, 0x07, 0x06, 0x07, 0x60};
    std::copy(header.begin(), header.end(), boot.begin() + 16);
    std::fill(boot.begin() + 16 + 359 * 128, boot.begin() + 16 + 369 * 128, uint8_t{0xA5});
    Bytes vtocGone = makeDisk(disk::DosKind::Dos2);
    // Sector 360's count of usable sectors overwritten: no DOS counts 65535 on 720 sectors.
    vtocGone[16 + 359 * 128 + 1] = 0xFF;
    vtocGone[16 + 359 * 128 + 2] = 0xFF;
    struct Case {
        const char* what;
        const Bytes* bytes;
        const char* says;  // in the status line
    };
    const Case cases[] = {
        {"random bytes", &noise, "Kein Dateisystem auf dieser Disk: Boot: "},
        {"boot disk", &boot, "Kein Dateisystem auf dieser Disk: Boot: 3 Sektoren nach $0700"},
        {"VTOC overwritten", &vtocGone, "Dateisystem: "},
    };
    writeBytes(pc.path(), "a.txt", toBytes("A"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image = writeBytes(disks.path(), "ODD.ATR", *c.bytes);
        configureDisks();
        startProgram();
        window->useChangeDialogs(changeDialogs);
        openImage("ODD.ATR");
        EXPECT_EQ(window->LabelPcFile->text(), "ODD.ATR");
        EXPECT_EQ(window->LabelFree->text(), "–");
        EXPECT_FALSE(window->statusBar()->isHidden());
        const std::string status = window->StatusDisk->text().toStdString();
        EXPECT_EQ(status.rfind("Keine Änderungen an dieser Diskette: " + std::string(c.says), 0),
                  0u)
            << status;
        for (auto act : {ChangeAct::CopyIn, ChangeAct::CopyFolderIn, ChangeAct::Delete,
                         ChangeAct::Rename, ChangeAct::Lock, ChangeAct::NewFolder})
            EXPECT_FALSE(window->changeAction(act)->isEnabled());
        if (window->AtariList->count() > 0) {
            clickRow(window->AtariList, 0);
            EXPECT_FALSE(window->changeAction(ChangeAct::Delete)->isEnabled());
        }
        // A drop is refused in the same words before anything is asked; asked for all the same,
        // a delete asks nothing.
        dialogs.messages.clear();
        drop({pc.path() / "a.txt"});
        window->runChange([](app::DiskChanges& ch) { ch.deleteEntry(); });
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, status);
        EXPECT_TRUE(dialogs.inputs.empty());
        EXPECT_EQ(fileBytes(image), *c.bytes);
        // A disk KORVEL can change hides the line again.
        writeBytes(disks.path(), "WORK.ATR", makeDisk(disk::DosKind::Dos2));
        window->FormActivate();
        openImage("WORK.ATR");
        EXPECT_TRUE(window->statusBar()->isHidden());
        EXPECT_NE(window->LabelFree->text(), "–");
        window->close();
        window.reset();
    }
}

// Real disks: SpartaDOS with 512-byte sectors gets the SpartaDOS message every SpartaDOS disk
// gets; a KBoot disk is named with its loader, in English too.
TEST_F(DiskChangeTest, RealDisksAreToldApartAsKorvelCliTellsThem) {
    KORVEL_REQUIRE_TESTDATA();
    fs::copy_file(testdataDir() / "images" / "xedisk_epi.atr", disks.path() / "EPI.ATR");
    fs::copy_file(testdataDir() / "images" / "atrcopy_kboot_test1.atr", disks.path() / "KB.ATR");
    configureDisks("en");
    startProgram();
    openImage("EPI.ATR");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, programm().sprache.tx(lang::H_MSG_ROWS, 1));
    EXPECT_EQ(window->AtariList->count(), 0);
    EXPECT_TRUE(window->statusBar()->isHidden());
    openImage("KB.ATR");
    EXPECT_EQ(window->LabelFree->text(), "–");
    const std::string status = window->StatusDisk->text().toStdString();
    EXPECT_EQ(status.rfind("This disk cannot be changed: No file system on this disk", 0), 0u)
        << status;
    EXPECT_NE(status.find("loader: KBOOT, program of"), std::string::npos) << status;
    EXPECT_EQ(window->StaticFree->text(), "free:");
}

// What DOS refuses is refused before the question (or greyed): a folder on a DOS 2 disk, a
// folder that is not empty. The list marks locked files.
TEST_F(DiskChangeTest, RefusalsComeBeforeTheQuestion) {
    fs::create_directories(pc.path() / "folder");
    open(disk::DosKind::Dos2);
    EXPECT_FALSE(window->changeAction(ChangeAct::NewFolder)->isEnabled());
    EXPECT_FALSE(window->changeAction(ChangeAct::CopyFolderIn)->isEnabled());
    drop({pc.path() / "folder"});
    EXPECT_TRUE(dialogs.inputs.empty());
    EXPECT_EQ(dialogs.messages.back().text, message(lang::CG_NO_SUBDIRECTORIES));
    select("README");
    trigger(ChangeAct::Lock);
    EXPECT_TRUE(selectedLine().ends_with(" *")) << selectedLine();
    EXPECT_FALSE(atariLines()[0].endsWith(" *"));
    window->close();
    window.reset();

    open();
    dialogs.inputAnswers.push_back("TOOLS");
    trigger(ChangeAct::NewFolder);
    writeBytes(pc.path(), "x.txt", toBytes("X"));
    changeDialogs.files.push_back({(pc.path() / "x.txt").string()});
    select("TOOLS");
    doubleClickRow(window->AtariList, window->AtariList->currentRow());
    trigger(ChangeAct::CopyIn);
    window->action(app::Act::UpDir)->trigger();
    select("TOOLS");
    const Bytes before = fileBytes(image);
    dialogs.messages.clear();
    trigger(ChangeAct::Delete);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(dialogs.messages[0].text.rfind(message(lang::CG_NOT_EMPTY), 0), 0u);
    EXPECT_EQ(fileBytes(image), before);
}

// Undo says what it undoes; afterwards the entry it restored is selected and in view, as the
// changed entry is after every change, and no label names a file that is gone.
TEST_F(DiskChangeTest, UndoNamesItsChangeAndShowsTheRestoredEntry) {
    auto e = disk::DiskEditor::format(*disk::layoutFor(disk::DosKind::MyDos, 128, 720),
                                      disk::Container::Atr);
    for (int i = 10; i < 50; ++i)
        e.put("", atari("FILE" + std::to_string(i) + ".DAT"), Bytes(10, uint8_t(i)), false);
    original = e.bytes();
    image = writeBytes(disks.path(), "MANY.ATR", original);
    configureDisks();
    startProgram();
    window->useChangeDialogs(changeDialogs);
    openImage("MANY.ATR");
    ASSERT_EQ(window->AtariList->count(), 40);
    auto visible = [this](int row) {
        const QRect r = window->AtariList->visualItemRect(window->AtariList->item(row));
        return r.top() >= 0 && r.bottom() <= window->AtariList->viewport()->height();
    };
    select("FILE45");
    dialogs.answers.push_back(platform::Answer::Yes);
    trigger(ChangeAct::Delete);
    EXPECT_EQ(window->changeAction(ChangeAct::Undo)->text(), "Rückgängig: FILE45.DAT löschen");
    EXPECT_EQ(selectedLine().substr(0, 6), "FILE46");
    EXPECT_EQ(window->LabelAtariFile->text(), "FILE46.DAT");
    // Sorted by name, scrolled to the top: the undone entry comes back into view.
    window->SortTabSet->setCurrentIndex(1);
    window->AtariList->setTopRow(0);
    trigger(ChangeAct::Undo);
    EXPECT_EQ(fileBytes(image), original);
    EXPECT_EQ(selectedLine().substr(0, 6), "FILE45");
    EXPECT_TRUE(visible(window->AtariList->currentRow()));
    EXPECT_EQ(window->changeAction(ChangeAct::Undo)->text(), "Rückgängig");

    programm().sprache.SPRACHE = "en";
    window->FormActivate();
    openImage("MANY.ATR");
    select("FILE12");
    trigger(ChangeAct::Lock);
    EXPECT_EQ(window->changeAction(ChangeAct::Undo)->text(), "Undo: lock FILE12.DAT");
}

// Right-click selects the row and offers its views and the disk commands; a drop on a folder
// row goes into that folder; the file dialog starts where files were last copied from.
TEST_F(DiskChangeTest, ContextMenuFolderDropAndTheLastPcFolder) {
    open();
    dialogs.inputAnswers.push_back("TOOLS");
    trigger(ChangeAct::NewFolder);
    select("README");
    QStringList offered;
    window->onContextMenu([&](QMenu& menu) {
        for (QAction* a : menu.actions())
            if (!a->isSeparator()) offered << a->text();
    });
    const QRect gameRow = window->AtariList->visualItemRect(window->AtariList->item(2));
    ASSERT_EQ(window->AtariList->item(2)->text().left(4), "GAME");
    emit window->AtariList->customContextMenuRequested(gameRow.center());
    EXPECT_EQ(selectedLine().substr(0, 4), "GAME");
    EXPECT_EQ(window->LabelAtariFile->text(), "GAME.BAS");
    EXPECT_TRUE(offered.contains(window->action(app::Act::Basic)->text()));
    EXPECT_TRUE(offered.contains(window->changeAction(ChangeAct::Delete)->text()));

    const fs::path sub = pc.path() / "sub";
    fs::create_directories(sub);
    const Bytes inner = toBytes("IN");
    writeBytes(sub, "in.txt", inner);
    const Bytes withFolder = fileBytes(image);
    int folderRow = -1;
    for (int row = 0; row < window->AtariList->count(); ++row)
        if (window->AtariList->item(row)->text().startsWith("TOOLS")) folderRow = row;
    ASSERT_GE(folderRow, 0);
    const QRect r = window->AtariList->visualItemRect(window->AtariList->item(folderRow));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString((sub / "in.txt").string()))});
    QDragEnterEvent over(r.center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->AtariList->viewport(), &over);
    EXPECT_TRUE(over.isAccepted());
    EXPECT_EQ(window->AtariList->item(folderRow)->background(),
              window->AtariList->palette().brush(QPalette::Highlight));
    QDropEvent dropped(QPointF(r.center()), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->AtariList->viewport(), &dropped);
    EXPECT_EQ(fileBytes(image), edited(withFolder, [&inner](disk::DiskEditor& e) {
                  return e.put("TOOLS", atari("IN.TXT"), inner, false);
              }));
    EXPECT_EQ(selectedLine().substr(0, 5), "TOOLS");

    changeDialogs.files.push_back({(sub / "in.txt").string()});
    trigger(ChangeAct::CopyIn);
    changeDialogs.folder = sub.string();
    trigger(ChangeAct::CopyFolderIn);
    ASSERT_EQ(changeDialogs.starts.size(), 2u);
    EXPECT_EQ(changeDialogs.starts[0], disks.str());
    EXPECT_EQ(changeDialogs.starts[1], sub.string());
    EXPECT_NE(atariLines().filter("SUB").size(), 0)
        << atariLines().join("|").toStdString() << " / " << dialogs.messages.back().text;
}

// The free sectors of the listed image are shown and follow each change; questions and
// messages read right for one name and one sector.
TEST_F(DiskChangeTest, FreeSectorsAndSingularTexts) {
    open();
    auto freeNow = [this] {
        disk::EditError error;
        return disk::dosFreeSectors(
            disk::DiskEditor::open(fileBytes(image), false, std::nullopt, error)->image());
    };
    EXPECT_EQ(window->LabelFree->text(), QString::number(freeNow()));
    writeBytes(pc.path(), "big.dat", Bytes(5000, 1));
    drop({pc.path() / "big.dat"});
    EXPECT_EQ(window->LabelFree->text(), QString::number(freeNow()));
    EXPECT_EQ(window->StaticFree->text(), "Frei:");
    EXPECT_TRUE(window->statusBar()->isHidden());

    writeBytes(pc.path(), "readme.txt", toBytes("NEW"));
    dialogs.messages.clear();
    drop({pc.path() / "readme.txt"});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text.rfind("Diesen Namen gibt es auf der Diskette schon:", 0), 0u)
        << dialogs.messages[0].text;

    // The disk filled to the last sector: a file of one sector does not fit.
    writeBytes(pc.path(), "fill.dat", Bytes(static_cast<std::size_t>(freeNow()) * 125, 2));
    drop({pc.path() / "fill.dat"});
    EXPECT_EQ(window->LabelFree->text(), "0");
    writeBytes(pc.path(), "one.dat", Bytes(1, 3));
    drop({pc.path() / "one.dat"});
    EXPECT_EQ(dialogs.messages.back().text.rfind("Diskette zu voll: 1 Sektor nötig, 0 frei", 0), 0u)
        << dialogs.messages.back().text;
}

}  // namespace
}  // namespace korvel::test
