/*
 * Loads a sector into the shared buffer disk.APUFFER, changes it there and writes it back on
 * request. FormActivate picks the start sector and SEKTOREINLESEN loads it; navigation takes the
 * same route. I_MAX is the number of usable bytes, and below 3 the sector counts as not loaded.
 * BACKUP and SEK_LNK hold the state on arrival, while the undo and redo steps refer to the
 * buffer's present content, so loading or re-reading empties them.
 */
#include "sector_editor/sector_model.h"

#include <algorithm>

#include "common/strings.h"
#include "sector_editor/image_writer.h"

namespace korvel::sector_editor {

using lang::E_MSG_ROWS;
using lang::E_STA_ROWS;

SectorEditor::SectorEditor(disk::AtariDisk& disk, platform::Dialogs& dialogs,
                           const lang::Sprache& sprache)
    : disk(disk), dialogs(dialogs), sprache(sprache) {}

void SectorEditor::FormActivate(const selection::Uebergabe& handover) {
    MODE = handover.MODE == MODE_FILE ? MODE_FILE : MODE_DISK;
    S_IX = 0;
    SPEICHERN = false;
    I_MAX = 0;
    fileName = "---";
    F_LN = 0;
    F_LNZK.clear();
    if (fileMode()) {
        SEK_NR = handover.SEK_NR;
        // The start sector goes into the chain list before loading, so naechsterSektor can refuse
        // a chain that leads back to it.
        SEKTLISTE[0] = SEK_NR;
        if (handover.I_AKT >= 0 && handover.I_AKT < disk::ALISTE_ROWS) {
            const disk::AFILES& row = disk.ALISTE[static_cast<std::size_t>(handover.I_AKT)];
            fileName = common::ENTFLEER(row.NAME);
            F_LN = row.SIZE;
        }
        F_LNZK = std::to_string(F_LN);
    } else if (handover.START >= 1 && handover.START <= disk.SEK_MAX) {
        SEK_NR = handover.START;
    } else {
        SEK_NR = EINGSEKTOR();
    }
    SEKTOREINLESEN();
}

void SectorEditor::readSector() {
    // A failed read leaves APUFFER as it was; the editor then shows and writes nothing.
    I_MAX = validSector(SEK_NR) ? disk.READATSEKTOR(SEK_NR) : -1;
    if (I_MAX < 0) I_MAX = 0;
    // Short boot sectors are cut to 128 bytes, so their link bytes are taken from 125-127 and not
    // from the padding.
    I_MAX = std::min(I_MAX, storedSectorLength(disk, SEK_NR));
}

bool SectorEditor::SEKTOREINLESEN() {
    undo_.clear();
    redo_.clear();
    readSector();
    std::copy_n(disk.APUFFER.begin(), BACKUP.size(), BACKUP.begin());
    if (loaded()) std::copy_n(disk.APUFFER.begin() + (I_MAX - 3), SEK_LNK.size(), SEK_LNK.begin());
    showStatus();
    return loaded();
}

void SectorEditor::SektorneulesenClick() {
    undo_.clear();
    redo_.clear();
    readSector();
    showStatus();
}

void SectorEditor::WiederherstellenClick() {
    std::vector<ByteEdit> step;
    for (int i = 0; i < static_cast<int>(sector().size()); ++i)
        if (disk.APUFFER[static_cast<std::size_t>(i)] != BACKUP[static_cast<std::size_t>(i)])
            step.push_back({i, disk.APUFFER[static_cast<std::size_t>(i)],
                            BACKUP[static_cast<std::size_t>(i)]});
    // The differences go in as one step, so a single undo brings the edits back; without
    // differences, record drops the empty step.
    record(std::move(step));
    std::copy(BACKUP.begin(), BACKUP.end(), disk.APUFFER.begin());
    showStatus();
}

bool SectorEditor::SektorschreibenClick() {
    if (!loaded()) return false;
    if (options.Rueckfrage && dialogs.message(sprache.tx(E_MSG_ROWS, 1), platform::Icon::Warning,
                                              platform::Buttons::YesNo) == platform::Answer::No)
        return false;
    // Must come before the write: SEK_LNK replaces edits made to the last three bytes, which are
    // 125-127 when I_MAX is 128.
    if (options.LinkBytesRO)
        std::copy(SEK_LNK.begin(), SEK_LNK.end(), disk.APUFFER.begin() + (I_MAX - 3));
    if (!disk.WRITEATSEKTOR(SEK_NR)) return false;
    SPEICHERN = true;
    return true;
}

std::span<const uint8_t> SectorEditor::sector() const {
    if (!loaded()) return {};
    return {disk.APUFFER.data(), static_cast<std::size_t>(I_MAX)};
}

bool SectorEditor::setByte(int index, uint8_t value) {
    if (index < 0 || index >= static_cast<int>(sector().size())) return false;
    uint8_t& byte = disk.APUFFER[static_cast<std::size_t>(index)];
    // Recorded before the assignment, since byte refers to the buffer and still holds the old
    // value here.
    record({{index, byte, value}});
    byte = value;
    return true;
}

// A new step makes the undone ones obsolete, so redo_ is emptied. A single edit that changes
// nothing leaves both stacks alone.
void SectorEditor::record(std::vector<ByteEdit> step) {
    if (step.empty() || (step.size() == 1 && step[0].before == step[0].after)) return;
    undo_.push_back(std::move(step));
    redo_.clear();
}

void SectorEditor::replay(const std::vector<ByteEdit>& step, bool forward) {
    for (const ByteEdit& e : step)
        disk.APUFFER[static_cast<std::size_t>(e.index)] = forward ? e.after : e.before;
    showStatus();
}

void SectorEditor::undo() {
    if (undo_.empty()) return;
    // replay reads the step in place, so it has to run before the step is moved to the other
    // stack.
    replay(undo_.back(), false);
    redo_.push_back(std::move(undo_.back()));
    undo_.pop_back();
}

void SectorEditor::redo() {
    if (redo_.empty()) return;
    replay(redo_.back(), true);
    undo_.push_back(std::move(redo_.back()));
    redo_.pop_back();
}

int32_t SectorEditor::nextLogical() const {
    if (!loaded()) return 0;
    const auto* link = disk.APUFFER.data() + (I_MAX - 3);
    // With MSK 3, link bytes $05 $2D give (5 & 3) * 256 + 45 = 301; the bits above, 5 >> 2 = 1,
    // are the file number that showStatus displays.
    return (link[0] & disk.MSK) * 256 + link[1];
}

void SectorEditor::showStatus() {
    shown = StatusValues{};
    shown.D_Sek = "$" + common::DEZTOHEX(static_cast<uint16_t>(SEK_NR), 4);
    // Set before the early return below, because available() judges naechsterSektor by shownNext,
    // which has to become 0 when no sector is loaded.
    shownNext = nextLogical();
    if (disk.SPARTA || !loaded()) return;
    shown.F_Name = fileName;
    shown.N_Sek = "$" + common::DEZTOHEX(static_cast<uint16_t>(shownNext), 4);
    // With MSK 3 the upper six bits of the first link byte are the DOS 2 file number.
    if (disk.MSK == 3)
        shown.Dir_Nr =
            "$" + common::DEZTOHEX(disk.APUFFER[static_cast<std::size_t>(I_MAX - 3)] >> 2, 2);
    if (fileMode())
        shown.F_Sek = std::to_string(S_IX + 1) + std::string(sprache.tx(E_STA_ROWS, 4)) + F_LNZK;
}

bool SectorEditor::COPYDISKFILE(const std::string& NAME) {
    return sector_editor::COPYDISKFILE(disk, dialogs, NAME);
}

}  // namespace korvel::sector_editor
