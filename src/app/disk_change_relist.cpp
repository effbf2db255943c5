// After a change: the image is read again and listed at the level the user was at, with the
// changed entry selected, as if the user had selected the image row and walked there.
#include "app/disk_changes.h"
#include "app/main_model.h"
#include "selection/list_texts.h"

namespace korvel::app {

void DiskChanges::relist(const std::string& name, const Pick& pick) {
    Programm& p = m_.p;
    MainModel& m = m_;
    if (m.closed_) return;
    // The PC list as the activation refresh builds it, with the image's row selected.
    p.pc.PPUFFERCLEAR();
    m.fillPcList(p.pc.PCLISTE(p.WORK_DIR));
    for (std::size_t row = 0; row < m.view.pcLines.size(); ++row)
        if (p.pc.PLISTE[row].NAME == name && !p.pc.PLISTE[row].isFolder)
            m.view.pcRow = static_cast<int32_t>(row);
    p.LabelPcFile = name;
    // The footer names the entry selected below, never one the change took away.
    m.forgetListedImage();
    if (!p.disk.SEKFORMAT(name)) {
        // Gone or no longer an image: nothing is listed for changing.
        m.clearImageLabels();
        p.commands.IMAGEBEARBINAKTIV();
        p.commands.FILEBEARBINAKTIV();
        return;
    }
    m.readWorkingCopy(name);
    if (p.disk.IOSTA > 0) return;
    m.view.LabelSekLn = selection::sectorLengthText(p.disk.SEK_LN);
    p.commands.FILEBEARBINAKTIV();
    p.commands.IMAGEBEARBAKTIV();
    restoreLevels();
    p.SRT_MAX = p.disk.ATLISTE();
    m.ATARILISTNEU();
    selectPick(pick);
    if (m.view.atariLines.empty() && p.disk.STX > 0)
        m.view.LabelAtariFile = selection::folderPath(p.disk);
    if (p.disk.STX > 0)
        p.commands.DIRBUTTONSAKTIV();
    else
        p.commands.DIRBUTTONSINAKTIV();
    m.view.focusRequest = Control::AtariList;
}

void DiskChanges::restoreLevels() {
    // Each level of the path stack must still be a subdirectory of the level above (an undo
    // can take one away); the listing goes up to the last level that is. Names are taken anew,
    // since an undone rename changes them.
    disk::AtariDisk& d = m_.p.disk;
    const int32_t depth = d.STX;
    for (int32_t level = 1; level <= depth; ++level) {
        disk::SUBDIR& sub = d.STAPEL[static_cast<std::size_t>(level)];
        d.STX = level - 1;
        const int32_t last = d.ATLISTE();
        bool found = false;
        for (int32_t row = 0; row <= last && !found; ++row) {
            const disk::AFILES& e = d.ALISTE[static_cast<std::size_t>(row)];
            if (e.ATTR != disk::DIRECTORY_FLAG || e.SECT != sub.SECT) continue;
            sub.NAME = e.NAME;
            sub.SIZE = e.SIZE;
            found = true;
        }
        if (!found) return;
    }
    d.STX = depth;
}

void DiskChanges::selectPick(const Pick& pick) {
    Programm& p = m_.p;
    const auto rows = static_cast<int32_t>(m_.view.atariLines.size());
    if (rows == 0) return;
    int32_t chosen = -1;
    for (int32_t row = 0; row < rows && chosen < 0; ++row)
        if (pick.sect >= 0 && p.disk.ALISTE[static_cast<std::size_t>(row)].SECT == pick.sect)
            chosen = row;
    for (int32_t row = 0; row < rows && chosen < 0; ++row)
        if (!pick.name.empty() && p.disk.ALISTE[static_cast<std::size_t>(row)].NAME == pick.name)
            chosen = row;
    if (chosen < 0) chosen = pick.index >= 0 ? std::min(pick.index, rows - 1) : 0;
    p.atariSelection = chosen;
    m_.ZEIGEAT_FILE();
}

}  // namespace korvel::app
