// The faults the fuzz harnesses found, checked directly in every build (the saved inputs catch
// some of them only under the sanitizers).
#include <gtest/gtest.h>

#include "disk/atari_disk.h"
#include "lang/sprache.h"
#include "support/scripted_dialogs.h"

namespace korvel::test {
namespace {

// A load file viewed before leaves FF FF at the start of APUFFER; a shorter file read after it
// (an empty chain gives I_MAX -1, a one-byte file 0) is no load file.
TEST(FuzzFindings, LoadFileCheckIgnoresBytesBeyondTheFile) {
    ScriptedDialogs dialogs;
    lang::Sprache sprache;
    disk::AtariDisk d(dialogs, sprache);
    d.APUFFER[0] = 0xFF;
    d.APUFFER[1] = 0xFF;
    for (int32_t iMax : {-1, 0}) EXPECT_FALSE(d.LESESEGM(iMax)) << "I_MAX " << iMax;
    EXPECT_TRUE(d.LESESEGM(1));
}

}  // namespace
}  // namespace korvel::test
