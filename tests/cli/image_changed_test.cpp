// A mapped image cut short by another program while korvel-cli reads it: a message and exit
// status 1 instead of a bus error.
#include "cli/image_changed.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "disk/image/working_copy.h"
#include "support/disk_image_builder.h"

namespace korvel::test {
namespace {

TEST(ImageChangedDeathTest, ReadingPastTheNewEndReportsTheImage) {
    TempFolder folder;
    const auto path = writeBytes(folder.path(), "CUT.ATR", std::vector<uint8_t>(3 * 4096, 0x11));
    EXPECT_EXIT(
        {
            cli::watchImage("Image file changed while it was read", "games/CUT.ATR");
            disk::WorkingCopy copy;
            if (copy.load(path.string(), 16, 1 << 20, 0, true) != 0 || !copy.mapped()) _exit(3);
            if (::truncate(path.c_str(), 0) != 0) _exit(4);
            volatile uint8_t last = copy.bytes()[copy.size() - 1];
            (void)last;
            _exit(0);
        },
        ::testing::ExitedWithCode(1), "^Image file changed while it was read: games/CUT.ATR\n$");
}

}  // namespace
}  // namespace korvel::test
