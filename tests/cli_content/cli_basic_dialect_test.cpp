// korvel-cli basic --dialect: Turbo-BASIC XL programs listed in full, Atari BASIC unchanged.
#include <gtest/gtest.h>

#include "cli/run_cli.h"
#include "support/basic_tokenizer.h"
#include "support/disk_image_builder.h"
#include "support/file_text.h"
#include "support/testdata.h"

namespace korvel::test {
namespace {

// One disk holds both programs, so the cases differ only in the file they name and the dialect
// they ask for.
class CliBasicDialect : public ::testing::Test {
protected:
    TempFolder folder;
    std::string image;

    void SetUp() override {
        DiskImageBuilder b(720, 128);
        b.addFile("TURBO", "BAS", tokenizeBasic({"10 PROC SHOW", "20 A=B MOD 2", "30 ENDPROC"}));
        b.addFile("ATARI", "BAS", tokenizeBasic({"10 PRINT \"HI\"", "20 GOTO 10"}));
        image = b.writeAtr(folder.path(), "BASIC.ATR").string();
    }
};

TEST_F(CliBasicDialect, AutoListsTurboProgramsInFullAndAtariOnesAsBefore) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {{"TURBO.BAS"}, 0, "10 PROC SHOW\n20 A=B MOD 2\n30 ENDPROC\n"},
        {{"TURBO.BAS", "--dialect", "turbo"}, 0, "10 PROC SHOW\n20 A=B MOD 2\n30 ENDPROC\n"},
        {{"TURBO.BAS", "--dialect", "ATARI"}, 1, "10 ???\n"},
        {{"ATARI.BAS"}, 0, "10 PRINT \"HI\"\n20 GOTO 10\n"},
        {{"ATARI.BAS", "--dialect", "turbo"}, 0, "10 PRINT \"HI\"\n20 GOTO 10\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"basic", image};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = runCli(args);
        // With --dialect the arguments are basic, image, file, option and value, so args[4] is the
        // dialect; without it there are only three, hence the size test.
        SCOPED_TRACE(args[2] + " " + (args.size() > 3 ? args[4] : ""));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    // An unknown dialect name gives status 2, distinct from the 1 of a program that cannot be
    // listed in full.
    EXPECT_EQ(runCli({"basic", image, "TURBO.BAS", "--dialect", "msbasic"}).status, 2);
}

// The real Atari BASIC programs of the test data list the same with auto as with atari.
TEST(CliBasicDialectReal, AtariProgramsListAsBefore) {
    KORVEL_REQUIRE_TESTDATA();
    TempFolder folder;
    DiskImageBuilder b(720, 128);
    for (const char* name : {"basicdemo_YOUR.BAS", "atari800_t7.bas"}) {
        const std::string bytes = slurp(testdataDir() / "files" / name);
        // The first letter picks the Atari name: basicdemo_YOUR.BAS becomes YOUR.BAS, the other
        // T7.BAS. A third source file would need a choice of its own.
        b.addFile(name[0] == 'b' ? "YOUR" : "T7", "BAS",
                  std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    const std::string image = b.writeAtr(folder.path(), "REAL.ATR").string();
    for (const char* file : {"YOUR.BAS", "T7.BAS"}) {
        const CliRun automatic = runCli({"basic", image, file});
        const CliRun atari = runCli({"basic", image, file, "--dialect", "atari"});
        EXPECT_EQ(automatic.out, atari.out) << file;
        EXPECT_EQ(automatic.status, atari.status) << file;
        // Two empty listings would also compare equal, so there must be some text.
        EXPECT_FALSE(automatic.out.empty()) << file;
    }
}

}  // namespace
}  // namespace korvel::test
