// The demo disks the build makes: each but the SpartaDOS one checks healthy, its VTOC bitmap
// judged too (enhanced density and MyDOS included).
#include "demo_disks.h"

#include <gtest/gtest.h>

#include "edit_fixture.h"
#include "support/disk_image_builder.h"

namespace korvel::test {
namespace {

TEST(DemoDisks, EveryDosDemoDiskIsHealthy) {
    TempFolder folder;
    samples::writeDemoDisks(folder.path());
    int checked = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = e.path().filename().string();
        if (name == "SPARTA.ATR") continue;
        const auto image = disk::parseImage(readBytes(e.path()), name.ends_with(".XFD"));
        ASSERT_TRUE(image) << name;
        const auto report = disk::checkImage(*image);
        EXPECT_TRUE(report.healthy()) << name << "\n" << findings(report);
        EXPECT_TRUE(report.bitmapChecked) << name;
        EXPECT_GT(report.files, 0) << name;
        ++checked;
    }
    EXPECT_EQ(checked, 5);
}

}  // namespace
}  // namespace korvel::test
