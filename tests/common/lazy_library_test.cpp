// Libraries opened when first needed: a present one serves its functions, a missing one is
// named by ready()/why() for the caller's message, and a call without that check ends the
// program with the loader's words instead of crashing.
#include "common/lazy_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace korvel::common {
namespace {

using Crc32Fn = unsigned long (*)(unsigned long, const unsigned char*, unsigned int);

TEST(LazyLibrary, OpensAPresentLibraryAndServesItsFunctions) {
    LazyLibrary zlib{"libz.so.1"};
    ASSERT_TRUE(zlib.ready());
    EXPECT_STREQ(zlib.why(), "");
    const auto crc32 = reinterpret_cast<Crc32Fn>(zlib.function("crc32"));
    const char* check = "123456789";  // the standard check value of CRC-32
    EXPECT_EQ(crc32(0, reinterpret_cast<const unsigned char*>(check), 9), 0xCBF43926UL);
}

TEST(LazyLibrary, AMissingLibraryIsNamedNotLoaded) {
    LazyLibrary missing{"libkorvel-missing.so.7"};
    EXPECT_FALSE(missing.ready());
    EXPECT_FALSE(missing.ready());  // asked again: the same answer, tried once
    EXPECT_NE(std::strstr(missing.why(), "libkorvel-missing.so.7"), nullptr) << missing.why();
}

TEST(LazyLibraryDeathTest, ACallIntoAMissingLibraryEndsWithTheLoadersWords) {
    LazyLibrary missing{"libkorvel-missing.so.7"};
    EXPECT_EXIT(missing.function("anything"), testing::ExitedWithCode(1),
                "cannot load a system library: libkorvel-missing.so.7");
    LazyLibrary zlib{"libz.so.1"};
    EXPECT_EXIT(zlib.function("korvel_no_such_function"), testing::ExitedWithCode(1),
                "cannot load a system library: .*korvel_no_such_function");
}

}  // namespace
}  // namespace korvel::common
