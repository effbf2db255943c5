/*
 * Keeps one fixed table of disk formats, each row pairing the korvel-cli options for a disk with
 * the geometry those options ask for, so tests can loop over the table or fetch a row by name. The
 * other helpers fill host files with known bytes.
 */
#include "machine_disks.h"

#include <fstream>

namespace korvel::test {

// Built on the first call and shared from then on, so references to its rows stay valid.
const std::vector<DiskFormat>& diskFormats() {
    static const std::vector<DiskFormat> formats = {
        {"dos2_sd", {"--format", "dos2-sd"}, 720, 128, false},
        {"dos25_ed", {"--format", "dos25-ed"}, 1040, 128, false},
        {"dos2_dd", {"--format", "dos2-dd"}, 720, 256, false},
        {"mydos_sd", {"--format", "mydos-sd"}, 720, 128, true},
        {"mydos_ed", {"--format", "mydos-ed"}, 1040, 128, true},
        {"mydos_dd", {"--format", "mydos-dd"}, 720, 256, true},
        {"mydos_4000x128",
         {"--format", "mydos", "--sectors", "4000", "--sector-size", "128"},
         4000,
         128,
         true},
        {"mydos_2000x256",
         {"--format", "mydos", "--sectors", "2000", "--sector-size", "256"},
         2000,
         256,
         true},
        {"mydos_16384x256",
         {"--format", "mydos", "--sectors", "16384", "--sector-size", "256"},
         16384,
         256,
         true},
        {"mydos_65535x256",
         {"--format", "mydos", "--sectors", "65535", "--sector-size", "256"},
         65535,
         256,
         true},
    };
    return formats;
}

// An unknown name yields the first row, dos2_sd.
const DiskFormat& diskFormat(const std::string& name) {
    for (const DiskFormat& f : diskFormats())
        if (name == f.name) return f;
    return diskFormats().front();
}

void writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

std::vector<uint8_t> filePattern(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> out(n);
    // i * 31 alone repeats its low byte after 256 steps; the term i >> 7 grows by one per 128
    // bytes and breaks that up. With seed 1, byte 0 is 1 and byte 256 is 3, not 1 again.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((i * 31 + seed) ^ (i >> 7));
    return out;
}

}  // namespace korvel::test
