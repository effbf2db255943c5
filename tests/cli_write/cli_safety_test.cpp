// korvel-cli's changes attacked as a careless or hostile user would: links where the image, its
// backup or the output is expected, two changes at once, a wrong --dos, read-only and foreign
// images, names DOS cannot address. Nothing the user did not name may change, and each refusal
// says what and why.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <tuple>

#include "cli/run_cli.h"
#include "common/strings.h"
#include "support/disk_image_builder.h"
#include "support/file_text.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534;

std::vector<uint8_t> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// korvel-cli as the unprivileged user `nobody` (root switches to it; anyone else runs as
// themselves); status 127 when it cannot be started so.
CliRun runAsOtherUser(const std::vector<std::string>& args, const fs::path& capture) {
    const std::string out = (capture / "out").string();
    const std::string err = (capture / "err").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(127);
        std::vector<std::string> argv = {KORVEL_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> ptrs;
        for (std::string& a : argv) ptrs.push_back(a.data());
        ptrs.push_back(nullptr);
        execv(KORVEL_CLI_PATH, ptrs.data());
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    CliRun run;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = slurp(out);
    run.err = slurp(err);
    return run;
}

class CliSafety : public ::testing::Test {
protected:
    TempFolder folder;
    std::string image;
    std::vector<uint8_t> original;

    fs::path at(const std::string& name) const { return folder.path() / name; }

    void SetUp() override {
        image = at("DISK.ATR").string();
        ASSERT_EQ(runCli({"new", image, "--format", "mydos-sd"}).status, 0);
        std::ofstream(at("f.txt")) << "hello";
        std::ofstream(at("g.txt")) << "world";
        original = bytesOf(image);
    }

    std::vector<std::string> entries(const fs::path& dir) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Each attack on where the result goes: the error names the file and the cause, and every
// file stays as it was.
TEST_F(CliSafety, LinksAndOutputsNobodyAskedToReplaceAreRefused) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<std::string> args;
        const char* says;
    };
    const std::string notes = at("notes.txt").string();
    const std::string alias = at("alias.atr").string();
    const std::string linked = at("linked.atr").string();
    const Case cases[] = {
        {"-o onto an existing file",
         [&] { std::ofstream(notes) << "thesis"; },
         {"put", image, at("f.txt").string(), "-o", notes},
         "exists already (--force replaces it)"},
        {"-o onto the image",
         [] {},
         {"put", image, at("f.txt").string(), "-o", image},
         "-o names the image itself"},
        {"-o onto a link to the image",
         [&] { fs::create_symlink(image, alias); },
         {"put", image, at("f.txt").string(), "-o", alias, "--force"},
         "-o names the image itself"},
        {"the image is a link",
         [&] { fs::create_symlink(image, linked); },
         {"put", linked, at("f.txt").string()},
         "symbolic link"},
        {"-o into a missing folder",
         [] {},
         {"put", image, at("f.txt").string(), "-o", at("none/out.atr").string()},
         "none/out.atr"},
        {"a missing image",
         [] {},
         {"put", at("missing.atr").string(), at("f.txt").string()},
         "missing.atr: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"notes.txt", "alias.atr", "linked.atr"}) fs::remove(at(name));
        c.arrange();
        const auto before = entries(folder.path());
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(has(r.err, c.says)) << r.err;
        EXPECT_EQ(entries(folder.path()), before);
        EXPECT_EQ(bytesOf(image), original);
        if (fs::exists(notes)) {
            EXPECT_EQ(slurp(notes), "thesis");
        }
    }
    ASSERT_EQ(runCli({"put", image, at("f.txt").string(), "-o", notes, "--force"}).status, 0);
    EXPECT_EQ(runCli({"get", notes, "F.TXT"}).out, "hello");
}

TEST_F(CliSafety, BackupReplacesALinkedBakInsteadOfTheFileItNames) {
    std::ofstream(at("thesis.txt")) << "years of work";
    fs::create_symlink(at("thesis.txt"), image + ".bak");
    ASSERT_EQ(runCli({"put", image, at("f.txt").string(), "--backup"}).status, 0);
    EXPECT_EQ(slurp(at("thesis.txt")), "years of work");
    EXPECT_FALSE(fs::is_symlink(image + ".bak"));
    EXPECT_EQ(bytesOf(image + ".bak"), original);
}

// Two changes at once: the test holds the image's lock while both start, so both read the same
// image and wait; each must then see the other's result.
TEST_F(CliSafety, TwoChangesAtOnceBothLand) {
    // Close-on-exec, or the changes would inherit the test's lock and wait for themselves.
    const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    CliRun first, second;
    std::thread a([&] { first = runCli({"put", image, at("f.txt").string()}); });
    std::thread b([&] { second = runCli({"put", image, at("g.txt").string()}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(bytesOf(image), original);  // both are waiting
    ::close(fd);
    a.join();
    b.join();
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(runCli({"get", image, "F.TXT"}).out, "hello");
    EXPECT_EQ(runCli({"get", image, "G.TXT"}).out, "world");
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"DISK.ATR", "f.txt", "g.txt"}));
}

TEST_F(CliSafety, AWrongDosIsRefusedForEveryChange) {
    std::vector<uint8_t> sparta = original;
    sparta[16 + 7] = 0x80;  // SpartaDOS boot sector mark
    std::vector<uint8_t> boot = original;
    for (std::size_t i = 16; i < boot.size(); ++i) boot[i] = static_cast<uint8_t>(i * 29 + 1);
    boot[16 + 7] = 0;
    for (const auto& [name, bytes, says] :
         {std::tuple{"SPARTA.ATR", sparta, "SpartaDOS"},
          std::tuple{"BOOTDISK.ATR", boot, "--dos cannot override that"}}) {
        const std::string disk = writeBytes(folder.path(), name, bytes).string();
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"put", disk, at("f.txt").string(), "--dos", "dos2"},
              {"put", disk, at("f.txt").string(), "--dos", "mydos"},
              {"check", "--repair", disk, "--dos", "dos2"}}) {
            SCOPED_TRACE(name + (" " + args[0]));
            const CliRun r = runCli(args);
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(has(r.err, says)) << r.err;
            EXPECT_EQ(bytesOf(disk), bytes);
        }
    }
}

