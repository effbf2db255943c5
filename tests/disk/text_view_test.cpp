// The plain-text view: lines, word wrap at 80 columns, characters, a full text area.
#include "viewers/text_view.h"

#include <gtest/gtest.h>

#include "support/disk_fixture.h"

using namespace korvel;
using namespace korvel::test;

namespace {
using Lines = std::vector<std::string>;

// Runs the view once in its constructor and keeps disk, transfer record and sink, so a test can
// look at the lines, I_MAX and the messages afterwards. The maxLines argument limits how many
// lines the sink takes.
struct TextRun {
    DiskFixture f;
    selection::Uebergabe ub;
    viewers::VectorSink sink;

    explicit TextRun(const std::string& atascii, std::size_t maxLines = 1000) : sink(maxLines) {
        DiskImageBuilder b;
        // The start sector has to be in the record before TEXT runs, since the view finds its file
        // through it.
        ub.SEK_NR = b.addFile("T", "TXT", atascii);
        EXPECT_TRUE(f.open(b));
        viewers::GenContext ctx(f.disk, ub);
        viewers::TEXT(ctx, sink);
    }
};

Lines show(const std::string& atascii) {
    return TextRun(atascii).sink.lines;
}

// Kept as a separate string because a hex escape swallows following hex digits: "\x9BB" would be
// read as one number, not as an end of line and a B.
const std::string EOL = "\x9B";
}  // namespace

TEST(TextView, LineEnds) {
    // The code ends a line rather than separating two, so a trailing one adds no empty line, while
    // two in a row give one.
    EXPECT_EQ(show("A" + EOL + EOL + "B"), (Lines{"A", "", "B"}));
    EXPECT_EQ(show("A" + EOL), (Lines{"A"}));
    EXPECT_EQ(show(EOL), (Lines{""}));
    EXPECT_EQ(show(""), (Lines{}));
}

TEST(TextView, WordWrap) {
    std::string x100(100, 'x');
    // The blank in column 50 is the last place to break within 80 columns. It stays at the end of
    // the first line.
    x100[49] = ' ';
    EXPECT_EQ(show(x100), (Lines{std::string(49, 'x') + " ", std::string(50, 'x')}));

    // A line of exactly 80 columns followed by its end must not produce an empty line in between.
    std::string exact(80, 'e');
    EXPECT_EQ(show(exact + EOL + "z"), (Lines{exact, "z"}));

    std::string hyphen(79, 'h');
    // Puts the hyphen in column 80, the last one allowed. The break comes after it and the hyphen
    // is kept.
    hyphen += "-Q";
    EXPECT_EQ(show(hyphen), (Lines{std::string(79, 'h') + "-", "Q"}));

    // No space or hyphen in the first 80: the line breaks after column 80 and the text goes on.
    std::string word(200, 'w');
    EXPECT_EQ(show(word + EOL + "end"),
              (Lines{std::string(80, 'w'), std::string(80, 'w'), std::string(40, 'w'), "end"}));
}

TEST(TextView, CharactersAndBufferIndex) {
    TextRun run("\x0A\x0B\x0C\x0F\x10\x7B" + EOL + "\xC8i");
    EXPECT_EQ(run.sink.lines, (Lines{"üäÖöÜÄ", "Hi"}));
    // I_MAX is the last index in the buffer: 9 bytes, end of line included, give 8, although the
    // umlauts take more bytes in the output. The 0xC8 is an inverse H.
    EXPECT_EQ(run.ub.I_MAX, 8);
}

TEST(TextView, FullTextAreaWarnsOnceAndStops) {
    std::string text;
    for (int i = 0; i < 5; ++i) text += "L" + std::to_string(i) + EOL;
    TextRun run(text, 2);
    // The third line no longer fits. The two before it are kept, and the remaining ones must not
    // bring up further messages.
    EXPECT_EQ(run.sink.lines, (Lines{"L0", "L1"}));
    ASSERT_EQ(run.f.dialogs.messages.size(), 1u);
    EXPECT_EQ(run.f.dialogs.messages[0].icon, platform::Icon::Warning);
    EXPECT_EQ(run.f.dialogs.messages[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(run.f.dialogs.messages[0].text.substr(0, 18), "Text ist zu lang !");
}

TEST(TextView, UnreadableFileShowsNothing) {
    DiskFixture f;
    ASSERT_TRUE(f.open(DiskImageBuilder()));
    selection::Uebergabe ub;
    ub.SEK_NR = 0;
    viewers::GenContext ctx(f.disk, ub);
    viewers::VectorSink sink;
    viewers::TEXT(ctx, sink);
    // Sector 0 cannot start a file, so the read's -1 is passed on as I_MAX.
    EXPECT_EQ(ub.I_MAX, -1);
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_TRUE(f.dialogs.messages.empty());
}
