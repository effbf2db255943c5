// korvel-cli extract onto the folders users really have: a FAT stick (mounted through FUSE
// where the machine allows it), folders holding a killed run's temporaries, and collections
// whose images are reached through symbolic links.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "cli/cli_fixture.h"
#include "disk/host/host_names.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string bytesText(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The names in `dir`, sorted, folders with a trailing "/".
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string() + (e.is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

bool run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The file systems of USB sticks and SD cards, made in an image file and mounted through FUSE.
struct StickFs {
    const char* name;
    const char* make;   // command that formats the image file given after it
    const char* mount;  // command that mounts image and folder given after it
};
const StickFs FAT{"FAT", "mkfs.vfat -C {img} 4096", "fusefat -o {rw} {img} {dir}"};
// exfat-fuse run by root wants a block device: the image goes through a loop device, which
// the unmount command below frees again.
const StickFs EXFAT{"exFAT", "truncate -s 8M {img} && mkfs.exfat {img}",
                    "losetup -f --show {img} >{img}.loop && "
                    "mount.exfat-fuse -o {rw} \"$(cat {img}.loop)\" {dir}"};

std::string filled(std::string command, const std::string& key, const std::string& value) {
    for (std::size_t at; (at = command.find(key)) != std::string::npos;)
        command.replace(at, key.size(), value);
    return command;
}

// A fresh stick file system mounted below the test folder; the test is skipped where it cannot
// be made or mounted (no dosfstools/exfatprogs, no fusefat/exfat-fuse, no /dev/fuse, no rights).
class CliFatTarget : public CliTest, public ::testing::WithParamInterface<StickFs> {
protected:
    fs::path mount;

    void SetUp() override {
        mount = folder.path() / "stick";
        fs::create_directories(mount);
        if (!run(command(GetParam().make, false)) || !mountStick(false))
            GTEST_SKIP() << "no " << GetParam().name << " file system can be mounted here";
        std::ofstream(mount / "probe.txt") << "x";
        if (!fs::exists(mount / "PROBE.TXT")) GTEST_SKIP() << "the mount ignores no case";
        fs::remove(mount / "probe.txt");
    }
    void TearDown() override {
        if (mounted) unmount();
    }
    bool mountStick(bool readOnly) {
        mounted = run(command(GetParam().mount, readOnly));
        return mounted;
    }
    bool unmount() {
        mounted = false;
        const std::string loop = "'" + (folder.path() / "stick.img.loop").string() + "'";
        const bool done =
            run("fusermount -u '" + mount.string() + "' || umount '" + mount.string() + "'");
        run("test -s " + loop + " && losetup -d \"$(cat " + loop + ")\"; rm -f " + loop);
        return done;
    }

private:
    bool mounted = false;
    std::string command(const std::string& pattern, bool readOnly) const {
        const std::string image = "'" + (folder.path() / "stick.img").string() + "'";
        const std::string rw =
            readOnly ? "ro" : (GetParam().name == std::string("FAT") ? "rw+" : "rw");
        return filled(filled(filled(pattern, "{img}", image), "{dir}", "'" + mount.string() + "'"),
                      "{rw}", rw);
    }
};

INSTANTIATE_TEST_SUITE_P(Sticks, CliFatTarget, ::testing::Values(FAT, EXFAT),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(CliFatTarget, ExtractKeepsItsPromisesOnFat) {
    const std::string image = writeSample();
    const std::string out = (mount / "out").string();
    const CliRun first = runCli({"extract", image, out});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_EQ(contentOf(mount / "out" / "AUTORUN.SYS"), bytesText(autorun));
    EXPECT_EQ(contentOf(mount / "out" / "GAMES" / "PACMAN.COM"), bytesText(pacman));

    // An existing file is kept without --force, replaced with it; no temporary stays.
    fs::remove(mount / "out" / "GAME.COM");  // fusefat does not truncate on open
    std::ofstream(mount / "out" / "GAME.COM") << "mine";
    const CliRun again = runCli({"extract", image, out});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.out.find("GAME.COM\t-\tnot extracted: a file of that name exists"),
              std::string::npos)
        << again.out;
    EXPECT_EQ(contentOf(mount / "out" / "GAME.COM"), "mine");
    const CliRun forced = runCli({"extract", image, out, "--force"});
    EXPECT_EQ(forced.status, 0) << forced.out;
    EXPECT_EQ(contentOf(mount / "out" / "GAME.COM"), bytesText(sampleBytes(10, 3)));
    EXPECT_EQ(namesIn(mount / "out"),
              (std::vector<std::string>{"AUTORUN.SYS", "GAME.COM", "GAMES/"}));
}

// Names that differ only in case get "~2" even with --force; names FAT refuses are escaped.
TEST_P(CliFatTarget, NamesThatFatCannotTellApartOrHold) {
    DiskImageBuilder b(720, 128);
    b.addFile("ABC", "TXT", sampleBytes(5, 1));
    b.addFile("abc", "txt", sampleBytes(6, 2));
    b.addFile("CON", "TXT", sampleBytes(7, 3));
    b.addFile("A?B", "C:D", sampleBytes(8, 4));
    const std::string image = b.writeAtr(folder.path(), "CASE.ATR").string();
    const CliRun r = runCli({"extract", image, (mount / "out").string(), "--force"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> names = namesIn(mount / "out");
    EXPECT_EQ(names,
              (std::vector<std::string>{"%43ON.TXT", "A%3FB.C%3AD", "ABC.TXT", "abc~2.txt"}));
    EXPECT_EQ(contentOf(mount / "out" / "ABC.TXT"), bytesText(sampleBytes(5, 1)));
    EXPECT_EQ(contentOf(mount / "out" / "abc~2.txt"), bytesText(sampleBytes(6, 2)));
    for (const std::string& name : names) EXPECT_TRUE(disk::atariName(name).has_value()) << name;
}

// Images whose names differ only in case get a folder each on FAT, also with --force.
TEST_P(CliFatTarget, ImagesDifferingInCaseKeepTheirOwnFolders) {
    const fs::path collection = folder.path() / "collection";
    fs::create_directories(collection);
    DiskImageBuilder other(720, 128);
    other.addFile("OTHER", "COM", sampleBytes(9, 5));
    sampleDisk().writeAtr(collection, "game.atr");
    other.writeAtr(collection, "GAME.ATR");
    const std::string out = (mount / "out").string();
    const CliRun r = runCli({"extract", "--recursive", collection.string(), out, "--force"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(namesIn(mount / "out"), (std::vector<std::string>{"GAME/", "game~2/"}));
    EXPECT_EQ(namesIn(mount / "out" / "GAME"), std::vector<std::string>{"OTHER.COM"});
    EXPECT_EQ(contentOf(mount / "out" / "game~2" / "AUTORUN.SYS"), bytesText(autorun));
}

// Mirrored folders and image folders whose PC names FAT refuses are written in its safe form.
TEST_P(CliFatTarget, CollectionNamesThatFatRefuses) {
    const fs::path collection = folder.path() / "collection";
    fs::create_directories(collection / "x?y" / "con");
    sampleDisk().writeAtr(collection / "x?y", "a:b.atr");
    sampleDisk().writeAtr(collection / "x?y" / "con", "dots..atr");
    const std::string out = (mount / "out").string();
    const CliRun r = runCli({"extract", "--recursive", collection.string(), out});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(namesIn(mount / "out"), std::vector<std::string>{"x%3Fy/"});
    EXPECT_EQ(namesIn(mount / "out" / "x%3Fy"), (std::vector<std::string>{"%63on/", "a%3Ab/"}));
    EXPECT_EQ(namesIn(mount / "out" / "x%3Fy" / "%63on"), std::vector<std::string>{"dots%2E/"});
    EXPECT_EQ(contentOf(mount / "out" / "x%3Fy" / "a%3Ab" / "AUTORUN.SYS"), bytesText(autorun));
}

// A folder that cannot be made says why: a read-only file system, a link in the way.
TEST_P(CliFatTarget, ErrorsNameThePathAndTheCause) {
    const std::string image = writeSample();
    ASSERT_TRUE(unmount());
    ASSERT_TRUE(mountStick(true));
    const std::string out = (mount / "new" / "out").string();
    const CliRun r = runCli({"extract", image, out});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Disk RO: " + out + "\n");
}

TEST_F(CliTest, ExtractSaysWhenALinkIsInTheWayOfAMirroredFolder) {
    const fs::path root = folder.path() / "collection";
    fs::create_directories(root / "sub");
    sampleDisk().writeAtr(root / "sub", "A.ATR");
    const fs::path out = folder.path() / "out";
    fs::create_directories(out);
    fs::create_directory_symlink(folder.path(), out / "sub");
    const CliRun r = runCli({"extract", "--recursive", root.string(), out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, (root / "sub" / "A.ATR").string() +
                         ": A file or link of that name is in the way: " + (out / "sub").string() +
                         "\n");
}

// A run killed mid-write leaves ".korvel-extract-PID-N"; the next run removes those of
// processes that are gone, in every folder it writes to, and nothing else.
TEST_F(CliTest, ExtractRemovesTheTemporariesOfKilledRuns) {
    const fs::path out = folder.path() / "out";
    fs::create_directories(out / "GAMES");
    const std::vector<std::string> gone = {".korvel-extract-2147483647-0",
                                           ".korvel-extract-2147483646-12"};
    const std::string alive = ".korvel-extract-" + std::to_string(::getpid()) + "-3";
    const std::vector<std::string> kept = {alive, ".korvel-extract-x-1", ".korvel-notes"};
    for (const std::string& name : gone) std::ofstream(out / name) << "half";
    for (const std::string& name : gone) std::ofstream(out / "GAMES" / name) << "half";
    for (const std::string& name : kept) std::ofstream(out / name) << "keep";

    const CliRun r = runCli({"extract", writeSample(), out.string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(namesIn(out), (std::vector<std::string>{alive, ".korvel-extract-x-1", ".korvel-notes",
                                                      "AUTORUN.SYS", "GAME.COM", "GAMES/"}));
    EXPECT_EQ(namesIn(out / "GAMES"), (std::vector<std::string>{"ARCADE/", "PACMAN.COM"}));
}

// Images and folders reached through links keep the path they were found at; a folder that
// two links (or a loop) lead to is walked once, its own path first.
TEST_F(CliTest, ExtractRecursiveTakesLinkedImagesAsFound) {
    const fs::path root = folder.path() / "collection";
    fs::create_directories(root / "real");
    fs::create_directories(root / "links");
    fs::create_directories(folder.path() / "elsewhere");
    sampleDisk().writeAtr(root / "real", "A.ATR");
    sampleDisk().writeAtr(folder.path() / "elsewhere", "C.ATR");
    fs::create_symlink("../real/A.ATR", root / "links" / "b.atr");
    fs::create_directory_symlink("../real", root / "links" / "again");
    fs::create_directory_symlink("..", root / "links" / "loop");
    fs::create_directory_symlink(folder.path() / "elsewhere", root / "ext");

    const fs::path out = folder.path() / "out";
    const CliRun r = runCli({"extract", "--recursive", root.string(), out.string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(namesIn(out), (std::vector<std::string>{"ext/", "links/", "real/"}));
    EXPECT_EQ(namesIn(out / "links"), std::vector<std::string>{"b/"});
    EXPECT_EQ(contentOf(out / "links" / "b" / "AUTORUN.SYS"), bytesText(autorun));
    EXPECT_EQ(contentOf(out / "real" / "A" / "AUTORUN.SYS"), bytesText(autorun));
    EXPECT_EQ(contentOf(out / "ext" / "C" / "AUTORUN.SYS"), bytesText(autorun));
    const CliRun listed = runCli({"info", "--recursive", root.string()});
    EXPECT_EQ(listed.status, 0) << listed.err;
    for (const char* path : {"/ext/C.ATR:", "/links/b.atr:", "/real/A.ATR:"})
        EXPECT_NE(listed.out.find(root.string() + path), std::string::npos) << path;
    EXPECT_EQ(listed.out.find("again"), std::string::npos);
    EXPECT_EQ(listed.out.find("loop"), std::string::npos);
}

}  // namespace
}  // namespace korvel::test
