#pragma once
// Small DOS 2 disks made by the disk writer itself (files put and deleted as DOS does), opened
// as AtariDisk views for the doctor's readers, with pokes for the damage a test needs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "disk/atari_disk.h"
#include "disk/dos2/disk_edit.h"
#include "lang/sprache.h"
#include "platform/dialogs.h"

namespace korvel::test {

inline std::vector<uint8_t> patterned(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(seed + i * 11);
    return out;
}

inline disk::AtariName nameOf(const std::string& name) {
    return *disk::typedName(name);
}

// A DOS 2.0S disk of 720 single-density sectors (125 data bytes a sector).
inline disk::DiskEditor blankDos2(int32_t sectors = 720, int32_t size = 128,
                                  disk::DosKind kind = disk::DosKind::Dos2) {
    return disk::DiskEditor::format(*disk::layoutFor(kind, size, sectors), disk::Container::Atr);
}

inline void put(disk::DiskEditor& e, const std::string& name, std::size_t bytes, uint8_t seed) {
    ASSERT_FALSE(e.put("", nameOf(name), patterned(bytes, seed), false));
}

// An open disk over image records (kept here, so pokes can follow).
struct OpenDisk {
    platform::SilentDialogs dialogs;
    lang::Sprache sprache;
    disk::DiskImage image;
    std::unique_ptr<disk::AtariDisk> disk;

    explicit OpenDisk(const disk::DiskEditor& e) : image(e.image()) { reopen(); }
    void reopen() {
        disk = std::make_unique<disk::AtariDisk>(dialogs, sprache);
        disk->viewSectors(image.sectorSize, image.sectorCount, image.records);
        disk->rootLevel();
    }
    std::span<uint8_t> sector(int32_t s) { return image.sector(s); }
    // Link bytes of sector `s`: file number, next sector, byte count (128-byte sectors).
    void link(int32_t s, int32_t fileNumber, int32_t next, int32_t count) {
        auto sec = sector(s);
        const std::size_t room = sec.size() - 3;
        sec[room] = static_cast<uint8_t>(fileNumber << 2 | (next >> 8 & 3));
        sec[room + 1] = static_cast<uint8_t>(next & 0xFF);
        sec[room + 2] = static_cast<uint8_t>(count);
    }
};

}  // namespace korvel::test
