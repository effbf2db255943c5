#include "viewers/text_printer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "viewers/print_layout.h"

namespace korvel::viewers {

namespace {

// Maps the 600 dpi layout units to the printer's pixels.
class DeviceUnits {
public:
    explicit DeviceUnits(const QPrinter& printer)
        : scale(printer.resolution() / double(PRINT_DPI)) {}
    double operator()(int32_t units) const { return units * scale; }

private:
    double scale;
};

// The layout gives the top edge of a text; QPainter places text on its baseline.
void drawAt(QPainter& painter, const DeviceUnits& unit, int32_t x, int32_t y, const QString& s) {
    const double ascent = QFontMetricsF(painter.font(), painter.device()).ascent();
    painter.drawText(QPointF(unit(x), unit(y) + ascent), s);
}

QString expanded(const QString& line) {
    if (!line.contains(QLatin1Char('\t'))) return line;
    return QString::fromStdString(expandTabs(line.toStdString()));
}

// The pieces of `line` that each fit `width`: a line too long for the paper continues on the
// next row, broken after the last space that fits, or between characters in a longer word.
QStringList fitted(const QString& line, const QFontMetricsF& metrics, double width) {
    QStringList pieces;
    QString rest = line;
    while (rest.size() > 1 && metrics.horizontalAdvance(rest) > width) {
        qsizetype low = 1, high = rest.size() - 1;  // the longest start that fits: at least 1
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (metrics.horizontalAdvance(rest.left(mid)) <= width)
                low = mid;
            else
                high = mid - 1;
        }
        qsizetype n = low;
        if (n > 1 && rest.at(n - 1).isHighSurrogate()) --n;
        if (const qsizetype space = rest.lastIndexOf(QLatin1Char(' '), n); space > 0) n = space + 1;
        pieces << rest.left(n);
        rest = rest.mid(n);
    }
    pieces << rest;
    return pieces;
}

int32_t pointSize(const QFont& font) {
    const double size = font.pointSizeF();
    return size > 0 ? static_cast<int32_t>(std::lround(size)) : HEADER_FONT_SIZE;
}

}  // namespace

QStringList textLines(const QString& plainText) {
    if (plainText.isEmpty()) return {};
    return plainText.split(QLatin1Char('\n'));
}

bool printText(QPrinter& printer, const PrintRequest& request, const lang::Sprache& sprache) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const DeviceUnits unit(printer);
    const QFont headerFont("Courier New", HEADER_FONT_SIZE);
    // The same margin on the right as on the left.
    const double width = printer.width() - 2 * unit(RAND);
    const QFontMetricsF metrics(request.textFont, &printer);
    QStringList lines;
    for (const QString& line : request.lines) lines << fitted(expanded(line), metrics, width);
    const auto pages =
        layoutPages(static_cast<int32_t>(lines.size()), pointSize(request.textFont), request.title);
    for (const PrintedPage& page : pages) {
        if (page.number > 1) printer.newPage();
        painter.setFont(headerFont);
        if (request.title)
            drawAt(painter, unit, RAND, HEADER_Y,
                   QString::fromStdString(printTitle(request.caption.toStdString())));
        drawAt(painter, unit, PAGE_LABEL_X, HEADER_Y,
               QString::fromStdString(pageLabel(sprache, page.number)));
        painter.setFont(request.textFont);
        for (const PrintedLine& l : page.lines) drawAt(painter, unit, RAND, l.y, lines[l.line]);
    }
    return painter.end();
}

}  // namespace korvel::viewers
