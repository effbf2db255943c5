// The demo disk images, written by the program's own disk writer (see demo_disks.h).
#include "demo_disks.h"

#include <cstdio>
#include <cstdlib>

#include "demo_content.h"
#include "disk/dos2/disk_edit.h"
#include "disk/image/image_save.h"
#include "support/disk_image_builder.h"
#include "support/sparta_image_builder.h"

namespace korvel::samples {

namespace {

namespace fs = std::filesystem;

// A formatted disk that files and MyDOS subdirectories are added to; a failure is a bug in
// the demo content and stops the program.
class DemoDisk {
public:
    // Formats an empty image in memory; nothing reaches the file system until write. Kind, sector
    // size and sector count must together name a layout that layoutFor knows, since its result is
    // dereferenced at once.
    DemoDisk(disk::DosKind kind, int32_t sectorSize, int32_t sectors,
             disk::Container container = disk::Container::Atr)
        : editor_(
              disk::DiskEditor::format(*disk::layoutFor(kind, sectorSize, sectors), container)) {}

    // Name and extension are joined with a dot before parsing, so CHAPTER1 and DOC become
    // CHAPTER1.DOC. A directory given in dir has to be added first.
    void addFile(const std::string& name, const std::string& ext, const Bytes& data,
                 const std::string& dir = "") {
        must(editor_.put(dir, *disk::typedName(name + "." + ext), data, false), name);
    }
    void addDirectory(const std::string& path) { must(editor_.makeDirectory(path), path); }
    // A directory entry of no sectors that only shows a line of text in the listing.
    void commentLine(int32_t slot, const std::string& text) { comments_.emplace_back(slot, text); }

