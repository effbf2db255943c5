// Writes the 720-sector benchmark disk (64 files in the root) as FOLDER/bench720.atr.
#include <cstdio>

#include "bench_images.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bench_image FOLDER\n");
        return 2;
    }
    const auto path = korvel::bench::listedDisk(720).writeAtr(argv[1], "bench720.atr");
    std::printf("%s\n", path.c_str());
    return 0;
}
