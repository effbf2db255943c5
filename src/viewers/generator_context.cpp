/*
 * Holds the steps and state shared by the text generators: openFile() resets the controls and
 * records the chosen entry, data() exposes the bytes read afterwards, and LineWriter passes lines
 * on until the sink refuses one.
 */
#include "viewers/generator_context.h"

#include <algorithm>

#include "common/strings.h"
#include "lang/text_tables.h"

namespace korvel::viewers {

std::string SegmentControls::label() const {
    return number > 0 ? std::to_string(number) + suffix : std::string();
}

void SegmentControls::ZUSATZEIN() {
    shown = true;
}

void SegmentControls::ZUSATZAUS() {
    shown = false;
    upDownShown = false;
}

void SegmentControls::reset() {
    *this = SegmentControls{};
}

std::span<const uint8_t> GenContext::data() const {
    // I_MAX is the last index, not a count: 0 gives one byte, -1 gives none, and a value past the
    // buffer is cut to PUFF_MAX - 1.
    const int32_t last = std::min(ub.I_MAX, disk::PUFF_MAX - 1);
    if (last < 0) return {};
    return {disk.APUFFER.data(), static_cast<std::size_t>(last) + 1};
}

void PUFFERVOLL(platform::Dialogs& dialogs, const lang::Sprache& sprache) {
    dialogs.message(sprache.tx(lang::T_MSG_ROWS, 1), platform::Icon::Warning,
                    platform::Buttons::Ok);
}

bool LineWriter::put(std::string_view line) {
    if (full_) return false;
    if (sink_.append(line)) return true;
    full_ = true;
    PUFFERVOLL(ctx_.dialogs(), ctx_.sprache());
    return false;
}

bool isBinaryClass(const disk::AtariDisk& disk, const disk::AFILES& entry) {
    return disk.FILETYP(common::SUCHEEXT(entry.NAME)) == disk.sprache->tx(lang::H_STA_ROWS, 4);
}

std::string openFile(GenContext& ctx, int32_t row) {
    ctx.controls.reset();
    ctx.ub.F_ABBR = false;
    ctx.fontSize = TEXT_FONT_SIZE;
    // The resets above also take effect for a rejected row, while I_AKT, SEK_NR and BINFILE keep
    // their earlier values.
    if (row < 0 || row >= disk::ALISTE_ROWS) return {};
    const disk::AFILES& entry = ctx.disk.ALISTE[static_cast<std::size_t>(row)];
    ctx.ub.I_AKT = row;
    ctx.ub.SEK_NR = entry.SECT;
    ctx.BINFILE = isBinaryClass(ctx.disk, entry);
    return common::ENTFLEER(entry.NAME) + " - " +
           std::string(ctx.sprache().tx(lang::T_MSG_ROWS, 7 + ctx.ub.TYP));
}

}  // namespace korvel::viewers
