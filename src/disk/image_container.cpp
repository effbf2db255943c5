// The working copy: the image's sectors without header, held in memory and mirrored to
// TEMPPFAD/atari.tmp, and the sector transfers between it and APUFFER.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "common/io_error.h"
#include "disk/atari_disk.h"
#include "disk/disk_internal.h"
#include "disk/file_io.h"
#include "platform/safe_file.h"

namespace korvel::disk {

namespace {
constexpr std::size_t ATR_HEADER = 16;
// The largest image an ATR header can describe (24-bit paragraph count); bytes beyond it can
// never be reached through a sector number, so they are not copied.
constexpr std::size_t MAX_IMAGE_BYTES = (std::size_t{1} << 24) * 16 + ATR_HEADER;
constexpr std::size_t BOOT_SECTOR = 128;

// Puts sectors 1-3, stored with 128 bytes each, into the first halves of 256-byte records.
std::vector<uint8_t> widenBootSectors(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out(data.size() + 3 * BOOT_SECTOR, 0);
    for (std::size_t s = 0; s < 3; ++s) {
        std::size_t from = s * BOOT_SECTOR;
        if (from >= data.size()) break;
        std::size_t n = std::min(BOOT_SECTOR, data.size() - from);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), n,
                    out.begin() + static_cast<std::ptrdiff_t>(2 * from));
    }
    if (data.size() > 3 * BOOT_SECTOR)
        std::copy(data.begin() + 3 * BOOT_SECTOR, data.end(), out.begin() + 6 * BOOT_SECTOR);
    else
        out.resize(6 * BOOT_SECTOR);
    return out;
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
    SPARTA = false;
    std::vector<uint8_t> data;
    int err = mirrored && TEMPPFAD.empty() ? ENOENT : 0;  // no start folder: nowhere to mirror
    if (!err) err = fileio::readAll(imagePath(PCPFAD, NAME), MAX_IMAGE_BYTES, data);
    if (err) {
        IOSTA = common::ioCodeFromErrno(err);
        common::IO_FEHLER(*dialogs, IOSTA);
        return;
    }
    // The header goes wherever the format check applied the ATR rules.
    if (!isXfdName(NAME))
        data.erase(data.begin(),
                   data.begin() + static_cast<std::ptrdiff_t>(std::min(ATR_HEADER, data.size())));
    data.resize(data.size() - data.size() % 16);  // only whole 16-byte blocks are copied
    if (LAYOUT == ImageLayout::ShortBootSectors && DD) data = widenBootSectors(data);
    working = std::move(data);
    if (mirrored && !writeWorkingCopyFile()) {
        working.clear();
        return;
    }
    IOSTA = 0;
    // SpartaDOS marks its boot sector with 0x80 in byte 7.
    SPARTA = working.size() > 7 && working[7] == 0x80;
}

bool AtariDisk::writeWorkingCopyFile() {
    if (int err = fileio::replace(workingCopyPath(), working)) {
        IOSTA = common::ioCodeFromErrno(err);
        common::IO_FEHLER(*dialogs, IOSTA);
        return false;
    }
    return true;
}

std::span<const uint8_t> AtariDisk::sector(int32_t S_NR) const {
    if (S_NR < 1 || S_NR > SEK_MAX) return {};
    auto len = static_cast<std::size_t>(recordLength());
    std::size_t offset = static_cast<std::size_t>(S_NR - 1) * len;
    if (offset + len > working.size()) return {};
    return {working.data() + offset, len};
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
    auto offset = static_cast<std::size_t>(s.data() - working.data());
    std::span<const uint8_t> bytes(APUFFER.data(), s.size());
    if (int err = mirrored ? fileio::writeAt(workingCopyPath(), static_cast<int64_t>(offset), bytes)
                           : 0) {
        IOSTA = common::ioCodeFromErrno(err);
        common::IO_FEHLER(*dialogs, IOSTA);
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), working.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

void AtariDisk::SAVEFILE(const std::string& ZK, int32_t LN) {
    std::size_t count =
        LN < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(LN) + 1, APUFFER.size());
    std::string_view bytes(reinterpret_cast<const char*>(APUFFER.data()), count);
    if (int32_t code = platform::writeFileReplacing(ZK, bytes)) {
        IOSTA = code;
        common::IO_FEHLER(*dialogs, code);
    }
}

void AtariDisk::LOESCHETEMP() {
    if (mirrored && !TEMPPFAD.empty()) ::unlink(workingCopyPath().c_str());
}

}  // namespace korvel::disk
