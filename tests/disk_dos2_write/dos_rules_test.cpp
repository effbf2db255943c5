// What the editor refuses whoever asks: a DOS named for a disk that is no sound disk of that
// DOS, and names DOS cannot address.
#include <algorithm>
#include <functional>
#include <string_view>

#include "edit_fixture.h"

namespace korvel::test {
namespace {

using disk::DosDoubt;
using disk::DosKind;
using disk::EditErrorKind;

// Bytes of the ATR header that stand before sector 1 in the image file.
constexpr std::size_t HEADER = 16;

// The result of layoutFor is dereferenced unchecked, so the kind and sector count must be a pair
// the writer offers with 128-byte sectors.
std::vector<uint8_t> formatted(DosKind kind, int32_t sectors) {
    return disk::DiskEditor::format(*disk::layoutFor(kind, 128, sectors), disk::Container::Atr)
        .bytes();
}

std::vector<uint8_t> withFile(std::vector<uint8_t> bytes, std::size_t size) {
    auto e = openEditor(bytes);
    EXPECT_FALSE(e.put("", nameOf("DATA.BIN"), pattern(size), false));
    return e.bytes();
}

// Sectors count from 1 and are all 128 bytes here: sector 360, offset 0 is byte 16 + 359 * 128 =
// 45968. Nothing checks the range, and the reference lasts only until the vector reallocates.
uint8_t& at(std::vector<uint8_t>& bytes, int32_t sector, int32_t offset) {
    return bytes[HEADER + static_cast<std::size_t>(sector - 1) * 128 +
                 static_cast<std::size_t>(offset)];
}

// A default EditError, kind None, stands for a successful open; the filled-in error is passed on
// only when no editor came back.
disk::EditError openAs(const std::vector<uint8_t>& bytes, DosKind dos) {
    disk::EditError error;
    const auto e = disk::DiskEditor::open(bytes, false, dos, error);
    return e ? disk::EditError{} : error;
}

TEST(DosNamed, SettlesOnlyWhichOfTheFamilyASoundDiskIs) {
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> disk;
        DosKind named;
        EditErrorKind kind;
        DosDoubt why;
        // 0 where the refusal names no sector; the loop then skips both why and sector.
        int32_t sector;
    };
    // In the two DOS 2.5 cases, MyDOS's VTOC for 1040 sectors takes 1 + (1040 + 80) / 1024 = 2
    // sectors, 359 and 360. The blank disk has 359 free; the 50000-byte file needs 400 sectors,
    // more than the 356 from 4 to 359, so it lies across 359.
    const Case cases[] = {
        {"SpartaDOS boot sector",
         [] {
             auto b = formatted(DosKind::Dos2, 720);
             at(b, 1, 7) = 0x80;
             return b;
         },
         DosKind::Dos2,
         EditErrorKind::SpartaDos,
         {},
         0},
        {"boot disk without a file system",
         [] {
             auto b = formatted(DosKind::Dos2, 720);
             for (std::size_t i = HEADER; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 13);
             // The fill left 0x2B here (23 * 13 modulo 256); 0 keeps the byte clear of the 0x80
             // that marks the SpartaDOS case.
             at(b, 1, 7) = 0;
             return b;
         },
         DosKind::Dos2,
         EditErrorKind::NotThisDos,
         {},
         0},
        {"DOS 2.5 disk as MyDOS: its VTOC would reach into sector 359",
         [] { return formatted(DosKind::Dos25, 1040); }, DosKind::MyDos, EditErrorKind::NotThisDos,
         DosDoubt::SystemFree, 359},
        {"DOS 2.5 disk as MyDOS, a file on sector 359",
         [] { return withFile(formatted(DosKind::Dos25, 1040), 50000); }, DosKind::MyDos,
         EditErrorKind::NotThisDos, DosDoubt::FileInSystem, 359},
        {"a bitmap that frees a file's sector",
         [] {
             auto b = withFile(formatted(DosKind::Dos2, 720), 100);
             at(b, 360, 0) = 7;               // a code no DOS 2 writes: not detected
             // The bitmap starts at byte 10 with sector 0 in the top bit, so sector 4 is bit 0x80
             // >> 4 = 0x08 of byte 10, and a set bit means free.
             at(b, 360, 10 + 4 / 8) |= 0x08;  // sector 4, the file's first, marked free
             return b;
         },
         DosKind::Dos2, EditErrorKind::NotThisDos, DosDoubt::HeldFree, 4},
        {"a zeroed VTOC and no files",
         [] {
             auto b = formatted(DosKind::Dos2, 720);
             std::fill_n(&at(b, 360, 0), 128, 0);
             return b;
         },
         DosKind::Dos2, EditErrorKind::NotThisDos, DosDoubt::Totals, 360},
        {"a zeroed VTOC of a disk with files (for repair)",
         [] {
             // Unlike the blank disk above, this one has a file in its directory, and the open
             // succeeds so that repair can rebuild the VTOC.
             auto b = withFile(formatted(DosKind::Dos2, 720), 100);
             std::fill_n(&at(b, 360, 0), 128, 0);
             return b;
         },
         DosKind::Dos2,
         EditErrorKind::None,
         {},
         0},
        {"a DOS 2.0S disk as MyDOS",
         [] { return formatted(DosKind::Dos2, 720); },
         DosKind::MyDos,
         EditErrorKind::None,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const disk::EditError e = openAs(c.disk(), c.named);
        EXPECT_EQ(e.kind, c.kind);
        if (c.sector != 0) {
            // For this refusal, needed carries the DosDoubt value and available the sector in
            // doubt, not sector counts.
            EXPECT_EQ(e.needed, static_cast<int32_t>(c.why));
            EXPECT_EQ(e.available, c.sector);
        }
    }
}

TEST(DosNames, OnlyNamesDosCanAddressAreStored) {
    for (const char* good : {"A", "GAME1.COM", "z9.b", "AUTORUN.SYS", "ABCDEFGH.XYZ"})
        EXPECT_TRUE(disk::isDosName(nameOf(good))) << good;
    auto editor = openEditor(formatted(DosKind::MyDos, 720));
    ASSERT_FALSE(editor.put("", nameOf("OLD.TXT"), pattern(10), false));
    // Taken once OLD.TXT exists, so the comparison at the end shows that no refused call changed a
    // byte.
    const std::vector<uint8_t> before = editor.bytes();
    for (const char* bad :
         {"GAMES>TN.COM", "*.COM", "A?", "A,B", "A:B", "A B", "1ABC", "%01A", "A.C*", "_X"}) {
        SCOPED_TRACE(bad);
        const auto name = disk::typedName(bad);
        // The text must parse, so that the refusals below come from the DOS name rule.
        ASSERT_TRUE(name);
        EXPECT_FALSE(disk::isDosName(*name));
        EXPECT_EQ(editor.put("", *name, pattern(10), false).kind, EditErrorKind::BadName);
        EXPECT_EQ(editor.rename("OLD.TXT", *name).kind, EditErrorKind::BadName);
        // makeDirectory takes a path, in which > separates directories, so GAMES>TN.COM would not
        // reach it as a single name.
        if (std::string_view(bad).find('>') == std::string_view::npos) {
            EXPECT_EQ(editor.makeDirectory(bad).kind, EditErrorKind::BadName);
        }
    }
    EXPECT_EQ(editor.bytes(), before);
}

}  // namespace
}  // namespace korvel::test
