// Picture files: JPEG read back with libjpeg, PNG and BMP read back with stb_image, the
// one-step save, scaling and the choice of type by extension.
#include "graphics/image_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "graphics/atomic_save.h"
#include "graphics/jpeg_writer.h"

extern "C" {
#include <jpeglib.h>
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace korvel::graphics {
namespace {

namespace fs = std::filesystem;

// Left half red, right half blue, one white pixel at (1, 1).
PixelSurface testPicture(int w, int h) {
    // Both sides must be at least 2 so that (1, 1) exists.
    PixelSurface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.set(x, y, x < w / 2 ? 0xFF0000 : 0x0000FF);
    // Set after the loop, which would otherwise paint over it.
    s.set(1, 1, 0xFFFFFF);
    return s;
}

// A decoded picture as packed RGB, three bytes per pixel, top row first and without row padding.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::array<int, 3> at(int x, int y) const {
        // For width 128, pixel (1, 1) starts at 3 * (128 + 1) = 387. Nothing checks the range, so
        // callers compare the size first.
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Decodes a JPEG from memory with libjpeg. The standard error handler ends the process on a fatal
// error, so there is no failure value to test.
Decoded readJpeg(const std::vector<uint8_t>& bytes) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // The error handler must be in place before the decompressor is created, since creation can
    // already report errors.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header sets a default output colour space, so RGB has to be chosen after it and
    // before decompression starts.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    Decoded d{static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), {}};
    d.rgb.resize(static_cast<std::size_t>(d.width) * d.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // libjpeg advances output_scanline as it delivers rows, which moves this pointer on by one
        // row of 3 * width bytes each time round.
        JSAMPROW row = d.rgb.data() + 3 * static_cast<std::size_t>(cinfo.output_scanline) * d.width;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // Finishing is allowed only after all rows have been read; the destroy call then frees
    // libjpeg's memory.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return d;
}

// Decodes PNG or BMP from memory. The final 3 asks for RGB whatever the file stores, while comp
// receives the file's own channel count.
Decoded readWithStb(const std::vector<uint8_t>& bytes) {
    Decoded d;
    int comp = 0;
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                              &d.width, &d.height, &comp, 3);
    // A failed decode returns null and leaves rgb empty; freeing null afterwards does nothing.
    if (px) d.rgb.assign(px, px + static_cast<std::size_t>(d.width) * d.height * 3);
    stbi_image_free(px);
    return d;
}

std::vector<uint8_t> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Stream-buffer iterators take the raw bytes without skipping white space; a file that cannot
    // be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares channel by channel with a tolerance, since JPEG is lossy and does not return exact
// colours.
bool near(std::array<int, 3> got, std::array<int, 3> want, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[static_cast<std::size_t>(i)] - want[static_cast<std::size_t>(i)]) >
            tolerance)
            return false;
    return true;
}

