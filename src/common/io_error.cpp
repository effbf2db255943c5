#include "common/io_error.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace korvel::common {

namespace {
struct IoText {
    int32_t code;
    const char* text;
};
constexpr std::array<IoText, 8> IO_TEXTS = {{
    {5, "File RO - access denied"},
    {100, "File not readable"},
    {101, "Disk full"},
    {150, "Disk RO"},
    {152, "Drive not ready"},
    {157, "Unknown disk size"},
    {159, "Printer has no paper"},
    {160, "Printer not ready"},
}};
}  // namespace

std::string IO_FEHLER_TEXT(int32_t ERR) {
    for (const auto& t : IO_TEXTS)
        if (t.code == ERR) return t.text;
    return "I/O-Error #" + std::to_string(ERR);
}

std::string ioErrorWords(int32_t ERR) {
    for (const auto& t : IO_TEXTS)
        if (t.code == ERR) return t.text;
    const std::string number = "I/O-Error #" + std::to_string(ERR);
    const std::string words = ERR > 0 ? std::strerror(ERR) : "";
    if (words.empty() || words.starts_with("Unknown error")) return number;
    return words + " (" + number + ")";
}

int32_t ioCodeFromErrno(int err) {
    switch (err) {
        case EACCES:
        case EPERM:
            return 5;
        case ENOSPC:
            return 101;
        case EROFS:
            return 150;
        case ENXIO:
        case ENODEV:
            return 152;
        default:
            return err;
    }
}

}  // namespace korvel::common
