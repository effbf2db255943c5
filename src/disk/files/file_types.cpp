// File classes by extension: the first class list that contains the extension names it.
#include <array>

#include "common/strings.h"
#include "disk/atari_disk.h"

namespace korvel::disk {

namespace {
struct FileClass {
    std::string ExtensionLists::*list;
    int row;  // H_STA row of the class text
};
constexpr std::array<FileClass, 6> CLASSES = {{
    {&ExtensionLists::EXT_BIN, 4},
    {&ExtensionLists::EXT_TXT, 5},
    {&ExtensionLists::EXT_QUE, 6},
    {&ExtensionLists::EXT_PIC, 7},
    {&ExtensionLists::EXT_FNT, 8},
    {&ExtensionLists::EXT_BAS, 9},
}};
constexpr int DATA_FILE_ROW = 3;
}  // namespace

std::string AtariDisk::FILETYP(std::string_view ZK) const {
    std::string ext = common::ENTFLEER(ZK);
    // The lists write short extensions padded with "_" ("C__").
    while (ext.size() < 3) ext.push_back('_');
    for (const auto& c : CLASSES)
        if ((EXT.*c.list).find(ext) != std::string::npos)
            return std::string(sprache->tx(lang::H_STA_ROWS, c.row));
    return std::string(sprache->tx(lang::H_STA_ROWS, DATA_FILE_ROW));
}

}  // namespace korvel::disk
