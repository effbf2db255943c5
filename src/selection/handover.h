#pragma once
// Values the main window sets before it opens another window, and the flags those windows
// report back with.
#include <cstdint>

namespace korvel::selection {

struct Uebergabe {
    int32_t TYP = 0;      // text window mode 0..5
    int32_t MODE = 0;     // picture format / sector editor mode
    int32_t SEK_NR = 0;   // first sector of the selected file
    int32_t I_AKT = 0;    // selected row of ALISTE
    int32_t I_MAX = -1;   // last valid index of APUFFER after a read
    bool F_ABBR = false;  // an input or mode dialog was cancelled
    // Sector editor in disk mode: open at this sector without asking (the sector map's
    // double-click); 0 asks as usual. The editor clears it once used.
    int32_t START = 0;
};

}  // namespace korvel::selection
