#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace korvel::app {

namespace {

// Dates, numbers and the file types the file dialogs name follow the language: the user's own
// locale where it has that language, else the language's usual one.
void followLanguageInLocale(bool german) {
    const QLocale::Language language = german ? QLocale::German : QLocale::English;
    if (QLocale().language() == language) return;
    const QLocale system = QLocale::system();
    QLocale::setDefault(
        system.language() == language
            ? system
            : QLocale(language, german ? QLocale::Germany : QLocale::UnitedKingdom));
}

}  // namespace

bool followLanguageInQtTexts(int spx) {
    static QTranslator* german = nullptr;
    static bool installed = false;
    const bool wantGerman = spx != 2;
    followLanguageInLocale(wantGerman);
    if (wantGerman == installed) return true;
    if (!wantGerman) {
        QCoreApplication::removeTranslator(german);
        installed = false;
        return true;
    }
    if (german == nullptr) {
        german = new QTranslator(QCoreApplication::instance());
        // qt_de names the catalogues of the single modules (qtbase_de, ...) and loads them.
        if (!german->load(QStringLiteral("qt_de"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete german;
            german = nullptr;
            return false;
        }
    }
    installed = QCoreApplication::installTranslator(german);
    return installed;
}

}  // namespace korvel::app
