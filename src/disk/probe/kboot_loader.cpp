// KBoot disks: one binary load file behind three boot sectors that load it.
#include "disk/probe/known_loaders.h"

namespace korvel::disk::inline probe {

namespace {
constexpr int32_t KBOOT_SECTORS = 3;
constexpr uint16_t KBOOT_LOAD = 0x0700;
constexpr std::size_t KBOOT_LENGTH = 9;  // 24-bit program length in sector 1
constexpr std::size_t KBOOT_PROGRAM = 3 * 128;
}  // namespace

std::optional<LoaderFinding> recogniseKBoot(const BootView& view) {
    const BootHeader& h = view.header;
    if (h.sectors != KBOOT_SECTORS || h.loadAddress != KBOOT_LOAD) return std::nullopt;
    const auto body = view.body;
    if (body.size() < KBOOT_PROGRAM + 2) return std::nullopt;
    const int64_t length =
        body[KBOOT_LENGTH] + 256 * body[KBOOT_LENGTH + 1] + 65536 * int64_t{body[KBOOT_LENGTH + 2]};
    // The program is a binary load file: it starts with FF FF.
    if (length < 2 || body[KBOOT_PROGRAM] != 0xFF || body[KBOOT_PROGRAM + 1] != 0xFF)
        return std::nullopt;
    const auto present = static_cast<int64_t>(body.size() - KBOOT_PROGRAM);
    return LoaderFinding{"", KBOOT_PROGRAM, length, std::min(length, present)};
}

}  // namespace korvel::disk::inline probe