// A directory that lives as long as the object, and so is removed even when an ASSERT leaves the
// test early. Its name uses the current test, so it can only be created while a test is running.
struct TempDir {
    fs::path path =
        fs::temp_directory_path() /
        ("korvel_gfx_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

TEST(JpegWriter, LibjpegReadsItBackAtTheRightSize) {
    TempDir dir;
    const PixelSurface pic = testPicture(320, 192);
    const fs::path file = dir.path / "PICTURE.jpg";
    ASSERT_EQ(writeJpeg(file.string(), pixelsOf(pic)), 0);
    const Decoded d = readJpeg(readFile(file));
    EXPECT_EQ(d.width, 320);
    EXPECT_EQ(d.height, 192);
    // Both samples are far from the colour edge at x 160 and from the white pixel, where JPEG
    // blurs neighbouring colours.
    EXPECT_TRUE(near(d.at(40, 100), {255, 0, 0}, 8));
    EXPECT_TRUE(near(d.at(280, 100), {0, 0, 255}, 8));
    EXPECT_EQ(fs::directory_iterator(dir.path)->path(), file) << "no temporary file is left";
}

TEST(JpegWriter, AFailedSaveLeavesTheOldFile) {
    TempDir dir;
    const fs::path file = dir.path / "OLD.jpg";
    // The unnamed stream closes at the end of this statement, so the three bytes are on disk
    // before the save is tried.
    std::ofstream(file) << "old";
    // An empty picture is refused with an error code and the existing file keeps its content.
    EXPECT_EQ(writeJpeg(file.string(), RgbPixels{}), EINVAL);
    EXPECT_EQ(readFile(file).size(), 3u);
    EXPECT_EQ(writeJpeg((dir.path / "missing" / "X.jpg").string(), pixelsOf(testPicture(8, 8))),
              ENOENT);
}

TEST(ImageFiles, PngAndBmpKeepEveryPixel) {
    const PixelSurface pic = testPicture(128, 64);
    for (auto type : {ImageFileType::Png, ImageFileType::Bmp}) {
        const Decoded d = readWithStb(encodeImage(pixelsOf(pic), type));
        ASSERT_EQ(d.width, 128);
        ASSERT_EQ(d.height, 64);
        // The white pixel is the only thing that differs between rows, so it would reveal a
        // picture stored upside down.
        EXPECT_EQ(d.at(1, 1), (std::array<int, 3>{255, 255, 255}));
        EXPECT_EQ(d.at(0, 0), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(d.at(127, 63), (std::array<int, 3>{0, 0, 255}));
    }
    // An unknown type and an empty picture both give an empty vector instead of an error.
    EXPECT_TRUE(encodeImage(pixelsOf(pic), ImageFileType::Unknown).empty());
    EXPECT_TRUE(encodePng(RgbPixels{}).empty());
}

// Odd-width pictures with 16 and 17 colours: 4 and 8 bits per palette index.
TEST(ImageFiles, PalettePngIndexSizes) {
    for (int colours : {16, 17}) {
        PixelSurface pic(7, 3);
        // The 21 pixels use every colour at least once. The largest factor, 16, gives 0xF0E0D0, so
        // no channel carries into the next.
        for (int i = 0; i < 21; ++i)
            pic.set(i % 7, i / 7, static_cast<Rgb>((i % colours) * 0x0F0E0D));
        const std::vector<uint8_t> png = encodePng(pixelsOf(pic));
        // In a PNG the 8-byte signature, chunk length, chunk type, width and height take 24 bytes,
        // so index 24 is the bit depth and 25 the colour type. Sixteen colours just fit a 4-bit
        // index.
        EXPECT_EQ(png[24], colours == 16 ? 4 : 8) << "bit depth";
        EXPECT_EQ(png[25], 3) << "colour type 3: palette";
        const Decoded d = readWithStb(png);
        ASSERT_EQ(d.width, 7);
        for (int i = 0; i < 21; ++i) {
            const Rgb c = pic.at(i % 7, i / 7);
            EXPECT_EQ(d.at(i % 7, i / 7),
                      (std::array<int, 3>{int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF)}))
                << colours << " colours, pixel " << i;
        }
    }
}

TEST(ImageFiles, PngWithRgbBeyond256Colours) {
    PixelSurface many(32, 16);
    // The factor is odd, so the 512 products stay distinct in their low 24 bits, too many for a
    // 256-entry palette.
    for (int i = 0; i < 512; ++i) many.set(i % 32, i / 32, static_cast<Rgb>(i * 0x010203));
    const std::vector<uint8_t> png = encodePng(pixelsOf(many));
    EXPECT_EQ(png[25], 2) << "colour type 2: RGB";
    const Decoded d = readWithStb(png);
    ASSERT_EQ(d.width, 32);
    for (int i : {0, 255, 256, 511}) {
        // From i = 255 on the product needs more than 24 bits: 255 * 0x010203 is 0x010100FD, which
        // leaves 0x0100FD.
        const Rgb c = static_cast<Rgb>(i * 0x010203) & 0xFFFFFF;
        EXPECT_EQ(d.at(i % 32, i / 32),
                  (std::array<int, 3>{int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF)}))
            << i;
    }
}

TEST(ImageFiles, ScaledRepeatsEachPixel) {
    const PixelSurface pic = testPicture(4, 2);
    const PixelSurface big = scaled(pic, 3);
    ASSERT_EQ(big.width(), 12);
    ASSERT_EQ(big.height(), 6);
    // With factor 3, source pixel (1, 1) covers x 3-5 and y 3-5; x 6 belongs to source column 2,
    // the first blue one.
    EXPECT_EQ(big.at(3, 3), 0xFFFFFFu);
    EXPECT_EQ(big.at(5, 5), 0xFFFFFFu);
    EXPECT_EQ(big.at(6, 3), 0x0000FFu);
    EXPECT_EQ(big.at(2, 2), 0xFF0000u);
    // Factor 0 acts like 1 and keeps the size.
    EXPECT_EQ(scaled(pic, 0).width(), 4);
}

TEST(ImageFiles, TypeFromExtension) {
    // Case does not matter, and a dot in a directory name is not an extension.
    const std::pair<const char*, ImageFileType> cases[] = {
        {"a.png", ImageFileType::Png},         {"A.PNG", ImageFileType::Png},
        {"x/b.Bmp", ImageFileType::Bmp},       {"c.jpg", ImageFileType::Jpeg},
        {"c.JPEG", ImageFileType::Jpeg},       {"d.gif", ImageFileType::Unknown},
        {"dir.png/e", ImageFileType::Unknown}, {"noext", ImageFileType::Unknown},
    };
    for (const auto& [path, type] : cases) EXPECT_EQ(imageFileTypeOf(path), type) << path;
}

TEST(AtomicSave, ReplacesAndKeepsPermissions) {
    TempDir dir;
    const fs::path file = dir.path / "f.bin";
    const std::vector<uint8_t> a = {1, 2, 3}, b = {9};
    ASSERT_EQ(saveAtomically(file.string(), a), 0);
    // Sets a known mode on the first file, so the second save has to carry it over to the
    // replacement.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(saveAtomically(file.string(), b), 0);
    EXPECT_EQ(readFile(file), b);
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
}  // namespace korvel::graphics
