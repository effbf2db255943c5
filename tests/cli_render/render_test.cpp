// korvel-cli render on builder-made images and on real pictures and fonts.
#include <gtest/gtest.h>

#include "render_run.h"
#include "support/testdata.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace korvel::test {
namespace {

// Pixels are stored row by row, so (x, y) is at y * width + x; in a picture 320 wide, (2, 1) is
// entry 322. The accessor does not check its range, so tests assert the size first where a wrong
// one is likely.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
    uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
    std::size_t colours() const {
        std::vector<uint32_t> c = rgb;
        // Equal colours must be neighbours, because std::unique drops only adjacent repeats. The
        // sort works on a copy and leaves the picture as it is.
        std::sort(c.begin(), c.end());
        return static_cast<std::size_t>(std::unique(c.begin(), c.end()) - c.begin());
    }
};

// Asks for three channels whatever the file holds, so each pixel takes exactly three bytes. Data
// that cannot be decoded gives a picture of no pixels.
Picture decode(const std::string& bytes) {
    Picture p;
    int comp = 0;
    unsigned char* px =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &p.width, &p.height, &comp, 3);
    if (px == nullptr) return p;
    for (int i = 0; i < p.width * p.height; ++i)
        p.rgb.push_back(uint32_t(px[3 * i]) << 16 | uint32_t(px[3 * i + 1]) << 8 | px[3 * i + 2]);
    stbi_image_free(px);
    return p;
}

std::vector<uint8_t> graphics15WithColours() {
    // 160 pixels of 2 bits make 40 bytes a line, and 192 lines make 7680; the four colour bytes
    // follow at 7680 to 7683.
    std::vector<uint8_t> f(7684, 0);
    // In bits this is 00 01 10 11, so the first four pixels show each value once.
    f[0] = 0x1B;     // pixel values 0, 1, 2, 3
    f[7680] = 0x94;  // background: navy
    f[7681] = 0x36;  // 1: red
    f[7682] = 0xC8;  // 2: lime
    f[7683] = 0x0F;  // 3: white
    return f;
}

// The type goes into byte 7 of a 27-byte header, and two data bytes follow. The tests use type 2,
// which is accepted as horizontal compressed, and type 0, which is refused.
std::vector<uint8_t> koala(uint8_t type) {
    std::vector<uint8_t> f(27, 0);
    f[0] = 0xFF;
    f[1] = 0x80;
    f[7] = type;
    f.insert(f.end(), {0x01, 0x55});
    return f;
}

class Render : public ::testing::Test {
protected:
    TempFolder folder;
    std::string image;
    // Runs before each test in a fresh fixture, so every test has its own folder and its own disk
    // image.
    void SetUp() override {
        DiskImageBuilder b;
        b.addFile("PIC", "MIC", graphics15WithColours());
        b.addFile("KOALA", "PIC", koala(2));
        b.addFile("BROKEN", "PIC", koala(0));
        // At 8 bytes a character this is 75 characters, which is no standard length; the font test
        // relies on the note that follows from it.
        std::vector<uint8_t> font(600, 0);
        font[8] = 0xFF;  // top row of character 1
        b.addFile("PART", "FNT", font);
        std::vector<uint8_t> gtia(40, 0);
        // The two halves of the byte are the GTIA values 4 and 15 that the palette test looks at.
        gtia[0] = 0x4F;
        b.addFile("GTIA", "DAT", gtia);
        image = b.writeAtr(folder.path(), "PICS.ATR").string();
    }
    // Puts the command and the image in front of the arguments, so {"PIC.MIC"} becomes render,
    // image path, PIC.MIC. The list is taken by value because it is changed here.
    RenderRun render(std::vector<std::string> extra) {
        extra.insert(extra.begin(), {"render", image});
        return runKorvelCli(extra);
    }
};

