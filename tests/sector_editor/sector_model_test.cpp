/*
 * Drives the sector editor without a window: a test opens a built image, fills in the hand-over
 * values for disk or file mode, and calls FormActivate, which loads the first sector. Commands
 * then move between sectors, edit the buffer or write it, and the tests compare the status texts,
 * the buffer and the working copy. Answers to dialogs are queued before the call that asks for
 * them. Edits stay in the buffer until a write, so many tests look at both places.
 */
#include "sector_editor/sector_model.h"

#include <gtest/gtest.h>

#include "common/strings.h"
#include "sector_editor/editor_fixture.h"

namespace korvel::sector_editor {
namespace {

using test::DiskImageBuilder;
using C = Command;

TEST(EvalSectorInput, AnswersAreHexClampedToTheDisk) {
    // Input without "$" is hex too. At most four digits count, so "00105" is read as 0010 = 16,
    // and the "$" is not one of the four. Unreadable input and 0 give sector 1; anything past the
    // end gives the last sector, 720.
    const std::pair<const char*, int32_t> cases[] = {
        {"$2D0", 720}, {"2d0", 720},  {"ZZ", 1},     {"FFFF", 720}, {"", 1},       {"0", 1},
        {"$", 1},      {"$0010", 16}, {"1234", 720}, {"00105", 16}, {"$2CF", 719},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(evalSectorInput(text, 720), expected) << text;
}

struct SectorEditorTest : test::EditorFixture {
    // The disk, dialogs and language it is built from belong to the base class and therefore exist
    // before it.
    SectorEditor editor{disk, dialogs, sprache};

    bool on(Command c) const { return editor.available(c); }
    // The sector as it is in the working copy now.
    std::vector<uint8_t> onDisk(int32_t nr) {
        // Takes sectors as equally long and numbered from 1: with 128 bytes, sector 5 starts at
        // byte 512.
        const auto& w = disk.workingCopy();
        auto start = w.begin() + (nr - 1) * disk.SEK_LN;
        return {start, start + disk.SEK_LN};
    }
};

TEST_F(SectorEditorTest, DiskModeAsksForTheStartSector) {
    openImage(DiskImageBuilder(720, 128));
    // An empty optional stands for a cancelled dialog.
    diskMode(std::nullopt);  // cancelled: the proposed "1"
    editor.FormActivate(handover);
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].caption, "Sektor eingeben");
    EXPECT_EQ(dialogs.inputs[0].prompt, "Bitte Sektor in HEX eingeben");
    EXPECT_EQ(dialogs.inputs[0].proposed, "1");
    EXPECT_EQ(editor.SEK_NR, 1);
    EXPECT_EQ(editor.sector().size(), 128u);
    EXPECT_EQ(editor.status().D_Sek, "$0001");
    EXPECT_EQ(editor.status().F_Sek, "---");
    EXPECT_EQ(editor.status().F_Name, "---");
}

TEST_F(SectorEditorTest, DiskModeAvailabilityAtBothEnds) {
    openImage(DiskImageBuilder(720, 128));
    // $2D0 is 720, the last sector, so there is nothing to step forward to.
    diskMode("$2D0");
    editor.FormActivate(handover);
    EXPECT_EQ(editor.SEK_NR, 720);
    EXPECT_FALSE(on(C::InkrementSektor));
    EXPECT_TRUE(on(C::DekrementSektor));
    EXPECT_TRUE(on(C::GotoSektor));
    // Following a file's chain is not offered in disk mode, at either end or between.
    EXPECT_FALSE(on(C::naechsterSektor));
    EXPECT_FALSE(on(C::vorherigerSektor));
    // The method checks availability itself and does not rely on a disabled menu item.
    editor.InkrementSektor();  // off: nothing happens
    EXPECT_EQ(editor.SEK_NR, 720);
    editor.DekrementSektor();
    EXPECT_EQ(editor.status().D_Sek, "$02CF");
    EXPECT_TRUE(on(C::InkrementSektor));

    dialogs.inputAnswers.push_back("2");
    editor.GotoSektor();
    EXPECT_EQ(editor.SEK_NR, 2);
    editor.DekrementSektor();
    EXPECT_EQ(editor.SEK_NR, 1);
    EXPECT_FALSE(on(C::DekrementSektor));
    editor.DekrementSektor();
    EXPECT_EQ(editor.SEK_NR, 1);
}

// A three-sector file that is not the first in its directory (file number 1).
struct FileModeTest : SectorEditorTest {
    uint16_t first = 0;
    void SetUp() override {
        DiskImageBuilder image(720, 128);
        image.addFile("FIRST", "DAT", std::string(10, 'x'));
        first = image.addFile("HELLO", "TXT", std::string(300, 'h'));  // 125 + 125 + 50 bytes
        openImage(image);
        // The image must be open before its directory can be listed, and the hand-over values must
        // be set before FormActivate reads them.
        fileMode(rowOf("HELLO"));
        editor.FormActivate(handover);
    }
};

TEST_F(FileModeTest, WalksTheChainForwardAndBack) {
    EXPECT_TRUE(dialogs.inputs.empty());
    EXPECT_EQ(editor.SEK_NR, first);
    EXPECT_EQ(editor.status().F_Name, "HELLO.TXT");
    EXPECT_EQ(editor.status().F_Sek, "1 von 3");
    EXPECT_EQ(editor.status().Dir_Nr, "$01");
    // Stepping by sector number would leave the file, so file mode offers the chain commands in
    // place of these.
    EXPECT_FALSE(on(C::InkrementSektor) || on(C::DekrementSektor) || on(C::GotoSektor));
    EXPECT_TRUE(on(C::naechsterSektor));
    EXPECT_FALSE(on(C::vorherigerSektor));

    // Collects the numbers on the way forward, to check that the way back passes the same sectors.
    std::vector<int32_t> visited{editor.SEK_NR};
    editor.naechsterSektor();
    visited.push_back(editor.SEK_NR);
    EXPECT_TRUE(on(C::vorherigerSektor));
    editor.naechsterSektor();
    visited.push_back(editor.SEK_NR);
    EXPECT_EQ(editor.status().F_Sek, "3 von 3");
    // A link of 0 ends the chain.
    EXPECT_EQ(editor.status().N_Sek, "$0000");
    EXPECT_FALSE(on(C::naechsterSektor));
    // One step too many must change nothing. S_IX counts from 0, so 2 belongs to "3 von 3".
    editor.naechsterSektor();
    EXPECT_EQ(editor.S_IX, 2);

    editor.vorherigerSektor();
    EXPECT_EQ(editor.SEK_NR, visited[1]);
    EXPECT_TRUE(on(C::naechsterSektor));
    editor.vorherigerSektor();
    EXPECT_EQ(editor.SEK_NR, visited[0]);
    EXPECT_EQ(editor.S_IX, 0);
    EXPECT_FALSE(on(C::vorherigerSektor));
    EXPECT_EQ(editor.status().N_Sek, "$" + common::DEZTOHEX(static_cast<uint16_t>(visited[1]), 4));
}

TEST_F(FileModeTest, EnglishStatusSaysOf) {
    sprache.SPX = 2;
    // The status text is rebuilt on a re-read; changing the language alone would leave the old
    // text standing.
    editor.SektorneulesenClick();
    EXPECT_EQ(editor.status().F_Sek, "1 of 3");
}

TEST_F(FileModeTest, EditedLinkBytesChooseTheNextSector) {
    // The upper six bits hold the file number and the lower two the high bits of the next sector:
    // 0x04 is number 1 with high bits 0. With 0x10 in the next byte the link points to sector 16.
    // Nothing is written, so the editor must follow the buffer and not the disk.
    ASSERT_TRUE(editor.setByte(125, 0x04));  // file number 1, high bits 0
    ASSERT_TRUE(editor.setByte(126, 0x10));
    editor.naechsterSektor();
    EXPECT_EQ(editor.SEK_NR, 0x10);
    EXPECT_EQ(editor.SEKTLISTE[1], 0x10);
}

TEST_F(FileModeTest, LinkBytesReadOnlyKeepsTheOldLinkBytesOnTheDisk) {
    // The order matters: the pass with false puts 0xFC on the disk. If it came first, the old and
    // the new byte would be equal in the other pass, which would then prove nothing.
    for (bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly);
        editor.options.Rueckfrage = false;
        editor.options.LinkBytesRO = readOnly;
        // Loads the sector afresh, so that the second pass does not start from the first one's
        // edits.
        editor.FormActivate(handover);
        const uint8_t old125 = onDisk(first)[125];
        editor.setByte(125, 0xFC);
        editor.setByte(0, 0x41);
        ASSERT_TRUE(editor.SektorschreibenClick());
        EXPECT_EQ(onDisk(first)[0], 0x41);
        EXPECT_EQ(onDisk(first)[125], readOnly ? old125 : 0xFC);
        EXPECT_EQ(editor.sector()[125], onDisk(first)[125]);  // the buffer holds what was written
    }
}

