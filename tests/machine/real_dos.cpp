/*
 * Fetches the boot sectors and DOS.SYS of a real DOS and caches them for the test run. For
 * 128-byte sectors they are read straight from a test image; for other sizes the DOS first writes
 * them to a blank disk in the emulator, and korvel-cli reads them from there. Failures travel as
 * text in the result rather than as exceptions.
 */
#include "real_dos.h"

#include <map>
#include <mutex>

#include "cli/run_cli.h"
#include "emulator.h"
#include "support/disk_image_builder.h"
#include "support/file_text.h"
#include "support/testdata.h"

namespace korvel::test {

namespace {

namespace fs = std::filesystem;

// The DOS disks the emulator boots into their DOS (see the test data's README).
const char* dosImage(RealDos dos) {
    switch (dos) {
        case RealDos::Dos20S:
            return "images/atari8bitbot_dos2.atr";
        case RealDos::Dos25:
            return "images/atrcopy_tpl_dos2ed+2.5.atr";
        case RealDos::MyDos:
            return "dos/atariterm_mydos.atr";
    }
    return "";
}

// Conversion from char to uint8_t wraps modulo 256, so bytes from $80 up keep their bit pattern.
std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Boot sectors and DOS.SYS of `image` as korvel-cli reads them.
DosFiles filesOf(const fs::path& image, const fs::path& work) {
    DosFiles f;
    const CliRun boot = runCli({"get", "--boot", image.string(), "-o", (work / "boot").string()});
    const CliRun dos = runCli({"get", image.string(), "DOS.SYS", "-o", (work / "dos").string()});
    // Both commands have run by now, so the problem text can hold the errors of both.
    if (boot.status != 0 || dos.status != 0) {
        f.problem = "korvel-cli get: " + boot.err + dos.err;
        return f;
    }
    f.boot = bytesOf(slurp(work / "boot"));
    f.dosSys = bytesOf(slurp(work / "dos"));
    return f;
}

DosFiles makeDosFiles(RealDos dos, int32_t sectorSize) {
    const fs::path source = testdataDir() / dosImage(dos);
    if (!fs::exists(source)) return {{}, {}, "no " + source.string()};
    TempFolder work;
    if (sectorSize == 128) return filesOf(source, work.path());
    // The DOS writes DOS.SYS and its boot sectors onto a blank double-density disk in drive 2.
    const fs::path d1 = work.path() / "d1.atr";
    const fs::path d2 = work.path() / "d2.atr";
    // The DOS boots from a copy because the run changes its disk; the shared test image stays as
    // it was.
    fs::copy_file(source, d1);
    const CliRun blank =
        runCli({"new", d2.string(), "--format", dos == RealDos::MyDos ? "mydos-dd" : "dos2-dd"});
    if (blank.status != 0) return {{}, {}, "korvel-cli new: " + blank.err};
    const EmulatorRun wrote = writeDosFiles(d1, d2, work.path() / "out", 60);
    // The exit status of the emulator is not consulted: what can be read back from drive 2
    // decides, and the emulator's output is added if that reading failed.
    DosFiles f = filesOf(d2, work.path());
    if (!f.problem.empty()) f.problem += "\n" + wrote.output;
    return f;
}

}  // namespace

const char* dosName(RealDos dos) {
    switch (dos) {
        case RealDos::Dos20S:
            return "dos20s";
        case RealDos::Dos25:
            return "dos25";
        case RealDos::MyDos:
            return "mydos";
    }
    return "";
}

const DosFiles& dosFiles(RealDos dos, int32_t sectorSize) {
    static std::mutex lock;
    static std::map<std::pair<RealDos, int32_t>, DosFiles> made;
    // Held while the files are made, so a second caller waits for the result instead of starting
    // its own emulator run. Failures are cached as well. A std::map does not move its elements, so
    // the returned reference outlives later insertions.
    const std::lock_guard<std::mutex> guard(lock);
    auto it = made.find({dos, sectorSize});
    if (it == made.end())
        it = made.emplace(std::pair{dos, sectorSize}, makeDosFiles(dos, sectorSize)).first;
    return it->second;
}

}  // namespace korvel::test
