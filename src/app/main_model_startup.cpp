// Start-up, the activation refresh and shut-down of the main window.
#include <filesystem>

#include "app/config_file.h"
#include "app/eol_code.h"
#include "app/folder_paths.h"
#include "app/main_model.h"
#include "common/file_system.h"
#include "common/io_error.h"
#include "lang/desktop_texts.h"
#include "platform/io_error_box.h"

namespace korvel::app {

namespace {

// Both saves, the first one in FormCreate and the one on quitting, take their values here. EOLC is
// not among them, so each start begins with EOL_DEFAULT.
Konfiguration currentSettings(const Programm& p) {
    Konfiguration cfg;
    cfg.EXT = p.disk.EXT;
    cfg.WORK_DIR = p.WORK_DIR;
    cfg.SPRACHE = p.sprache.SPRACHE;
    return cfg;
}

void takeSettings(Programm& p, const Konfiguration& cfg) {
    p.disk.EXT = cfg.EXT;
    p.WORK_DIR = normalizedWorkDir(cfg.WORK_DIR, p.disk.STAMMPFAD);
    p.sprache.SPRACHE = cfg.SPRACHE;
}

}  // namespace

void MainModel::FormCreate() {
    p.disk.TMPPFAD();
    // Settings and the working copy live in the start folder. Where nothing can be written
    // there, the copy stays in memory and the settings are not saved; the user is told once.
    if (!common::folderWritable(p.disk.STAMMPFAD)) {
        // Only noted here; the message waits for FormActivate, which selects the language first.
        p.startFolderReadOnly = true;
        p.disk.KEEPINMEMORY(false);
    }
    p.LabelPcDirectory = p.disk.STAMMPFAD;
    p.disk.PCPFAD = p.disk.STAMMPFAD;
    clearLabels();
    p.disk.EOLC = EOL_DEFAULT;
    view.eolText = std::to_string(EOL_DEFAULT);
    p.palette.F_RD = true;
    p.palette.INITPALETTE();
    p.commands.FILEBEARBINAKTIV();
    p.commands.IMAGEBEARBINAKTIV();
    p.commands.DIRBUTTONSINAKTIV();

    const std::string path = configPath(p.disk.STAMMPFAD);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        // Loaded into a local, so a failed load leaves the settings in `p` as they were. The
        // return below also keeps an unreadable file from being overwritten at start-up.
        Konfiguration cfg;
        if (const int32_t err = LADECFG(path, cfg); err != 0)
            platform::IO_FEHLER(p.dialogs, err);
        else
            takeSettings(p, cfg);
        return;
    }
    takeSettings(p, Konfiguration{});
    if (p.startFolderReadOnly) return;
    if (const int32_t err = SCHREIBECFG(path, currentSettings(p)); err != 0)
        platform::IO_FEHLER(p.dialogs, err);
}

void MainModel::reportReadOnlyStartFolder() {
    // The flag is set before the box opens because closing a box can run FormActivate again, which
    // would otherwise show the message a second time.
    if (!p.startFolderReadOnly || p.startFolderReported) return;
    p.startFolderReported = true;
    p.dialogs.message(
        lang::desktopMessage(p.sprache, lang::DESKTOP_START_FOLDER_RO, p.disk.STAMMPFAD),
        platform::Icon::Warning, platform::Buttons::Ok);
}

// Call it after FormCreate, whose takeSettings would overwrite the folder; the next FormActivate
// lists it.
void MainModel::useFolderArgument(const std::string& folder) {
    p.WORK_DIR = normalizedWorkDir(folder, p.disk.STAMMPFAD);
}

// Runs again after boxes, also in the middle of a command. Code that goes on after a box must
// expect both selections, the labels and PLISTE to be reset.
void MainModel::FormActivate() {
    view.pcLines.clear();
    ++view.pcRevision;
    view.pcRow = -1;
    clearAtariList();
    clearLabels();
    p.sprache.SPRACHEWAEHLEN();
    lang::INITSPRACHEN();
    SPRACHEEINSTELLEN();
    reportReadOnlyStartFolder();
    if (p.WORK_DIR.empty()) return;

    setWorkDir(p.WORK_DIR);
    p.pc.PPUFFERCLEAR();
    const int32_t n = p.pc.PCLISTE(p.WORK_DIR);
    if (n < 0) {
        // Emptied before the box: the refresh that follows it then stops at the empty check above
        // instead of failing on the same folder again.
        p.WORK_DIR.clear();
        p.LabelPcDirectory.clear();
        p.dialogs.message(p.sprache.tx(lang::H_MSG_ROWS, 5), platform::Icon::Warning,
                          platform::Buttons::Ok);
        return;
    }
    fillPcList(n);
}

bool MainModel::MenuItemBeendenClick() {
    const auto answer = p.dialogs.message(p.sprache.tx(lang::H_MSG_ROWS, 4),
                                          platform::Icon::Warning, platform::Buttons::YesNo);
    // Only No keeps the program open; every other answer goes on to save.
    if (answer == platform::Answer::No) return false;
    // A start folder reported as read-only at start-up keeps the program from saving, not from
    // ending.
    if (const int32_t err = SCHREIBECFG(configPath(p.disk.STAMMPFAD), currentSettings(p));
        err != 0 && !p.startFolderReadOnly) {
        platform::IO_FEHLER(p.dialogs, err);
        return false;
    }
    return true;
}

void MainModel::FormClose() {
    // Set first, so that a late LADEIMAGE returns at once and makes no new working copy.
    closed_ = true;
    p.disk.LOESCHETEMP();
}

void MainModel::SPRACHEEINSTELLEN() {
    ++view.languageRevision;
}

}  // namespace korvel::app
