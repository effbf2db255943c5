/*
 * Runs segmentListBuffer over small load files in APUFFER and compares the sink's lines with the
 * exact text: a heading, then for a segment the offset of its first data byte, its start, end and
 * length, and any run or init address. Damaged files are made by joining, cutting or hand-writing
 * bytes. Errors are read from the scripted dialogs instead of the sink.
 */
#include "viewers/segment_view.h"

#include <gtest/gtest.h>

#include "generator_fixture.h"

namespace korvel::test {
namespace {

class SegmentList : public GeneratorTest {
protected:
    // Nothing here clears the sink, so a test calls this once and gets a copy of the lines.
    std::vector<std::string> list(const Bytes& file) {
        load(file);
        viewers::segmentListBuffer(ctx, sink);
        return sink.lines;
    }
};

TEST_F(SegmentList, ListsSegmentsWithRunAddress) {
    const auto lines =
        list({0xFF, 0xFF, 0x00, 0x20, 0x03, 0x20, 1, 2, 3, 4, 0xE0, 0x02, 0xE1, 0x02, 0x00, 0x20});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Byte#   Start  Ende    L\xC3\xA4nge");
    EXPECT_EQ(lines[1], "    6 - $2000  $2003       4");
    // The first data ends at byte 9 and the next header takes 10 to 13, hence 14.
    EXPECT_EQ(lines[2], "   14 - $02E0  $02E1       2 -> Run:  $2000");
}

// The four bytes cover both vectors, run first. The 32 spaces put Init exactly under Run.
TEST_F(SegmentList, RunAndInitInOneSegmentAddAnInitLine) {
    const auto lines = list(loadFile({{0x02E0, {0x00, 0x20, 0x00, 0x30}}}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "    6 - $02E0  $02E3       4 -> Run:  $2000");
    EXPECT_EQ(lines[2], std::string(32, ' ') + "Init: $3000");
}

TEST_F(SegmentList, InitSegment) {
    const auto lines = list(loadFile({{0x2000, {0x60}}, {0x02E2, {0x00, 0x30}}}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "   11 - $02E2  $02E3       2 -> Init: $3000");
}

// The segment at $3000 is not listed either, although its header is intact.
TEST_F(SegmentList, SegmentLoadingAtZeroEndsTheList) {
    const auto lines =
        list(loadFile({{0x2000, counting(4)}, {0x0000, counting(4)}, {0x3000, counting(4)}}));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "    6 - $2000  $2003       4");
}

// The first file is 10 bytes long. The second brings its own FF FF at 10 and its header at 12, so
// its data starts at 16.
TEST_F(SegmentList, RepeatedHeaderBetweenSegmentsIsSkipped) {
    Bytes file = loadFile({{0x2000, counting(4)}});
    const Bytes second = loadFile({{0x3000, counting(2)}});
    file.insert(file.end(), second.begin(), second.end());
    const auto lines = list(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "   16 - $3000  $3001       2");
}

// One byte of the init address is gone, so only the run address is whole. The length column still
// shows the header's 4, not the 3 bytes present.
TEST_F(SegmentList, CutOffInitVectorIsNotShown) {
    Bytes file = loadFile({{0x2000, counting(8)}, {0x02E0, {0x00, 0x20, 0x00, 0x30}}});
    file.pop_back();
    const auto lines = list(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "   18 - $02E0  $02E3       4 -> Run:  $2000");
}

TEST_F(SegmentList, FileWithoutHeaderGetsAnErrorBoxAndNoText) {
    EXPECT_TRUE(list({0xFF, 0xFE, 0x00, 0x20, 0x00, 0x20, 0x60}).empty());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Kein Standard-DOS-Segmentformat!");
    EXPECT_EQ(dialogs.messages[0].icon, platform::Icon::Error);
}

TEST_F(SegmentList, EnglishMessage) {
    // The language has to be set before list(), which produces the message.
    sprache.SPX = 2;
    list({0x00});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "no standard DOS segment size!");
}

}  // namespace
}  // namespace korvel::test
