/*
 * Keeps one on/off flag per command and changes them in groups, each group being a bit mask over
 * the Command values. Every state operation goes through apply, which leaves commands outside its
 * mask alone, so the result depends on the order of calls. Copy belongs to both the file and the
 * image group: whichever operation ran last decides it.
 */
#include "app/command_state.h"

namespace korvel::app {

namespace {

using C = Command;
using Mask = uint16_t;

// Picture, with value 8, becomes 256. The 13 commands fit into the 16 bits of Mask; a command with
// value 16 or more would be lost in the cast.
constexpr Mask bit(Command c) {
    return static_cast<Mask>(1u << static_cast<unsigned>(c));
}

constexpr Mask FILE_COMMANDS = bit(C::Copy) | bit(C::Text) | bit(C::HexDump) | bit(C::Segments) |
                               bit(C::Disassembler) | bit(C::Basic) | bit(C::CharSet) |
                               bit(C::CharSetColor) | bit(C::Picture);
constexpr Mask IMAGE_COMMANDS = bit(C::SectorEditor) | bit(C::DirectoryReport) | bit(C::Copy);
constexpr Mask DIR_COMMANDS = bit(C::UpDir) | bit(C::MainDir);

// The file commands each file-type name (row of H_STA) enables.
struct TypeRule {
    int row;
    Mask commands;
};
// Rows 1 and 2 enable nothing, not even copy, which differs from a type not listed here: that one
// still gets UNKNOWN_TYPE.
constexpr std::array<TypeRule, 9> TYPE_RULES = {{
    {1, 0},                                                                         // directory
    {2, 0},                                                                         // comment
    {3, bit(C::Copy) | bit(C::HexDump)},                                            // data file
    {4, bit(C::Copy) | bit(C::HexDump) | bit(C::Segments) | bit(C::Disassembler)},  // binary
    {5, bit(C::Copy) | bit(C::Text) | bit(C::HexDump)},                             // text file
    {6, bit(C::Copy) | bit(C::Text) | bit(C::HexDump)},                             // source file
    {7, bit(C::Copy) | bit(C::Picture)},                                            // picture file
    {8, bit(C::Copy) | bit(C::CharSet) | bit(C::CharSetColor)},                     // character set
    {9, bit(C::Copy) | bit(C::HexDump) | bit(C::Basic)},                            // Atari BASIC
}};
constexpr Mask UNKNOWN_TYPE = bit(C::Copy);

}  // namespace

void CommandStates::apply(uint16_t mask, bool value) {
    for (std::size_t i = 0; i < COMMAND_COUNT; ++i)
        if (mask & (1u << i)) on[i] = value;
}

void CommandStates::FILEBEARBAKTIV(std::string_view T, const lang::Sprache& sprache) {
    // Clearing the whole group first keeps commands of the previously selected file from staying
    // on. For a text file the mask is then 1 + 2 + 4 = 7: copy, text and hex dump.
    apply(FILE_COMMANDS, false);
    Mask enable = UNKNOWN_TYPE;
    for (const TypeRule& rule : TYPE_RULES)
        if (T == sprache.tx(lang::H_STA_ROWS, rule.row)) {
            enable = rule.commands;
            break;
        }
    apply(enable, true);
}

void CommandStates::FILEBEARBINAKTIV() {
    // Copy goes off here as well; calling IMAGEBEARBAKTIV afterwards turns it on again for the
    // image.
    apply(FILE_COMMANDS | bit(C::SectorEditor) | bit(C::DirectoryReport), false);
}

void CommandStates::IMAGEBEARBAKTIV() {
    apply(IMAGE_COMMANDS, true);
}

void CommandStates::IMAGEBEARBINAKTIV() {
    apply(IMAGE_COMMANDS, false);
}

void CommandStates::DIRBUTTONSAKTIV() {
    apply(DIR_COMMANDS, true);
}

void CommandStates::DIRBUTTONSINAKTIV() {
    apply(DIR_COMMANDS, false);
}

}  // namespace korvel::app
