#pragma once
// Qt's own texts (Yes/No, Cancel, the file, print, colour and font dialogs) in the program's
// language: German loads Qt's German catalogue, English removes it again. The locale follows
// too (dates and file types in the file dialogs).
namespace korvel::app {

// `spx`: the language index (1 German, 2 English). False when German was asked for but Qt's
// catalogue is not installed (the stock texts then stay English).
bool followLanguageInQtTexts(int spx);

}  // namespace korvel::app
