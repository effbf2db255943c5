#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace korvel::app {

bool followLanguageInQtTexts(int spx) {
    static QTranslator* german = nullptr;
    static bool installed = false;
    const bool wantGerman = spx != 2;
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