TEST_F(Render, GuessesGraphics15AndTakesTheFileColours) {
    const RenderRun r = render({"PIC.MIC"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The description goes to stderr so that stdout carries nothing but the picture; the whole
    // line is compared.
    EXPECT_EQ(r.err, "Graphics 15 (4 colors), 160 columns, 192 lines, uncompressed\n");
    const Picture p = decode(r.out);
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 192);
    // 160 columns are drawn 320 wide, so each of the four pixels takes two entries, background
    // first.
    const uint32_t expected[8] = {0x000080, 0x000080, 0xFF0000, 0xFF0000,
                                  0x00FF00, 0x00FF00, 0xFFFFFF, 0xFFFFFF};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(p.at(x, 0), expected[x]) << x;
}

TEST_F(Render, NoFileColoursKeepsThePalette) {
    const RenderRun r = render({"PIC.MIC", "--no-file-colours", "--lang", "de"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Graphics 15 (4 Farben), 160 Spalten, 192 Zeilen, unkomprimiert\n");
    const Picture p = decode(r.out);
    EXPECT_EQ(p.at(0, 0), 0x000000u);
    // x 2 is the second source pixel, value 1. It was red with the file's colours and now comes
    // from the palette.
    EXPECT_EQ(p.at(2, 0), 0xFF00FFu);
}

TEST_F(Render, PaletteForms) {
    struct Case {
        std::string palette;
        uint32_t left, right;  // GTIA value 4 and value 15
    } cases[] = {
        {"start", 0x000000, 0x000000},
        {"preset2", 0x800000, 0xFFFF00},
        {"000000,111111,222222,333333,#444444,555555,666666,777777,888888,999999,aaaaaa,"
         "BBBBBB,cccccc,dddddd,eeeeee,ffffff",
         0x444444, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        const RenderRun r = render({"GTIA.DAT", "--as", "gtia", "--palette", c.palette});
        ASSERT_EQ(r.status, 0) << r.err;
        const Picture p = decode(r.out);
        EXPECT_EQ(p.at(0, 0), c.left) << c.palette;
        // A GTIA pixel is four output pixels wide, so x 4 is the start of the second one, value
        // 15.
        EXPECT_EQ(p.at(4, 0), c.right) << c.palette;
    }
}

TEST_F(Render, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"GTIA.DAT", "--palette", "000000,111111"},
        {"GTIA.DAT", "--palette", "blue"},
        {"GTIA.DAT", "--as", "gr9"},
        {"GTIA.DAT", "--scale", "0"},
        {"GTIA.DAT", "--scale", "17"},
        {"GTIA.DAT", "-o", (folder.path() / "x.gif").string()},
    };
    for (const auto& args : cases) {
        const RenderRun r = render(args);
        // Wrong usage ends with status 2, unlike a picture that cannot be read, which ends with 1.
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.gif"));
}

TEST_F(Render, KoalaWithAnUnknownCompressionFails) {
    const RenderRun ok = render({"KOALA.PIC"});
    ASSERT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.err,
              "Koala-Illustrator (4 colors), 160 columns, 192 lines, horizontal compressed\n");

    // This file differs from KOALA.PIC only in its type byte, so the refusal comes from that byte
    // alone.
    const RenderRun r = render({"BROKEN.PIC"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("unknown picture format"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

TEST_F(Render, FontOfOtherLengthIsShownWithANoteAndScaled) {
    const RenderRun r = render({"PART.FNT", "--as", "font", "--scale", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("No standard character set"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("character set, ---, ---, ---\n"), std::string::npos) << r.err;
    const Picture p = decode(r.out);
    // The sheet is 16 characters of 8 pixels wide, so 128 by 64, and the scale of 2 doubles both
    // sides.
    ASSERT_EQ(p.width, 256);
    ASSERT_EQ(p.height, 128);
    EXPECT_EQ(p.at(16, 0), 0xFFFFFFu);  // character 1 starts at x 8, doubled
    // The lit row covers x 16 to 31 and y 0 to 1 after doubling, so this is its far corner. The
    // two points below lie just outside it, to the left and underneath.
    EXPECT_EQ(p.at(31, 1), 0xFFFFFFu);
    EXPECT_EQ(p.at(15, 0), 0x000000u);
    EXPECT_EQ(p.at(16, 2), 0x000000u);
}

TEST_F(Render, OutputFileTypeFollowsTheExtension) {
    const struct {
        const char* name;
        std::string magic;
    } cases[] = {{"p.png", "\x89PNG"}, {"p.BMP", "BM"}, {"p.jpg", "\xFF\xD8\xFF"}};
    for (const auto& c : cases) {
        const auto out = folder.path() / c.name;
        const RenderRun r = render({"PIC.MIC", "-o", out.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.empty());
        // The first bytes show the real file type, which the decoder alone would not, since it
        // recognises the format from the content. The name p.BMP also checks that the case of the
        // extension does not matter.
        const std::string bytes = slurpFile(out);
        EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic) << c.name;
        const Picture p = decode(bytes);
        EXPECT_EQ(p.width, 320) << c.name;
        EXPECT_EQ(p.height, 192) << c.name;
    }
}

// Real files of other authors, put on a built disk and rendered as a user would.
TEST(RenderReal, PictureAndFontRenderRecognisably) {
    KORVEL_REQUIRE_TESTDATA();
    const auto files = testdataDir() / "files";
    const std::string mic = slurpFile(files / "fujinet_apps_real.mic");
    const std::string fnt = slurpFile(files / "fujinet_apps_fnfont.fnt");
    // The lengths are pinned so that a changed test file fails here and not in a colour count
    // further down; 256 bytes are the 32 characters the last check relies on.
    ASSERT_EQ(mic.size(), 9604u);
    ASSERT_EQ(fnt.size(), 256u);
    TempFolder folder;
    DiskImageBuilder b;
    b.addFile("REAL", "MIC", std::vector<uint8_t>(mic.begin(), mic.end()));
    b.addFile("FNFONT", "FNT", std::vector<uint8_t>(fnt.begin(), fnt.end()));
    const std::string image = b.writeAtr(folder.path(), "REAL.ATR").string();

    const RenderRun pic = runKorvelCli({"render", image, "REAL.MIC", "--as", "gr15"});
    ASSERT_EQ(pic.status, 0) << pic.err;
    const Picture p = decode(pic.out);
    EXPECT_EQ(p.width, 320);
    EXPECT_EQ(p.colours(), 4u) << "a Graphics 15 picture in the four start colours";

    const RenderRun font = runKorvelCli({"render", image, "FNFONT.FNT", "--as", "font"});
    ASSERT_EQ(font.status, 0) << font.err;
    const Picture f = decode(font.out);
    EXPECT_EQ(f.width, 128);
    EXPECT_EQ(f.colours(), 2u);
    // With 16 characters a row, 32 of them end at y 15, so the last line, y 63, must be
    // background.
    EXPECT_EQ(f.at(0, 63), 0x000000u) << "32 characters fill only the first two cell rows";
}

}  // namespace
}  // namespace korvel::test
