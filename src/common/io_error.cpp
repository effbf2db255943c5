/*
 * Translates errno values into the program's error numbers and those numbers into text. An errno
 * that collides with a number of the table is shifted up by IO_SYSTEM_ERROR on the way in, and the
 * text functions take the shift off again.
 */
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

const char* atariText(int32_t code) {
    for (const auto& t : IO_TEXTS)
        if (t.code == code) return t.text;
    return nullptr;
}

// A system error in words, with its number: "Input/output error (I/O-Error #5)".
std::string systemWords(int err) {
    const std::string number = "I/O-Error #" + std::to_string(err);
    // Zero and negative numbers have no system text, and a bare "Unknown error" says no more than
    // the number, so both give the number alone.
    const std::string words = err > 0 ? std::strerror(err) : "";
    if (words.empty() || words.starts_with("Unknown error")) return number;
    return words + " (" + number + ")";
}

// Both ends are excluded: IO_SYSTEM_ERROR itself would stand for errno 0.
bool isSystemError(int32_t code) {
    return code > IO_SYSTEM_ERROR && code < IO_NOT_A_FILE;
}

}  // namespace

std::string IO_FEHLER_TEXT(int32_t ERR) {
    if (const char* text = atariText(ERR)) return text;
    if (ERR == IO_NOT_A_FILE) return "Not a regular file";
    if (isSystemError(ERR)) return systemWords(ERR - IO_SYSTEM_ERROR);
    return "I/O-Error #" + std::to_string(ERR);
}

// Differs from IO_FEHLER_TEXT for plain errno values: 2 gives "No such file or directory
// (I/O-Error #2)" instead of "I/O-Error #2".
std::string ioErrorWords(int32_t ERR) {
    if (const char* text = atariText(ERR)) return text;
    if (ERR == IO_NOT_A_FILE) return IO_FEHLER_TEXT(ERR);
    return systemWords(isSystemError(ERR) ? ERR - IO_SYSTEM_ERROR : ERR);
}

int32_t ioCodeFromErrno(int err) {
    // Without this, EIO would leave the switch as 5 and read as access denied; it becomes 65541
    // instead.
    if (err > 0 && atariText(err) != nullptr) return IO_SYSTEM_ERROR + err;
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
