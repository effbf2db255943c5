// A start folder in which nothing can be written: said once, images still open, the program
// still ends.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

#include "main_window_fixture.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

// Keeps `folder` unwritable while it lives: by its permissions for a normal user, by the
// immutable flag for root, whom permissions do not stop.
class Unwritable {
public:
    explicit Unwritable(const fs::path& folder) : folder_(folder) {
        if (::geteuid() != 0) {
            fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
            active_ = true;
        } else {
            active_ = setImmutable(true);
        }
    }
    ~Unwritable() {
        if (!active_) return;
        if (::geteuid() != 0)
            fs::permissions(folder_, fs::perms::owner_all);
        else
            setImmutable(false);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    bool active() const { return active_; }

private:
    fs::path folder_;
    bool active_ = false;

    bool setImmutable(bool on) {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
};

TEST_F(MainWindowTest, UnwritableStartFolderIsReportedOnceAndImagesStillOpen) {
    DiskImageBuilder b(720, 128);
    b.addFile("HELLO", "TXT", std::string_view("HELLO"));
    b.writeAtr(disks.path(), "ONE.ATR");
    configureDisks();
    const std::string stored = readFile(configFile());
    Unwritable locked(start.path());
    if (!locked.active()) GTEST_SKIP() << "the start folder cannot be made unwritable here";

    auto& w = startProgram();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Im Startverzeichnis kann nicht geschrieben werden. Die Einstellungen werden "
              "nicht gespeichert, die Arbeitskopie bleibt im Speicher.\r\nStartverzeichnis:\r\n" +
                  start.str());
    EXPECT_EQ(dialogs.messages[0].icon, platform::Icon::Warning);
    EXPECT_EQ(w.PcList->count(), 2);  // the stored folder was read and listed

    openImage("ONE.ATR");
    EXPECT_EQ(w.AtariList->count(), 1);
    w.FormActivate();
    EXPECT_EQ(dialogs.messages.size(), 1u);  // no "Disk RO", no second notice
    EXPECT_FALSE(fs::exists(start.path() / "atari.tmp"));

    dialogs.answers.push_back(platform::Answer::Yes);
    w.action(app::Act::Quit)->trigger();
    EXPECT_EQ(dialogs.messages.size(), 2u);  // the question only
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(readFile(configFile()), stored);
}

}  // namespace
}  // namespace korvel::test
