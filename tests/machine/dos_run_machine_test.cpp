// Disks korvel-cli writes, read and written by the real DOS in the emulator: DOS 2.0S, DOS 2.5
// and MyDOS 4.53 boot from disks made with build --boot, or new --boot and put (DOS.SYS put
// after another file), changed with put, rm, mv, lock and mkdir, at small and large sizes. The
// DOS's listing and free count must be korvel-cli's, every file it reads the bytes that went
// in, and after the DOS writes a file and deletes one, korvel-cli must list the disk as the DOS
// does, read the new file byte for byte and find the disk healthy.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "emulator.h"
#include "machine_disks.h"
#include "real_dos.h"
#include "support/disk_image_builder.h"
#include "support/file_text.h"

namespace korvel::test {
namespace {

namespace fs = std::filesystem;

enum class Making {
    Build,  // build --boot from a tree, then put, rm, mv, lock (and mkdir on MyDOS)
    New,    // new --boot, a file put before DOS.SYS, then DOS.SYS, then a large file
};

struct DosCase {
    RealDos dos;
    std::string format;
    Making making;
};

std::string caseName(const ::testing::TestParamInfo<DosCase>& info) {
    const DosCase& c = info.param;
    return std::string(dosName(c.dos)) + "_" + c.format +
           (c.making == Making::Build ? "_build" : "_new_put");
}

void PrintTo(const DosCase& c, std::ostream* os) {
    *os << dosName(c.dos) << " " << c.format;
}

// What the DOS lists: "NAME.EXT sectors", "*" for locked, ":" for a MyDOS directory.
struct Listing {
    std::vector<std::string> entries;
    int64_t free = -1;
};

std::string trimmed(const std::string& s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

std::string entryLine(bool locked, bool directory, const std::string& name, const std::string& ext,
                      int64_t sectors) {
    return std::string(locked ? "*" : "") + (directory ? ":" : "") + name +
           (ext.empty() ? "" : "." + ext) + " " + std::to_string(sectors);
}

// DOS 2 / MyDOS directory lines: lock mark, MyDOS's ':' for a directory, name (8), extension
// (3), sector count; the last line "nnn FREE SECTORS".
Listing dosListing(const fs::path& file) {
    Listing out;
    for (const std::string& line : atariLines(file)) {
        if (line.find("FREE SECTORS") != std::string::npos) {
            out.free = std::stoll(line);
            continue;
        }
        if (line.size() < 14) continue;
        const auto count = line.find_last_of(' ');
        out.entries.push_back(entryLine(line[0] == '*', line[1] == ':', trimmed(line.substr(2, 8)),
                                        trimmed(line.substr(10, 3)),
                                        std::stoll(line.substr(count + 1))));
    }
    return out;
}

// korvel-cli's listing of the same directory and its free count.
Listing korvelListing(const fs::path& image, const std::string& dir) {
    Listing out;
    std::vector<std::string> args = {"ls", "--json", image.string()};
    if (!dir.empty()) args.push_back(dir);
    const CliRun ls = runCli(args);
    for (const auto& e : nlohmann::json::parse(ls.out)) {
        const int flag = e["flag"];
        out.entries.push_back(
            entryLine((flag & 0x20) != 0, flag == 0x10, e["name"], e["extension"], e["sectors"]));
    }
    const CliRun info = runCli({"info", "--json", image.string()});
    out.free = nlohmann::json::parse(info.out)["free_sectors"];
    return out;
}

// The disk made for a case: its image, the files on it (Atari path -> bytes), its folders.
struct MadeDisk {
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> folders;
};

class MachineDos : public ::testing::TestWithParam<DosCase> {
protected:
    TempFolder work;
    fs::path image = work.path() / "disk.atr";

    void cli(const std::vector<std::string>& args) {
        const CliRun r = runCli(args);
        ASSERT_EQ(r.status, 0) << args.front() << ": " << r.err;
    }
    fs::path pcFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path p = work.path() / "pc" / name;
        fs::create_directories(p.parent_path());
        writeFile(p, bytes);
        return p;
    }

    void make(const DosCase& c, const DiskFormat& format, const DosFiles& dos, MadeDisk& disk);
};

// Three quarters of the disk in one file: on the larger disks its sectors reach past 1,023
// (MyDOS links them with whole sector numbers), on the enhanced-density disk past 719 (DOS 2.5's
// second bitmap).
std::size_t largeFileBytes(const DiskFormat& format) {
    const int64_t capacity = (format.sectors - 100) * int64_t{format.sectorSize - 3};
    return static_cast<std::size_t>(std::min<int64_t>(300000, capacity * 3 / 4));
}

void MachineDos::make(const DosCase& c, const DiskFormat& format, const DosFiles& dos,
                      MadeDisk& disk) {
    const fs::path boot = pcFile("boot.bin", dos.boot);
    const std::size_t sectorData = static_cast<std::size_t>(format.sectorSize - 3);
    disk.files["DOS.SYS"] = dos.dosSys;
    disk.files["ALPHA.DAT"] = filePattern(3000, 1);
    disk.files["EXACT.BIN"] = filePattern(4 * sectorData, 2);  // fills its sectors exactly
    disk.files["EMPTY.DAT"] = {};
    disk.files["LARGE.DAT"] = filePattern(largeFileBytes(format), 3);
    std::vector<std::string> opts = format.options;
    if (c.making == Making::New) {
        cli([&] {
            std::vector<std::string> a = {"new", image.string(), "--boot", boot.string()};
            a.insert(a.end(), opts.begin(), opts.end());
            return a;
        }());
        // DOS.SYS after another file: the boot sectors must follow it there.
        for (const char* name : {"ALPHA.DAT", "DOS.SYS", "EXACT.BIN", "EMPTY.DAT", "LARGE.DAT"})
            cli({"put", image.string(), pcFile(name, disk.files[name]).string()});
        return;
    }
    const fs::path tree = work.path() / "tree";
    fs::create_directories(tree);
    // Named to sort before DOS.SYS: build --boot still puts DOS.SYS first.
    writeFile(tree / "ALPHA.DAT", disk.files["ALPHA.DAT"]);
    for (const char* name : {"DOS.SYS", "EXACT.BIN", "EMPTY.DAT", "LARGE.DAT"})
        writeFile(tree / name, disk.files[name]);
    writeFile(tree / "GONE.DAT", filePattern(2000, 4));
    if (format.myDos) {
        fs::create_directories(tree / "GAMES");
        disk.files["GAMES>INNER.DAT"] = filePattern(700, 5);
        writeFile(tree / "GAMES" / "INNER.DAT", disk.files["GAMES>INNER.DAT"]);
        disk.folders.push_back("GAMES");
    }
    cli([&] {
        std::vector<std::string> a = {"build", tree.string(), image.string(), "--boot",
                                      boot.string()};
        a.insert(a.end(), opts.begin(), opts.end());
        return a;
    }());
    disk.files["PUT.DAT"] = filePattern(1234, 6);
    cli({"put", image.string(), pcFile("PUT.DAT", disk.files["PUT.DAT"]).string()});
    cli({"rm", image.string(), "GONE.DAT"});
    cli({"mv", image.string(), "ALPHA.DAT", "RENAMED.DAT"});
    disk.files["RENAMED.DAT"] = disk.files["ALPHA.DAT"];
    disk.files.erase("ALPHA.DAT");
    cli({"lock", image.string(), "RENAMED.DAT"});
    if (format.myDos) {
        cli({"mkdir", image.string(), "NEWDIR"});
        disk.files["NEWDIR>NEW.DAT"] = filePattern(900, 7);
        cli({"put", image.string(), "--to", "NEWDIR",
             pcFile("NEW.DAT", disk.files["NEWDIR>NEW.DAT"]).string()});
        disk.folders.push_back("NEWDIR");
    }
}

// What dostest's W command writes: 5000 bytes, byte i = (i & 255) ^ (i >> 8).
std::string writtenPattern() {
    std::string out(5000, '\0');
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>((i & 255) ^ (i >> 8));
    return out;
}

TEST_P(MachineDos, ReadsAndWritesTheDiskAsKorvelSays) {
    KORVEL_REQUIRE_EMULATOR();
    const DosCase& c = GetParam();
    const DiskFormat& format = diskFormat(c.format);
    const DosFiles& dos = dosFiles(c.dos, format.sectorSize);
    if (!dos.problem.empty()) GTEST_SKIP() << dos.problem;
    MadeDisk disk;
    make(c, format, dos, disk);
    if (HasFatalFailure()) return;
    const CliRun checked = runCli({"check", image.string()});
    ASSERT_EQ(checked.status, 0) << checked.out << checked.err;
    const fs::path before = work.path() / "before.atr";
    fs::copy_file(image, before);

    // The commands, and what each one's output must be.
    std::vector<std::string> commands = {"L D1:*.*"};
    std::map<std::size_t, std::string> listed = {{1, ""}};  // command number -> directory
    std::map<std::size_t, std::string> read;                // command number -> file
    for (const auto& [path, bytes] : disk.files) {
        commands.push_back("C D1:" + path);
        read[commands.size()] = path;
    }
    for (const std::string& dir : disk.folders) {
        commands.push_back("L D1:" + dir + ">*.*");
        listed[commands.size()] = dir;
    }
    commands.push_back("W D1:WRITTEN.DAT");
    commands.push_back("X D1:EXACT.BIN");
    commands.push_back("L D1:*.*");
    const fs::path out = work.path() / "out";
    const EmulatorRun ran = dosRun(image, commands, out, 120);
    ASSERT_EQ(ran.status, 0) << ran.output << slurp(out / "emu.out");
    for (const std::string& line : atariLines(out / "LOG.TXT"))
        EXPECT_NE(line.find("ST=001"), std::string::npos) << line;

    const auto output = [&](std::size_t n) {
        return out / ((n < 10 ? "O0" : "O") + std::to_string(n) + ".DAT");
    };
    for (const auto& [n, dir] : listed) {
        const Listing seen = dosListing(output(n));
        const Listing said = korvelListing(before, dir);
        EXPECT_EQ(seen.entries, said.entries) << "directory " << dir;
        EXPECT_EQ(seen.free, said.free) << "directory " << dir;
    }
    for (const auto& [n, path] : read) {
        const std::vector<uint8_t>& want = disk.files[path];
        EXPECT_EQ(slurp(output(n)), std::string(want.begin(), want.end())) << path;
    }

    // What the DOS wrote and deleted, as korvel-cli reads it.
    const Listing after = dosListing(output(commands.size()));
    const Listing said = korvelListing(image, "");
    EXPECT_EQ(after.entries, said.entries);
    EXPECT_EQ(after.free, said.free);
    const CliRun got = runCli({"get", image.string(), "WRITTEN.DAT"});
    EXPECT_EQ(got.out, writtenPattern());
    const CliRun healthy = runCli({"check", image.string()});
    EXPECT_EQ(healthy.status, 0) << healthy.out;
}

std::vector<DosCase> dosCases() {
    using enum RealDos;
    return {
        {Dos20S, "dos2_sd", Making::Build},        {Dos20S, "dos2_sd", Making::New},
        {Dos20S, "dos2_dd", Making::Build},        {Dos25, "dos25_ed", Making::Build},
        {Dos25, "dos25_ed", Making::New},          {Dos25, "dos2_sd", Making::Build},
        {MyDos, "mydos_sd", Making::Build},        {MyDos, "mydos_sd", Making::New},
        {MyDos, "mydos_ed", Making::Build},        {MyDos, "mydos_dd", Making::Build},
        {MyDos, "mydos_dd", Making::New},          {MyDos, "mydos_4000x128", Making::Build},
        {MyDos, "mydos_2000x256", Making::Build},  {MyDos, "mydos_16384x256", Making::Build},
        {MyDos, "mydos_65535x256", Making::Build},
    };
}

INSTANTIATE_TEST_SUITE_P(RealDos, MachineDos, ::testing::ValuesIn(dosCases()), caseName);

}  // namespace
}  // namespace korvel::test
