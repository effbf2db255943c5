// Builds the demo disk images from the project's own content, and a start folder for a first
// run: FOLDER/samples/*.ATR, *.XFD and, unless it exists, FOLDER/korvel.cfg listing them.
// Usage: korvel_samples FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "demo_disks.h"

namespace fs = std::filesystem;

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
    korvel::samples::writeDemoDisks(samples);
    // A first start lists the demo disks; later runs keep whatever the user chose since.
    if (!fs::exists(start / "korvel.cfg"))
        std::ofstream(start / "korvel.cfg", std::ios::binary)
            << "DOC,TXT\r\nACT,BAT,C__,PAS,SRC,LST\r\nBIN,COM,EXE,OBJ,OVL,SYS\r\nMIC,PIC\r\n"
               "CHR,FNT,ICN,ICO,SET,CRS\r\nBAS\r\n"
            << samples.string() << "/\r\nde\r\n";
    return 0;
}