    // The comment entries go into an image parsed again from the editor's bytes, after all files
    // are in place, so the editor itself stays unchanged. The container is passed along because an
    // XFD image has no header to recognise it by.
    void write(const fs::path& path) const {
        auto image =
            *disk::parseImage(editor_.bytes(), editor_.image().container == disk::Container::Xfd);
        // The directory starts at sector 361 with eight 16-byte entries per sector: slot 6 is at
        // byte 96 of sector 361, slot 8 at the start of 362. The entry is overwritten whatever it
        // holds, so the slot must not belong to a file.
        for (const auto& [slot, text] : comments_) {
            auto entry =
                image.sector(361 + slot / 8).subspan(static_cast<std::size_t>(slot % 8) * 16, 16);
            // Clearing first leaves the sector count and start sector at 0, so the entry claims no
            // space. The 11 name bytes are then padded with blanks, and longer text is cut.
            std::fill(entry.begin(), entry.end(), 0);
            entry[0] = 0x42;  // in use, created by DOS 2: listed like a file
            for (std::size_t i = 0; i < 11; ++i)
                entry[5 + i] = static_cast<uint8_t>(i < text.size() ? text[i] : ' ');
        }
        if (!disk::saveNewImage(path.string(), disk::imageBytes(image), true).ok()) {
            std::fprintf(stderr, "korvel_samples: cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }

private:
    disk::DiskEditor editor_;
    std::vector<std::pair<int32_t, std::string>> comments_;

    static void must(const disk::EditError& error, const std::string& what) {
        // An EditError that converts to false means success. Otherwise the program ends with
        // status 1, so callers need no checks of their own.
        if (!error) return;
        std::fprintf(stderr, "korvel_samples: cannot add %s (%d)\n", what.c_str(),
                     static_cast<int>(error.kind));
        std::exit(1);
    }
};

// The file list in this text is typed by hand: keep it in step with the files demoDisk adds and
// the image names used below.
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

// Umlauts are spelled out (enthaelt, Menue) because atasciiText turns every char into one byte and
// has no mapping for them.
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
    DemoDisk b(disk::DosKind::Dos2, 128, 720);
    b.addFile("README", "TXT", korvel::samples::atasciiText(README_EN));
    b.addFile("LIESMICH", "TXT", korvel::samples::atasciiText(README_DE));
    // Line ends must be converted before packing. Done afterwards, the conversion would also turn
    // any count or distance byte of 10 into 155.
    b.addFile("PACKED", "DOC",
              korvel::samples::packedText(korvel::samples::atasciiText(longText())));
    b.addFile("HELLO", "BAS", korvel::samples::basicProgram());
    b.addFile("DEMO", "COM", korvel::samples::binaryLoadFile());
    Bytes scores;
    // The cast keeps the low eight bits: 7 * 37 = 259 is stored as 3. As 37 is odd, the first 256
    // bytes take every value once, and the last 44 repeat the start.
    for (int i = 0; i < 300; ++i) scores.push_back(static_cast<uint8_t>(i * 37));
    b.addFile("SCORES", "DAT", scores);
    // Slot 6 follows the six files above, which are expected in slots 0-5. Adding a file means
    // moving this number too.
    b.commentLine(6, "--DEMO-----");
    b.write(folder / "DEMO.ATR");
}

void pictureDisk(const fs::path& folder) {
    DemoDisk b(disk::DosKind::Dos2, 128, 720);
    // RINGS.PIC and BARS.PIC are both 7680 raw bytes, so neither size nor extension tells the
    // one-bit picture from the 16-level one.
    b.addFile("RINGS", "PIC", korvel::samples::graphics8Picture());
    b.addFile("SUNSET", "MIC", korvel::samples::graphics15Picture());
    b.addFile("BARS", "PIC", korvel::samples::gtiaPicture());
    b.addFile("KOALA", "PIC", korvel::samples::koalaPicture());
    b.addFile("LETTERS", "FNT", korvel::samples::monoFont());
    b.addFile("BRICKS", "FNT", korvel::samples::colourFont());
    b.write(folder / "PICTURES.ATR");
}

void mydosDisk(const fs::path& folder) {
    DemoDisk b(disk::DosKind::MyDos, 128, 1040);
    const auto text = [](const std::string& s) { return korvel::samples::atasciiText(s); };
    b.addFile("README", "TXT",
              text("Subdirectories: GAMES, TOOLS and TEXTS.\n"
                   "Double-click one, or press Enter; Esc goes back.\n"));
    // A parent has to come before its subdirectory, so GAMES precedes GAMES>ARCADE, and all four
    // are made before files go into them.
    for (const char* dir : {"GAMES", "TOOLS", "TEXTS", "GAMES>ARCADE"}) b.addDirectory(dir);
    b.addFile("PUZZLE", "TXT", text("A puzzle a day.\n"), "GAMES");
    b.addFile("RUNNER", "COM", korvel::samples::binaryLoadFile(), "GAMES>ARCADE");
    b.addFile("HISCORE", "DAT", text("1000 KORVEL\n"), "GAMES>ARCADE");
    b.addFile("HELLO", "BAS", korvel::samples::basicProgram(), "TOOLS");
    b.addFile("LETTERS", "FNT", korvel::samples::monoFont(), "TOOLS");
    // CHAPTER plus one digit fills the eight characters of a DOS name, so this numbering ends at
    // 9.
    for (int i = 1; i <= 3; ++i)
        b.addFile("CHAPTER" + std::to_string(i), "DOC",
                  text("Chapter " + std::to_string(i) + " of the demo book.\n"), "TEXTS");
    b.write(folder / "MYDOS.ATR");
}

void otherDensities(const fs::path& folder) {
    DemoDisk dd(disk::DosKind::Dos2, 256, 720);
    dd.addFile("README", "TXT",
               korvel::samples::atasciiText("A double-density disk: 256 bytes per sector.\n"));
    dd.addFile("DEMO", "COM", korvel::samples::binaryLoadFile());
    dd.addFile("SUNSET", "MIC", korvel::samples::graphics15Picture());
    dd.write(folder / "DOUBLE.ATR");

    // The container chosen here has to match the .XFD name given below, as write takes the path as
    // it is.
    DemoDisk ed(disk::DosKind::Dos25, 128, 1040, disk::Container::Xfd);
    ed.addFile("README", "TXT", korvel::samples::atasciiText("An XFD image of 1040 sectors.\n"));
    ed.addFile("KOALA", "PIC", korvel::samples::koalaPicture());
    ed.write(folder / "ENHANCED.XFD");

    // SpartaDOS is not written by the disk writer: the test builder makes a real one, which
    // the desktop program refuses and korvel-cli reads.
    test::SpartaImageBuilder sparta(720, 128, "DEMO");
    sparta.addFile("README", "TXT",
                   korvel::samples::atasciiText("A SpartaDOS disk: korvel-cli reads it, the "
                                                "desktop program refuses it.\n"));
    // The returned number identifies the directory to addFile, so it must be created before
    // DEMO.COM is added to it.
    const int32_t games = sparta.addDirectory("GAMES");
    sparta.addFile("DEMO", "COM", korvel::samples::binaryLoadFile(), games);
    sparta.writeAtr(folder, "SPARTA.ATR");
}

}  // namespace

// The four steps are independent and each writes its own images. A failure that ends the program
// leaves the images already written in the folder.
void writeDemoDisks(const fs::path& folder) {
    demoDisk(folder);
    pictureDisk(folder);
    mydosDisk(folder);
    otherDensities(folder);
}

}  // namespace korvel::samples
