#pragma once
// The one reporter of PC-side input/output errors, and the mapping of errno to its numbers.
#include <cstdint>
#include <string>

namespace korvel::common {

// Message text of an I/O error number (fixed English texts; unknown numbers as "I/O-Error #N").
std::string IO_FEHLER_TEXT(int32_t ERR);
// IO_FEHLER_TEXT with the cause in words also for the numbers it has no text for, which are
// errno values: "Is a directory (I/O-Error #21)".
std::string ioErrorWords(int32_t ERR);
// errno to the error numbers the messages know: EACCES/EPERM 5, ENOSPC 101, EROFS 150,
// ENXIO/ENODEV 152; anything else stays the errno value; 0 stays 0.
int32_t ioCodeFromErrno(int err);

}  // namespace korvel::common
