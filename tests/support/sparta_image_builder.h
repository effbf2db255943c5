#pragma once
// Builds SpartaDOS disk images in memory for tests: the boot sector's file-system fields, the
// bitmap, the main directory and subdirectories as files of 23-byte entries, and files as
// chains of sector maps (several maps for long files); deleted entries and raw pokes for
// damaged variants. Written as ATR files through DiskImageBuilder.
//
//   SpartaImageBuilder b(720, 128);
//   b.addFile("HELLO", "TXT", bytes);                 // into the main directory
//   int32_t games = b.addDirectory("GAMES");          // a subdirectory
//   SpartaEntry e = b.addFile("PACMAN", "COM", data, games);
//   b.poke(b.maps(e)[0], 0, {...});                    // damage its map
//   b.writeAtr(folder, "SD.ATR");
//
// Sectors are taken upward from sector 5 (1-3 boot, 4 on the bitmap); the bitmap and the boot
// sector's free count always match the sectors in use.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/disk_image_builder.h"

namespace korvel::test {

// An entry as added: its directory, its slot there (0 is the directory's own header entry).
struct SpartaEntry {
    int32_t dir = 0;
    int32_t slot = 0;
};

class SpartaImageBuilder {
public:
    static constexpr std::array<uint8_t, 6> STAMP = {21, 2, 17, 17, 33, 2};  // 21-02-17 17:33:02

    SpartaImageBuilder(int32_t sectors = 720, int32_t sectorSize = 128,
                       std::string_view volume = "KORVEL");

    int32_t sectorSize() const { return disk_.sectorSize(); }
    // Data sectors one map holds.
    int32_t perMap() const { return (sectorSize() - 4) / 2; }

    // Adds a file with `data` to directory `dir` (0 is the main directory).
    SpartaEntry addFile(std::string_view name, std::string_view ext, std::span<const uint8_t> data,
                        int32_t dir = 0, const std::array<uint8_t, 6>& stamp = STAMP);
    SpartaEntry addFile(std::string_view name, std::string_view ext, std::string_view text,
                        int32_t dir = 0);
    // Adds a subdirectory to `parent`; returns its number for addFile/addDirectory.
    int32_t addDirectory(std::string_view name, int32_t parent = 0);
    // Adds a file and deletes it again: flag 0x10, its sectors free in the bitmap.
    SpartaEntry addDeleted(std::string_view name, std::string_view ext,
                           std::span<const uint8_t> data, int32_t dir = 0);
    // Adds a raw entry (any flag, map and length) to directory `dir`.
    SpartaEntry addRawEntry(int32_t dir, uint8_t flag, int32_t firstMap, int32_t length,
                            std::string_view name11);

    // The map sectors and data sectors of an entry's file; the first map of directory `dir`.
    std::vector<int32_t> maps(const SpartaEntry& e);
    std::vector<int32_t> dataSectors(const SpartaEntry& e);
    int32_t directoryMap(int32_t dir) const;
    // Makes data sector `index` of an entry's file a hole (map entry 0, the sector freed).
    void punchHole(const SpartaEntry& e, int32_t index);
    // Overwrites an entry's length field (bytes 3-5).
    void setLength(const SpartaEntry& e, int32_t length);
    // Overwrites bytes of a sector (bytes 9-10, 16-17 ... of sector 1 for the boot fields).
    void poke(int32_t sector, int32_t offset, std::initializer_list<uint8_t> bytes);
    std::vector<uint8_t>& sector(int32_t n) { return disk_.sector(n); }

    std::vector<uint8_t> atrBytes(const AtrOptions& options = {}) const;
    std::filesystem::path writeAtr(const std::filesystem::path& folder, const std::string& name,
                                   const AtrOptions& options = {}) const;

private:
    struct Directory {
        int32_t firstMap = 0;
        int32_t parent = -1;         // -1 for the main directory
        int32_t parentSlot = 0;      // its entry in the parent
        std::vector<uint8_t> bytes;  // the directory file, header entry first
    };
    DiskImageBuilder disk_;
    std::vector<bool> used_;
    std::vector<Directory> dirs_;

    int32_t allocate();
    void setUsed(int32_t sector, bool used);
    int32_t writeChain(std::span<const uint8_t> data, int32_t firstMap = 0);
    std::vector<uint8_t>& entryBytes(const SpartaEntry& e, std::size_t& at);
    SpartaEntry appendEntry(int32_t dir, const std::array<uint8_t, 23>& entry);
    void flush(int32_t dir);
};

}  // namespace korvel::test