TEST_F(SectorEditorTest, LoopingChainEndsAtAVisitedSector) {
    DiskImageBuilder image(720, 128);
    uint16_t a = image.addFile("LOOP", "DAT", std::string(200, 'l'));  // two sectors
    // The second sector of a new file is expected directly after the first.
    int32_t b = a + 1;
    // 200 bytes are 125 in the first sector and 75 in the second, so the byte count stays right
    // and just the link changes.
    image.setLink(b, a, 75, 0);  // the second sector points back to the first
    openImage(image);
    fileMode(rowOf("LOOP"));
    editor.FormActivate(handover);
    editor.naechsterSektor();
    ASSERT_EQ(editor.SEK_NR, b);
    // The link is still shown as it stands on the disk; the command is off because its target has
    // already been visited.
    EXPECT_EQ(editor.status().N_Sek, "$" + common::DEZTOHEX(a, 4));
    EXPECT_FALSE(on(C::naechsterSektor));
    editor.naechsterSektor();
    EXPECT_EQ(editor.SEK_NR, b);
}

TEST_F(SectorEditorTest, LongChainStopsAtTheLastListEntry) {
    DiskImageBuilder image(720, 128);
    // At 125 data bytes a sector this makes a chain of 450 sectors, longer than the editor's list.
    image.addFile("LONG", "DAT", std::string(125 * 450, 'z'));
    openImage(image);
    fileMode(rowOf("LONG"));
    editor.FormActivate(handover);
    int steps = 0;
    // The bound of 1000 ends the loop if the command should stay available for ever.
    while (on(C::naechsterSektor) && steps < 1000) {
        editor.naechsterSektor();
        ++steps;
    }
    // The first sector takes entry 0 without a step, so filling the list takes one step fewer than
    // it has entries. The last position shows as "401 von 450".
    EXPECT_EQ(steps, SEKTLISTE_SIZE - 1);
    EXPECT_EQ(editor.S_IX, SEKTLISTE_SIZE - 1);
    EXPECT_EQ(editor.status().F_Sek, "401 von 450");
    EXPECT_NE(editor.nextLogical(), 0);  // the chain goes on, the editor does not
}