TEST_F(CliSafety, NamesDosCannotAddressAreRefusedInWords) {
    ASSERT_EQ(runCli({"put", image, at("f.txt").string(), "--as", "TN.COM"}).status, 0);
    ASSERT_EQ(runCli({"mkdir", image, "GAMES"}).status, 0);
    const auto before = bytesOf(image);
    const CliRun move = runCli({"mv", image, "TN.COM", "GAMES>TN.COM"});
    EXPECT_EQ(move.status, 1);
    EXPECT_TRUE(has(move.err, "cannot move an entry to another directory")) << move.err;
    for (const char* bad : {"*.COM", "A?", "A,B", "A:B", "A B"}) {
        const CliRun put = runCli({"put", image, at("f.txt").string(), "--as", bad});
        EXPECT_EQ(put.status, 1) << bad;
        EXPECT_TRUE(has(put.err, "Name DOS cannot hold")) << put.err;
        const CliRun mv = runCli({"mv", image, "TN.COM", bad});
        EXPECT_EQ(mv.status, 1) << bad;
        EXPECT_FALSE(has(mv.err, "--as")) << mv.err;  // mv has no such option
    }
    EXPECT_EQ(bytesOf(image), before);
    const fs::path tree = at("tree");
    fs::create_directories(tree / "A>B");
    const CliRun build =
        runCli({"build", tree.string(), at("t.atr").string(), "--format", "mydos-sd"});
    EXPECT_EQ(build.status, 1);
    EXPECT_TRUE(has(build.err, "Name DOS cannot hold")) << build.err;
    EXPECT_FALSE(has(build.err, "--as")) << build.err;
    EXPECT_FALSE(fs::exists(at("t.atr")));
}

