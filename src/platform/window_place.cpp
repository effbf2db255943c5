#include "platform/window_place.h"

#include <QWidget>
#include <QWindow>

namespace korvel::platform {

void placeFromMainWindow(QWidget& window, const QWidget& mainWindow, QPoint offset) {
    const QPoint target = mainWindow.pos() + offset;
    // Created now, the window's move() sets its inner corner as long as no frame is known.
    window.winId();
    const QWindow* handle = window.windowHandle();
    if (handle != nullptr && handle->frameMargins().isNull()) {
        const QPoint mainFrame =
            mainWindow.geometry().topLeft() - mainWindow.frameGeometry().topLeft();
        window.move(target + mainFrame);
        return;
    }
    window.move(target);
}

}  // namespace korvel::platform
