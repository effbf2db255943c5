#pragma once
// Helpers of the disk writer tests: real images read into an editor, files read back through
// the disk reader, and the health check.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "disk/dos2/directory_walk.h"
#include "disk/dos2/disk_edit.h"
#include "disk/dos2/disk_edit_check.h"
#include "platform/dialogs.h"
#include "support/testdata.h"

namespace korvel::test {

inline std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> realImage(const std::string& name) {
    return readBytes(testdataDir() / "images" / name);
}

inline disk::DiskEditor openEditor(const std::vector<uint8_t>& bytes, bool xfd = false) {
    disk::EditError error;
    auto e = disk::DiskEditor::open(bytes, xfd, std::nullopt, error);
    EXPECT_TRUE(e.has_value()) << static_cast<int>(error.kind);
    return std::move(*e);
}

inline disk::AtariName nameOf(const std::string& s) {
    return *disk::typedName(s);
}

// The bytes of the file at `path` ("DIR>NAME.EXT") as the disk reader gives them; nullopt
// when there is no such file or its chain is damaged.
inline std::optional<std::vector<uint8_t>> readBack(const disk::DiskImage& image,
                                                    const std::string& path) {
    platform::SilentDialogs dialogs;
    lang::Sprache sprache;
    auto d = std::make_unique<disk::AtariDisk>(dialogs, sprache);
    d->useSectors(image.sectorSize, image.sectorCount,
                  {image.records.begin(), image.records.end()});
    const disk::DirectoryTree tree = disk::walkDirectories(*d);
    for (std::size_t i = 0; i < tree.entries.size(); ++i)
        if (tree.entries[i].isFile() && tree.displayPath(static_cast<int32_t>(i)) == path) {
            disk::FileContent c = disk::readEntry(*d, tree.entries[i]);
            if (c.end != disk::ChainEnd::Normal) return std::nullopt;
            return c.bytes;
        }
    return std::nullopt;
}

inline std::vector<uint8_t> pattern(std::size_t n, uint8_t seed = 1) {
    std::vector<uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return v;
}

inline std::string findings(const disk::CheckReport& r) {
    std::string s;
    for (const auto& f : r.findings) s += disk::findingText(f) + "\n";
    return s;
}

}  // namespace korvel::test