// A read-only image, and a writable one in a read-only folder, tried by an unprivileged user.
TEST_F(CliSafety, ReadOnlyImagesAndFoldersAreRefusedForAnUnprivilegedUser) {
    fs::permissions(folder.path(), fs::perms::all);  // so that `nobody` reaches it
    const fs::path ro = at("ro");
    fs::create_directory(ro);
    const std::string inRo = (ro / "IN.ATR").string();
    fs::copy_file(image, inRo);
    fs::permissions(inRo, fs::perms::all);
    fs::permissions(image, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(at("f.txt"), fs::perms::all);
    fs::permissions(ro, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
    if (geteuid() != 0) fs::permissions(ro, fs::perms::owner_write, fs::perm_options::remove);
    TempFolder capture;
    fs::permissions(capture.path(), fs::perms::all);
    const CliRun img = runAsOtherUser({"put", image, at("f.txt").string()}, capture.path());
    if (img.status == 127) GTEST_SKIP() << "cannot run korvel-cli as another user";
    EXPECT_EQ(img.status, 1);
    EXPECT_TRUE(has(img.err, "The image is read-only; nothing written")) << img.err;
    EXPECT_TRUE(has(img.err, image)) << img.err;
    EXPECT_EQ(bytesOf(image), original);
    const CliRun dir = runAsOtherUser({"put", inRo, at("f.txt").string()}, capture.path());
    EXPECT_EQ(dir.status, 1);
    EXPECT_TRUE(has(dir.err, "Folder cannot be written")) << dir.err;
    EXPECT_TRUE(has(dir.err, ro.string())) << dir.err;
    EXPECT_EQ(bytesOf(inRo), original);
    EXPECT_EQ(entries(ro), std::vector<std::string>{"IN.ATR"});
    fs::permissions(ro, fs::perms::owner_all);
}

TEST_F(CliSafety, RootKeepsOwnerGroupAndModeAndWarnsAboutOtherNames) {
    fs::create_hard_link(image, at("ALIAS.ATR"));
    const CliRun linked = runCli({"put", image, at("f.txt").string()});
    ASSERT_EQ(linked.status, 0) << linked.err;
    EXPECT_TRUE(has(linked.err, "The image has 2 names (hard links)")) << linked.err;
    EXPECT_EQ(bytesOf(at("ALIAS.ATR")), original);
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    ASSERT_EQ(chown(image.c_str(), NOBODY, NOBODY), 0);
    ASSERT_EQ(chmod(image.c_str(), 0640), 0);
    ASSERT_EQ(runCli({"put", image, at("g.txt").string()}).status, 0);
    struct stat st {};
    ASSERT_EQ(stat(image.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, NOBODY);
    EXPECT_EQ(st.st_gid, NOBODY);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// An unprivileged user's change that cannot keep the image's owner or group: refused in words
// that say which, naming the image (also with --backup), and nothing left behind.
TEST_F(CliSafety, AnOwnerOrGroupThatCannotBeKeptIsNamedForTheImage) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(at("f.txt"), fs::perms::all);
    TempFolder capture;
    fs::permissions(capture.path(), fs::perms::all);
    struct Case {
        uid_t owner;
        gid_t group;
        std::string says;
    };
    for (const Case& c :
         {Case{NOBODY, 0,
               "The image's group cannot be kept (you are not a member of it); nothing written: " +
                   image + " (root)"},
          Case{0, NOBODY,
               "The image's owner and group cannot be kept (it belongs to another user); nothing "
               "written: " +
                   image}}) {
        ASSERT_EQ(chown(image.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(chmod(image.c_str(), 0664), 0);
        const CliRun r =
            runAsOtherUser({"put", image, at("f.txt").string(), "--backup"}, capture.path());
        if (r.status == 127) GTEST_SKIP() << "cannot run korvel-cli as another user";
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(has(r.err, c.says)) << r.err;
        EXPECT_FALSE(has(r.err, ".bak")) << r.err;
        EXPECT_EQ(bytesOf(image), original);
        EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"DISK.ATR", "f.txt", "g.txt"}));
    }
}

// FAT (through FUSE) keeps no Unix owners and modes: a new image is made all the same, and an
// existing one changed.
TEST_F(CliSafety, ImagesAreWrittenOnAFileSystemWithoutModes) {
    const fs::path fat = at("fat.img");
    const fs::path mnt = at("mnt");
    fs::create_directory(mnt);
    const std::string make = "truncate -s 4M " + fat.string() + " && mkfs.fat " + fat.string() +
                             " >/dev/null 2>&1 && fusefat -o rw+ " + fat.string() + " " +
                             mnt.string() + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no FAT through FUSE here";
    struct Unmount {
        std::string at;
        ~Unmount() { (void)std::system(("fusermount -u " + at + " 2>/dev/null").c_str()); }
    } unmount{mnt.string()};
    const std::string disk = (mnt / "NEW.ATR").string();
    const CliRun made = runCli({"new", disk, "--format", "dos2-sd"});
    EXPECT_EQ(made.status, 0) << made.err;
    const CliRun put = runCli({"put", disk, at("f.txt").string()});
    EXPECT_EQ(put.status, 0) << put.err;
    EXPECT_EQ(runCli({"get", disk, "F.TXT"}).out, "hello");
    const CliRun out =
        runCli({"put", image, at("g.txt").string(), "-o", (mnt / "OUT.ATR").string()});
    EXPECT_EQ(out.status, 0) << out.err;
    std::vector<std::string> names = entries(mnt);
    for (std::string& n : names) n = common::upperAscii(n);
    EXPECT_EQ(names, (std::vector<std::string>{"NEW.ATR", "OUT.ATR"}));
}

TEST_F(CliSafety, ASizeLimitIsReportedLikeAFullDiskAndKilledChangesAreCleanedUp) {
    std::ofstream(at("big.bin")) << std::string(20000, 'b');
    // A temporary a killed change left behind, and one of another image.
    std::ofstream(at(".DISK.ATR.korvel-save-Ab12Cd")) << "left over";
    std::ofstream(at(".OTHER.ATR.korvel-save-Ab12Cd")) << "not ours";
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 50000;
    setrlimit(RLIMIT_FSIZE, &small);
    const CliRun r = runCli({"put", image, at("big.bin").string()});
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.err, image + ": File too large")) << r.err;
    EXPECT_EQ(bytesOf(image), original);
    EXPECT_EQ(entries(folder.path()),
              (std::vector<std::string>{".OTHER.ATR.korvel-save-Ab12Cd", "DISK.ATR", "big.bin",
                                        "f.txt", "g.txt"}));
}

TEST_F(CliSafety, HelpSaysWhatTheCommandsChange) {
    EXPECT_TRUE(has(runCli({"--help"}).out, "check, change and build")) << runCli({"--help"}).out;
    const std::string check = runCli({"check", "--help"}).out;
    EXPECT_FALSE(has(check, "(read only)")) << check;
    EXPECT_TRUE(has(check, "--repair fixes them")) << check;
}

}  // namespace
}  // namespace korvel::test
