// Where korvel-cli's results go when the name given is no plain file: a pipe, a device, a link
// to standard output, a socket or a folder. A file's bytes are written into a pipe or device;
// an image never replaces anything but a regular file. Also what is left behind by killed
// writes of new images, and failures of the disk underneath (fsync), in words.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "cli/run_cli.h"
#include "support/disk_image_builder.h"
#include "support/file_text.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A Unix socket bound at `path` (closed again: the name stays a socket).
void makeSocket(const fs::path& path) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0) << path;
    ::close(s);
}

// The system's /dev/null is a character device still (a failing test must never replace it:
// the tests only name links to it).
void expectDevNullIntact() {
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(major(st.st_rdev), 1u);
    EXPECT_EQ(minor(st.st_rdev), 3u);
}

class CliOutputs : public ::testing::Test {
protected:
    TempFolder folder;
    std::string image;

    std::string at(const std::string& name) const { return (folder.path() / name).string(); }

    void SetUp() override {
        // Short names: a socket's path must fit 108 bytes.
        image = at("D.ATR");
        ASSERT_EQ(runCli({"new", image, "--format", "mydos-sd"}).status, 0);
        std::ofstream(at("f.txt")) << "hello";
        ASSERT_EQ(runCli({"put", image, at("f.txt")}).status, 0);
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder.path()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// get -o into a pipe, a link to /dev/null and a link to standard output: the bytes go into
// it, and the name stays what it was.
TEST_F(CliOutputs, GetWritesIntoPipesDevicesAndStandardOutput) {
    const std::string fifo = at("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string piped;
    std::thread reader([&] { piped = slurp(fifo); });
    const CliRun intoFifo = runCli({"get", image, "F.TXT", "-o", fifo});
    reader.join();
    EXPECT_EQ(intoFifo.status, 0) << intoFifo.err;
    EXPECT_EQ(piped, "hello");
    EXPECT_TRUE(fs::is_fifo(fifo));

    fs::create_symlink("/dev/null", at("null"));
    const CliRun intoNull = runCli({"get", image, "F.TXT", "-o", at("null")});
    EXPECT_EQ(intoNull.status, 0) << intoNull.err;
    EXPECT_TRUE(fs::is_symlink(at("null")));
    expectDevNullIntact();

    fs::create_symlink("/proc/self/fd/1", at("stdout"));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"get", image, "F.TXT", "-o", at("stdout")},
          {"get", image, "F.TXT", "-o", "/dev/stdout"}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "hello") << args[4];
    }
    EXPECT_TRUE(fs::is_symlink(at("stdout")));
}

TEST_F(CliOutputs, GetRefusesFoldersAndSocketsInWords) {
    fs::create_directory(at("dir"));
    makeSocket(at("sock"));
    for (const auto& [name, says] : {std::pair{"dir", "Is a directory (I/O-Error #21): "},
                                     std::pair{"sock", "Not a regular file: "}}) {
        const CliRun r = runCli({"get", image, "F.TXT", "-o", at(name)});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_TRUE(has(r.err, says + at(name))) << r.err;
    }
    EXPECT_TRUE(fs::is_directory(at("dir")));
    EXPECT_TRUE(fs::is_socket(at("sock")));
}

