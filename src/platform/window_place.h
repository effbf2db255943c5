#pragma once
// Placing a window relative to the main window, frame to frame, also on its first showing.
#include <QPoint>

class QWidget;

namespace korvel::platform {

// Moves `window` so that its frame's top-left corner lies `offset` from the main window's.
// Before its first showing the window system has not yet told the window how wide its frame
// is, and the window would be placed by its inner corner (a title bar higher than asked):
// then the main window's frame, drawn by the same window manager, stands in for it.
void placeFromMainWindow(QWidget& window, const QWidget& mainWindow, QPoint offset);

}  // namespace korvel::platform
