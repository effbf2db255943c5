/*
 * Supplies the collection catalogue's wording as two constant tables of German and English pairs,
 * one for messages and one for the search dialog. There is no logic here: a text is found purely
 * by its position, which has to agree with the enumerations CatalogueMsg and CatalogueUi, both
 * counting from 1.
 */
#include "lang/catalogue_texts.h"

namespace korvel::lang {

// Inserting or moving a pair shifts the meaning of those after it, so the enumeration must change
// in the same way: CAT_LINK is 11 and names the eleventh pair. More than 15 pairs do not compile,
// but a missing one does and leaves the last entry empty. Adjacent literals join into one text, so
// the space at the end of a split line is needed. The 64 MiB is plain text and does not follow a
// changed limit.
const std::array<TextRow, 15> CATALOGUE_MSG_ROWS = {{
    {"Kein Sammlungsindex vorhanden (korvel-cli index ORDNER legt ihn an)",
     "No collection index there (korvel-cli index FOLDER builds one)"},
    {"Die Datei ist kein Sammlungsindex von KORVEL und bleibt unverändert",
     "The file is no KORVEL collection index and is left unchanged"},
    {"Der Sammlungsindex ist beschädigt", "The collection index is damaged"},
    {"Der Sammlungsindex wird gerade von einem anderen Lauf geschrieben",
     "The collection index is being written by another run"},
    {"Der Sammlungsindex kann nicht geöffnet werden", "The collection index cannot be opened"},
    {"Der Sammlungsindex stammt von einer neueren KORVEL-Version",
     "The collection index was written by a newer KORVEL version"},
    {"DAT-Datei nicht lesbar", "DAT file cannot be read"},
    {"DAT-Datei zu groß (höchstens 64 MiB)", "DAT file too large (64 MiB at most)"},
    {"Keine DAT-Datei (XML mit <datafile>)", "Not a DAT file (XML with <datafile>)"},
    {"Abgebrochen, der Sammlungsindex bleibt wie er war",
     "Cancelled, the collection index stays as it was"},
    {"Der Sammlungsindex ist ein symbolischer Link und bleibt unverändert (die Datei nennen, auf "
     "die er zeigt)",
     "The collection index is a symbolic link and is left unchanged (name the file it leads "
     "to)"},
    {"Der Sammlungsindex ist schreibgeschützt und bleibt unverändert",
     "The collection index is read-only and is left unchanged"},
    {"Der Sammlungsindex ist keine gewöhnliche Datei und bleibt unverändert",
     "The collection index is not a regular file and is left unchanged"},
    {"Der Sammlungsindex konnte nicht geschrieben werden und bleibt wie er war",
     "The collection index could not be written and stays as it was"},
    {"Der letzte Lauf von index wurde unterbrochen; erst ein Lauf mit Schreibrecht stellt den "
     "Sammlungsindex wieder her",
     "The last index run was cut short; only a run allowed to write the collection index "
     "brings it back"},
}};

// Same rule of position as above, here with CatalogueUi. The text for CU_MATCHES, the twelfth
// pair, ends in a space in both languages, which has to survive editing.
const std::array<TextRow, 13> CATALOGUE_UI_ROWS = {{
    {"Sammlung durchsuchen …", "Search collection …"},
    {"Suche:", "Search:"},
    {"Atari-Name (auch * und ?), Wörter aus Texten oder Prüfsumme",
     "Atari name (also * and ?), words of texts or checksum"},
    {"Image", "Image"},
    {"Atari-Pfad", "Atari path"},
    {"Größe", "Size"},
    {"Suchen", "Search"},
    {"Schließen", "Close"},
    {"Für diesen Ordner gibt es noch keinen Sammlungsindex. Jetzt einen anlegen?",
     "There is no collection index for this folder yet. Build one now?"},
    {"Sammlungsindex wird aufgebaut …", "Building the collection index …"},
    {"Abbrechen", "Cancel"},
    {"Treffer: ", "Matches: "},
    {"Keine Treffer", "No matches"},
}};

}  // namespace korvel::lang
