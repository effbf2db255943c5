// The Atari list: listing and sorting the directory, describing the selected row, entering and
// leaving subdirectories.
#include <algorithm>

#include "app/main_model.h"
#include "common/strings.h"
#include "selection/list_texts.h"

namespace korvel::app {

namespace {
constexpr char KEY_ENTER = 13;
constexpr char KEY_ESC = 27;
}  // namespace

// Besides -1 this also rejects an index beyond the lines now listed, so callers may index with the
// selection afterwards.
bool MainModel::hasAtariSelection() const {
    return p.atariSelection >= 0 && p.atariSelection < static_cast<int32_t>(view.atariLines.size());
}

void MainModel::describeRow(int32_t row, const std::string& label) {
    view.LabelAtariFile = label;
    const std::string T = selection::fileTypeName(p.disk, row);
    view.LabelFileTyp = T;
    p.commands.FILEBEARBAKTIV(T, p.sprache);
}

// Appends to atariLines without emptying it, so the lines must be cleared beforehand, as
// ATARILISTAENDERN does. ALISTE is sorted in place, which keeps row n of the view equal to
// ALISTE[n].
void MainModel::ATARILISTNEU() {
    p.disk.SRT = static_cast<uint8_t>(view.sortTab);
    // SRT_MAX is the last row's index, not a count: 0 means one row, which needs no sorting, and
    // -1 skips the loop and leaves nothing selected.
    const int32_t last = std::min(p.SRT_MAX, disk::ALISTE_ROWS - 1);
    if (last > 0) p.disk.ATSORT(last);
    for (int32_t row = 0; row <= last; ++row)
        view.atariLines.push_back(
            selection::atariListLine(p.disk.ALISTE[static_cast<std::size_t>(row)]));
    ++view.atariRevision;
    p.atariSelection = view.atariLines.empty() ? -1 : 0;
}

void MainModel::ATARILISTAENDERN() {
    clearAtariList();
    ATARILISTNEU();
}

void MainModel::ZEIGEAT_FILE() {
    if (!hasAtariSelection()) return;
    const std::string P = selection::footerPath(p.disk, p.atariSelection);
    // An empty path leaves the footer and the command states as they were.
    if (P.empty()) return;
    describeRow(p.atariSelection, P);
}

void MainModel::AtariListClick() {
    if (!hasAtariSelection()) return;
    const int32_t R = p.atariSelection;
    describeRow(R, common::ENTFLEER(p.disk.ALISTE[static_cast<std::size_t>(R)].NAME));
    view.focusRequest = Control::AtariList;
}

void MainModel::SortTabSetChange(int tab) {
    view.sortTab = std::clamp(tab, 0, 2);
    ATARILISTAENDERN();
    ZEIGEAT_FILE();
    view.focusRequest = Control::AtariList;
}

bool MainModel::AtariListKeyPress(char key) {
    switch (key) {
        case 'u':
        case 'U':
            SortTabSetChange(0);
            return true;
        case 'n':
        case 'N':
            SortTabSetChange(1);
            return true;
        case 'e':
        case 'E':
            SortTabSetChange(2);
            return true;
        case KEY_ENTER:
            LADESUBDIR();
            return true;
        case KEY_ESC:
            if (p.disk.STX != 0) {
                // The level is lowered first because LADEUPDIR lists whatever level STX names.
                --p.disk.STX;
                LADEUPDIR();
            } else {
                view.focusRequest = Control::PcList;
            }
            return true;
        default:
            return false;
    }
}

void MainModel::LADESUBDIR() {
    if (!hasAtariSelection()) return;
    const int32_t I_AKT = p.atariSelection;
    p.uebergabe.I_AKT = I_AKT;
    const disk::AFILES& row = p.disk.ALISTE[static_cast<std::size_t>(I_AKT)];
    if (row.ATTR != selection::ATTR_SUBDIR) return;
    // The path stack has 16 levels; a 16th subdirectory level is refused.
    if (p.disk.STX >= disk::STAPEL_LEVELS - 1) return;
    // The level being left remembers its scroll position and selected row; LADEUPDIR reads them
    // back on return.
    disk::SUBDIR& here = p.disk.STAPEL[static_cast<std::size_t>(p.disk.STX)];
    here.J = view.atariTop;
    here.J_AKT = I_AKT;
    ++p.disk.STX;
    // The new level takes its data from the row before ATLISTE is called to list that level.
    disk::SUBDIR& level = p.disk.STAPEL[static_cast<std::size_t>(p.disk.STX)];
    level.NAME = row.NAME;
    level.SIZE = row.SIZE;
    level.SECT = row.SECT;
    p.SRT_MAX = p.disk.ATLISTE();
    if (p.SRT_MAX == -1) {
        // The empty folder is entered all the same, so that files can be copied into it.
        const std::string image = p.LabelPcFile;
        p.dialogs.message(p.sprache.tx(lang::H_MSG_ROWS, 2), platform::Icon::Information,
                          platform::Buttons::Ok);
        // The image name was copied before the box opened, so a change of the label meanwhile
        // cannot affect it.
        keepEmptyListing(image);
        view.LabelAtariFile = selection::folderPath(p.disk);
        // STX already points into the empty folder, so the directory buttons must work for the
        // user to leave it.
        p.commands.DIRBUTTONSAKTIV();
        view.focusRequest = Control::AtariList;
        return;
    }
    ATARILISTAENDERN();
    ZEIGEAT_FILE();
    p.commands.DIRBUTTONSAKTIV();
}

// Expects STX to be set to the target level already. Rebuilding the list selects row 0, so the
// saved row is put back afterwards, and the footer is refreshed last to describe that row. If the
// saved row no longer exists, row 0 stays selected.
void MainModel::LADEUPDIR() {
    p.SRT_MAX = p.disk.ATLISTE();
    ATARILISTAENDERN();
    const disk::SUBDIR& level = p.disk.STAPEL[static_cast<std::size_t>(p.disk.STX)];
    view.atariTopRequest = level.J;
    if (level.J_AKT >= 0 && level.J_AKT < static_cast<int32_t>(view.atariLines.size()))
        p.atariSelection = level.J_AKT;
    ZEIGEAT_FILE();
    // At level 0 there is no directory above to go to.
    if (p.disk.STX == 0) p.commands.DIRBUTTONSINAKTIV();
}

void MainModel::MenuItemUpDirClick() {
    if (p.disk.STX == 0) return;
    --p.disk.STX;
    LADEUPDIR();
}

void MainModel::MenuItemMainDirClick() {
    if (p.disk.STX == 0) return;
    // Jumps over the levels between: from level 3 the list returns to the position saved in
    // STAPEL[0] when the first subdirectory was entered.
    p.disk.STX = 0;
    LADEUPDIR();
}

}  // namespace korvel::app
