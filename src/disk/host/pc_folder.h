#pragma once
// The PC folder list: subfolders for navigation, then the ATR and XFD images.
#include <cstdint>
#include <string>
#include <vector>

namespace korvel::disk::inline host {

struct PFILES {
    std::string NAME;       // "[name]" for a folder, the bare file name for an image
    int32_t SIZE = 0;       // bytes (low 32 bits); 0 for folders
    bool isFolder = false;  // what the entry is: a 0-byte image is no folder
};

struct PcFolder {
    // Every listed entry: collectors keep folders of thousands of images, so there is no limit.
    std::vector<PFILES> PLISTE;

    // Empties PLISTE.
    void PPUFFERCLEAR();
    // Lists DIR (path ending in "/"): folders (with "[..]" except at "/", dot-folders hidden),
    // then *.ATR, then *.XFD, each group sorted by name without regard to case. Last index,
    // -1 when nothing found or the folder cannot be read.
    int32_t PCLISTE(const std::string& DIR);
    // The list lines of entries 0..LAENGE (at most the listed ones), as pcListLine gives them.
    std::vector<std::string> ZEIGEPCFILES(int32_t LAENGE) const;
};

// Characters before an image's size in its list line (the size column).
inline constexpr std::size_t PC_LINE_WIDTH = 21;

// One PC list line: a folder's NAME; an image's NAME padded with spaces to 21 characters (UTF-8
// characters, not bytes, so the sizes line up in the list), at least one space, and its size.
std::string pcListLine(const PFILES& entry);

}  // namespace korvel::disk::inline host
