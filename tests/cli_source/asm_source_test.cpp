// ca65 source of load files and plain files, assembled back by the cc65 suite (cl65 -t none)
// and compared byte for byte with the file it came from.
#include "viewers/asm_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "support/disk_image_builder.h"
#include "support/file_text.h"
#include "support/testdata.h"
#include "viewers/code_map.h"

namespace korvel::test {
namespace {

using Bytes = std::vector<uint8_t>;

// These tests check the ca65 source generator by a round trip: bytes are turned into source, cl65
// assembles that source, and the result must equal the input. Small helpers build Atari load files
// from segments, with RUN and INIT vectors as segments of their own that tell the generator where
// code starts. On top of the byte comparison, the tests look for particular labels, operands and
// comments, because a source made of plain data bytes would also assemble back correctly. The last
// tests go through korvel-cli, with files from real disk images and with its options.
struct Seg {
    uint16_t start;
    Bytes data;
    bool marker = false;  // FF FF before this segment's header
};

Bytes loadFile(const std::vector<Seg>& segments, bool header = true) {
    Bytes out;
    if (header) out = {0xFF, 0xFF};
    for (const Seg& s : segments) {
        if (s.marker) out.insert(out.end(), {0xFF, 0xFF});
        // The end address is inclusive: 6 bytes at $2000 end at $2005. Data must not be empty, or
        // the end would fall below the start.
        const auto end = static_cast<uint16_t>(s.start + s.data.size() - 1);
        out.insert(out.end(), {static_cast<uint8_t>(s.start), static_cast<uint8_t>(s.start >> 8),
                               static_cast<uint8_t>(end), static_cast<uint8_t>(end >> 8)});
        out.insert(out.end(), s.data.begin(), s.data.end());
    }
    return out;
}

// Low byte first, the order the 6502 uses for addresses.
Bytes word(uint16_t w) {
    return {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)};
}
// A segment loaded to $02E0-$02E1, where Atari DOS finds the address to start once the whole file
// is loaded.
Seg run(uint16_t a) {
    return {0x02E0, word(a)};
}
// A segment loaded to $02E2-$02E3. DOS calls that address as soon as the segment is in memory, so
// later segments may overwrite the code it ran.
Seg init(uint16_t a) {
    return {0x02E2, word(a)};
}

// The bytes cl65 makes of `source`; "" and the assembler's messages in `log` on failure.
std::string assemble(const std::string& source, std::string& log) {
    TempFolder folder;
    const auto src = folder.path() / "prog.s";
    const auto out = folder.path() / "prog.out";
    // The stream is a temporary that closes at the end of this statement, so the source is
    // completely on disk before cl65 opens it.
    std::ofstream(src, std::ios::binary) << source;
    // The quotes keep paths with spaces in one piece. Standard error is sent after standard output
    // into the log, so assembler and linker messages both end up there.
    const std::string command = "cl65 -t none -o '" + out.string() + "' '" + src.string() +
                                "' > '" + (folder.path() / "log").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    log = slurp(folder.path() / "log");
    // A cl65 that can't be started also gives a nonzero status, and the log then holds the shell's
    // message. The empty result makes the caller's comparison fail for any file that isn't empty.
    return status == 0 ? slurp(out) : std::string();
}

// Assembles the source of `file` and expects the very same bytes; returns the source.
std::string expectRoundTrip(const Bytes& file, const viewers::SourceOptions& o = {}) {
    const std::string source = viewers::ca65Source(file, o);
    std::string log;
    const std::string back = assemble(source, log);
    EXPECT_EQ(back, std::string(file.begin(), file.end())) << log << "\n" << source;
    // A warning fails the test even when the bytes are right.
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
    return source;
}

// Instruction lines (an indented mnemonic) in a source.
int instructions(const std::string& source) {
    int n = 0;
    std::istringstream in(source);
    for (std::string l; std::getline(in, l);) {
        // The length test comes first because the iterators reach to column 11. Labels start in
        // column 0 and directives such as .byte have a dot in column 8, so neither counts; "
        // RTS" with its exact 11 characters does.
        const bool mnemonic = l.size() >= 11 && l.starts_with("        ") &&
                              std::all_of(l.begin() + 8, l.begin() + 11, ::isupper) &&
                              (l.size() == 11 || l[11] == ' ');
        n += mnemonic ? 1 : 0;
    }
    return n;
}

bool has(const std::string& source, const std::string& text) {
    return source.find(text) != std::string::npos;
}

// Every documented opcode that goes on with the next byte, in one block ending with RTS
// (branches jump to the next instruction, absolute operands lie outside the file); the four
// that stop the processor's flow each in a block of its own, entered through an INIT vector.
Bytes everyOpcodeFile(int& expected) {
    Bytes block;
    expected = 0;
    for (const viewers::Opcode& e : viewers::OPCODES) {
        if (!viewers::documentedOpcode(e.code)) continue;
        // BRK, RTI, JMP, RTS and JMP indirect would end the flow, and the opcodes behind them
        // would no longer be reached as code. RTS closes the block below; the other four go into
        // their own segment.
        if (e.code == 0x00 || e.code == 0x40 || e.code == 0x4C || e.code == 0x60 || e.code == 0x6C)
            continue;
        block.push_back(e.code);
        const int n = viewers::OPERANT[e.type];
        // Offset 0 makes the branch target the instruction that follows, so the branch never lands
        // inside an operand. The other operands become $34 or $1234.
        if (e.type == viewers::RELATIVE)
            block.push_back(0x00);
        else if (n >= 2)
            block.push_back(0x34);
        if (n == 3) block.push_back(0x12);
        ++expected;
    }
    block.push_back(0x60);
    // JMP $3000 at $3000, JMP ($1234) at $3003, RTI at $3006 and BRK at $3007. The INIT addresses
    // below must match these starts.
    const Bytes stoppers{0x4C, 0x00, 0x30, 0x6C, 0x34, 0x12, 0x40, 0x00};
    Bytes undocumented;
    for (int b = 0; b < 256; ++b)
        if (!viewers::documentedOpcode(static_cast<uint8_t>(b)))
            undocumented.push_back(static_cast<uint8_t>(b));
    std::vector<Seg> segs = {{0x2000, block}, {0x3000, stoppers}, {0x4000, undocumented}};
    for (uint16_t a : {0x3000, 0x3003, 0x3006, 0x3007}) segs.push_back(init(a));
    // An INIT vector for each undocumented byte makes it an entry point. The generator must still
    // write it as data, with a label because something refers to it.
    for (std::size_t i = 0; i < undocumented.size(); ++i)
        segs.push_back(init(static_cast<uint16_t>(0x4000 + i)));
    segs.push_back(run(0x2000));
    expected += 5;  // RTS and the four blocks of one instruction each
    return loadFile(segs);
}

TEST(Ca65Source, EveryDocumentedOpcodeIsCodeAndEveryOtherByteData) {
    int expected = 0;
    const std::string source = expectRoundTrip(everyOpcodeFile(expected));
    EXPECT_EQ(instructions(source), expected);
    // $02 and $03 are the lowest undocumented opcodes, so they sit at $4000 and $4001.
    EXPECT_TRUE(has(source, "L4000:\n        .byte   $02\nL4001:\n        .byte   $03\n"));
}

struct Case {
    const char* name;
    Bytes file;
    std::vector<std::string> expected;  // texts the source must hold
    viewers::SourceOptions options = {};
};

// Each case pairs a file with fragments its source must contain. The fragments show that code,
// data and labels were told apart, which the byte comparison alone can't prove.
std::vector<Case> cases() {
    std::vector<Case> c;
    // The JMP skips $2003-$2005. Nothing reaches those three bytes, so they stay data although
    // they could be decoded.
    c.push_back({"data between code",
                 loadFile({{0x2000, {0x4C, 0x06, 0x20, 'A', 'B', 'C', 0x60}}, run(0x2000)}),
                 {"JMP     L2006", ".byte   $41,$42,$43\nL2006:\n        RTS"}});
    // The branch at $2000 goes to $2002 + 2 = $2004, which holds the undocumented $02. The target
    // needs a label even though no instruction can be written there.
    c.push_back({"branch into data",
                 loadFile({{0x2000, {0xD0, 0x02, 0x60, 0x02, 0x02, 0x60}}, run(0x2000)}),
                 {"BNE     L2004", ".byte   $02\nL2004:\n        .byte   $02,$60"}});
    // LDA #1, BIT $02A9 (LDA #2 hidden in its operand), RTS; an INIT enters at the hidden LDA
    c.push_back(
        {"branch into an instruction",
         loadFile({{0x2000, {0xA9, 0x01, 0x2C, 0xA9, 0x02, 0x60}}, init(0x2003), run(0x2000)}),
         {".byte   $2C\nL2003:\n        LDA     #$02", "; INIT"}});
    // Both segments load at $2000, so a plain L2000 would be defined twice; the suffix is the
    // segment number. RUN acts after loading, when segment 2 has replaced segment 1, and must
    // therefore name L2000_2.
    c.push_back(
        {"overlapping segments",
         loadFile({{0x2000, {0xA9, 0x01, 0x60}}, {0x2000, {0xA2, 0x02, 0x60}}, run(0x2000)}),
         {"L2000_2:\n        LDX     #$02", ".word   L2000_2  ; RUN"}});
    // References inside a segment, across to the next one and to the instruction's own address all
    // have to become labels. The second FF FF between the segments must survive too.
    c.push_back({"touching segments",
                 loadFile({{0x2000, {0x20, 0x03, 0x20, 0x4C, 0x00, 0x21}},
                           {0x2100, {0xEE, 0x00, 0x21, 0x60}, true},
                           run(0x2000)}),
                 {"JMP     L2100", "L2100:\n        INC     L2100\n"}});
    // The INIT vectors are segments 2 and 4, so the second piece of code is segment 3. Each INIT
    // must refer to what is at $2000 at that moment: first segment 1, then segment 3.
    c.push_back({"INIT segments",
                 loadFile({{0x2000, {0xA9, 0x01, 0x60}},
                           init(0x2000),
                           {0x2000, {0xA9, 0x02, 0x60}, true},
                           init(0x2000),
                           run(0x2000)}),
                 {"L2000_1:\n        LDA     #$01", "L2000_3:\n        LDA     #$02"}});
    // The file's own FF FF is followed directly by the marker of segment 1, so the source has to
    // write the word twice.
    c.push_back({"a FF FF before every segment",
                 loadFile({{0x2000, {0x60}, true}, {0x2100, {0x60}, true}, run(0x2000)}),
                 {".word   $FFFF  ; binary load file\n\n; segment 1: $2000-$2000, 1 bytes\n"
                  "        .word   $FFFF"}});
    c.push_back({"segment cut short",
                 [] {
                     // The header promises $2000-$200F, 16 bytes; cutting 6 leaves 10. The header
                     // must be reproduced as it stands, not adjusted to the shorter data.
                     Bytes f = loadFile({{0x2000, Bytes(16, 0xEA)}});
                     f.resize(f.size() - 6);
                     return f;
                 }(),
                 {"(the file holds 10)"}});
    c.push_back({"bytes after the last segment",
                 [] {
                     Bytes f = loadFile({{0x2000, {0x60}}});
                     // Read as a header, the first four bytes would give $3000 to $2FFF, which
                     // can't be a segment, so all five are kept as trailing data.
                     f.insert(f.end(), {0x00, 0x30, 0xFF, 0x2F, 0x01});  // end below start
                     return f;
                 }(),
                 {"; 5 bytes after the last segment\n        .byte   $00,$30,$FF,$2F,$01"}});
    // ca65 picks the two-byte zero page form for an address below $100. The a: prefix forces the
    // three-byte form; without it the output would shrink and every later address would move.
    c.push_back(
        {"absolute addressing of page zero",
         loadFile({{0x2000, {0xAD, 0x80, 0x00, 0xBE, 0x80, 0x00, 0xA5, 0x80, 0x60}}, run(0x2000)}),
         {"LDA     a:$0080\n", "LDX     a:$0080,Y", "LDA     $80\n"}});
    // $FFF2 + $20 is $10012, beyond 16 bits. No label can stand for that target, so the
    // instruction is written as bytes.
    c.push_back({"branch across the end of memory",
                 loadFile({{0xFFF0, {0xD0, 0x20, 0xEA}}, run(0xFFF0)}),
                 {".byte   $D0,$20,$EA"}});
    // $2004 is the operand of the LDA at $2003. A label can't stand in the middle of an
    // instruction, so the address is given as an offset from its start.
    c.push_back({"store into an operand",
                 loadFile({{0x2000, {0xEE, 0x04, 0x20, 0xA9, 0x00, 0x60}}, run(0x2000)}),
                 {"INC     L2003+1", "L2003:\n        LDA     #$00"}});
    c.push_back({"plain file at --org",
                 {0xA9, 0x00, 0x8D, 0x00, 0x06, 0x60},
                 {".org    $0600\nL0600:\n        LDA     #$00\n        STA     L0600\n"},
                 {0x0600, false, "PLAIN", {}}});
    // From $F000 there is room for $1000 bytes, so 4096 of the 8192 lie past $FFFF.
    c.push_back({"plain file past the end of memory",
                 Bytes(0x2000, 0x60),
                 {"; 4096 bytes past $FFFF"},
                 {0xF000, false, "PLAIN", {}}});
    return c;
}

TEST(Ca65Source, GeneratedFilesAssembleBackToTheSameBytes) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::string source = expectRoundTrip(c.file, c.options);
        for (const std::string& text : c.expected) EXPECT_TRUE(has(source, text)) << text;
    }
}

