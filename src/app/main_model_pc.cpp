// The PC folder list: selecting and opening folders and images, choosing a folder.
#include <unistd.h>

#include <cerrno>

#include "app/folder_paths.h"
#include "app/main_model.h"
#include "common/io_error.h"
#include "common/strings.h"
#include "disk/disk_internal.h"
#include "disk/probe/file_system_probe.h"
#include "lang/desktop_texts.h"
#include "platform/io_error_box.h"
#include "selection/list_texts.h"

namespace korvel::app {

namespace {
constexpr char KEY_ENTER = 13;
}

void MainModel::setWorkDir(const std::string& dir) {
    p.WORK_DIR = dir;
    p.LabelPcDirectory = folderLabel(dir);
    p.disk.PCPFAD = p.LabelPcDirectory;  // images are opened from the folder the label shows
}

void MainModel::clearLabels() {
    clearImageLabels();
    view.LabelAtariFile.clear();
    view.LabelFileTyp.clear();
}

void MainModel::clearImageLabels() {
    p.LabelPcFile.clear();
    view.LabelSekLn.clear();
}

void MainModel::forgetListedImage() {
    clearAtariList();
    view.LabelAtariFile.clear();
    view.LabelFileTyp.clear();
}

const disk::PFILES* MainModel::selectedPcEntry() const {
    const int32_t R = view.pcRow;
    // PLISTE may have been listed anew since the lines were shown (a cancelled folder choice).
    if (R < 0 || R >= static_cast<int32_t>(view.pcLines.size()) ||
        R >= static_cast<int32_t>(p.pc.PLISTE.size()))
        return nullptr;
    return &p.pc.PLISTE[static_cast<std::size_t>(R)];
}

bool MainModel::checkImage(const std::string& name) {
    if (p.disk.SEKFORMAT(name)) return true;
    // The format check reports a refused format itself, but not a file it could not open.
    if (p.disk.IOSTA == common::ioCodeFromErrno(ENOENT))
        p.dialogs.message(lang::desktopMessage(p.sprache, lang::DESKTOP_IMAGE_GONE, name),
                          platform::Icon::Error, platform::Buttons::Ok);
    else if (p.disk.IOSTA > 0)
        platform::IO_FEHLER(p.dialogs, p.disk.IOSTA);
    return false;
}

void MainModel::clearAtariList() {
    view.atariLines.clear();
    ++view.atariRevision;
    p.atariSelection = -1;
}

void MainModel::fillPcList(int32_t n) {
    view.pcLines = p.pc.ZEIGEPCFILES(n);
    ++view.pcRevision;
    view.pcRow = view.pcLines.empty() ? -1 : 0;
    view.focusRequest = Control::PcList;
}

void MainModel::resumeKeysAt(const std::string& name) {
    view.pcResumeRow = -1;
    for (std::size_t row = 0; row < view.pcLines.size() && row < p.pc.PLISTE.size(); ++row)
        if (p.pc.PLISTE[row].NAME == name && !p.pc.PLISTE[row].isFolder &&
            static_cast<int32_t>(row) != view.pcRow)
            view.pcResumeRow = static_cast<int32_t>(row);
}

void MainModel::PcListClick() {
    view.pcResumeRow = -1;
    p.commands.DIRBUTTONSINAKTIV();
    const disk::PFILES* entry = selectedPcEntry();
    if (entry == nullptr) return;
    if (entry->isFolder) {
        p.disk.APUFFERCLEAR();
        clearAtariList();
        clearLabels();
        p.commands.IMAGEBEARBINAKTIV();
        return;
    }
    const std::string name = entry->NAME;  // a message box may refresh PLISTE meanwhile
    // A box about this image must not show the previous image's files or sector size behind it.
    forgetListedImage();
    view.LabelSekLn.clear();
    p.LabelPcFile = name;
    if (checkImage(name)) {
        view.LabelSekLn = selection::sectorLengthText(p.disk.SEK_LN);
        p.commands.IMAGEBEARBAKTIV();
        LADEIMAGE();
        view.focusRequest = Control::PcList;
        resumeKeysAt(name);  // after a box (SpartaDOS, ...) that listed the folder anew
        return;
    }
    // An image that did not open is not named in the header as if it were open.
    clearImageLabels();
    clearAtariList();
    p.commands.IMAGEBEARBINAKTIV();
    p.commands.FILEBEARBINAKTIV();
    // The box's refresh selected row 0, as specified; a keyboard user must still get past
    // the image, not be led back onto it by the next Down.
    resumeKeysAt(name);
}

void MainModel::PcListKeyPress(char key) {
    p.commands.DIRBUTTONSINAKTIV();
    if (key == KEY_ENTER) PcListDblClick();
}

bool MainModel::changeToWorkDir() {
    if (::chdir(p.WORK_DIR.c_str()) == 0) return true;
    platform::IO_FEHLER(p.dialogs, common::ioCodeFromErrno(errno));
    return false;
}

void MainModel::PcListDblClick() {
    p.commands.DIRBUTTONSINAKTIV();
    const disk::PFILES* entry = selectedPcEntry();
    if (entry == nullptr) return;
    if (!entry->isFolder) {
        LADEIMAGE();
        return;
    }
    p.WORK_DIR =
        entry->NAME == "[..]" ? parentFolder(p.WORK_DIR) : childFolder(p.WORK_DIR, entry->NAME);
    if (!changeToWorkDir()) return;
    setWorkDir(p.WORK_DIR);
    p.pc.PPUFFERCLEAR();
    fillPcList(p.pc.PCLISTE(p.WORK_DIR));
}

void MainModel::CHOSEDIR() {
    const std::string start = p.WORK_DIR.empty() ? p.disk.STAMMPFAD : folderLabel(p.WORK_DIR);
    std::string D;
    if (const auto chosen = p.desktop.chooseFolder(start)) D = chosenWorkDir(*chosen);
    const bool cancelled = D.empty();
    if (cancelled) D = chosenWorkDir(p.LabelPcDirectory.empty() ? "/" : p.LabelPcDirectory);
    setWorkDir(D);
    p.pc.PPUFFERCLEAR();
    const int32_t n = p.pc.PCLISTE(p.WORK_DIR);
    if (cancelled) return;
    clearAtariList();
    clearLabels();
    fillPcList(n);
}

void MainModel::MenuItemOpenClick() {
    CHOSEDIR();
    p.commands.FILEBEARBINAKTIV();
    p.commands.DIRBUTTONSINAKTIV();
    p.commands.IMAGEBEARBAKTIV();
    if (view.pcRow < 0) {
        p.commands.IMAGEBEARBINAKTIV();
        p.dialogs.message(p.sprache.tx(lang::H_MSG_ROWS, 7), platform::Icon::Error,
                          platform::Buttons::Ok);
    } else {
        LADEIMAGE();
    }
    view.focusRequest = Control::PcList;
}

void MainModel::keepEmptyListing(const std::string& N) {
    // The box's activation refresh listed the folder again and forgot the image; the empty
    // disk or folder stays the one files are copied onto, with its row selected.
    for (std::size_t row = 0; row < view.pcLines.size() && row < p.pc.PLISTE.size(); ++row)
        if (p.pc.PLISTE[row].NAME == N && !p.pc.PLISTE[row].isFolder)
            view.pcRow = static_cast<int32_t>(row);
    p.LabelPcFile = N;
    view.LabelSekLn = selection::sectorLengthText(p.disk.SEK_LN);
    clearAtariList();
}

void MainModel::readWorkingCopy(const std::string& name) {
    // Taken before the read: a change while it reads makes the stamp stale, never the list.
    p.listedStamp = {};
    disk::stampOf(disk::imagePath(p.disk.PCPFAD, name), p.listedStamp);
    p.disk.LESEPCFILE(name);
    p.openImage = p.disk.IOSTA > 0 ? std::string() : name;
    // A SpartaDOS disk as korvel-cli tells it, also one with 512-byte sectors, whose boot
    // sector lacks the mark the format check looks for.
    if (p.disk.hasImage() && !p.disk.SPARTA)
        p.disk.SPARTA = disk::probeFileSystem(p.disk).fs == disk::FileSystem::Sparta;
}

void MainModel::LADEIMAGE() {
    if (closed_) return;
    p.disk.APUFFERCLEAR();
    forgetListedImage();
    const disk::PFILES* entry = selectedPcEntry();
    if (entry == nullptr) return;
    const std::string N = entry->NAME;
    // A folder row is no image: the format check could only fail on it. What failed to open is
    // not named in the header.
    if (entry->isFolder) {
        clearImageLabels();
        view.focusRequest = Control::PcList;
        return;
    }
    p.LabelPcFile = N;
    if (!checkImage(N)) {
        clearImageLabels();
        view.focusRequest = Control::PcList;
        return;
    }
    readWorkingCopy(N);
    if (p.disk.IOSTA > 0) {
        clearImageLabels();
        return;
    }
    if (p.disk.SPARTA) {
        p.commands.FILEBEARBINAKTIV();
        p.dialogs.message(p.sprache.tx(lang::H_MSG_ROWS, 1), platform::Icon::Warning,
                          platform::Buttons::Ok);
        view.focusRequest = Control::PcList;
        return;
    }
    view.LabelSekLn = selection::sectorLengthText(p.disk.SEK_LN);
    p.disk.rootLevel();
    p.SRT_MAX = p.disk.ATLISTE();
    if (p.SRT_MAX == -1) {
        p.dialogs.message(p.sprache.tx(lang::H_MSG_ROWS, 2), platform::Icon::Information,
                          platform::Buttons::Ok);
        keepEmptyListing(N);
        view.focusRequest = Control::PcList;
        return;
    }
    ATARILISTNEU();
    describeRow(0, common::ENTFLEER(p.disk.ALISTE[0].NAME));
    view.focusRequest = Control::AtariList;
}

}  // namespace korvel::app
