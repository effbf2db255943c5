#pragma once
// The one reporter of PC-side input/output errors in a box (the texts and the errno mapping are
// common/io_error.h).
#include <cstdint>

#include "platform/dialogs.h"

namespace korvel::platform {

// Shows common::IO_FEHLER_TEXT(ERR) in an error box with OK; changes no state.
void IO_FEHLER(Dialogs& dialogs, int32_t ERR);

}  // namespace korvel::platform
