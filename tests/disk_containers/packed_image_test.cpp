// Packed images: each wrapper unpacks to the very bytes it was made from, and damaged or
// oversized input stops with its fault, never with more than the limit in memory.
#include "disk/containers/packed_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "disk/containers/loaded_image.h"
#include "support/disk_image_builder.h"
#include "support/packed_images.h"

namespace korvel::test {
namespace {

using disk::Packing;
using disk::UnpackFault;

std::vector<uint8_t> sampleAtr() {
    DiskImageBuilder b(720, 256);
    std::vector<uint8_t> data(5000);
    std::iota(data.begin(), data.end(), uint8_t{7});
    b.addFile("GAME", "COM", data);
    b.addFile("README", "TXT", std::string_view("HELLO\x9b"));
    return b.atrBytes();
}

struct Wrapper {
    const char* name;
    Packing packing;
    std::function<std::vector<uint8_t>(std::span<const uint8_t>)> pack;
};

const std::vector<Wrapper>& wrappers() {
    static const std::vector<Wrapper> all = {
        {"game.atr.gz", Packing::Gzip, gzipBytes},
        {"game.atr.bz2", Packing::Bzip2, bzip2Bytes},
        {"game.atr.xz", Packing::Xz, xzBytes},
    };
    return all;
}

TEST(PackedImage, EachStreamUnpacksToTheImageItWasMadeFrom) {
    const std::vector<uint8_t> atr = sampleAtr();
    for (const Wrapper& w : wrappers()) {
        const std::vector<uint8_t> packed = w.pack(atr);
        ASSERT_EQ(disk::packingOf(packed, w.name), w.packing) << w.name;
        const disk::Unpacked u = disk::unpackImage(w.packing, packed);
        EXPECT_EQ(u.fault, UnpackFault::None) << w.name << " " << u.detail;
        EXPECT_EQ(u.bytes, atr) << w.name;
    }
}

TEST(PackedImage, CutOrBrokenStreamsAreDamaged) {
    const std::vector<uint8_t> atr = sampleAtr();
    for (const Wrapper& w : wrappers()) {
        std::vector<uint8_t> packed = w.pack(atr);
        const std::vector<uint8_t> cut(packed.begin(), packed.begin() + packed.size() / 2);
        EXPECT_EQ(disk::unpackImage(w.packing, cut).fault, UnpackFault::Damaged) << w.name;
        packed[packed.size() / 2] ^= 0x55;
        packed[packed.size() / 2 + 1] ^= 0xAA;
        EXPECT_NE(disk::unpackImage(w.packing, packed).fault, UnpackFault::None) << w.name;
    }
}

// A few kilobytes that unpack to more than an image can be: stopped at the limit.
TEST(PackedImage, BombsStopAtTheLimit) {
    const std::vector<uint8_t> zeros(disk::MAX_UNPACKED + 1024, 0);
    for (const Wrapper& w : wrappers()) {
        const std::vector<uint8_t> packed = w.pack(zeros);
        ASSERT_LT(packed.size(), 100000u) << w.name;
        const disk::Unpacked u = disk::unpackImage(w.packing, packed);
        EXPECT_EQ(u.fault, UnpackFault::TooLarge) << w.name;
        EXPECT_TRUE(u.bytes.empty());
    }
}

TEST(PackedImage, PlainImagesAndOtherBytesAreNotPacked) {
    EXPECT_EQ(disk::packingOf(sampleAtr(), "game.atr"), Packing::None);
    // DiskComm's first byte alone is too common to tell it: the name must say .dcm.
    const std::vector<uint8_t> fa{0xFA, 0x81, 0x01, 0x00};
    EXPECT_EQ(disk::packingOf(fa, "game.xfd"), Packing::None);
    EXPECT_EQ(disk::packingOf(fa, "GAME.DCM"), Packing::Dcm);
}

}  // namespace
}  // namespace korvel::test
