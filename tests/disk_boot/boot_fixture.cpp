/*
 * Turns segments into the bytes of a load file and puts such a file on a freshly formatted disk.
 * Tests describe a program as segments, loadFile serialises them with markers and headers, and
 * bootDisk formats through blankEditor and adds the program with its loader. chainOf then finds
 * the file's sectors again from the links on the disk. Nothing is shared between calls: each disk
 * is a new editor returned to the caller.
 */
#include "disk_boot/boot_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvel::test {

Segment filled(uint16_t start, std::size_t n, int markers, int seed) {
    Segment s{start, {}, markers};
    // Seven times the address repeats every 256 bytes, so the high byte is added to tell pages
    // apart: $2000 gives $20 and $2100 gives $21. Each step of `seed` adds 13, modulo 256.
    for (std::size_t k = 0; k < n; ++k)
        s.data.push_back(static_cast<uint8_t>((start + k) * 7 + ((start + k) >> 8) + seed * 13));
    return s;
}

static Segment vectorAt(uint16_t vector, uint16_t address, int markers) {
    return {vector,
            {static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(address >> 8)},
            markers};
}

Segment runAt(uint16_t address, int markers) {
    return vectorAt(0x02E0, address, markers);
}
Segment initAt(uint16_t address, int markers) {
    return vectorAt(0x02E2, address, markers);
}

std::vector<int32_t> chainOf(const disk::DiskEditor& editor, int32_t first) {
    std::vector<int32_t> chain;
    const bool whole = editor.layout().wholeLinks;
    // A link of 0 ends the chain. The size limit, above the 65535 sectors a 16-bit link can name,
    // ends the walk on a chain that loops.
    for (int32_t s = first; s != 0 && chain.size() < 70000;) {
        chain.push_back(s);
        const auto b = editor.image().sector(s);
        const std::size_t n = b.size();
        // The link is in the third and second bytes from the end. Without whole links only the low
        // two bits of the first belong to it: $16 $05 gives $0205, sector 517, and the other six
        // bits are left out.
        s = (whole ? b[n - 3] << 8 : (b[n - 3] & 3) << 8) | b[n - 2];
    }
    return chain;
}

std::vector<uint8_t> loadFile(const std::vector<Segment>& segments) {
    std::vector<uint8_t> b;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        // The first segment gets a marker even when it asks for none; later ones get exactly the
        // number they ask for.
        for (int m = 0; m < std::max(i == 0 ? 1 : 0, s.markers); ++m)
            b.insert(b.end(), {0xFF, 0xFF});
        // The end address is inclusive: 10 bytes at $2000 end at $2009. An empty segment would get
        // an end below its start.
        const auto end = static_cast<uint16_t>(s.start + s.data.size() - 1);
        b.insert(b.end(), {static_cast<uint8_t>(s.start & 0xFF), static_cast<uint8_t>(s.start >> 8),
                           static_cast<uint8_t>(end & 0xFF), static_cast<uint8_t>(end >> 8)});
        b.insert(b.end(), s.data.begin(), s.data.end());
    }
    return b;
}

disk::DiskEditor blankEditor(const std::string& format) {
    struct Row {
        const char* name;
        disk::DosKind kind;
        int32_t size, sectors;
    };
    static const Row rows[] = {{"dos2-sd", disk::DosKind::Dos2, 128, 720},
                               {"dos25-ed", disk::DosKind::Dos25, 128, 1040},
                               {"dos2-dd", disk::DosKind::Dos2, 256, 720},
                               {"mydos-dd-big", disk::DosKind::MyDos, 256, 2000}};
    for (const Row& r : rows)
        if (format == r.name)
            return disk::DiskEditor::format(*disk::layoutFor(r.kind, r.size, r.sectors),
                                            disk::Container::Atr);
    // This records the failure without leaving the function, which must still return an editor, so
    // a default disk follows.
    ADD_FAILURE() << "no format " << format;
    return disk::DiskEditor::format(*disk::layoutFor(disk::DosKind::Dos2, 128, 720),
                                    disk::Container::Atr);
}

disk::DiskEditor bootDisk(const std::string& format, const std::vector<uint8_t>& program,
                          disk::BootDiskResult* result) {
    disk::DiskEditor editor = blankEditor(format);
    const auto name = disk::typedName("PROGRAM.COM");
    const disk::BootDiskResult r = disk::addBootProgram(editor, "", *name, program, false);
    EXPECT_TRUE(r) << "fault " << static_cast<int>(r.fault);
    if (result) *result = r;
    return editor;
}

}  // namespace korvel::test
