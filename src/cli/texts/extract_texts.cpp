/*
 * Holds the German and English wording for cross-linked entries and for summarised lines, in the
 * order of ExtractMsg.
 */
#include "cli/texts/extract_texts.h"

namespace korvel::cli::inline texts {

// Rows 1 and 3 take the same two values; row 1 says the file was left out, row 3 that its sectors
// are merely shared.
const std::array<lang::TextRow, 3> EXTRACT_ROWS = {{
    {"nicht extrahiert, querverbunden: die Sektoren ab %1 gehören schon zu %2, und geteilte "
     "Sektoren wurden schon so oft geschrieben, wie die Disk groß ist",
     "not extracted, cross-linked: the sectors from %1 on belong to %2 already, and shared "
     "sectors were written again as much as the disk holds"},
    {"... und %1 weitere Einträge mit dem Status %2", "... and %1 more entries with the status %2"},
    {"querverbunden: die Sektoren ab %1 gehören auch zu %2",
     "cross-linked: the sectors from %1 on also belong to %2"},
}};

}  // namespace korvel::cli::inline texts
