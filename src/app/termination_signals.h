#pragma once
// When the system asks the program to stop (SIGTERM, SIGHUP at the end of the session or of
// its terminal, SIGINT), the main window is closed as by its close box, which deletes the
// working copy, and then `afterClose` runs (the program leaves its event loops there).
#include <functional>

class QWidget;

namespace korvel::app {

void closeOnTerminationSignals(QWidget& mainWindow, std::function<void()> afterClose);

}  // namespace korvel::app
