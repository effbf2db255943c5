#pragma once
// The dates the file dialogs show (the modification time of each file) follow the system's
// time locale, which the window toolkit reads once, when the program starts. It is set from
// the language stored in the start folder before that, so that the dialogs of a German
// program show German dates and those of an English one English dates.
#include <string>

namespace korvel::app {

// The time locale for the language stored in STAMMPFAD's configuration file (German when none
// is stored): LC_TIME is set to de_DE.UTF-8 or en_GB.UTF-8 unless the user's own locale
// already has that language. Call before the application object is made.
void followStoredLanguageInTimes(const std::string& STAMMPFAD);

}  // namespace korvel::app
