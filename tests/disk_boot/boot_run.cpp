/*
 * Steps a 6502 through the boot code of an image and records what it did in a BootRun. bootImage
 * sets up memory and stack, then looks at the program counter before each instruction. SIO calls
 * are answered here in C++ from the image, since no OS ROM is loaded, and the INIT routines and
 * the program itself are never executed. A run that uses up the step budget ends with `run`,
 * `stopped` and `returned` all unset.
 */
#include "disk_boot/boot_run.h"

#include <algorithm>

#include "disk/boot/boot_loader.h"

namespace korvel::test {

namespace {

constexpr uint16_t SIOV = 0xE459;
constexpr uint16_t DCB = 0x0300;
constexpr uint16_t SAVMSC = 0x58;
constexpr uint16_t DOSINI = 0x0C;
// RTS adds one to the address it pulls, so a return to the OS arrives at $E500.
constexpr uint16_t OS_RETURN = 0xE4FF;  // the OS's JSR to the boot code returns past here
constexpr long STEP_BUDGET = 50'000'000;

// SIO as the drive answers: device $31 unit 1, command 'R', 128 bytes for sectors 1-3 and the
// sector size for the others.
void sio(BootRun& r, const disk::DiskImage& image, int32_t failing) {
    Cpu6502& cpu = r.cpu;
    const int32_t sector = cpu.word(DCB + 10);
    const int32_t bytes = cpu.word(DCB + 8);
    const int32_t expected = sector <= 3 ? 128 : image.sectorSize;
    uint8_t status = 1;
    if (cpu.mem[DCB] != 0x31 || cpu.mem[DCB + 1] != 1 || cpu.mem[DCB + 2] != 'R' ||
        cpu.mem[DCB + 3] != 0x40 || bytes != expected || image.sector(sector).empty()) {
        r.badDcb = true;
        status = 0x8B;  // the drive answers NAK
    } else if (sector == failing) {
        status = 0x90;  // device error
    } else {
        r.sectorsRead.push_back(sector);
        const auto data = image.sector(sector);
        const uint16_t to = cpu.word(DCB + 4);
        for (int32_t k = 0; k < bytes; ++k)
            cpu.mem[static_cast<uint16_t>(to + k)] = data[static_cast<std::size_t>(k)];
    }
    // The status replaces the $40 that asked for a read, so the loader has to store $40 again
    // before its next call or the check above rejects it.
    cpu.mem[DCB + 3] = status;
    cpu.y = status;
    // Bit 7 separates the errors $8B and $90 from success, 1, so the caller can branch on the sign
    // right after the call.
    cpu.n = status & 0x80;
    cpu.z = false;
    cpu.rts();
}

std::string screenLine(const Cpu6502& cpu) {
    std::string line;
    for (int k = 0; k < 40; ++k) {
        // 'R' is $52 in ATASCII and $32 on the screen. Codes from $40 up have no counterpart here
        // and show as '?'.
        const uint8_t code = cpu.mem[SCREEN + k];  // internal code: ATASCII less $20
        line += code < 0x40 ? static_cast<char>(code + 0x20) : '?';
    }
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

}  // namespace

BootRun bootImage(const disk::DiskImage& image, int32_t failingSector) {
    BootRun r;
    Cpu6502& cpu = r.cpu;
    const auto first = image.sector(1);
    const uint16_t load = static_cast<uint16_t>(first[2] | first[3] << 8);
    // Byte 1 of the first sector is the number of boot sectors. They are placed 128 bytes apart:
    // with a load address of $0700, sector 2 goes to $0780.
    for (int32_t s = 1; s <= first[1]; ++s)
        std::copy_n(image.sector(s).begin(), 128, cpu.mem.begin() + load + (s - 1) * 128);
    cpu.mem[DOSINI] = first[4];
    cpu.mem[DOSINI + 1] = first[5];
    cpu.mem[SAVMSC] = SCREEN & 0xFF;
    cpu.mem[SAVMSC + 1] = SCREEN >> 8;
    // High byte first, as JSR pushes it, so that RTS pulls the low byte first.
    cpu.push(OS_RETURN >> 8);
    cpu.push(OS_RETURN & 0xFF);
    cpu.pc = static_cast<uint16_t>(load + 6);
    const uint32_t end = load + disk::bootLoaderSpan(image.sectorSize);

    for (long step = 0; step < STEP_BUDGET; ++step) {
        // SIOV and the OS return lie outside the loader, so both must be tested before the range
        // check below, which would take them for program code.
        if (cpu.pc == SIOV) {
            sio(r, image, failingSector);
            continue;
        }
        if (cpu.pc == OS_RETURN + 1) {
            r.returned = true;
            break;
        }
        if (cpu.pc < load || cpu.pc >= end) {
            // Program code: called through INITAD when the loader waits for its return.
            const uint16_t back = static_cast<uint16_t>(cpu.word(0x100 + cpu.sp + 1) + 1);
            // A return address inside the loader means it expects control back, so this is an INIT
            // call. With only the OS's address left on the stack, `back` is $E500 and the jump
            // counts as RUN.
            if (cpu.sp < 0xFD && back >= load && back < end) {
                r.inits.push_back({cpu.pc, std::vector<uint8_t>(cpu.mem.begin(), cpu.mem.end())});
                cpu.rts();
                continue;
            }
            r.run = cpu.pc;
            break;
        }
        const uint16_t at = cpu.pc;
        if (!cpu.step()) break;
        // An instruction that leaves the program counter where it was is a jump to itself, which
        // is how the loader halts after its message.
        if (cpu.pc == at) {
            r.stopped = true;
            r.message = screenLine(cpu);
            break;
        }
    }
    return r;
}

}  // namespace korvel::test
