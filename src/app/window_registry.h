#pragma once
// Connects the commands of the main window to the windows they open.
namespace korvel::app {

class THauptForm;

// Creates the secondary windows once, parented to the main window, and sets its hooks.
void attachStandardWindows(THauptForm& main);

}  // namespace korvel::app
