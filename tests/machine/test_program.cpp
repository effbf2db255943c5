#include "test_program.h"

namespace korvel::test {

namespace {

// Atari OS: CIO's entry, the IOCB fields (IOCB n at + 16 * n) and the load file vectors.
constexpr uint16_t CIOV = 0xE456;
constexpr uint16_t ICCOM = 0x0342;
constexpr uint16_t ICBAL = 0x0344;
constexpr uint16_t ICBLL = 0x0348;
constexpr uint16_t ICAX1 = 0x034A;
constexpr uint16_t ICAX2 = 0x034B;
constexpr uint16_t RUNAD = 0x02E0;
constexpr uint16_t INITAD = 0x02E2;
constexpr uint8_t OPEN = 0x03, GET_RECORD = 0x05, PUT_CHARS = 0x0B, CLOSE = 0x0C;

constexpr uint16_t MARKS = 0x0680;  // page 6: free for programs
constexpr uint16_t LOW_DATA = 0x0700, LOW_LENGTH = 300;
constexpr uint16_t HIGH_DATA = 0x5000, HIGH_LENGTH = 200;

// 6502 code assembled at `org`.
class Code {
public:
    explicit Code(uint16_t org) : org_(org) {}
    uint16_t here() const { return static_cast<uint16_t>(org_ + bytes_.size()); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

    void op(uint8_t opcode) { bytes_.push_back(opcode); }
    void imm(uint8_t opcode, uint8_t value) { bytes_.insert(bytes_.end(), {opcode, value}); }
    void abs(uint8_t opcode, uint16_t a) {
        bytes_.insert(bytes_.end(),
                      {opcode, static_cast<uint8_t>(a), static_cast<uint8_t>(a >> 8)});
    }
    void ldaImm(uint8_t v) { imm(0xA9, v); }
    void staX(uint16_t a) { abs(0x9D, a); }  // STA a,X
    // One CIO call on IOCB `iocb`: command, buffer, length, and for OPEN the mode.
    void cio(uint8_t iocb, uint8_t command, uint16_t buffer = 0, uint16_t length = 0,
             uint8_t aux1 = 0) {
        imm(0xA2, static_cast<uint8_t>(iocb * 16));  // LDX #iocb*16
        ldaImm(command);
        staX(ICCOM);
        ldaImm(static_cast<uint8_t>(buffer));
        staX(ICBAL);
        ldaImm(static_cast<uint8_t>(buffer >> 8));
        staX(ICBAL + 1);
        ldaImm(static_cast<uint8_t>(length));
        staX(ICBLL);
        ldaImm(static_cast<uint8_t>(length >> 8));
        staX(ICBLL + 1);
        // CIO keeps the open mode in ICAX1 and checks every later call against it.
        if (command == OPEN) {
            ldaImm(aux1);
            staX(ICAX1);
            ldaImm(0);
            staX(ICAX2);
        }
        abs(0x20, CIOV);  // JSR CIOV
    }

private:
    uint16_t org_;
    std::vector<uint8_t> bytes_;
};

void segment(std::vector<uint8_t>& file, uint16_t start, const std::vector<uint8_t>& data) {
    const auto end = static_cast<uint16_t>(start + data.size() - 1);
    file.insert(file.end(), {static_cast<uint8_t>(start), static_cast<uint8_t>(start >> 8),
                             static_cast<uint8_t>(end), static_cast<uint8_t>(end >> 8)});
    file.insert(file.end(), data.begin(), data.end());
}

void vector(std::vector<uint8_t>& file, uint16_t at, uint16_t target) {
    segment(file, at, {static_cast<uint8_t>(target), static_cast<uint8_t>(target >> 8)});
}

std::vector<uint8_t> pattern(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 7 + seed + (i >> 8));
    return out;
}

}  // namespace

TestProgram loadReportProgram(uint16_t code) {
    Code c(code);
    // How often each INIT ran: loaded as 0, 0.
    const uint16_t counts = c.here();
    c.op(0);
    c.op(0);
    const uint16_t init1 = c.here();
    c.abs(0xEE, counts);  // INC counts
    c.ldaImm('I');
    c.abs(0x8D, MARKS);  // STA MARKS
    c.op(0x60);          // RTS
    const uint16_t init2 = c.here();
    c.abs(0xEE, counts + 1);
    c.abs(0xAD, MARKS);  // LDA MARKS
    c.op(0x18);          // CLC
    c.imm(0x69, 1);      // ADC #1
    c.abs(0x8D, MARKS + 1);
    c.op(0x60);
    const uint16_t name = c.here();
    for (const char ch : std::string("H1:") + REPORT_FILE) c.op(static_cast<uint8_t>(ch));
    c.op(0x9B);
    const uint16_t main = c.here();
    c.cio(1, OPEN, name, 0, 8);
    c.cio(1, PUT_CHARS, MARKS, 2);
    c.cio(1, PUT_CHARS, counts, 2);
    c.cio(1, PUT_CHARS, LOW_DATA, LOW_LENGTH);
    c.cio(1, PUT_CHARS, HIGH_DATA, HIGH_LENGTH);
    c.cio(1, CLOSE);
    c.cio(0, GET_RECORD, MARKS + 0x10, 0x40);
    c.abs(0x4C, c.here());  // JMP * (should the emulator go on)

    const auto low = pattern(LOW_LENGTH, 1);
    const auto high = pattern(HIGH_LENGTH, 99);
    TestProgram p;
    p.file = {0xFF, 0xFF};
    segment(p.file, LOW_DATA, low);
    segment(p.file, code, c.bytes());
    vector(p.file, INITAD, init1);
    segment(p.file, HIGH_DATA, high);
    vector(p.file, INITAD, init2);
    vector(p.file, RUNAD, main);
    p.report = std::string("IJ") + '\x01' + '\x01';
    p.report.append(low.begin(), low.end());
    p.report.append(high.begin(), high.end());
    return p;
}

}  // namespace korvel::test