TEST_F(SectorEditorTest, RestoreBeforeAndAfterWriting) {
    openImage(DiskImageBuilder(720, 128));
    // Hex 169 is sector 361.
    diskMode("169");  // first root directory sector
    editor.FormActivate(handover);
    const std::vector<uint8_t> original = onDisk(0x169);

    editor.setByte(0, 0x55);
    // Before any write, restoring brings back the buffer and leaves nothing to save.
    editor.WiederherstellenClick();
    EXPECT_EQ(editor.sector()[0], original[0]);
    EXPECT_EQ(onDisk(0x169), original);
    EXPECT_FALSE(editor.SPEICHERN);

    editor.setByte(0, 0x55);
    // The question before writing is on by default, so a Yes has to be waiting.
    dialogs.answers.push_back(platform::Answer::Yes);
    ASSERT_TRUE(editor.SektorschreibenClick());
    EXPECT_TRUE(editor.SPEICHERN);
    // After a write the backup still holds the bytes from before it. Restoring puts them into the
    // buffer, while the disk keeps 0x55.
    editor.WiederherstellenClick();
    EXPECT_EQ(editor.sector()[0], original[0]);
    EXPECT_EQ(onDisk(0x169)[0], 0x55);  // written only by the next write
    // Re-reading fetches what is on the disk, but must not take it as the new backup.
    editor.SektorneulesenClick();
    EXPECT_EQ(editor.sector()[0], 0x55);
    editor.WiederherstellenClick();  // the backup survives a re-read
    EXPECT_EQ(editor.sector()[0], original[0]);
}

