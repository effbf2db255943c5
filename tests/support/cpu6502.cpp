// The interpreter: each instruction decoded by the disassembler's opcode table (mnemonic and
// addressing type), its operand address formed, then the operation applied.
#include "support/cpu6502.h"

#include <string_view>

#include "viewers/opcode_table.h"

namespace korvel::test {

namespace {

using viewers::AddrType;

// Flag bits of the status register.
constexpr uint8_t FLAG_C = 0x01, FLAG_Z = 0x02, FLAG_I = 0x04, FLAG_D = 0x08, FLAG_B = 0x10,
                  FLAG_U = 0x20, FLAG_V = 0x40, FLAG_N = 0x80;

}  // namespace

uint16_t Cpu6502::word(uint16_t address) const {
    return static_cast<uint16_t>(mem[address] | mem[static_cast<uint16_t>(address + 1)] << 8);
}

void Cpu6502::push(uint8_t value) {
    mem[0x100 + sp--] = value;
}

uint8_t Cpu6502::pull() {
    return mem[0x100 + ++sp];
}

void Cpu6502::rts() {
    const uint8_t lo = pull();
    pc = static_cast<uint16_t>((lo | pull() << 8) + 1);
}

uint8_t Cpu6502::status(bool brk) const {
    return static_cast<uint8_t>((n ? FLAG_N : 0) | (v ? FLAG_V : 0) | FLAG_U | (brk ? FLAG_B : 0) |
                                (d ? FLAG_D : 0) | (i ? FLAG_I : 0) | (z ? FLAG_Z : 0) |
                                (c ? FLAG_C : 0));
}

void Cpu6502::setStatus(uint8_t p) {
    n = p & FLAG_N;
    v = p & FLAG_V;
    d = p & FLAG_D;
    i = p & FLAG_I;
    z = p & FLAG_Z;
    c = p & FLAG_C;
}

void Cpu6502::setNZ(uint8_t value) {
    n = value & 0x80;
    z = value == 0;
}

void Cpu6502::compare(uint8_t reg, uint8_t value) {
    c = reg >= value;
    setNZ(static_cast<uint8_t>(reg - value));
}

void Cpu6502::adc(uint8_t value) {
    const int carry = c ? 1 : 0;
    const int sum = a + value + carry;
    v = (~(a ^ value) & (a ^ sum) & 0x80) != 0;
    if (d) {  // NMOS decimal mode: nibbles corrected; N and V from the binary sum
        int lo = (a & 0x0F) + (value & 0x0F) + carry;
        int hi = (a >> 4) + (value >> 4);
        if (lo > 9) {
            lo += 6;
            ++hi;
        }
        if (hi > 9) hi += 6;
        c = hi > 15;
        a = static_cast<uint8_t>((hi << 4) | (lo & 0x0F));
        z = (sum & 0xFF) == 0;
        n = sum & 0x80;
        return;
    }
    c = sum > 0xFF;
    a = static_cast<uint8_t>(sum);
    setNZ(a);
}

void Cpu6502::sbc(uint8_t value) {
    const int borrow = c ? 0 : 1;
    const int diff = a - value - borrow;
    v = ((a ^ value) & (a ^ diff) & 0x80) != 0;
    c = diff >= 0;
    if (d) {
        int lo = (a & 0x0F) - (value & 0x0F) - borrow;
        int hi = (a >> 4) - (value >> 4);
        if (lo < 0) {
            lo -= 6;
            --hi;
        }
        if (hi < 0) hi -= 6;
        a = static_cast<uint8_t>((hi << 4) | (lo & 0x0F));
        setNZ(static_cast<uint8_t>(diff));
        return;
    }
    a = static_cast<uint8_t>(diff);
    setNZ(a);
}

void Cpu6502::branch(bool taken, uint8_t offset) {
    if (taken) pc = static_cast<uint16_t>(pc + static_cast<int8_t>(offset));
}

bool Cpu6502::step() {
    const viewers::Opcode* op = viewers::findOpcode(mem[pc]);
    if (op == nullptr) return false;
    const uint16_t at = pc;
    const uint8_t b1 = mem[static_cast<uint16_t>(at + 1)];
    const uint16_t w = word(static_cast<uint16_t>(at + 1));
    pc = static_cast<uint16_t>(at + viewers::OPERANT[op->type]);

    uint16_t ea = 0;  // effective address of the operand
    switch (op->type) {
        case viewers::IMMEDIATE:
            ea = static_cast<uint16_t>(at + 1);
            break;
        case viewers::ZERO_PAGE:
            ea = b1;
            break;
        case viewers::ZERO_PAGE_X:
            ea = static_cast<uint8_t>(b1 + x);
            break;
        case viewers::ZERO_PAGE_Y:
            ea = static_cast<uint8_t>(b1 + y);
            break;
        case viewers::ABSOLUTE:
            ea = w;
            break;
        case viewers::ABSOLUTE_X:
            ea = static_cast<uint16_t>(w + x);
            break;
        case viewers::ABSOLUTE_Y:
            ea = static_cast<uint16_t>(w + y);
            break;
        case viewers::INDEXED_INDIRECT: {
            const auto p = static_cast<uint8_t>(b1 + x);
            ea = static_cast<uint16_t>(mem[p] | mem[static_cast<uint8_t>(p + 1)] << 8);
            break;
        }
        case viewers::INDIRECT_INDEXED:
            ea = static_cast<uint16_t>((mem[b1] | mem[static_cast<uint8_t>(b1 + 1)] << 8) + y);
            break;
        case viewers::INDIRECT:  // the NMOS chip takes the high byte from the same page
            ea = static_cast<uint16_t>(mem[w] | mem[(w & 0xFF00) | ((w + 1) & 0xFF)] << 8);
            break;
        default:
            break;
    }
    const bool acc = op->type == viewers::ACCUMULATOR;
    auto load = [&] { return mem[ea]; };
    // Read-modify-write on memory or, for the accumulator forms, on A.
    auto modify = [&](auto f) {
        const uint8_t r = f(acc ? a : mem[ea]);
        (acc ? a : mem[ea]) = r;
        setNZ(r);
    };
    const std::string_view m = op->mnemonic;
    if (m == "LDA")
        setNZ(a = load());
    else if (m == "LDX")
        setNZ(x = load());
    else if (m == "LDY")
        setNZ(y = load());
    else if (m == "STA")
        mem[ea] = a;
    else if (m == "STX")
        mem[ea] = x;
    else if (m == "STY")
        mem[ea] = y;
    else if (m == "ADC")
        adc(load());
    else if (m == "SBC")
        sbc(load());
    else if (m == "AND")
        setNZ(a &= load());
    else if (m == "ORA")
        setNZ(a |= load());
    else if (m == "EOR")
        setNZ(a ^= load());
    else if (m == "CMP")
        compare(a, load());
    else if (m == "CPX")
        compare(x, load());
    else if (m == "CPY")
        compare(y, load());
    else if (m == "BIT") {
        const uint8_t value = load();
        z = (a & value) == 0;
        n = value & 0x80;
        v = value & 0x40;
    } else if (m == "INC")
        modify([](uint8_t b) { return static_cast<uint8_t>(b + 1); });
    else if (m == "DEC")
        modify([](uint8_t b) { return static_cast<uint8_t>(b - 1); });
    else if (m == "ASL")
        modify([this](uint8_t b) {
            c = b & 0x80;
            return static_cast<uint8_t>(b << 1);
        });
    else if (m == "LSR")
        modify([this](uint8_t b) {
            c = b & 1;
            return static_cast<uint8_t>(b >> 1);
        });
    else if (m == "ROL")
        modify([this](uint8_t b) {
            const bool in = c;
            c = b & 0x80;
            return static_cast<uint8_t>(b << 1 | (in ? 1 : 0));
        });
    else if (m == "ROR")
        modify([this](uint8_t b) {
            const bool in = c;
            c = b & 1;
            return static_cast<uint8_t>(b >> 1 | (in ? 0x80 : 0));
        });
    else if (m == "INX")
        setNZ(++x);
    else if (m == "INY")
        setNZ(++y);
    else if (m == "DEX")
        setNZ(--x);
    else if (m == "DEY")
        setNZ(--y);
    else if (m == "TAX")
        setNZ(x = a);
    else if (m == "TAY")
        setNZ(y = a);
    else if (m == "TXA")
        setNZ(a = x);
    else if (m == "TYA")
        setNZ(a = y);
    else if (m == "TSX")
        setNZ(x = sp);
    else if (m == "TXS")
        sp = x;
    else if (m == "PHA")
        push(a);
    else if (m == "PLA")
        setNZ(a = pull());
    else if (m == "PHP")
        push(status(true));
    else if (m == "PLP")
        setStatus(pull());
    else if (m == "BCC")
        branch(!c, b1);
    else if (m == "BCS")
        branch(c, b1);
    else if (m == "BEQ")
        branch(z, b1);
    else if (m == "BNE")
        branch(!z, b1);
    else if (m == "BMI")
        branch(n, b1);
    else if (m == "BPL")
        branch(!n, b1);
    else if (m == "BVC")
        branch(!v, b1);
    else if (m == "BVS")
        branch(v, b1);
    else if (m == "JMP")
        pc = ea;
    else if (m == "JSR") {
        const auto ret = static_cast<uint16_t>(pc - 1);
        push(static_cast<uint8_t>(ret >> 8));
        push(static_cast<uint8_t>(ret & 0xFF));
        pc = ea;
    } else if (m == "RTS")
        rts();
    else if (m == "RTI") {
        setStatus(pull());
        const uint8_t lo = pull();
        pc = static_cast<uint16_t>(lo | pull() << 8);
    } else if (m == "BRK") {
        const auto ret = static_cast<uint16_t>(at + 2);
        push(static_cast<uint8_t>(ret >> 8));
        push(static_cast<uint8_t>(ret & 0xFF));
        push(status(true));
        i = true;
        pc = word(0xFFFE);
    } else if (m == "CLC")
        c = false;
    else if (m == "SEC")
        c = true;
    else if (m == "CLD")
        d = false;
    else if (m == "SED")
        d = true;
    else if (m == "CLI")
        i = false;
    else if (m == "SEI")
        i = true;
    else if (m == "CLV")
        v = false;
    // NOP and the rest: nothing to do
    return true;
}

}  // namespace korvel::test
