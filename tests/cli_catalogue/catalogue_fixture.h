#pragma once
// A small collection for the catalogue tests, in nested folders:
//   A.ATR           README.TXT ("HELLO WORLD", "GRÜN"), GAME.COM (load file, RUN $2000),
//                   GAMES>SCORE.BAS (a BASIC program printing "HIGH SCORE")
//   sub/A_COPY.ATR  the same bytes as A.ATR under another name
//   sub/deep/B.ATR  SNAKE.BAS, DATA.DAT
//   C.XFD           NOTES.TXT ("CAMEL")
//   junk.atr        no disk image at all
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "support/basic_tokenizer.h"
#include "support/disk_image_builder.h"

namespace korvel::test {

class CatalogueTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path coll = folder.path() / "coll";
    std::string db = (coll / "korvel-index.sqlite").string();

    static std::vector<uint8_t> loadFile() {
        // $FFFF header, one segment $2000-$2002, the RUN vector $02E0-$02E1 = $2000.
        return {0xFF, 0xFF, 0x00, 0x20, 0x02, 0x20, 0xA9, 0x00,
                0x60, 0xE0, 0x02, 0xE1, 0x02, 0x00, 0x20};
    }
    static DiskImageBuilder diskA() {
        DiskImageBuilder b;
        b.addFile("README", "TXT", std::string("HELLO WORLD\x9bGR\x0aN\x9b"));
        b.addFile("GAME", "COM", loadFile());
        const int32_t games = b.addDirectory("GAMES");
        b.addFile("SCORE", "BAS", tokenizeBasic({"10 PRINT \"HIGH SCORE\""}),
                  FileOptions().inDir(games).mydos());
        b.writeBitmap();
        return b;
    }
    static DiskImageBuilder diskB(bool extra = false) {
        DiskImageBuilder b;
        b.addFile("SNAKE", "BAS", tokenizeBasic({"10 PRINT \"SNAKE\"", "20 GOTO 10"}));
        b.addFile("DATA", "DAT", std::vector<uint8_t>{1, 2, 3, 4, 5});
        if (extra) b.addFile("LEVEL2", "TXT", std::string("TREASURE CAVE\x9b"));
        b.writeBitmap();
        return b;
    }
    void buildCollection() {
        std::filesystem::create_directories(coll / "sub" / "deep");
        diskA().writeAtr(coll, "A.ATR");
        diskA().writeAtr(coll / "sub", "A_COPY.ATR");
        diskB().writeAtr(coll / "sub" / "deep", "B.ATR");
        DiskImageBuilder c;
        c.addFile("NOTES", "TXT", std::string("CAMEL\x9b"));
        c.writeXfd(coll, "C.XFD");
        std::ofstream(coll / "junk.atr") << "no disk image";
    }
    std::string path(const std::string& relative) const { return (coll / relative).string(); }
};

}  // namespace korvel::test
