// The one save path of disk changes: what it refuses (links, a read-only image, an image changed
// meanwhile or locked by another program, an output that exists or is the image), what it keeps
// (owner, group, mode, the file a link points to) and what it leaves behind (nothing, also when
// a size limit stops the write; temporaries of killed changes are removed).
#include "disk/image/image_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <thread>

#include "edit_fixture.h"
#include "support/disk_image_builder.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;
using disk::ImageUpdate;
using disk::SaveStatus;

const std::vector<uint8_t> OLD(2000, 0x11);
const std::vector<uint8_t> NEW(2000, 0x22);
const std::vector<uint8_t> OTHER = {'t', 'h', 'e', 's', 'i', 's'};

class ImageSave : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path image = folder.path() / "DISK.ATR";

    void SetUp() override { writeBytes(folder.path(), "DISK.ATR", OLD); }

    std::optional<ImageUpdate> open(SaveStatus& status, bool inPlace = true, int waitMs = 100) {
        disk::SaveResult r;
        auto u = ImageUpdate::open(image.string(), inPlace, r, waitMs);
        status = r.status;
        return u;
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder.path()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// A lock on the image as another program holds it.
struct HeldLock {
    int fd;
    explicit HeldLock(const fs::path& p) : fd(::open(p.c_str(), O_RDONLY)) {
        EXPECT_EQ(flock(fd, LOCK_EX), 0);
    }
    ~HeldLock() { ::close(fd); }
};

TEST_F(ImageSave, WritesTheNewBytesKeepingModeAndLeavesNothingElse) {
    fs::permissions(image, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    SaveStatus status;
    auto u = open(status);
    ASSERT_TRUE(u) << static_cast<int>(status);
    EXPECT_EQ(u->bytes(), OLD);
    const auto saved = u->save(NEW, {"", false, true});
    ASSERT_TRUE(saved.ok()) << static_cast<int>(saved.status);
    EXPECT_EQ(readBytes(image), NEW);
    EXPECT_EQ(readBytes(image.string() + ".bak"), OLD);
    for (const fs::path& p : {image, fs::path(image.string() + ".bak")})
        EXPECT_EQ(fs::status(p).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), (std::vector<std::string>{"DISK.ATR", "DISK.ATR.bak"}));
}

// Each attack leaves every file as it was, and says why.
TEST_F(ImageSave, RefusesWhatNobodyAskedToReplace) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool inPlace;
        std::string output;
        bool force;
        SaveStatus opening;  // Ok: opening succeeds and saving is refused with `saving`
        SaveStatus saving;
    };
    const fs::path real = folder.path() / "real.atr";
    const fs::path notes = folder.path() / "notes.txt";
    const fs::path link = folder.path() / "link.atr";
    const Case cases[] = {
        {"image is a link",
         [&] {
             fs::rename(image, real);
             fs::create_symlink(real, image);
         },
         true, "", false, SaveStatus::Link, SaveStatus::Ok},
        {"no write bit at all", [&] { fs::permissions(image, fs::perms::owner_read); }, true, "",
         false, SaveStatus::ReadOnly, SaveStatus::Ok},
        {"-o onto an existing file", [&] { writeBytes(folder.path(), "notes.txt", OTHER); }, false,
         notes.string(), false, SaveStatus::Ok, SaveStatus::OutputExists},
        {"-o onto the image", [] {}, false, image.string(), true, SaveStatus::Ok,
         SaveStatus::OutputIsImage},
        {"-o onto a link to the image", [&] { fs::create_symlink(image, link); }, false,
         link.string(), true, SaveStatus::Ok, SaveStatus::OutputIsImage},
        {"changed in place meanwhile", [] {}, true, "", false, SaveStatus::Ok, SaveStatus::Changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(folder.path())) fs::remove(e.path());
        writeBytes(folder.path(), "DISK.ATR", OLD);
        c.arrange();
        const auto before = entries();
        SaveStatus status;
        auto u = open(status, c.inPlace);
        EXPECT_EQ(status, c.opening);
        if (u) {
            if (c.saving == SaveStatus::Changed) {
                // Another program that takes no lock writes the image in place.
                std::fstream f(image, std::ios::in | std::ios::out | std::ios::binary);
                f.seekp(10);
                f.put('X');
            }
            EXPECT_EQ(u->save(NEW, {c.output, c.force, false}).status, c.saving);
        }
        EXPECT_EQ(entries(), before);
        if (c.saving != SaveStatus::Changed) {
            EXPECT_EQ(readBytes(image), OLD);
        }
        if (fs::exists(notes)) {
            EXPECT_EQ(readBytes(notes), OTHER);
        }
        fs::permissions(image, fs::perms::owner_all);
    }
}

TEST_F(ImageSave, OutputReplacesAnExistingFileOrLinkOnlyWithForce) {
    writeBytes(folder.path(), "victim", OTHER);
    const fs::path out = folder.path() / "out.atr";
    fs::create_symlink(folder.path() / "victim", out);
    SaveStatus status;
    auto u = open(status, false);
    ASSERT_TRUE(u);
    ASSERT_TRUE(u->save(NEW, {out.string(), true, false}).ok());
    EXPECT_FALSE(fs::is_symlink(out));  // the link itself was replaced, not written through
    EXPECT_EQ(readBytes(out), NEW);
    EXPECT_EQ(readBytes(folder.path() / "victim"), OTHER);
    EXPECT_EQ(readBytes(image), OLD);
}

