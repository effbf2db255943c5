#include "platform/window_place.h"

#include <QWidget>

namespace korvel::platform {

void placeFromMainWindow(QWidget& window, const QWidget& mainWindow, QPoint offset) {
    const QPoint target = mainWindow.pos() + offset;
    // Created now, the window's move() sets its inner corner as long as no frame is known
    // (once shown, the window keeps the frame it had, also while hidden).
    window.winId();
    if (window.frameGeometry() == window.geometry()) {
        const QPoint mainFrame =
            mainWindow.geometry().topLeft() - mainWindow.frameGeometry().topLeft();
        window.move(target + mainFrame);
        return;
    }
    window.move(target);
}

}  // namespace korvel::platform
