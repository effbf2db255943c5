#pragma once
// A label that never widens its window: a text longer than the label is shown with its start
// replaced by "…", so the end of a long path stays visible (or its end, for a sentence);
// text() keeps the whole text.
#include <QLabel>
#include <QPainter>

namespace korvel::app {

class ValueLabel : public QLabel {
public:
    using QLabel::QLabel;
    Qt::TextElideMode elide = Qt::ElideLeft;
    QSize minimumSizeHint() const override { return {8, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {8, QLabel::sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawFrame(&painter);
        const QRect area = contentsRect().adjusted(margin() + 2, 0, -margin() - 2, 0);
        painter.setPen(palette().color(foregroundRole()));
        painter.setFont(font());
        painter.drawText(area, static_cast<int>(alignment()),
                         fontMetrics().elidedText(text(), elide, area.width()));
    }
};

}  // namespace korvel::app
