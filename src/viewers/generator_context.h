#pragma once
// What the text generators share during one opening of the text window: the open disk, the
// hand-over values, the state of the segment controls, and a writer that reports a full text
// area once. The window shows this state as it is and only wires its controls to the
// operations of the generator files.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "disk/atari_disk.h"
#include "selection/handover.h"
#include "viewers/line_sink.h"

namespace korvel::viewers {

// Cursor of a hex dump or disassembly: K = index in APUFFER of the next byte, AD = its load
// address (wraps from 0xFFFF to 0), LN = bytes still to show (nothing more when <= 0).
struct DumpCursor {
    int32_t K = 0;
    uint16_t AD = 0;
    int32_t LN = 0;
};

// The segment controls of the text window as plain values.
struct SegmentControls {
    bool shown = false;  // AdressButton, menu item Startadr, StaticText1, Bevel1, SegmentLabel
    bool upDownShown = false;  // SegmentUpDown visible and enabled
    int32_t upDownMax = 1;
    int32_t upDownPos = 1;
    int32_t number = 0;  // segment number in SegmentLabel; 0 = the label is empty
    std::string suffix;  // " (RUN)", " (INIT)" or empty

    // Caption of SegmentLabel: the number and its suffix, "" when no number is set.
    std::string label() const;
    // Shows the button, menu item, frame and label (the up/down control is decided apart).
    void ZUSATZEIN();
    // Hides and disables every segment control, the up/down control included.
    void ZUSATZAUS();
    // State of a fresh opening: everything hidden, up/down range 1..1 at 1, label empty.
    void reset();
};

// Font size of the text area: 10 normally, 8 for a directory report wider than 80 columns.
inline constexpr int32_t TEXT_FONT_SIZE = 10;
inline constexpr int32_t SMALL_FONT_SIZE = 8;

struct GenContext {
    // Binds the generators to an open disk and the main window's hand-over values.
    GenContext(disk::AtariDisk& disk, selection::Uebergabe& ub) : disk(disk), ub(ub) {}

    disk::AtariDisk& disk;
    selection::Uebergabe& ub;
    bool BINFILE = false;  // the selected file is of the binary class
    SegmentControls controls;
    int32_t fontSize = TEXT_FONT_SIZE;

    // The bytes read into APUFFER: indices 0..I_MAX, clamped to the buffer; empty when I_MAX < 0.
    std::span<const uint8_t> data() const;
    platform::Dialogs& dialogs() const { return *disk.dialogs; }
    const lang::Sprache& sprache() const { return *disk.sprache; }
};

// Shows the "text too long" warning (T_MSG row 1, warning icon, OK).
void PUFFERVOLL(platform::Dialogs& dialogs, const lang::Sprache& sprache);

// Appends lines to a sink; the first refused line shows PUFFERVOLL, and every later put()
// returns false without another message.
class LineWriter {
public:
    LineWriter(LineSink& sink, const GenContext& ctx) : sink_(sink), ctx_(ctx) {}
    // Appends the line; false when the text area is full (the generator must stop).
    bool put(std::string_view line);
    // True once a line was refused.
    bool full() const { return full_; }

private:
    LineSink& sink_;
    const GenContext& ctx_;
    bool full_ = false;
};

// True when the listed entry belongs to the binary-file class (its class text is H_STA row 4
// in the current language), as the main window's file-class label would show it.
bool isBinaryClass(const disk::AtariDisk& disk, const disk::AFILES& entry);

// Opening steps of the text window for the file in ALISTE row `row` (0..127): segment controls
// reset, F_ABBR false, font size 10, I_AKT, SEK_NR and BINFILE set. Returns the window caption
// (name without blanks, " - ", T_MSG row 7 + TYP). A row outside the table selects nothing and
// gives "".
std::string openFile(GenContext& ctx, int32_t row);

}  // namespace korvel::viewers
