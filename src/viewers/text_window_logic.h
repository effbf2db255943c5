#pragma once
// What the text window decides without its widgets: the opening of a view (caption, file
// selection, which generator runs), the buffer the generators fill before the text control
// receives the whole text at once, and the enabled state of the clipboard commands.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "viewers/generator_context.h"
#include "viewers/line_sink.h"

namespace korvel::viewers {

// TYP of the directory report; 0..4 are views of the selected file.
inline constexpr int32_t TYP_DIRECTORY = 5;

// The text of one view, lines joined by "\n", refusing lines beyond maxLines. Handing the
// control one string is what keeps a 32 KiB disassembly fast to show.
struct TextAreaSink : LineSink {
    explicit TextAreaSink(std::size_t maxLines = TEXT_AREA_MAX_LINES) : maxLines(maxLines) {}
    std::string text;
    std::size_t lines = 0;
    std::size_t maxLines;

    bool append(std::string_view line) override {
        if (lines >= maxLines) return false;
        if (lines > 0) text.push_back('\n');
        text.append(line);
        ++lines;
        return true;
    }
    // Empties the text (a fresh text for a new start address or segment).
    void clear() {
        text.clear();
        lines = 0;
    }
};

// Opening steps 7-8 for the mode in ctx.ub.TYP: segment controls reset, F_ABBR false, font
// size 10. TYP 5: caption `imageName` + " - " + T_MSG row 12, I_AKT := 0. Any other TYP:
// the file in ALISTE row `atariRow` is selected (I_AKT, SEK_NR, BINFILE) and the caption is
// its name without blanks + " - " + T_MSG row 7 + TYP. Returns the caption; "" when no file
// is selected (a row outside ALISTE), and then no generator may run.
std::string prepareView(GenContext& ctx, int32_t atariRow, std::string_view imageName);

// Runs the generator of ctx.ub.TYP (0 TEXT, 1 HEXDUMP, 2 SEGM, 3 ASSEMBL, 4 BASICLIST,
// 5 VERZEICHNIS) into `sink`; any other TYP writes nothing.
void runView(GenContext& ctx, LineSink& sink);

// Enabled state of the clipboard commands (COPYFREIGABE).
struct ClipboardCommands {
    bool copy = false;  // Kopieren, Ausschneiden, Loeschen and their buttons
    bool paste = false;
};

// With editing allowed copy, cut and delete are enabled, paste when the clipboard also holds
// text; without it all are disabled (copying too needs editing to be allowed).
ClipboardCommands COPYFREIGABE(bool editAllowed, bool clipboardHasText);

}  // namespace korvel::viewers
