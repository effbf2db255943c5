// korvel: the desktop program. Optional argument: a folder to list in place of the stored one.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/folder_paths.h"
#include "app/main_window.h"
#include "app/resources.h"
#include "app/screenshot.h"
#include "app/termination_signals.h"
#include "app/time_locale.h"
#include "app/window_registry.h"
#include "korvel_version.h"

int main(int argc, char* argv[]) {
    if (const auto answer = korvel::app::commandLineAnswer(argc, argv)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    std::error_code noFolder;
    const std::filesystem::path start = std::filesystem::current_path(noFolder);
    if (!noFolder) korvel::app::followStoredLanguageInTimes(start.string());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KORVEL"));
    QApplication::setApplicationVersion(QStringLiteral(KORVEL_VERSION));
    korvel::app::registerResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/korvel.svg")));
    QApplication::setDesktopFileName(QStringLiteral("korvel"));

    korvel::app::THauptForm window;
    korvel::app::attachStandardWindows(window);
    const std::string programFolder =
        korvel::platform::fromQt(QCoreApplication::applicationDirPath());
    window.programm().helpFolders = korvel::app::installedHelpFolders(programFolder);
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) window.model().useFolderArgument(korvel::platform::fromQt(args.at(1)));
    // Stopped by the system: close as by the close box, then leave every event loop, also the
    // one of a window or box that is open at that moment.
    korvel::app::closeOnTerminationSignals(window, [] { QCoreApplication::exit(0); });
    window.show();
    korvel::app::scheduleScreenshot(window);
    const int result = QApplication::exec();
    // A command whose dialog was open at the signal ran on after the window had closed and may
    // have written the working copy again: it goes with the program all the same.
    window.model().FormClose();
    return result;
}
