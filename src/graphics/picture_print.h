#pragma once
// One printed page of the picture window's bitmap.
#include <QImage>

class QPrinter;

namespace korvel::graphics {

// Prints `image` on one page of `printer`, stretched into the rectangle from (margin, margin)
// to (B - margin, H): B is the printable page width in printer pixels, H = B * 6 / 10 and the
// margin 500 pixels at 600 dpi, scaled to the printer's resolution. False when the print job
// could not be started (nothing printed).
bool printPicture(QPrinter& printer, const QImage& image);

}  // namespace korvel::graphics
