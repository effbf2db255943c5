// Printing the picture window's bitmap.
#include "graphics/picture_print.h"

#include <QPainter>
#include <QPrinter>

namespace korvel::graphics {

namespace {
// The page layout was drawn for a 600 dpi printer: a 500-pixel margin is 0.83 inch.
constexpr int LAYOUT_DPI = 600;
constexpr int LAYOUT_MARGIN = 500;
}  // namespace

bool printPicture(QPrinter& printer, const QImage& image) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const int B = printer.width();
    const int H = B * 6 / 10;
    const int margin = LAYOUT_MARGIN * printer.resolution() / LAYOUT_DPI;
    // Nearest-neighbour enlargement keeps the Atari pixels sharp-edged.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(margin, margin), QPoint(B - margin, H)), image);
    return painter.end();
}

}  // namespace korvel::graphics
