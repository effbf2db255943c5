// The commands of the main window: the views, the sector editor, copying a file to the PC, the
// EOL-code field and the dialogs.
#include "app/eol_code.h"
#include "app/help.h"
#include "app/main_model.h"
#include "common/io_error.h"
#include "common/strings.h"
#include "disk/dos2/directory_walk.h"
#include "graphics/charset_view.h"
#include "graphics/picture_decoders.h"
#include "lang/desktop_texts.h"
#include "platform/io_error_box.h"
#include "platform/safe_file.h"

namespace korvel::app {

void MainModel::call(const std::function<void()>& hook) {
    if (!hook) return;
    hook();
    if (hooks.closed) hooks.closed();
}

bool MainModel::readSelectedFile() {
    // A file starting outside the disk has nothing to read: said as the views say it, rather
    // than copied as an empty file or drawn as an empty picture.
    if (!hasAtariSelection() || !startSectorInside(p.atariSelection)) return false;
    selection::Uebergabe& u = p.uebergabe;
    u.I_AKT = p.atariSelection;
    u.SEK_NR = p.disk.ALISTE[static_cast<std::size_t>(u.I_AKT)].SECT;
    u.I_MAX = p.disk.LESEFILE(u.SEK_NR);
    return true;
}

bool MainModel::startSectorInside(int32_t row) {
    const disk::AFILES& entry = p.disk.ALISTE[static_cast<std::size_t>(row)];
    if (entry.SECT >= 1 && entry.SECT <= p.disk.SEK_MAX) return true;
    p.dialogs.message(
        lang::desktopMessage(p.sprache, lang::DESKTOP_BAD_START, common::ENTFLEER(entry.NAME)),
        platform::Icon::Error, platform::Buttons::Ok);
    return false;
}

void MainModel::showTextView(int32_t TYP) {
    // Every view but the directory report works on the selected file.
    if (TYP != 5 && (!hasAtariSelection() || !startSectorInside(p.atariSelection))) return;
    p.uebergabe.TYP = TYP;
    call(hooks.textWindow);
}

void MainModel::showCharacterSet(int32_t TYP) {
    p.uebergabe.MODE = 0;
    p.uebergabe.TYP = TYP;
    if (!readSelectedFile()) return;
    if (graphics::charsetLengthAccepted(p.uebergabe.I_MAX, p.dialogs, p.sprache))
        call(hooks.pictureWindow);
}

void MainModel::MenuItemZeichensatzClick() {
    showCharacterSet(0);
}

void MainModel::MenuItemZeichensatzColorClick() {
    showCharacterSet(1);
}

void MainModel::MenuItemBildClick() {
    if (!hasAtariSelection()) return;
    selection::Uebergabe& u = p.uebergabe;
    u.MODE = 1;
    if (!readSelectedFile()) return;
    u.TYP = graphics::guessPictureType(p.disk.APUFFER, u.I_MAX);
    u.F_ABBR = false;
    call(hooks.modeDialog);
    if (!u.F_ABBR) call(hooks.pictureWindow);
}

void MainModel::MenuItemDiskEditClick() {
    selection::Uebergabe& u = p.uebergabe;
    if (view.focus == Control::AtariList) {
        if (!hasAtariSelection() || !startSectorInside(p.atariSelection)) return;
        u.I_AKT = p.atariSelection;
        u.SEK_NR = p.disk.ALISTE[static_cast<std::size_t>(u.I_AKT)].SECT;
        u.MODE = 1;
        call(hooks.sectorEditor);
        return;
    }
    if (view.focus != Control::PcList) return;
    const disk::PFILES* entry = selectedPcEntry();
    if (entry == nullptr || entry->isFolder) return;
    const std::string name = entry->NAME;
    if (!checkImage(name)) return;
    readWorkingCopy(name);
    if (p.disk.IOSTA > 0) return;
    u.SEK_NR = 1;
    u.MODE = 0;
    call(hooks.sectorEditor);
}

void MainModel::MenuItemFileCopyClick() {
    if (!readSelectedFile()) return;
    int32_t I_MAX = p.uebergabe.I_MAX;
    const disk::AFILES& entry = p.disk.ALISTE[static_cast<std::size_t>(p.uebergabe.I_AKT)];
    // The chain walked once, each sector once: LESEFILE follows a looping chain round and round
    // until the buffer is full, which is no file too large but a damaged one.
    disk::RawEntry raw;
    raw.start = entry.SECT;
    raw.flag = entry.ATTR;
    const disk::FileContent chain = disk::readEntry(p.disk, raw);
    if (chain.end == disk::ChainEnd::Looped && chain.bytes.size() < disk::PUFF_MAX) {
        std::copy(chain.bytes.begin(), chain.bytes.end(), p.disk.APUFFER.begin());
        I_MAX = static_cast<int32_t>(chain.bytes.size()) - 1;
    }
    if (I_MAX == disk::PUFF_MAX - 1) {
        p.dialogs.message(p.sprache.tx(lang::H_MSG_ROWS, 6), platform::Icon::Error,
                          platform::Buttons::Ok);
        return;
    }
    const std::string N = common::ENTFLEER(entry.NAME);
    const auto path = p.desktop.saveFileName(p.disk.STAMMPFAD, N);
    if (!path || path->empty()) return;
    // The file's bytes unchanged (no ATASCII conversion); I_MAX -1 gives an empty file.
    const auto* data = reinterpret_cast<const char*>(p.disk.APUFFER.data());
    const std::size_t count = I_MAX < 0 ? 0 : static_cast<std::size_t>(I_MAX) + 1;
    if (const int32_t err = platform::writeFileReplacing(*path, std::string_view(data, count));
        err != 0) {
        platform::IO_FEHLER(p.dialogs, err);
        return;
    }
    // Copied as far as the chain reads, as korvel-cli extracts it; the user learns it is short.
    if (chain.end == disk::ChainEnd::Looped || chain.end == disk::ChainEnd::Broken)
        p.dialogs.message(
            lang::desktopMessage(p.sprache,
                                 chain.end == disk::ChainEnd::Looped ? lang::DESKTOP_CHAIN_LOOPS
                                                                     : lang::DESKTOP_CHAIN_BROKEN,
                                 N),
            platform::Icon::Warning, platform::Buttons::Ok);
}

void MainModel::Edit1Exit(const std::string& text) {
    if (const auto code = parseEolCode(text)) {
        p.disk.EOLC = *code;
        view.eolText = text;
        return;
    }
    p.disk.EOLC = EOL_DEFAULT;
    view.eolText = std::to_string(EOL_DEFAULT);
}

void MainModel::MenuItemPaletteClick() {
    call(hooks.palette);
}

void MainModel::MenuItemVoreinstellungClick() {
    call(hooks.settings);
    p.sprache.SPRACHEWAEHLEN();
    SPRACHEEINSTELLEN();
}

void MainModel::MenuItemHelpClick() {
    ZEIGEHILFE(p);
}

void MainModel::MenuItemInfoClick() {
    call(hooks.about);
}

}  // namespace korvel::app
