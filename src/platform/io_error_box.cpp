/*
 * Turns an error number into its text and shows it through Dialogs.
 */
#include "platform/io_error_box.h"

#include "common/io_error.h"

namespace korvel::platform {

void IO_FEHLER(Dialogs& dialogs, int32_t ERR) {
    dialogs.message(common::IO_FEHLER_TEXT(ERR), Icon::Error, Buttons::Ok);
}

}  // namespace korvel::platform
