// korvel-cli get and text on builder-made images.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "cli_fixture.h"

namespace korvel::test {
namespace {

// Keeps zero bytes, so binary data can be compared with the captured output in full.
std::string asString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Gives an empty string for a missing file too, so a comparison with expected content also proves
// that the file is there.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(CliTest, GetWritesTheRawBytesToStdout) {
    const std::string image = writeSample();
    const CliRun r = runCli({"get", image, "AUTORUN.SYS"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, asString(autorun));
    // A MyDOS file in a subdirectory, named in lower case with "/".
    EXPECT_EQ(runCli({"get", image, "games/pacman.com"}).out, asString(pacman));
}

// 50000 bytes fill 400 sectors of 125 data bytes and need a second buffer after the first 32768
// bytes.
TEST_F(CliTest, GetReadsFilesBeyondThe32KiBBuffer) {
    DiskImageBuilder b(720, 128);
    const std::vector<uint8_t> big = sampleBytes(50000, 9);
    b.addFile("BIG", "DAT", big);
    const CliRun r = runCli({"get", b.writeAtr(folder.path(), "B.ATR").string(), "BIG.DAT"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, asString(big));
}

TEST_F(CliTest, GetWritesAnOutputFileInOneStep) {
    const std::filesystem::path out = folder.path() / "pacman.com";
    // The output file exists beforehand with other content, so the run has to replace it and not
    // just create it.
    writeBytes(folder.path(), "pacman.com", {'o', 'l', 'd'});
    const CliRun r = runCli({"get", writeSample(), "GAMES>PACMAN.COM", "-o", out.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(out), asString(pacman));
    // Nothing but the image and the output file is left in the folder.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path()))
        ++files;
    // The two are TEST.ATR and pacman.com; a temporary file left beside the output would make it
    // three.
    EXPECT_EQ(files, 2);
}

// Covers three causes of failure: an entry missing on the disk, an output path in a folder that
// doesn't exist, and an output path that is itself a folder. In the first one the old output must
// survive with its three bytes.
TEST_F(CliTest, GetThatFailsLeavesAnExistingOutputAlone) {
    const std::filesystem::path out = folder.path() / "keep.bin";
    writeBytes(folder.path(), "keep.bin", {'o', 'l', 'd'});
    const CliRun r = runCli({"get", writeSample(), "MISSING.COM", "-o", out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(out), "old");
    // The error names the output path and its cause in words.
    const std::string noFolder = (folder.path() / "no/x.bin").string();
    const CliRun missing = runCli({"get", writeSample(), "GAME.COM", "-o", noFolder});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "No such file or directory (I/O-Error #2): " + noFolder + "\n");
    const CliRun toFolder = runCli({"get", writeSample(), "GAME.COM", "-o", folder.str()});
    EXPECT_EQ(toFolder.status, 1);
    EXPECT_EQ(toFolder.err, "Is a directory (I/O-Error #21): " + folder.str() + "\n");
}

TEST_F(CliTest, GetOfABrokenChainKeepsWhatItReadButFails) {
    DiskImageBuilder b(720, 128);
    const uint16_t first = b.addFile("LOOP", "DAT", sampleBytes(250, 1));
    // 250 bytes are two full sectors of 125, and the link turns the end of the file into a loop.
    // Both sectors are read once before the loop is noticed, so stdout holds the 250 bytes exactly
    // once and only the status and stderr tell of the damage.
    b.setLink(first + 1, first, 125);  // the second sector points back at the first
    const CliRun r = runCli({"get", b.writeAtr(folder.path(), "L.ATR").string(), "LOOP.DAT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Sector chain broken, file incomplete: LOOP.DAT\n");
    EXPECT_EQ(r.out, asString(sampleBytes(250, 1)));
}

TEST_F(CliTest, TextPrintsUtf8Lines) {
    const CliRun r = runCli({"text", writeSample(), "GAMES>ARCADE>README.TXT"});
    EXPECT_EQ(r.status, 0) << r.err;
    // In the sample text byte $9B ends a line and byte $0A is the letter ü, which comes out as two
    // bytes of UTF-8.
    EXPECT_EQ(r.out, "Hello\nGrün\n");
}

TEST_F(CliTest, TextTakesTheEndOfLineCode) {
    DiskImageBuilder b(720, 128);
    b.addFile("UNIX", "TXT", std::string("one\ntwo\n"));
    const std::string image = b.writeAtr(folder.path(), "U.ATR").string();
    // Byte 10 is the Atari's German u-umlaut unless it is made the end of line.
    EXPECT_EQ(runCli({"text", image, "UNIX.TXT"}).out, "oneütwoü\n");
    EXPECT_EQ(runCli({"text", image, "UNIX.TXT", "--eol", "10"}).out, "one\ntwo\n");
}

TEST_F(CliTest, TextSaysWhereItStopsALongFile) {
    // Each line is 79 letters and the end of line, 80 bytes, so the text reaches exactly 40000
    // bytes after 500 lines.
    std::string line(79, 'A');
    line += '\x9b';
    std::string text;
    while (text.size() < 40000) text += line;
    DiskImageBuilder b(720, 128);
    b.addFile("LONG", "TXT", text);
    const CliRun r = runCli({"text", b.writeAtr(folder.path(), "T.ATR").string(), "LONG.TXT"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 80), std::string(79, 'A') + "\n");
    // The cut at 32768 falls inside a line: 409 whole lines take 32720 bytes, and the 48 letters
    // left over get a newline of their own, which makes 410.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 32768 / 80 + 1);
    // Cutting is a notice and not an error, so the status stays 0.
    EXPECT_EQ(r.err, "Text cut after 32768 bytes: LONG.TXT\n");
}

// Both commands must find out that the entry is a directory before they write anything, hence the
// empty stdout.
TEST_F(CliTest, GetAndTextRefuseDirectories) {
    const std::string image = writeSample();
    for (const char* cmd : {"get", "text"}) {
        const CliRun r = runCli({cmd, image, "GAMES"});
        EXPECT_EQ(r.status, 1) << cmd;
        EXPECT_EQ(r.err, "Is a directory, not a file: GAMES\n") << cmd;
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace korvel::test
