#pragma once
// The one reporter of PC-side input/output errors, and the mapping of errno to its numbers.
#include <cstdint>
#include <string>

namespace korvel::common {

// The numbers the texts below give Atari's words (5 "File RO - access denied", 101 "Disk
// full", ...) are also errno values of other system errors (EIO is 5, ENETUNREACH 101). Such a
// system error is carried as IO_SYSTEM_ERROR + errno, so that it reads as itself.
inline constexpr int32_t IO_SYSTEM_ERROR = 0x10000;
// A folder, device, pipe or socket where a regular file was to be written or replaced.
inline constexpr int32_t IO_NOT_A_FILE = 0x20000;

// Message text of an I/O error number (fixed English texts; unknown numbers as "I/O-Error #N";
// a system error carried past the Atari numbers in words, see IO_SYSTEM_ERROR).
std::string IO_FEHLER_TEXT(int32_t ERR);
// IO_FEHLER_TEXT with the cause in words also for the numbers it has no text for, which are
// errno values: "Is a directory (I/O-Error #21)".
std::string ioErrorWords(int32_t ERR);
// errno to the error numbers the messages know: EACCES/EPERM 5, ENOSPC 101, EROFS 150,
// ENXIO/ENODEV 152; an errno whose value is one of the texts' numbers IO_SYSTEM_ERROR + errno;
// anything else stays the errno value; 0 stays 0.
int32_t ioCodeFromErrno(int err);

}  // namespace korvel::common
