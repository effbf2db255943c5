#pragma once
// The main window's behaviour without the widgets: start-up and shut-down, the PC folder list and
// the Atari list with their navigation, the command-state rules and the commands. The Qt window
// copies the selection and focus into `view` before it calls an operation and shows `view` and
// the shared state afterwards; tests drive the same operations directly.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/program_state.h"

namespace korvel::app {

// The controls of the main window that take the keyboard focus.
enum class Control : uint8_t { None, PcList, AtariList, SortTabs, EolField };

// The windows the commands open. Each opens its window modally and returns when it is closed;
// an empty hook opens nothing. The hand-over values are set before the call.
struct WindowHooks {
    std::function<void()> textWindow;     // TYP 0..5; reads Programm::atariSelection
    std::function<void()> sectorEditor;   // MODE 1 with SEK_NR and I_AKT, or MODE 0 from sector 1
    std::function<void()> pictureWindow;  // MODE 0 character set (TYP 0 mono, 1 colour) or
                                          // MODE 1 picture (TYP: format); APUFFER holds the file
    std::function<void()> modeDialog;     // picture format choice: sets TYP, or F_ABBR on cancel
    std::function<void()> palette;        // colour dialog
    std::function<void()> settings;       // settings dialog
    std::function<void()> about;          // about box
    std::function<void()> closed;         // runs after any of the windows above has closed
};

// What the main window shows besides the shared state.
struct HauptAnsicht {
    std::vector<std::string> pcLines;     // PcList
    uint32_t pcRevision = 0;              // changes whenever pcLines were rebuilt
    int32_t pcRow = -1;                   // selected PcList row, -1 none
    std::vector<std::string> atariLines;  // AtariList (its selection is Programm::atariSelection)
    uint32_t atariRevision = 0;
    int32_t atariTop = 0;                    // top visible Atari row, kept current by the window
    std::optional<int32_t> atariTopRequest;  // top row the window should scroll to
    std::string LabelSekLn, LabelAtariFile, LabelFileTyp;
    int sortTab = 0;  // SortTabSet: 0 unsorted, 1 name, 2 extension
    std::string eolText = "155";
    Control focus = Control::None;         // where the focus is (reported by the window)
    Control focusRequest = Control::None;  // where the window should move it
    uint32_t languageRevision = 0;         // changes whenever the texts must be applied again
    // The PcList row of an image whose box (unreadable, SpartaDOS) made the refresh put the
    // selection back on row 0: the next arrow key goes on from there, not from row 0.
    int32_t pcResumeRow = -1;
};

class MainModel {
    friend class DiskChanges;  // the disk-changing commands list the image as LADEIMAGE does

public:
    MainModel(Programm& programm, WindowHooks hooks) : p(programm), hooks(std::move(hooks)) {}

    Programm& p;
    WindowHooks hooks;
    HauptAnsicht view;

    // --- start-up, activation, shut-down ---
    // Start folder, start values, disabled commands, configuration file (read, or created with
    // the defaults). I/O errors of the file are reported and skip the rest of that step.
    void FormCreate();
    // Clears both lists, applies the language and lists WORK_DIR again (warning H_MSG[5] and
    // WORK_DIR cleared when it cannot be listed).
    void FormActivate();
    // Asks H_MSG[4]; on Yes writes the configuration file. True when the window shall close.
    bool MenuItemBeendenClick();
    // Deletes the working copy; no image is loaded into it afterwards (a command whose box was
    // open when the program was told to stop runs on after the window closed).
    void FormClose();
    // Language index from SPRACHE and a new text revision for the window.
    void SPRACHEEINSTELLEN();
    // The directory given on the command line is listed in place of the stored one.
    void useFolderArgument(const std::string& folder);

    // --- PC list ---
    void PcListClick();
    void PcListDblClick();
    // Every key disables the directory buttons; Enter (13) acts as a double click.
    void PcListKeyPress(char key);
    void CHOSEDIR();
    void MenuItemOpenClick();
    void LADEIMAGE();
    // LESEPCFILE(name) with the image's stamp taken before the read; openImage names the
    // image, or is empty when it could not be read (IOSTA > 0, reported).
    void readWorkingCopy(const std::string& name);

    // --- Atari list ---
    void ATARILISTNEU();
    void ATARILISTAENDERN();
    void ZEIGEAT_FILE();
    void AtariListClick();
    void AtariListDblClick() { LADESUBDIR(); }
    // U/N/E sort, Enter (13) enters, Esc (27) goes up; true when the key was used.
    bool AtariListKeyPress(char key);
    void SortTabSetChange(int tab);
    void LADESUBDIR();
    void LADEUPDIR();
    void MenuItemUpDirClick();
    void MenuItemMainDirClick();

    // --- commands ---
    // Text window views: 0 text, 1 hex dump, 2 segments, 3 disassembly, 4 BASIC, 5 directory.
    void showTextView(int32_t TYP);
    void MenuItemZeichensatzClick();
    void MenuItemZeichensatzColorClick();
    void MenuItemBildClick();
    void MenuItemDiskEditClick();
    void MenuItemFileCopyClick();
    void MenuItemPaletteClick();
    void MenuItemVoreinstellungClick();
    void MenuItemHelpClick();
    void MenuItemInfoClick();
    // The EOL-code field lost the focus with `text`.
    void Edit1Exit(const std::string& text);

private:
    bool closed_ = false;  // FormClose ran
    // After the "no files" box: image N stays listed (empty) for the disk menu.
    void keepEmptyListing(const std::string& N);
    void setWorkDir(const std::string& dir);
    void clearLabels();
    // LabelPcFile and LabelSekLn: the header's description of the open image.
    void clearImageLabels();
    // The Atari list and the footer that describes one of its rows.
    void forgetListedImage();
    // The PLISTE entry of the selected PcList row; nullptr when none is selected.
    const disk::PFILES* selectedPcEntry() const;
    // SEKFORMAT(name); a file it could not open is reported here (gone, or the I/O error).
    bool checkImage(const std::string& name);
    // True when ALISTE[row] starts inside the disk; otherwise says so (error box) and the
    // window that would read the file is not opened.
    bool startSectorInside(int32_t row);
    // Tells the user once that the start folder cannot be written.
    void reportReadOnlyStartFolder();
    void clearAtariList();
    void fillPcList(int32_t n);
    // After a box about image `name` listed the folder anew: the arrow keys go on from it.
    void resumeKeysAt(const std::string& name);
    void describeRow(int32_t row, const std::string& label);
    bool hasAtariSelection() const;
    bool changeToWorkDir();
    bool readSelectedFile();
    void showCharacterSet(int32_t TYP);
    void call(const std::function<void()>& hook);
};

}  // namespace korvel::app