TEST_F(ImageSave, BackupReplacesALinkInsteadOfWritingThroughIt) {
    writeBytes(folder.path(), "thesis.txt", OTHER);
    fs::create_symlink(folder.path() / "thesis.txt", image.string() + ".bak");
    SaveStatus status;
    auto u = open(status);
    ASSERT_TRUE(u);
    ASSERT_TRUE(u->save(NEW, {"", false, true}).ok());
    EXPECT_EQ(readBytes(folder.path() / "thesis.txt"), OTHER);
    EXPECT_FALSE(fs::is_symlink(image.string() + ".bak"));
    EXPECT_EQ(readBytes(image.string() + ".bak"), OLD);
}

TEST_F(ImageSave, WaitsForAnotherHolderOfTheLockAndRefusesAfterTheBoundedWait) {
    {
        HeldLock other(image);
        SaveStatus status;
        EXPECT_FALSE(open(status, true, 100));
        EXPECT_EQ(status, SaveStatus::Busy);
    }
    // The other program replaces the image and lets go while this change waits: the change
    // then reads and locks the new file, not the one it first opened.
    auto other = std::make_unique<HeldLock>(image);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        writeBytes(folder.path(), "next", NEW);
        fs::rename(folder.path() / "next", image);
        other.reset();
    });
    SaveStatus status;
    auto u = open(status, true, 5000);
    releaser.join();
    ASSERT_TRUE(u) << static_cast<int>(status);
    EXPECT_EQ(u->bytes(), NEW);
    EXPECT_TRUE(u->save(OLD).ok());
}

TEST_F(ImageSave, TemporariesOfKilledChangesAreRemovedLiveOnesAndOthersKept) {
    for (const char* name :
         {".DISK.ATR.korvel-save-a1B2c3", ".DISK.ATR.korvel-bak-zzzzzz",
          ".DISK.ATR.korvel-save-living", ".DISK.ATR.XyZ123", ".OTHER.ATR.korvel-save-a1B2c3"})
        writeBytes(folder.path(), name, OLD);
    HeldLock living(folder.path() / ".DISK.ATR.korvel-save-living");
    SaveStatus status;
    ASSERT_TRUE(open(status));
    EXPECT_EQ(entries(),
              (std::vector<std::string>{".DISK.ATR.XyZ123", ".DISK.ATR.korvel-save-living",
                                        ".OTHER.ATR.korvel-save-a1B2c3", "DISK.ATR"}));
}

TEST_F(ImageSave, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProcess) {
    SaveStatus status;
    auto u = open(status);
    ASSERT_TRUE(u);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto saved = u->save(NEW);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_EQ(saved.ioCode, EFBIG);
    EXPECT_EQ(readBytes(image), OLD);
    EXPECT_EQ(entries(), std::vector<std::string>{"DISK.ATR"});
}

TEST_F(ImageSave, OtherNamesOfTheImageAreCounted) {
    fs::create_hard_link(image, folder.path() / "ALIAS.ATR");
    SaveStatus status;
    auto u = open(status);
    ASSERT_TRUE(u);
    const auto saved = u->save(NEW);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.links, 2u);
    EXPECT_EQ(readBytes(folder.path() / "ALIAS.ATR"), OLD);
}

TEST_F(ImageSave, RootKeepsTheOwnerAndGroupOfAnotherUsersImage) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    ASSERT_EQ(chown(image.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(image.c_str(), 0640), 0);
    SaveStatus status;
    auto u = open(status);
    ASSERT_TRUE(u);
    ASSERT_TRUE(u->save(NEW).ok());
    struct stat st {};
    ASSERT_EQ(stat(image.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ImageSave, ANewImageNeverReplacesAFileUnasked) {
    writeBytes(folder.path(), "notes.txt", OTHER);
    const fs::path notes = folder.path() / "notes.txt";
    EXPECT_EQ(disk::saveNewImage(notes.string(), NEW, false).status, SaveStatus::OutputExists);
    EXPECT_EQ(readBytes(notes), OTHER);
    const auto missing = disk::saveNewImage((folder.path() / "no/such.atr").string(), NEW, false);
    EXPECT_EQ(missing.status, SaveStatus::Failed);
    EXPECT_EQ(missing.path, (folder.path() / "no/such.atr").string());
    EXPECT_TRUE(disk::saveNewImage(notes.string(), NEW, true).ok());
    EXPECT_EQ(readBytes(notes), NEW);
}

// A new image given as a header and sectors in place: zero blocks are left out of the write,
// and stretches known to be zero are not written at all, so data just before and after them,
// at a piece's edge and in a last short block must land where it belongs, and zeros at the end
// must keep the file's length.
TEST_F(ImageSave, PiecesLandOneAfterTheOtherAroundTheZeros) {
    std::vector<uint8_t> head(400, 0x96);
    std::vector<uint8_t> body(5 * 4096 + 1000, 0);
    body[0] = 1;                     // right at the piece's edge
    body[4096 * 2 - 1] = 2;          // the last byte of a block between zero blocks
    body[4096 * 3 + 7] = 3;          // alone in a block
    body[5 * 4096 + 999 - 500] = 4;  // in the last, short block
    const std::vector<uint8_t> last(300, 0x5A);
    for (const std::size_t tail : {std::size_t{0}, std::size_t{3000}}) {
        const std::array<disk::ImagePiece, 4> pieces{
            {{head, 0}, {{}, 100}, {body, 5000}, {last, tail}}};
        const fs::path out = folder.path() / ("NEW" + std::to_string(tail) + ".ATR");
        ASSERT_TRUE(disk::saveNewImage(out.string(), pieces, false).ok());
        std::vector<uint8_t> expected = head;
        expected.resize(expected.size() + 100, 0);
        expected.insert(expected.end(), body.begin(), body.end());
        expected.resize(expected.size() + 5000, 0);
        expected.insert(expected.end(), last.begin(), last.end());
        expected.resize(expected.size() + tail, 0);
        EXPECT_EQ(readBytes(out), expected) << tail;
    }
}

}  // namespace
}  // namespace korvel::test
