#pragma once
// A plain interpreter of the documented NMOS 6502 instructions over 64 KB of RAM, for running
// the boot loader in tests. No cycles, no interrupts, no hardware: a test hooks the OS entry
// points by looking at `pc` before each step.
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace korvel::test {

class Cpu6502 {
public:
    std::array<uint8_t, 0x10000> mem{};
    uint16_t pc = 0;
    uint8_t a = 0, x = 0, y = 0, sp = 0xFF;
    bool n = false, v = false, d = false, i = true, z = false, c = false;

    // Runs the instruction at pc; false (nothing changed) for an opcode that is not documented.
    bool step();

    void push(uint8_t value);
    uint8_t pull();
    // Returns from a subroutine as RTS does (for hooked OS routines).
    void rts();
    // The word at `address`, low byte first.
    uint16_t word(uint16_t address) const;

private:
    // The operand of the instruction being run.
    struct Operand {
        uint16_t ea = 0;   // effective address (of the byte after the opcode when immediate)
        bool acc = false;  // the accumulator form of a shift or rotate
        uint8_t b1 = 0;    // the byte after the opcode (a branch's offset)
        uint16_t at = 0;   // address of the opcode
    };
    using Operation = void (*)(Cpu6502&, const Operand&);
    static const std::unordered_map<std::string_view, Operation>& operations();
    uint8_t& target(const Operand& o);
    void modify(const Operand& o, uint8_t (*f)(Cpu6502&, uint8_t));
    uint8_t status(bool brk) const;
    void setStatus(uint8_t p);
    void setNZ(uint8_t value);
    void compare(uint8_t reg, uint8_t value);
    void adc(uint8_t value);
    void sbc(uint8_t value);
    void branch(bool taken, uint8_t offset);
};

}  // namespace korvel::test