// Every command that writes an image, with and without --force, at every kind of name that
// is no regular file: refused in words, and the name stays what it was.
TEST_F(CliOutputs, ImagesNeverReplaceAnythingButARegularFile) {
    const fs::path tree = folder.path() / "tree";
    fs::create_directory(tree);
    std::ofstream(tree / "a.txt") << "a";
    std::ofstream(at("p.xex"), std::ios::binary)
        << std::string("\xFF\xFF\x00\x20\x00\x20\x60\xE0\x02\xE1\x02\x00\x20", 13);
    ASSERT_EQ(mkfifo(at("fifo.atr").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", at("null.atr"));
    fs::create_symlink(at("fifo.atr"), at("tofifo.atr"));
    fs::create_directory(at("dir.atr"));
    makeSocket(at("sock.atr"));
    const auto kinds = [&] {
        return std::vector<bool>{fs::is_fifo(at("fifo.atr")), fs::is_symlink(at("null.atr")),
                                 fs::is_symlink(at("tofifo.atr")), fs::is_directory(at("dir.atr")),
                                 fs::is_socket(at("sock.atr"))};
    };
    const std::vector<bool> all(5, true);
    ASSERT_EQ(kinds(), all);
    const std::vector<std::function<std::vector<std::string>(const std::string&)>> commands = {
        [&](const std::string& out) {
            return std::vector<std::string>{"put", image, at("f.txt"), "--as", "G.TXT", "-o", out};
        },
        [&](const std::string& out) {
            return std::vector<std::string>{"rm", image, "F.TXT", "-o", out};
        },
        [&](const std::string& out) {
            return std::vector<std::string>{"convert", image, out};
        },
        [&](const std::string& out) {
            return std::vector<std::string>{"new", out, "--format", "dos2-sd"};
        },
        [&](const std::string& out) {
            return std::vector<std::string>{"build", tree.string(), out, "--format", "dos2-sd"};
        },
        [&](const std::string& out) {
            return std::vector<std::string>{"boot-disk", at("p.xex"), out};
        },
    };
    const auto before = entries();
    for (const char* name : {"fifo.atr", "null.atr", "tofifo.atr", "dir.atr", "sock.atr"}) {
        for (const auto& command : commands) {
            for (const bool force : {false, true}) {
                std::vector<std::string> args = command(at(name));
                if (force) args.push_back("--force");
                SCOPED_TRACE(args[0] + " " + name + (force ? " --force" : ""));
                const CliRun r = runCli(args);
                EXPECT_EQ(r.status, 1);
                EXPECT_TRUE(has(r.err, "Not a regular file; nothing written: " + at(name)))
                    << r.err;
            }
        }
    }
    EXPECT_EQ(kinds(), all);
    EXPECT_EQ(entries(), before);
    expectDevNullIntact();
}

// Temporaries of a killed write of a new image: the next write of that name removes the ones
// whose writer is gone, never one a writer still holds, nor those of other names.
TEST_F(CliOutputs, TheNextWriteOfANewImageRemovesTemporariesOfKilledWrites) {
    const fs::path tree = folder.path() / "tree";
    fs::create_directory(tree);
    std::ofstream(tree / "a.txt") << "a";
    std::ofstream(at("p.xex"), std::ios::binary)
        << std::string("\xFF\xFF\x00\x20\x00\x20\x60\xE0\x02\xE1\x02\x00\x20", 13);
    const std::string out = at("OUT.ATR");
    const std::vector<std::vector<std::string>> commands = {
        {"new", out, "--format", "dos2-sd", "--force"},
        {"build", tree.string(), out, "--format", "dos2-sd", "--force"},
        {"boot-disk", at("p.xex"), out, "--force"},
        {"convert", image, out, "--force"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        fs::remove(out);
        const std::string dead = at(".OUT.ATR.korvel-save-Ab12Cd");
        const std::string alive = at(".OUT.ATR.korvel-save-Zz98Yx");
        const std::string other = at(".D.ATR.korvel-save-Ab12Cd");
        for (const std::string& t : {dead, alive, other}) std::ofstream(t) << "left over";
        const int held = ::open(alive.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        const CliRun r = runCli(args);
        ::close(held);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(fs::exists(dead));
        EXPECT_TRUE(fs::exists(alive));
        EXPECT_TRUE(fs::exists(other));
        fs::remove(alive);
        fs::remove(other);
    }
}

// korvel-cli with fsync failing as a failing stick's does (see tests/preload).
CliRun runFailingFsync(const std::vector<std::string>& args, const std::string& variable) {
    // Under AddressSanitizer its runtime must otherwise be loaded first.
    const char* asan = std::getenv("ASAN_OPTIONS");
    return runCli(args, {},
                  {std::string("LD_PRELOAD=") + KORVEL_FAIL_FSYNC_PATH, variable,
                   std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                       "verify_asan_link_order=0"});
}

// System errors read as themselves, never as the Atari error that has their number (EIO is 5,
// "File RO - access denied"), and the image stays as it was.
TEST_F(CliOutputs, SystemErrorsAreNamedInTheirOwnWords) {
    const std::string before = slurp(image);
    struct Case {
        int err;
        const char* says;
        const char* never;
    };
    for (const Case& c : {Case{EIO, "Input/output error (I/O-Error #5)", "File RO"},
                          Case{ENETDOWN, "Network is down", "File not readable"},
                          Case{ENETUNREACH, "Network is unreachable", "Disk full"},
                          Case{ENOSPC, "Disk full", "I/O-Error"}}) {
        SCOPED_TRACE(c.says);
        const CliRun r = runFailingFsync({"put", image, at("f.txt"), "--as", "G.TXT"},
                                         "KORVEL_TEST_FSYNC_FILE=" + std::to_string(c.err));
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(has(r.err, image + ": " + c.says)) << r.err;
        EXPECT_FALSE(has(r.err, c.never)) << r.err;
        EXPECT_EQ(slurp(image), before);
    }
    // A socket among the files of a build: no "Drive not ready".
    const fs::path tree = folder.path() / "tree";
    fs::create_directory(tree);
    makeSocket(tree / "s");
    const CliRun build = runCli({"build", tree.string(), at("B.ATR"), "--format", "dos2-sd"});
    EXPECT_EQ(build.status, 1);
    EXPECT_TRUE(has(build.err, "Not a regular file")) << build.err;
    EXPECT_FALSE(has(build.err, "Drive not ready")) << build.err;
    EXPECT_FALSE(fs::exists(at("B.ATR")));
}

// The rename is done but the folder cannot be flushed: the change is there, and said to be not
// yet safe, with a failing exit status.
TEST_F(CliOutputs, AFolderThatCannotBeFlushedIsReported) {
    const std::string variable = "KORVEL_TEST_FSYNC_FOLDER=" + std::to_string(EIO);
    const std::string flushFailed =
        "Written, but the folder could not be flushed: " + folder.str() + ": Input/output error";
    const CliRun put = runFailingFsync({"put", image, at("f.txt"), "--as", "G.TXT"}, variable);
    EXPECT_EQ(put.status, 1);
    EXPECT_TRUE(has(put.out, image + ": written")) << put.out;
    EXPECT_TRUE(has(put.err, flushFailed)) << put.err;
    EXPECT_EQ(runCli({"get", image, "G.TXT"}).out, "hello");
    const CliRun made = runFailingFsync({"new", at("N.ATR"), "--format", "dos2-sd"}, variable);
    EXPECT_EQ(made.status, 1);
    EXPECT_TRUE(has(made.err, flushFailed)) << made.err;
    EXPECT_EQ(runCli({"check", at("N.ATR")}).status, 0);
}

}  // namespace
}  // namespace korvel::test
