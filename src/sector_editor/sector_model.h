#pragma once
// The sector editor: one sector of the working copy at a time, edited in APUFFER until it is
// written back. File mode walks a file's chain along its link bytes (the last three bytes of a
// DOS 2 sector: file number and high bits of the next sector, low byte, byte count); disk mode
// walks the sectors by number. Navigation never reads a sector outside 1..SEK_MAX.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "disk/atari_disk.h"
#include "lang/sprache.h"
#include "platform/dialogs.h"
#include "selection/handover.h"

namespace korvel::sector_editor {

// The three menu options; they keep the user's choice from one opening to the next.
struct EditorOptions {
    bool Rueckfrage = true;   // ask before a sector is written
    bool LinkBytesRO = true;  // writing keeps the link bytes the sector had when reached
    bool ASCIIEdit = true;    // character cells accept input
};

enum class Command {
    InkrementSektor,
    DekrementSektor,
    GotoSektor,
    naechsterSektor,
    vorherigerSektor
};

// The five status values; "---" where a value does not apply.
struct StatusValues {
    std::string F_Name = "---";
    std::string Dir_Nr = "---";
    std::string F_Sek = "---";
    std::string D_Sek = "---";
    std::string N_Sek = "---";
};

inline constexpr int32_t SEKTLISTE_SIZE = 401;  // sectors of one chain the editor remembers
inline constexpr uint8_t MODE_FILE = 1;
inline constexpr uint8_t MODE_DISK = 0;

// Sector number typed as hex ("$" allowed, at most 4 digits) clamped to 1..SEK_MAX; text that
// is empty or not hex gives 1.
int32_t evalSectorInput(std::string_view text, int32_t SEK_MAX);

class SectorEditor {
public:
    SectorEditor(disk::AtariDisk& disk, platform::Dialogs& dialogs, const lang::Sprache& sprache);

    EditorOptions options;

    // Opens the editor on the hand-over values (MODE, SEK_NR, I_AKT); disk mode asks for the
    // start sector first. Loads the sector and resets S_IX and SPEICHERN.
    void FormActivate(const selection::Uebergabe& handover);
    // Loads SEK_NR as reached by navigation: renews BACKUP, SEK_LNK and the status. False when
    // the sector cannot be read (the editor then shows no bytes and writes nothing).
    bool SEKTOREINLESEN();
    // Reads SEK_NR again and refreshes the status; BACKUP and SEK_LNK stay as they were.
    void SektorneulesenClick();
    // Puts BACKUP back into the buffer and refreshes the status; writes nothing.
    void WiederherstellenClick();
    // Writes the buffer over SEK_NR after the optional question, link bytes restored when that
    // option is on. True when the sector was written (SPEICHERN is then set).
    bool SektorschreibenClick();
    // Navigation; each does nothing while its command is not available.
    void InkrementSektor();
    void DekrementSektor();
    void GotoSektor();
    void naechsterSektor();
    void vorherigerSektor();
    // Asks for a sector number in hex; cancelling answers the proposed "1".
    int32_t EINGSEKTOR();

    // Whether a navigation command can run now.
    bool available(Command command) const;
    // Bytes of the sector being edited (128 or 256); empty when it could not be read.
    std::span<const uint8_t> sector() const;
    // Sets byte `index` of the sector; false (nothing changed) outside the sector.
    bool setByte(int index, uint8_t value);
    // Undo and redo of the byte edits of the sector shown (setByte, WiederherstellenClick), one
    // step each; loading or re-reading a sector starts a fresh history.
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    void undo();
    void redo();
    // Next sector named by the link bytes as they are in the buffer now; 0 without a sector.
    int32_t nextLogical() const;
    // Status values as of the last load, re-read or restore.
    const StatusValues& status() const { return shown; }

    bool fileMode() const { return MODE == MODE_FILE; }
    // The PC folder the image was opened from (where the save dialog starts).
    const std::string& pcFolder() const { return disk.PCPFAD; }
    // Saves the working copy as the image NAME (COPYDISKFILE); false when it failed (reported).
    bool COPYDISKFILE(const std::string& NAME);

    uint8_t MODE = MODE_DISK;
    int32_t SEK_NR = 1;
    int32_t I_MAX = 0;
    std::array<uint8_t, 256> BACKUP{};
    std::array<uint8_t, 3> SEK_LNK{};
    std::array<int32_t, SEKTLISTE_SIZE> SEKTLISTE{};
    int32_t S_IX = 0;
    int32_t F_LN = 0;
    std::string F_LNZK;
    bool SPEICHERN = false;

private:
    disk::AtariDisk& disk;
    platform::Dialogs& dialogs;
    const lang::Sprache& sprache;
    std::string fileName = "---";
    StatusValues shown;
    int32_t shownNext = 0;  // next-sector number at the last status refresh
    struct ByteEdit {
        int index;
        uint8_t before, after;
    };
    std::vector<std::vector<ByteEdit>> undo_, redo_;

    bool loaded() const { return I_MAX >= 3; }
    bool validSector(int32_t nr) const { return nr >= 1 && nr <= disk.SEK_MAX; }
    bool visited(int32_t nr) const;
    bool canStepTo(int32_t next) const;
    void readSector();
    void showStatus();
    void record(std::vector<ByteEdit> step);
    void replay(const std::vector<ByteEdit>& step, bool forward);
};

}  // namespace korvel::sector_editor
