// Writes the 720-sector benchmark disk (64 files in the root) as FOLDER/bench720.atr; with
// "program" the disk holding a 32 KiB load file as FOLDER/program32k.atr; with "dcm" the
// 720-sector disk as a DiskComm archive, FOLDER/bench720.dcm. Prints the path written.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "bench_images.h"
#include "support/packed_images.h"

namespace {

std::filesystem::path writeDcm(const std::filesystem::path& folder) {
    const std::vector<uint8_t> records = korvel::bench::listedDisk(720).xfdBytes();
    const std::vector<uint8_t> dcm = korvel::test::dcmBytes(128, 720, records);
    const std::filesystem::path path = folder / "bench720.dcm";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(dcm.data()), static_cast<std::streamsize>(dcm.size()));
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const bool known =
        argc == 2 ||
        (argc == 3 && (std::strcmp(argv[2], "program") == 0 || std::strcmp(argv[2], "dcm") == 0));
    if (!known) {
        std::fprintf(stderr, "usage: make_bench_image FOLDER [program|dcm]\n");
        return 2;
    }
    std::filesystem::path path;
    if (argc == 2)
        path = korvel::bench::listedDisk(720).writeAtr(argv[1], "bench720.atr");
    else if (std::strcmp(argv[2], "program") == 0)
        path = korvel::bench::programDisk32k().writeAtr(argv[1], "program32k.atr");
    else
        path = writeDcm(argv[1]);
    std::printf("%s\n", path.c_str());
    return 0;
}
