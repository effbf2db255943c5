#pragma once
// Directory report of the text window (mode 5): the whole directory tree of the open image,
// depth first, subdirectory contents indented below their own line, the size column aligned
// at the right end of the longest line, and the free-sector count at the end.
#include <cstdint>
#include <string>

#include "viewers/generator_context.h"

namespace korvel::viewers {

// Line of one entry at directory level `level` before alignment: files end with their size
// in 7 columns and a space, subdirectories with "   <DIR>".
std::string reportEntryLine(const disk::AFILES& entry, int32_t level);

// Mode 5: walks the tree from the root in the main window's sort order, writes the aligned
// report and sets the font-size hint (8 when wider than 80 columns). The directory state
// (STX, STAPEL, ALISTE, I_AKT) is saved first and restored afterwards, so callers must not
// reset the stack themselves. A subdirectory is not entered when its first sector was listed
// before (a loop on a damaged disk) or when the 16 levels of STAPEL are used up.
void VERZEICHNIS(GenContext& ctx, LineSink& sink);

}  // namespace korvel::viewers
