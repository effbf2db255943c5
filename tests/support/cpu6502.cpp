// The interpreter: each instruction decoded by the disassembler's opcode table (mnemonic and
// addressing type), its operand address formed, then the operation applied.
#include "support/cpu6502.h"

#include <string_view>
#include <unordered_map>

#include "viewers/opcode_table.h"

namespace korvel::test {

namespace {

using viewers::AddrType;

// Flag bits of the status register.
constexpr uint8_t FLAG_C = 0x01, FLAG_Z = 0x02, FLAG_I = 0x04, FLAG_D = 0x08, FLAG_B = 0x10,
                  FLAG_U = 0x20, FLAG_V = 0x40, FLAG_N = 0x80;

}  // namespace

// The second address is cut to 16 bits, so a word at 0xFFFF takes its high byte from address 0.
uint16_t Cpu6502::word(uint16_t address) const {
    return static_cast<uint16_t>(mem[address] | mem[static_cast<uint16_t>(address + 1)] << 8);
}

// The stack lies in page 1 and `sp` points at the next free byte, so the store comes before the
// decrement. As `sp` is 8 bits wide, it wraps from 0 to 0xFF and stays in that page.
void Cpu6502::push(uint8_t value) {
    mem[0x100 + sp--] = value;
}

// Mirrors push(): the increment comes first, because `sp` points below the last byte stored.
uint8_t Cpu6502::pull() {
    return mem[0x100 + ++sp];
}

// The stacked address is that of the last byte of the JSR, hence the added one: a JSR at 0x2000
// stacks 0x2002 and execution resumes at 0x2003. The low byte is pulled in its own statement to
// fix the order of the two pulls.
void Cpu6502::rts() {
    const uint8_t lo = pull();
    pc = static_cast<uint16_t>((lo | pull() << 8) + 1);
}

// B and the unused bit have no field in the CPU; they exist only in the byte built here. `brk`
// decides whether B appears.
uint8_t Cpu6502::status(bool brk) const {
    return static_cast<uint8_t>((n ? FLAG_N : 0) | (v ? FLAG_V : 0) | FLAG_U | (brk ? FLAG_B : 0) |
                                (d ? FLAG_D : 0) | (i ? FLAG_I : 0) | (z ? FLAG_Z : 0) |
                                (c ? FLAG_C : 0));
}

// Takes over six flags and ignores the B and unused bits, so a byte from status() restores the
// same state.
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

// Carry means that no borrow was needed, as an unsigned comparison. 0x10 against 0x20 leaves a
// difference of 0xF0: C clear, N set, Z clear. The register and V are untouched.
void Cpu6502::compare(uint8_t reg, uint8_t value) {
    c = reg >= value;
    setNZ(static_cast<uint8_t>(reg - value));
}

void Cpu6502::adc(uint8_t value) {
    const int carry = c ? 1 : 0;
    const int sum = a + value + carry;
    // Overflow means that both operands share a sign and the sum has the other: 0x50 + 0x50 gives
    // 0xA0 and sets V. It needs the old accumulator, so it is computed before `a` changes.
    v = (~(a ^ value) & (a ^ sum) & 0x80) != 0;
    if (d) {  // NMOS decimal mode: nibbles corrected; N and V from the binary sum
        int lo = (a & 0x0F) + (value & 0x0F) + carry;
        int hi = (a >> 4) + (value >> 4);
        // A digit above 9 skips the six unused nibble values and carries one on. For 0x58 + 0x46,
        // lo goes from 14 to 20 and hi from 10 to 16, which leaves 0x04 with carry set, that is
        // 104.
        if (lo > 9) {
            lo += 6;
            ++hi;
        }
        if (hi > 9) hi += 6;
        c = hi > 15;
        a = static_cast<uint8_t>((hi << 4) | (lo & 0x0F));
        // Z follows the binary sum, not the decimal result: 0x99 + 0x01 leaves 0x00 in `a`, but
        // the binary sum is 0x9A and Z stays clear.
        z = (sum & 0xFF) == 0;
        n = sum & 0x80;
        return;
    }
    c = sum > 0xFF;
    a = static_cast<uint8_t>(sum);
    setNZ(a);
}

// Carry works as an inverted borrow, so code sets it before a first subtraction and finds it clear
// afterwards if the result went below zero. In decimal mode only the accumulator is corrected; the
// flags come from the binary difference.
void Cpu6502::sbc(uint8_t value) {
    const int borrow = c ? 0 : 1;
    const int diff = a - value - borrow;
    v = ((a ^ value) & (a ^ diff) & 0x80) != 0;
    c = diff >= 0;
    if (d) {
        int lo = (a & 0x0F) - (value & 0x0F) - borrow;
        int hi = (a >> 4) - (value >> 4);
        // A negative digit takes a borrow from the next one. 0x42 - 0x13 with carry set gives lo
        // -1, corrected to -7, whose low nibble is 9, and hi 2, so the result is 0x29.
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

// The offset is signed and counts from the next instruction, as step() has already advanced `pc`.
// At 0x2000 an offset of 0xFE leads from 0x2002 back to 0x2000.
void Cpu6502::branch(bool taken, uint8_t offset) {
    if (taken) pc = static_cast<uint16_t>(pc + static_cast<int8_t>(offset));
}

// Returns a reference, so that modify() can read and write the accumulator or a memory byte in the
// same way.
uint8_t& Cpu6502::target(const Operand& o) {
    return o.acc ? a : mem[o.ea];
}

// `f` gets the CPU as an argument because a plain function pointer cannot capture it; shifts use
// it to set C. setNZ() runs afterwards and leaves C alone.
void Cpu6502::modify(const Operand& o, uint8_t (*f)(Cpu6502&, uint8_t)) {
    uint8_t& t = target(o);
    t = f(*this, t);
    setNZ(t);
}

// Every documented mnemonic and what it does with its operand; NOP is absent: it does nothing.
const std::unordered_map<std::string_view, Cpu6502::Operation>& Cpu6502::operations() {
    using C = Cpu6502;
    using O = const Operand&;
    // Built once on first use and shared by all CPU objects. The handlers capture nothing and so
    // convert to plain function pointers. They read operands through mem[o.ea], immediate ones
    // too.
    static const std::unordered_map<std::string_view, Operation> table = {
        {"LDA", [](C& c, O o) { c.setNZ(c.a = c.mem[o.ea]); }},
        {"LDX", [](C& c, O o) { c.setNZ(c.x = c.mem[o.ea]); }},
        {"LDY", [](C& c, O o) { c.setNZ(c.y = c.mem[o.ea]); }},
        {"STA", [](C& c, O o) { c.mem[o.ea] = c.a; }},
        {"STX", [](C& c, O o) { c.mem[o.ea] = c.x; }},
        {"STY", [](C& c, O o) { c.mem[o.ea] = c.y; }},
        {"ADC", [](C& c, O o) { c.adc(c.mem[o.ea]); }},
        {"SBC", [](C& c, O o) { c.sbc(c.mem[o.ea]); }},
        {"AND", [](C& c, O o) { c.setNZ(c.a &= c.mem[o.ea]); }},
        {"ORA", [](C& c, O o) { c.setNZ(c.a |= c.mem[o.ea]); }},
        {"EOR", [](C& c, O o) { c.setNZ(c.a ^= c.mem[o.ea]); }},
        {"CMP", [](C& c, O o) { c.compare(c.a, c.mem[o.ea]); }},
        {"CPX", [](C& c, O o) { c.compare(c.x, c.mem[o.ea]); }},
        {"CPY", [](C& c, O o) { c.compare(c.y, c.mem[o.ea]); }},
        {"BIT",
         [](C& c, O o) {
             // N and V are copied from bits 7 and 6 of the memory byte, not from the AND; only Z
             // depends on the accumulator, which is not changed.
             const uint8_t value = c.mem[o.ea];
             c.z = (c.a & value) == 0;
             c.n = value & 0x80;
             c.v = value & 0x40;
         }},
        {"INC", [](C& c, O o) { c.modify(o, [](C&, uint8_t b) { return uint8_t(b + 1); }); }},
        {"DEC", [](C& c, O o) { c.modify(o, [](C&, uint8_t b) { return uint8_t(b - 1); }); }},
        {"ASL",
         [](C& c, O o) {
             c.modify(o, [](C& k, uint8_t b) {
                 // The bit shifted out is saved in C before it is lost.
                 k.c = b & 0x80;
                 return uint8_t(b << 1);
             });
         }},
        {"LSR",
         [](C& c, O o) {
             c.modify(o, [](C& k, uint8_t b) {
                 k.c = b & 1;
                 return uint8_t(b >> 1);
             });
         }},
        {"ROL",
         [](C& c, O o) {
             c.modify(o, [](C& k, uint8_t b) {
                 // The old carry must be read before C is overwritten, as it enters at bit 0: 0x80
                 // with C set becomes 0x01 with C set.
                 const bool in = k.c;
                 k.c = b & 0x80;
                 return uint8_t(b << 1 | (in ? 1 : 0));
             });
         }},
        {"ROR",
         [](C& c, O o) {
             c.modify(o, [](C& k, uint8_t b) {
                 // The same order as in ROL, with the old carry entering at bit 7: 0x01 with C set
                 // becomes 0x80, with C and N set.
                 const bool in = k.c;
                 k.c = b & 1;
                 return uint8_t(b >> 1 | (in ? 0x80 : 0));
             });
         }},
        {"INX", [](C& c, O) { c.setNZ(++c.x); }},
        {"INY", [](C& c, O) { c.setNZ(++c.y); }},
        {"DEX", [](C& c, O) { c.setNZ(--c.x); }},
        {"DEY", [](C& c, O) { c.setNZ(--c.y); }},
        {"TAX", [](C& c, O) { c.setNZ(c.x = c.a); }},
        {"TAY", [](C& c, O) { c.setNZ(c.y = c.a); }},
        {"TXA", [](C& c, O) { c.setNZ(c.a = c.x); }},
        {"TYA", [](C& c, O) { c.setNZ(c.a = c.y); }},
        {"TSX", [](C& c, O) { c.setNZ(c.x = c.sp); }},
        {"TXS", [](C& c, O) { c.sp = c.x; }},
        {"PHA", [](C& c, O) { c.push(c.a); }},
        {"PLA", [](C& c, O) { c.setNZ(c.a = c.pull()); }},
        {"PHP", [](C& c, O) { c.push(c.status(true)); }},
        {"PLP", [](C& c, O) { c.setStatus(c.pull()); }},
        {"BCC", [](C& c, O o) { c.branch(!c.c, o.b1); }},
        {"BCS", [](C& c, O o) { c.branch(c.c, o.b1); }},
        {"BEQ", [](C& c, O o) { c.branch(c.z, o.b1); }},
        {"BNE", [](C& c, O o) { c.branch(!c.z, o.b1); }},
        {"BMI", [](C& c, O o) { c.branch(c.n, o.b1); }},
        {"BPL", [](C& c, O o) { c.branch(!c.n, o.b1); }},
        {"BVC", [](C& c, O o) { c.branch(!c.v, o.b1); }},
        {"BVS", [](C& c, O o) { c.branch(c.v, o.b1); }},
        {"JMP", [](C& c, O o) { c.pc = o.ea; }},
        {"JSR",
         [](C& c, O o) {
             // `pc` is already past the instruction, so one less is its last byte, which rts()
             // makes up for. The high byte is pushed first so that the low one is pulled first.
             const auto ret = static_cast<uint16_t>(c.pc - 1);
             c.push(static_cast<uint8_t>(ret >> 8));
             c.push(static_cast<uint8_t>(ret & 0xFF));
             c.pc = o.ea;
         }},
        {"RTS", [](C& c, O) { c.rts(); }},
        {"RTI",
         [](C& c, O) {
             // Pulls in the reverse order of BRK: status, low byte, high byte. Unlike rts(), it
             // adds nothing, because BRK stacks the exact address to resume at.
             c.setStatus(c.pull());
             const uint8_t lo = c.pull();
             c.pc = static_cast<uint16_t>(lo | c.pull() << 8);
         }},
        {"BRK",
         [](C& c, O o) {
             // The return address is counted from the opcode and skips the byte after it: a BRK at
             // 0x2000 stacks 0x2002.
             const auto ret = static_cast<uint16_t>(o.at + 2);
             c.push(static_cast<uint8_t>(ret >> 8));
             c.push(static_cast<uint8_t>(ret & 0xFF));
             c.push(c.status(true));
             c.i = true;
             // The handler address is read from ordinary memory, so a program that runs BRK needs
             // a vector at 0xFFFE.
             c.pc = c.word(0xFFFE);
         }},
        {"CLC", [](C& c, O) { c.c = false; }},
        {"SEC", [](C& c, O) { c.c = true; }},
        {"CLD", [](C& c, O) { c.d = false; }},
        {"SED", [](C& c, O) { c.d = true; }},
        {"CLI", [](C& c, O) { c.i = false; }},
        {"SEI", [](C& c, O) { c.i = true; }},
        {"CLV", [](C& c, O) { c.v = false; }},
    };
    return table;
}

// Fetches, forms the address, then applies the operation. True means that the opcode was found in
// the table, even if no handler exists for its mnemonic.
bool Cpu6502::step() {
    const viewers::Opcode* op = viewers::findOpcode(mem[pc]);
    if (op == nullptr) return false;
    const uint16_t at = pc;
    // Both operand forms are read before the length is known; reading memory here has no side
    // effects, and unused values are ignored.
    const uint8_t b1 = mem[static_cast<uint16_t>(at + 1)];
    const uint16_t w = word(static_cast<uint16_t>(at + 1));
    // `pc` moves on before the operation runs, because branches and JSR count from the next
    // instruction and jumps overwrite it.
    pc = static_cast<uint16_t>(at + viewers::OPERANT[op->type]);

    uint16_t ea = 0;  // effective address of the operand
    switch (op->type) {
        case viewers::IMMEDIATE:
            // The address of the operand byte itself, so that a handler reads a constant in the
            // same way as a variable.
            ea = static_cast<uint16_t>(at + 1);
            break;
        case viewers::ZERO_PAGE:
            ea = b1;
            break;
        case viewers::ZERO_PAGE_X:
            // The sum is cut to 8 bits and stays in page zero: 0xF0 with x 0x20 gives 0x10.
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
            // X is added before the pointer is read, and both the pointer and its second byte wrap
            // within page zero.
            const auto p = static_cast<uint8_t>(b1 + x);
            ea = static_cast<uint16_t>(mem[p] | mem[static_cast<uint8_t>(p + 1)] << 8);
            break;
        }
        case viewers::INDIRECT_INDEXED:
            // Y is added after the pointer is read, so it can carry into the next page: a pointer
            // of 0x20F0 with y 0x20 gives 0x2110. The pointer itself still wraps in page zero.
            ea = static_cast<uint16_t>((mem[b1] | mem[static_cast<uint8_t>(b1 + 1)] << 8) + y);
            break;
        case viewers::INDIRECT:  // the NMOS chip takes the high byte from the same page
            // For w = 0x10FF the low byte comes from 0x10FF and the high byte from 0x1000, not
            // 0x1100.
            ea = static_cast<uint16_t>(mem[w] | mem[(w & 0xFF00) | ((w + 1) & 0xFF)] << 8);
            break;
        // Other types need no address: accumulator forms use `acc`, branches use `b1`, and `ea`
        // stays 0.
        default:
            break;
    }
    // A mnemonic without a handler has no effect beyond the advanced `pc`, which is how NOP works.
    const auto run = operations().find(op->mnemonic);
    if (run != operations().end())
        run->second(*this, {ea, op->type == viewers::ACCUMULATOR, b1, at});
    return true;
}

}  // namespace korvel::test