TEST(Ca65Source, LongFilesGetRoomInTheLinkersMemoryArea) {
    // The last size is larger than the 64 KiB address space, so a plain file of that length can't
    // fit in memory at all.
    for (std::size_t size : {0x6801u, 0xE7FFu + 1, 70000u}) {
        SCOPED_TRACE(size);
        Bytes file(size);
        // Steps of 7 run through all 256 byte values before repeating, so lost or shifted bytes
        // show up.
        for (std::size_t i = 0; i < size; ++i) file[i] = static_cast<uint8_t>(i * 7);
        expectRoundTrip(file, {0x0000, false, "BIG", {}});
        std::vector<Seg> segs;  // the same bytes as overlapping segments of up to 32 KiB
        // Every piece starts at $2000; a full one ends at $9FFF, so the 16-bit end address doesn't
        // wrap. 70000 bytes give three pieces of 32768, 32768 and 4464.
        for (std::size_t at = 0; at < size; at += 0x8000)
            segs.push_back(
                {0x2000, Bytes(file.begin() + at, file.begin() + std::min(size, at + 0x8000))});
        expectRoundTrip(loadFile(segs));
    }
}

TEST(Ca65Source, SymbolsNameRegistersByAccessAndOnlyUsedOnesAreDefined) {
    // $D20A is both read and written here because the hardware has a different register for each
    // direction. $59 is the high byte of the SAVMSC word and is addressed with three bytes, which
    // must give both the a: prefix and the +1.
    const Bytes code{0xAD, 0x0A, 0xD2,  // LDA RANDOM
                     0x8D, 0x0A, 0xD2,  // STA SKRES
                     0x8D, 0x1A, 0xD0,  // STA COLBK
                     0xA5, 0x58,        // LDA SAVMSC
                     0xAD, 0x59, 0x00,  // LDA a:SAVMSC+1
                     0x8D, 0xC8, 0x02,  // STA COLOR4
                     0x20, 0x56, 0xE4,  // JSR CIOV
                     0x60};
    const std::string source =
        expectRoundTrip(loadFile({{0x2000, code}, run(0x2000)}), {0, true, "SYM", {}});
    // The last text also fixes the order of the definitions, by address, with both names of $D20A
    // present.
    for (const char* text :
         {"LDA     RANDOM\n", "STA     SKRES\n", "STA     COLBK\n", "LDA     SAVMSC\n",
          "LDA     a:SAVMSC+1\n", "STA     COLOR4\n", "JSR     CIOV\n",
          "\nSAVMSC  = $58\nCOLOR4  = $02C8\nCOLBK   = $D01A\nRANDOM  = $D20A\nSKRES   = $D20A\n"
          "CIOV    = $E456\n\n"})
        EXPECT_TRUE(has(source, text)) << text << "\n" << source;
    EXPECT_FALSE(has(source, "COLPF0"));
    // Without the option the same program keeps its bare addresses.
    const std::string plain = expectRoundTrip(loadFile({{0x2000, code}, run(0x2000)}));
    EXPECT_TRUE(has(plain, "STA     $D01A\n"));
}

