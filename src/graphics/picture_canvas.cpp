// Stretched display of the picture window's bitmap.
#include "graphics/picture_canvas.h"

#include <QPainter>

namespace korvel::graphics {

PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background before a paint, so both branches of paintEvent() must
    // cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
}

void PictureCanvas::setImage(QImage image) {
    bitmap = std::move(image);
    update();
}

void PictureCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (bitmap.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Without the SmoothPixmapTransform hint the painter enlarges by repeating pixels.
    painter.drawImage(rect(), bitmap);
}

}  // namespace korvel::graphics
