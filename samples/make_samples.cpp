// Builds the demo disk images from the project's own content, and a start folder for a first
// run: FOLDER/samples/*.ATR, *.XFD and, unless it exists, FOLDER/korvel.cfg listing them.
// Usage: korvel_samples FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "demo_content.h"
#include "support/disk_image_builder.h"

namespace fs = std::filesystem;
using korvel::samples::Bytes;
using korvel::test::DiskImageBuilder;
using korvel::test::FileOptions;

namespace {

const char* README_EN =
    "WELCOME TO KORVEL\n\n"
    "This demo disk holds one file of every kind KORVEL can show:\n"
    "README.TXT   this text (Show text)\n"
    "LIESMICH.TXT the same in German\n"
    "PACKED.DOC   a packed text, unpacked when shown\n"
    "HELLO.BAS    an Atari BASIC program (Basic listing)\n"
    "DEMO.COM     a binary load file with init and run address\n"
    "             (Segments, Disassemble)\n"
    "SCORES.DAT   a data file (Hex dump)\n\n"
    "More disks: PICTURES.ATR (pictures and fonts), MYDOS.ATR\n"
    "(subdirectories), DOUBLE.ATR (256-byte sectors), ENHANCED.XFD\n"
    "and SPARTA.ATR, which KORVEL refuses with a message.\n";

const char* README_DE =
    "WILLKOMMEN BEI KORVEL\n\n"
    "Diese Demo-Diskette enthaelt ein File jeder Art, die KORVEL\n"
    "anzeigen kann: Texte, einen gepackten Text, ein Basic-Programm,\n"
    "ein Binaerfile und ein Datenfile. Waehlen Sie ein File und einen\n"
    "Befehl aus dem Menue Bearbeiten.\n";

std::string longText() {
    std::string text = "KORVEL PACKED TEXT DEMO\n=======================\n\n";
    for (int i = 1; i <= 40; ++i)
        text +=
            "Line " + std::to_string(i) + ": packed texts repeat themselves, so they pack well.\n";
    return text + "\n----------------------------------------\nEND OF TEXT\n";
}

void demoDisk(const fs::path& folder) {
    DiskImageBuilder b(720, 128);
    b.addFile("README", "TXT", korvel::samples::atasciiText(README_EN));
    b.addFile("LIESMICH", "TXT", korvel::samples::atasciiText(README_DE));
    b.addFile("PACKED", "DOC",
              korvel::samples::packedText(korvel::samples::atasciiText(longText())));
    b.addFile("HELLO", "BAS", korvel::samples::basicProgram());
    b.addFile("DEMO", "COM", korvel::samples::binaryLoadFile());
    Bytes scores;
    for (int i = 0; i < 300; ++i) scores.push_back(static_cast<uint8_t>(i * 37));
    b.addFile("SCORES", "DAT", scores);
    b.setEntry(361, 6, 0x42, 0, 0, "--DEMO-----");  // a comment line of the directory
    b.writeAtr(folder, "DEMO.ATR");
}

void pictureDisk(const fs::path& folder) {
    DiskImageBuilder b(720, 128);
    b.addFile("RINGS", "PIC", korvel::samples::graphics8Picture());
    b.addFile("SUNSET", "MIC", korvel::samples::graphics15Picture());
    b.addFile("BARS", "PIC", korvel::samples::gtiaPicture());
    b.addFile("KOALA", "PIC", korvel::samples::koalaPicture());
    b.addFile("LETTERS", "FNT", korvel::samples::monoFont());
    b.addFile("BRICKS", "FNT", korvel::samples::colourFont());
    b.writeAtr(folder, "PICTURES.ATR");
}

void mydosDisk(const fs::path& folder) {
    DiskImageBuilder b(1040, 128);
    const auto text = [](const std::string& s) { return korvel::samples::atasciiText(s); };
    b.addFile("README", "TXT",
              text("Subdirectories: GAMES, TOOLS and TEXTS.\n"
                   "Double-click one, or press Enter; Esc goes back.\n"));
    const int32_t games = b.addDirectory("GAMES");
    const int32_t tools = b.addDirectory("TOOLS");
    const int32_t texts = b.addDirectory("TEXTS");
    const int32_t arcade = b.addDirectory("ARCADE", games);
    b.addFile("PUZZLE", "TXT", text("A puzzle a day.\n"), FileOptions().inDir(games).mydos());
    b.addFile("RUNNER", "COM", korvel::samples::binaryLoadFile(),
              FileOptions().inDir(arcade).mydos());
    b.addFile("HISCORE", "DAT", text("1000 KORVEL\n"), FileOptions().inDir(arcade).mydos());
    b.addFile("HELLO", "BAS", korvel::samples::basicProgram(), FileOptions().inDir(tools).mydos());
    b.addFile("LETTERS", "FNT", korvel::samples::monoFont(), FileOptions().inDir(tools).mydos());
    for (int i = 1; i <= 3; ++i)
        b.addFile("CHAPTER" + std::to_string(i), "DOC",
                  text("Chapter " + std::to_string(i) + " of the demo book.\n"),
                  FileOptions().inDir(texts).mydos());
    b.writeAtr(folder, "MYDOS.ATR");
}

void otherDensities(const fs::path& folder) {
    DiskImageBuilder dd(720, 256);
    dd.addFile("README", "TXT",
               korvel::samples::atasciiText("A double-density disk: 256 bytes per sector.\n"));
    dd.addFile("DEMO", "COM", korvel::samples::binaryLoadFile());
    dd.addFile("SUNSET", "MIC", korvel::samples::graphics15Picture());
    dd.writeAtr(folder, "DOUBLE.ATR");

    DiskImageBuilder ed(1040, 128);
    ed.addFile("README", "TXT", korvel::samples::atasciiText("An XFD image of 1040 sectors.\n"));
    ed.addFile("KOALA", "PIC", korvel::samples::koalaPicture());
    ed.writeXfd(folder, "ENHANCED.XFD");

    DiskImageBuilder sparta(720, 128);
    sparta.markSparta();
    sparta.writeAtr(folder, "SPARTA.ATR");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvel_samples FOLDER\n");
        return 2;
    }
    const fs::path start = fs::absolute(argv[1]);
    const fs::path samples = start / "samples";
    std::error_code ec;
    fs::create_directories(samples, ec);
    if (ec) {
        std::fprintf(stderr, "korvel_samples: cannot create %s\n", samples.c_str());
        return 1;
    }
    demoDisk(samples);
    pictureDisk(samples);
    mydosDisk(samples);
    otherDensities(samples);
    // A first start lists the demo disks; later runs keep whatever the user chose since.
    if (!fs::exists(start / "korvel.cfg"))
        std::ofstream(start / "korvel.cfg", std::ios::binary)
            << "DOC,TXT\r\nACT,BAT,C__,PAS,SRC,LST\r\nBIN,COM,EXE,OBJ,OVL,SYS\r\nMIC,PIC\r\n"
               "CHR,FNT,ICN,ICO,SET,CRS\r\nBAS\r\n"
            << samples.string() << "/\r\nde\r\n";
    return 0;
}
