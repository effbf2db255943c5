#pragma once
// Images of protected disks: ATX (track records of a drive's view, "AT8X") and PRO (sector
// records with extra copies). A plain ATR cannot hold what makes them protected: sectors that
// are missing, recorded more than once, or read with an error. Both are read into the plain
// view every command works on (each sector's first good copy, else its first copy, zeros for a
// missing one) and the protection is kept beside it, sector by sector.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace korvel::disk::inline containers {

// The floppy controller's status bits as ATX records them (0 = read without error).
inline constexpr uint8_t FDC_LOST_DATA = 0x04;
inline constexpr uint8_t FDC_CRC_ERROR = 0x08;
inline constexpr uint8_t FDC_NOT_FOUND = 0x10;
inline constexpr uint8_t FDC_DELETED = 0x20;  // deleted data mark: the copy reads differently

// One recording of a sector on the disk, as the drive returns it.
struct SectorCopy {
    uint8_t status = 0;  // controller status, 0 = good (see FDC_*)
    bool weak = false;   // bytes a drive reads differently each time
    std::vector<uint8_t> data;
    bool good() const { return status == 0 && !weak; }
};

// The sectors that are not one good copy: missing (no copy at all), duplicated, flagged.
struct Protection {
    std::map<int32_t, std::vector<SectorCopy>> sectors;  // sector number -> copies (none: missing)
    bool empty() const { return sectors.empty(); }
    std::vector<int32_t> missing() const;
    std::vector<int32_t> duplicated() const;
    std::vector<int32_t> crcErrors() const;
    std::vector<int32_t> weak() const;
    std::vector<int32_t> otherErrors() const;  // not found, lost data and other statuses
};

// A protected image read into its plain view.
struct ProtectedImage {
    int32_t sectorSize = 128;
    int32_t sectorCount = 720;
    std::vector<uint8_t> records;  // sectorCount records of sectorSize bytes
    Protection protection;
};

enum class ProtectedFault { None, NotThisFormat, Damaged };

struct ProtectedRead {
    ProtectedFault fault = ProtectedFault::None;
    ProtectedImage image;
    std::string detail;  // what is damaged, in a few words
};

// An ATX file (signature "AT8X"): single, enhanced or double density as its header says.
ProtectedRead readAtx(std::span<const uint8_t> file);
// A PRO file (16-byte header, 'P' at byte 2, records of 12 + 128 bytes).
ProtectedRead readPro(std::span<const uint8_t> file);

// The plain view of `count` sectors from each sector's copies (index 0 = sector 1): the first
// good copy, else the first, zeros for none; the irregular sectors go into `protection`.
ProtectedImage plainView(int32_t sectorSize, std::vector<std::vector<SectorCopy>> copies);

}  // namespace korvel::disk::inline containers
