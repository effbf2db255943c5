// Images whose size does not match their header: the sectors the file holds in full stay
// readable, and the extent says what is missing or left over.
#include "disk/containers/loaded_image.h"

#include <gtest/gtest.h>

#include "support/disk_image_builder.h"

namespace korvel::test {
namespace {

// Only sectors held in full count as present, but missing bytes are counted from the exact cut.
// The 5 stray bytes of sector 11 therefore lower the missing count without raising the present
// one.
TEST(LoadedImage, ExtentOfShortLongAndOddImages) {
    const std::vector<uint8_t> sd = DiskImageBuilder(720, 128).atrBytes();
    // The first three sectors of a double-density ATR take 128 bytes each, so its data is 3 * 128
    // + 717 * 256 = 183936 bytes.
    const std::vector<uint8_t> dd = DiskImageBuilder(720, 256).atrBytes();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool xfd;
        int32_t claimed, present;
        int64_t missing, extra;
    };
    auto cut = [](std::vector<uint8_t> b, std::size_t n) {
        b.resize(n);
        return b;
    };
    auto longer = [](std::vector<uint8_t> b, std::size_t n) {
        b.resize(b.size() + n, 0xEE);
        return b;
    };
    // After the header, 300 bytes hold two boot sectors and 44 bytes of the third; 897 hold all
    // three, two full sectors and one byte.
    const std::vector<Case> cases = {
        {"whole", sd, false, 720, 720, 0, 0},
        {"cut in sector 11", cut(sd, 16 + 10 * 128 + 5), false, 720, 10, 92160 - 1285, 0},
        {"header only", cut(sd, 16), false, 720, 0, 92160, 0},
        {"bytes after the last sector", longer(sd, 77), false, 720, 720, 0, 77},
        {"double density cut in the boot sectors", cut(dd, 16 + 300), false, 720, 2, 183936 - 300,
         0},
        {"double density cut after them", cut(dd, 16 + 384 + 256 * 2 + 1), false, 720, 5,
         183936 - 897, 0},
        {"odd XFD", std::vector<uint8_t>(1000, 0), true, 720, 7, 92160 - 1000, 0},
    };
    for (const Case& c : cases) {
        const auto image = disk::loadImage(c.bytes, c.xfd);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->extent.claimedSectors, c.claimed) << c.name;
        EXPECT_EQ(image->extent.presentSectors, c.present) << c.name;
        EXPECT_EQ(image->extent.missingBytes, c.missing) << c.name;
        EXPECT_EQ(image->extent.extraBytes, c.extra) << c.name;
        // Records give boot sectors a full slot too: five double-density sectors make 1280 bytes
        // here, though the file spends 896 on them.
        EXPECT_EQ(image->records.size(), static_cast<std::size_t>(c.present) * image->sectorSize)
            << c.name;
    }
}

TEST(LoadedImage, RefusesWhatIsNoImage) {
    // The same bytes load as the odd XFD above; only the flag differs.
    EXPECT_FALSE(disk::loadImage(std::vector<uint8_t>(1000, 0), false));  // no header, no XFD name
    std::vector<uint8_t> odd = DiskImageBuilder(720, 128).atrBytes();
    odd[4] = 100;  // a sector size no drive has
    EXPECT_FALSE(disk::loadImage(odd, false));
}

}  // namespace
}  // namespace korvel::test
