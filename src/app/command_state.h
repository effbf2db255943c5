#pragma once
// Which main-window commands are enabled. A menu item and its toolbar button always share one
// state; the window reads the states from here after every state operation.
#include <array>
#include <cstdint>
#include <string_view>

#include "lang/sprache.h"

namespace korvel::app {

// The commands whose state changes; the others (open, quit, toolbar, settings, help) are always
// enabled.
enum class Command : uint8_t {
    Copy,
    Text,
    HexDump,
    Segments,
    Disassembler,
    Basic,
    CharSet,
    CharSetColor,
    Picture,
    SectorEditor,
    DirectoryReport,
    UpDir,
    MainDir,
};
inline constexpr std::size_t COMMAND_COUNT = 13;

struct CommandStates {
    std::array<bool, COMMAND_COUNT> on{};  // every command disabled at start

    // State of one command.
    bool enabled(Command c) const { return on[static_cast<std::size_t>(c)]; }

    // Disables the file commands, then enables those that suit the file-type name T (an H_STA
    // row 1-9 of the current language; any other text enables copy alone).
    void FILEBEARBAKTIV(std::string_view T, const lang::Sprache& sprache);
    // Disables the file commands, the sector editor and the directory report.
    void FILEBEARBINAKTIV();
    // Enables the image commands: sector editor, directory report, copy.
    void IMAGEBEARBAKTIV();
    // Disables the image commands.
    void IMAGEBEARBINAKTIV();
    // Enables "directory up" and "to root directory".
    void DIRBUTTONSAKTIV();
    // Disables "directory up" and "to root directory".
    void DIRBUTTONSINAKTIV();

private:
    void apply(uint16_t mask, bool value);  // bit i stands for Command i
};

}  // namespace korvel::app
