/*
 * Message rows, German then English, for cross-linked files left out and for counting further
 * entries of one status.
 */
#include "cli/extract_texts.h"

namespace korvel::cli {

const std::array<lang::TextRow, 2> EXTRACT_ROWS = {{
    {"nicht extrahiert, querverbunden: die Sektoren ab %1 gehören schon zu %2",
     "not extracted, cross-linked: the sectors from %1 on belong to %2 already"},
    {"... und %1 weitere Einträge mit dem Status %2", "... and %1 more entries with the status %2"},
}};

}  // namespace korvel::cli
