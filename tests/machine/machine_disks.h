#pragma once
// The disk formats the machine tests make with korvel-cli, and small helpers around them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvel::test {

struct DiskFormat {
    const char* name;                  // for the test's name
    std::vector<std::string> options;  // korvel-cli's --format options
    int32_t sectors;
    int32_t sectorSize;
    bool myDos;  // subdirectories
};

// Every --format, MyDOS disks of 4,000 sectors of 128 bytes and of 2,000, 16,384 and 65,535
// sectors of 256 bytes.
const std::vector<DiskFormat>& diskFormats();
const DiskFormat& diskFormat(const std::string& name);

void writeFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes);
void writeFile(const std::filesystem::path& p, const std::string& bytes);
// Bytes that differ from sector to sector: a misplaced sector shows.
std::vector<uint8_t> filePattern(std::size_t n, uint8_t seed);

}  // namespace korvel::test
