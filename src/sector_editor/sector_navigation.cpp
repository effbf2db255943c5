// Physical and logical navigation of the sector editor and the availability of its commands.
#include <algorithm>

#include "common/strings.h"
#include "sector_editor/sector_model.h"

namespace korvel::sector_editor {

int32_t evalSectorInput(std::string_view text, int32_t SEK_MAX) {
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    int32_t value = common::HEXTODEZ(text.substr(0, 4));
    return std::clamp(value, 1, std::max(SEK_MAX, 1));
}

int32_t SectorEditor::EINGSEKTOR() {
    constexpr std::string_view proposed = "1";
    auto answer =
        dialogs.input(sprache.tx(lang::E_MSG_ROWS, 2), sprache.tx(lang::E_MSG_ROWS, 3), proposed);
    return evalSectorInput(answer.value_or(std::string(proposed)), disk.SEK_MAX);
}

bool SectorEditor::visited(int32_t nr) const {
    auto end = SEKTLISTE.begin() + std::clamp(S_IX + 1, 0, SEKTLISTE_SIZE);
    return std::find(SEKTLISTE.begin(), end, nr) != end;
}

// A step along the chain needs a sector on the disk, a free entry in SEKTLISTE, and a sector
// not already visited, so a chain that loops back ends instead of cycling.
bool SectorEditor::canStepTo(int32_t next) const {
    return fileMode() && loaded() && validSector(next) && S_IX + 1 < SEKTLISTE_SIZE &&
           !visited(next);
}

bool SectorEditor::available(Command command) const {
    switch (command) {
        case Command::InkrementSektor:
            return !fileMode() && SEK_NR < disk.SEK_MAX;
        case Command::DekrementSektor:
            return !fileMode() && SEK_NR > 1;
        case Command::GotoSektor:
            return !fileMode();
        case Command::naechsterSektor:
            return canStepTo(shownNext);
        case Command::vorherigerSektor:
            return fileMode() && S_IX > 0;
    }
    return false;
}

void SectorEditor::InkrementSektor() {
    if (!available(Command::InkrementSektor)) return;
    ++SEK_NR;
    SEKTOREINLESEN();
}

void SectorEditor::DekrementSektor() {
    if (!available(Command::DekrementSektor)) return;
    --SEK_NR;
    SEKTOREINLESEN();
}

void SectorEditor::GotoSektor() {
    if (!available(Command::GotoSektor)) return;
    SEK_NR = EINGSEKTOR();
    SEKTOREINLESEN();
}

void SectorEditor::naechsterSektor() {
    // The link bytes count as they are now, edits included.
    int32_t next = nextLogical();
    if (!available(Command::naechsterSektor) || !canStepTo(next)) return;
    SEK_NR = next;
    ++S_IX;
    SEKTLISTE[static_cast<std::size_t>(S_IX)] = SEK_NR;
    SEKTOREINLESEN();
}

void SectorEditor::vorherigerSektor() {
    if (!available(Command::vorherigerSektor)) return;
    --S_IX;
    SEK_NR = SEKTLISTE[static_cast<std::size_t>(S_IX)];
    SEKTOREINLESEN();
}

}  // namespace korvel::sector_editor
