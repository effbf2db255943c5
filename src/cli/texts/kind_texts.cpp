/*
 * Holds the German and English words from which a file's kind is described, in the order of
 * KindText. They are single words and phrases, not whole messages.
 */
#include "cli/texts/kind_texts.h"

namespace korvel::cli::inline texts {

// Segment has separate singular and plural rows (3 and 4), so the count decides which of them
// fits.
const std::array<lang::TextRow, 16> KIND_ROWS = {{
    {"leer", "empty"},
    {"Binärladedatei", "binary load file"},
    {"Segment", "segment"},
    {"Segmente", "segments"},
    {"Atari-BASIC-Programm", "Atari BASIC program"},
    {"Turbo-BASIC-XL-Programm", "Turbo-BASIC XL program"},
    {"ATASCII-Text", "ATASCII text"},
    {"Text", "text"},
    {"Zeilenende", "end of line"},
    {"Bild", "picture"},
    {"Koala-komprimiert", "Koala compressed"},
    {"Zeilen", "rows"},
    {"mit Farbregistern", "with colour registers"},
    {"Zeichensatz", "character set"},
    {"Zeichen", "characters"},
    {"Daten", "data"},
}};

}  // namespace korvel::cli::inline texts
