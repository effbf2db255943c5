#pragma once
// Help: the PDF document of the current language in the start folder, handed to the desktop's
// viewer.
#include "app/program_state.h"

namespace korvel::app {

// Opens STAMMPFAD + H_STA[10], or else the document of that name in one of p.helpFolders; when
// none exists shows ERRMSG[3] (error, OK). The other language's document is never used instead.
// When the desktop cannot hand the document to a viewer, says so, naming the document.
void ZEIGEHILFE(Programm& p);

}  // namespace korvel::app
