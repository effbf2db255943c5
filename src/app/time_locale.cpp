#include "app/time_locale.h"

#include <cstdlib>
#include <string_view>

#include "app/config_file.h"

namespace korvel::app {

namespace {

// The locale name that decides the time format, in the order of precedence of POSIX.
std::string_view userTimeLocale() {
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return value;
    return {};
}

}  // namespace

void followStoredLanguageInTimes(const std::string& STAMMPFAD) {
    Konfiguration cfg;
    LADECFG(configPath(STAMMPFAD), cfg);  // no file, or one unreadable: the default language
    const bool english = cfg.SPRACHE == "en";
    if (userTimeLocale().starts_with(english ? "en" : "de")) return;
    // LC_ALL would override LC_TIME: the user's LC_ALL stays, the rest of it is theirs.
    if (std::getenv("LC_ALL") != nullptr) return;
    ::setenv("LC_TIME", english ? "en_GB.UTF-8" : "de_DE.UTF-8", 1);
}

}  // namespace korvel::app