TEST_F(SectorEditorTest, WriteAsksFirstWhileThatOptionIsOn) {
    openImage(DiskImageBuilder(720, 128));
    diskMode("5");
    editor.FormActivate(handover);
    editor.setByte(3, 0x99);
    dialogs.answers.push_back(platform::Answer::No);
    EXPECT_FALSE(editor.SektorschreibenClick());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Sektor-Daten werden ueberschrieben !\r\n\r\nUeberschreiben ?");
    EXPECT_EQ(dialogs.messages[0].icon, platform::Icon::Warning);
    EXPECT_EQ(dialogs.messages[0].buttons, platform::Buttons::YesNo);
    // Refusing leaves both the working copy and the SPEICHERN flag untouched.
    EXPECT_NE(onDisk(5)[3], 0x99);
    EXPECT_FALSE(editor.SPEICHERN);

    // The refused edit is still in the buffer, so this second write stores it without another
    // setByte. The message count stays at 1 because no question is asked.
    editor.options.Rueckfrage = false;
    EXPECT_TRUE(editor.SektorschreibenClick());
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(onDisk(5)[3], 0x99);
}

TEST_F(SectorEditorTest, DamagedStartSectorShowsAndWritesNothing) {
    DiskImageBuilder image(720, 128);
    // The entry starts at sector 2000 = $7D0, far beyond the 720 sectors of the disk.
    image.setEntry(361, 0, 0x42, 3, 2000, "BROKEN  DAT");
    openImage(image);
    fileMode(rowOf("BROKEN"));
    editor.FormActivate(handover);
    EXPECT_TRUE(editor.sector().empty());
    EXPECT_EQ(editor.status().D_Sek, "$07D0");
    EXPECT_EQ(editor.status().N_Sek, "---");
    EXPECT_FALSE(on(C::naechsterSektor));
    // No question comes up although the option is on: with no sector loaded, the write is refused
    // before asking.
    EXPECT_FALSE(editor.SektorschreibenClick());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(editor.setByte(0, 1));
}

TEST_F(SectorEditorTest, SpartaImageShowsOnlyTheDiskSector) {
    DiskImageBuilder image(720, 128);
    image.markSparta();
    openImage(image);
    diskMode("1");
    editor.FormActivate(handover);
    EXPECT_EQ(editor.status().D_Sek, "$0001");
    // The last bytes of a sector are not taken as a link and file number on such a disk, so both
    // fields stay blank.
    EXPECT_EQ(editor.status().N_Sek, "---");
    EXPECT_EQ(editor.status().Dir_Nr, "---");
}

TEST_F(SectorEditorTest, DoubleDensityBootSectorsShow128Bytes) {
    openImage(DiskImageBuilder(720, 256));  // boot sectors stored with 128 bytes each
    // Sector 3 is the last short one, so a single step reaches a full sector of 256 bytes.
    diskMode("3");
    editor.FormActivate(handover);
    EXPECT_EQ(editor.sector().size(), 128u);
    EXPECT_FALSE(editor.setByte(200, 1));  // padding that no saved image keeps
    editor.InkrementSektor();
    EXPECT_EQ(editor.sector().size(), 256u);
}

TEST_F(SectorEditorTest, LargeDiskUsesTheWholeFirstLinkByte) {
    DiskImageBuilder image(1440, 128);  // more than 1040 sectors: MSK 255
    // The link is stored as 04 A3. Masked to two bits, as on smaller disks, the 04 would become 0
    // and the link $00A3. With the whole byte in use there is no room for a file number, hence
    // "---" below.
    image.setLink(10, 0x4A3, 125, 0, true);
    openImage(image);
    diskMode("A");
    editor.FormActivate(handover);
    EXPECT_EQ(editor.status().N_Sek, "$04A3");
    EXPECT_EQ(editor.status().Dir_Nr, "---");
}

}  // namespace
}  // namespace korvel::sector_editor
