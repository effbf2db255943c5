#pragma once
// A folder with a small DOS 2 / MyDOS disk for the korvel-cli tests:
//   root:  AUTORUN.SYS (3 sectors, at 4), GAME.COM (1, at 7), GAMES> (8, at 8)
//   GAMES: PACMAN.COM (MyDOS file, 2 sectors, at 16), ARCADE> (8, at 18)
//   ARCADE: README.TXT (ATASCII text, at 26)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_cli.h"
#include "support/disk_image_builder.h"

namespace korvel::test {

inline std::vector<uint8_t> sampleBytes(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 13);
    return bytes;
}

// "Hello" EOL "Gr" ATASCII-ü "n" EOL, in ATASCII.
inline const std::string kReadme = "Hello\x9bGr\x0an\x9b";

class CliTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::vector<uint8_t> autorun = sampleBytes(375, 1);  // 3 full 128-byte sectors
    std::vector<uint8_t> pacman = sampleBytes(200, 7);

    DiskImageBuilder sampleDisk() const {
        DiskImageBuilder b(720, 128);
        b.addFile("AUTORUN", "SYS", autorun);
        b.addFile("GAME", "COM", sampleBytes(10, 3));
        const int32_t games = b.addDirectory("GAMES");
        b.addFile("PACMAN", "COM", pacman, FileOptions().inDir(games).mydos());
        const int32_t arcade = b.addDirectory("ARCADE", games);
        b.addFile("README", "TXT", kReadme, FileOptions().inDir(arcade).mydos());
        b.setFreeCount(680);
        return b;
    }
    std::string writeSample(const std::string& name = "TEST.ATR") const {
        return sampleDisk().writeAtr(folder.path(), name).string();
    }
};

}  // namespace korvel::test
