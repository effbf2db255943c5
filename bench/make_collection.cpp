// Writes a benchmark collection: COUNT small DOS 2 disks in folders of 100 (FOLDER/dNN/),
// each with a text file of its own words, a BASIC-like data file and a binary load file; every
// tenth disk is a copy of the one before it, under another name. With --zip each disk is written
// alone into a zip of its own (FOLDER/dNN/DISKn.zip holding DISKn.ATR).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/archive_files.h"
#include "support/disk_image_builder.h"

namespace {

korvel::test::DiskImageBuilder disk(int n) {
    korvel::test::DiskImageBuilder b;
    std::string text = "DISK " + std::to_string(n) + " OF THE COLLECTION\x9b";
    for (int line = 0; line < 20; ++line)
        text += "LINE " + std::to_string(line) + " WORD" + std::to_string(n * 7 + line) + "\x9b";
    b.addFile("README", "TXT", text);
    std::vector<uint8_t> load = {0xFF, 0xFF, 0x00, 0x20, 0xFF, 0x21};
    for (int i = 0; i < 512; ++i) load.push_back(static_cast<uint8_t>(i * 31 + n));
    b.addFile("GAME", "COM", load);
    b.addFile("SCORES", "DAT", std::vector<uint8_t>(300, static_cast<uint8_t>(n)));
    b.writeBitmap();
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    const bool zip = argc == 4 && std::string(argv[3]) == "--zip";
    if (argc != 3 && !zip) {
        std::fprintf(stderr, "usage: make_collection FOLDER COUNT [--zip]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        char folder[16];
        std::snprintf(folder, sizeof folder, "d%02d", i / 100);
        std::filesystem::create_directories(root / folder);
        const int content = i % 10 == 9 ? i - 1 : i;
        const std::string name = "DISK" + std::to_string(i);
        if (!zip) {
            disk(content).writeAtr(root / folder, name + ".ATR");
            continue;
        }
        const std::vector<uint8_t> bytes = korvel::test::archiveBytes(
            korvel::test::ArchiveKind::Zip, {{name + ".ATR", disk(content).atrBytes()}});
        std::FILE* out = std::fopen((root / folder / (name + ".zip")).c_str(), "wb");
        if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) return 1;
        std::fclose(out);
    }
    return 0;
}