// Every load file of the test data: the files beside the images (on a disk built here) and
// every file on the images, taken through korvel-cli as a user would.
TEST(Ca65Source, EveryRealLoadFileAssemblesBack) {
    KORVEL_REQUIRE_TESTDATA();
    TempFolder folder;
    DiskImageBuilder b(720, 128);
    const std::string xex = slurp(testdataDir() / "files" / "atrcopy_air_defense_v18.xex");
    b.addFile("AIRDEF", "XEX", Bytes(xex.begin(), xex.end()));
    std::vector<std::string> images = {b.writeAtr(folder.path(), "FILES.ATR").string()};
    for (const auto& entry : std::filesystem::directory_iterator(testdataDir() / "images"))
        images.push_back(entry.path().string());
    int loadFiles = 0;
    for (const std::string& image : images) {
        const CliRun ls = runCli({"ls", "--json", "-R", image});
        if (ls.status != 0) continue;  // no DOS 2 file system
        for (const auto& e : nlohmann::json::parse(ls.out)) {
            if (e["kind"] != "file") continue;
            const std::string path = e["path"];
            const std::string out = (folder.path() / "file.bin").string();
            if (runCli({"get", image, path, "-o", out}).status != 0) continue;
            const std::string bytes = slurp(out);
            // Only files that begin with FF FF are tried; the others aren't binary load files.
            if (bytes.rfind("\xFF\xFF", 0) != 0) continue;
            ++loadFiles;
            for (const char* symbols : {"", "--symbols"}) {
                SCOPED_TRACE(image + " " + path + " " + symbols);
                std::vector<std::string> args = {"disasm", "--source", image, path};
                if (*symbols) args.push_back(symbols);
                const CliRun r = runCli(args);
                // A failure here ends the whole test, as there is no source to assemble.
                ASSERT_EQ(r.status, 0) << r.err;
                std::string log;
                EXPECT_EQ(assemble(r.out, log), bytes) << log;
                EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
            }
        }
    }
    // The skips above could otherwise leave nothing to test and still pass.
    EXPECT_GE(loadFiles, 10);
}

TEST(Ca65Source, OptionsOfTheCommandLine) {
    TempFolder folder;
    DiskImageBuilder b(720, 128);
    b.addFile("DATA", "BIN", Bytes{0x60});
    const std::string image = b.writeAtr(folder.path(), "SRC.ATR").string();
    const CliRun r = runCli({"disasm", "--source", "--org", "$0600", image, "DATA.BIN"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has(r.out, ".org    $0600\nL0600:\n        RTS\n")) << r.out;
    // 10000 without a $ is refused, although it would fit in 16 bits as a decimal number.
    EXPECT_EQ(runCli({"disasm", "--source", "--org", "10000", image, "DATA.BIN"}).status, 2);
    // --symbols is accepted only together with --source.
    EXPECT_EQ(runCli({"disasm", "--symbols", image, "DATA.BIN"}).status, 2);
}

}  // namespace
}  // namespace korvel::test
