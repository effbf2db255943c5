#pragma once
// The PC folder list: subfolders for navigation, then the ATR and XFD images.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvel::disk {

inline constexpr int32_t PLISTE_ROWS = 512;

struct PFILES {
    std::string NAME;  // "[name]" for a folder, the bare file name for an image
    int32_t SIZE = 0;  // bytes (low 32 bits); 0 for folders
};

struct PcFolder {
    std::array<PFILES, PLISTE_ROWS> PLISTE{};
    bool truncated = false;  // the folder held more entries than PLISTE takes

    // Empties PLISTE.
    void PPUFFERCLEAR();
    // Lists DIR (path ending in "/"): folders (with "[..]" except at "/", dot-folders hidden),
    // then *.ATR, then *.XFD, each group sorted by name without regard to case. Last index,
    // -1 when nothing found or the folder cannot be read. Stops at 512 entries.
    int32_t PCLISTE(const std::string& DIR);
    // The list lines of entries 0..LAENGE: NAME, and for SIZE > 0 padded to 21 plus the size.
    std::vector<std::string> ZEIGEPCFILES(int32_t LAENGE) const;
};

// One PC list line of an entry.
std::string pcListLine(const PFILES& entry);

}  // namespace korvel::disk
