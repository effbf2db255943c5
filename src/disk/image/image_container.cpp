// The working copy: the image's sectors without header, held in memory and mirrored to
// TEMPPFAD/atari.tmp, and the sector transfers between it and APUFFER.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/io_error.h"
#include "disk/atari_disk.h"
#include "disk/disk_internal.h"
#include "disk/host/file_io.h"
#include "platform/io_error_box.h"
#include "platform/safe_file.h"

namespace korvel::disk {

namespace {
constexpr std::size_t ATR_HEADER = 16;
// The largest image an ATR header can describe (24-bit paragraph count); bytes beyond it can
// never be reached through a sector number, so they are not copied.
constexpr std::size_t MAX_IMAGE_BYTES = (std::size_t{1} << 24) * 16 + ATR_HEADER;
constexpr std::size_t BOOT_SECTOR = 128;

// Puts sectors 1-3, read as 128 bytes each from index 3 * 128 of `copy`, into the first halves
// of 256-byte records at its start, in place: the image is read once, without a second copy.
void widenBootSectors(WorkingCopy& copy) {
    constexpr std::size_t LEAD = 3 * BOOT_SECTOR;
    const std::size_t body = copy.size() - LEAD;
    if (copy.size() < 2 * LEAD) copy.resize(2 * LEAD);
    uint8_t* data = copy.bytes().data();
    // Sector s moves from LEAD + s*128 to s*256: never over bytes still to be moved.
    std::array<std::size_t, 3> kept{};
    for (std::size_t s = 0; s < 3; ++s) {
        kept[s] = s * BOOT_SECTOR < body ? std::min(BOOT_SECTOR, body - s * BOOT_SECTOR) : 0;
        std::memmove(data + 2 * s * BOOT_SECTOR, data + LEAD + s * BOOT_SECTOR, kept[s]);
    }
    for (std::size_t s = 0; s < 3; ++s)
        std::fill(data + 2 * s * BOOT_SECTOR + kept[s], data + 2 * (s + 1) * BOOT_SECTOR, 0);
}
}  // namespace

void AtariDisk::TMPPFAD() {
    std::error_code ec;
    TMPPFAD(std::filesystem::current_path(ec).string());
}

void AtariDisk::TMPPFAD(const std::string& folder) {
    STAMMPFAD = folder;
    while (STAMMPFAD.size() > 1 && STAMMPFAD.back() == '/') STAMMPFAD.pop_back();
    TEMPPFAD = STAMMPFAD;
}

std::string AtariDisk::workingCopyPath() const {
    return (TEMPPFAD == "/" ? "" : TEMPPFAD) + "/atari.tmp";
}

void AtariDisk::LESEPCFILE(const std::string& NAME) {
    working.clear();
    loadedImage_.clear();
    workingCopyChanged_ = false;
    SPARTA = false;
    // The header is skipped wherever the format check applied the ATR rules; short boot
    // sectors are read behind room for their widening.
    const std::size_t header = isXfdName(NAME) ? 0 : ATR_HEADER;
    const bool widen = LAYOUT == ImageLayout::ShortBootSectors && DD;
    const std::size_t lead = widen ? 3 * BOOT_SECTOR : 0;
    int err = mirrored && TEMPPFAD.empty() ? ENOENT : 0;  // no start folder: nowhere to mirror
    if (!err)
        err = working.load(imagePath(PCPFAD, NAME), header, MAX_IMAGE_BYTES - header, lead, mapped);
    if (err) {
        IOSTA = common::ioCodeFromErrno(err);
        platform::IO_FEHLER(*dialogs, IOSTA);
        return;
    }
    working.resize(working.size() - (working.size() - lead) % 16);  // only whole 16-byte blocks
    if (widen) widenBootSectors(working);
    if (mirrored && !writeWorkingCopyFile()) {
        working.clear();
        return;
    }
    IOSTA = 0;
    loadedImage_ = imagePath(PCPFAD, NAME);
    // SpartaDOS marks its boot sector with 0x80 in byte 7.
    SPARTA = working.size() > 7 && working.bytes()[7] == 0x80;
}

bool AtariDisk::writeWorkingCopyFile() {
    if (int err = fileio::replace(workingCopyPath(), working.bytes())) {
        IOSTA = common::ioCodeFromErrno(err);
        platform::IO_FEHLER(*dialogs, IOSTA);
        return false;
    }
    return true;
}

std::span<const uint8_t> AtariDisk::sector(int32_t S_NR) const {
    if (S_NR < 1 || S_NR > SEK_MAX) return {};
    auto len = static_cast<std::size_t>(recordLength());
    std::size_t offset = static_cast<std::size_t>(S_NR - 1) * len;
    if (offset + len > working.size()) return {};
    return working.bytes().subspan(offset, len);
}

int32_t AtariDisk::READATSEKTOR(int32_t S_NR) {
    auto s = sector(S_NR);
    if (s.empty()) return -1;
    std::copy(s.begin(), s.end(), APUFFER.begin());
    return static_cast<int32_t>(s.size());
}

bool AtariDisk::WRITEATSEKTOR(int32_t S_NR) {
    auto s = sector(S_NR);
    if (s.empty()) return false;
    auto offset = static_cast<std::size_t>(s.data() - working.bytes().data());
    std::span<const uint8_t> bytes(APUFFER.data(), s.size());
    if (int err = mirrored ? fileio::writeAt(workingCopyPath(), static_cast<int64_t>(offset), bytes)
                           : 0) {
        IOSTA = common::ioCodeFromErrno(err);
        platform::IO_FEHLER(*dialogs, IOSTA);
        return false;
    }
    const auto at = working.bytes().begin() + static_cast<std::ptrdiff_t>(offset);
    if (!std::equal(bytes.begin(), bytes.end(), at)) workingCopyChanged_ = true;
    std::copy(bytes.begin(), bytes.end(), at);
    return true;
}

void AtariDisk::SAVEFILE(const std::string& ZK, int32_t LN) {
    std::size_t count =
        LN < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(LN) + 1, APUFFER.size());
    std::string_view bytes(reinterpret_cast<const char*>(APUFFER.data()), count);
    if (int32_t code = platform::writeFileReplacing(ZK, bytes)) {
        IOSTA = code;
        platform::IO_FEHLER(*dialogs, code);
    }
}

void AtariDisk::LOESCHETEMP() {
    if (mirrored && !TEMPPFAD.empty()) ::unlink(workingCopyPath().c_str());
}

}  // namespace korvel::disk
