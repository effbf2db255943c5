/*
 * Opens a view and runs its generator, both chosen by ctx.ub.TYP. prepareView comes first, since
 * it sets the state the generators work from; runView then picks the function from a table.
 */
#include "viewers/text_window_logic.h"

#include <array>

#include "lang/text_tables.h"
#include "viewers/basic_listing.h"
#include "viewers/directory_report.h"
#include "viewers/disassembler.h"
#include "viewers/hex_dump.h"
#include "viewers/segment_view.h"
#include "viewers/text_view.h"

namespace korvel::viewers {

namespace {

using Generator = void (*)(GenContext&, LineSink&);

// Indexed by TYP.
constexpr std::array<Generator, 6> GENERATORS = {TEXT,    HEXDUMP,   SEGM,
                                                 ASSEMBL, BASICLIST, VERZEICHNIS};

}  // namespace

std::string prepareView(GenContext& ctx, int32_t atariRow, std::string_view imageName) {
    // File views leave the whole preparation to openFile; the lines below serve the directory
    // report alone.
    if (ctx.ub.TYP != TYP_DIRECTORY) return openFile(ctx, atariRow);
    ctx.controls.reset();
    ctx.ub.F_ABBR = false;
    ctx.fontSize = TEXT_FONT_SIZE;
    // The report walks the tree from the root itself and restores the listed level afterwards.
    ctx.ub.I_AKT = 0;
    return std::string(imageName) + " - " + std::string(ctx.sprache().tx(lang::T_MSG_ROWS, 12));
}

void runView(GenContext& ctx, LineSink& sink) {
    const int32_t TYP = ctx.ub.TYP;
    // Checked before the cast, which would turn -1 into a huge index.
    if (TYP < 0 || TYP >= static_cast<int32_t>(GENERATORS.size())) return;
    GENERATORS[static_cast<std::size_t>(TYP)](ctx, sink);
}

ClipboardCommands COPYFREIGABE(bool editAllowed, bool clipboardHasText) {
    return {editAllowed, editAllowed && clipboardHasText};
}

}  // namespace korvel::viewers
