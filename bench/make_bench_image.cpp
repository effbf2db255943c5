// Writes the 720-sector benchmark disk (64 files in the root) as FOLDER/bench720.atr, or with
// "program" the disk holding a 32 KiB load file as FOLDER/program32k.atr; prints its path.
#include <cstdio>
#include <cstring>

#include "bench_images.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "program") != 0)) {
        std::fprintf(stderr, "usage: make_bench_image FOLDER [program]\n");
        return 2;
    }
    const auto path = argc == 3
                          ? korvel::bench::programDisk32k().writeAtr(argv[1], "program32k.atr")
                          : korvel::bench::listedDisk(720).writeAtr(argv[1], "bench720.atr");
    std::printf("%s\n", path.c_str());
    return 0;
}
