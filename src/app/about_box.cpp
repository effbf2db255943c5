/*
 * Shows a fixed 340 x 190 dialog whose face is painted by hand; the OK button is its one child
 * widget. paintEvent works from back to front: first the frame, then the picture, then the texts,
 * some of which lie over the picture. The picture has a function of its own that needs just a
 * painter and a rectangle and scales to that rectangle, while the frame and texts use fixed pixel
 * positions that fit the fixed window size. Both share the painter, so the picture has to leave
 * its settings as it found them.
 */
#include "app/about_box.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <algorithm>

#include "korvel_version.h"

namespace korvel::app {

namespace {

const QColor SILVER(0xC0, 0xC0, 0xC0);

// The size is given in pixels, not points, so that the texts keep fitting their fixed rectangles
// whatever the screen's resolution.
QFont boxFont(int pixels, bool italic) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

// A 5.25" floppy disk: jacket, hub ring, index hole, head window and a label.
void drawDisk(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(20, 20, 28), 1.5));
    p.setBrush(QColor(38, 38, 48));
    p.drawRoundedRect(r, 3, 3);
    const QPointF c = r.center();
    // Nearly every measure is a fraction of the width, also the vertical ones, so r should be
    // square, as the one caller makes it.
    const qreal s = r.width();
    p.setBrush(QColor(92, 86, 70));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, s * 0.17, s * 0.17);
    p.setBrush(QColor(232, 230, 220));
    p.drawEllipse(c, s * 0.09, s * 0.09);
    p.drawEllipse(QPointF(c.x() + s * 0.22, c.y() - s * 0.05), s * 0.025, s * 0.025);
    p.setBrush(QColor(92, 86, 70));
    p.drawRoundedRect(QRectF(c.x() - s * 0.06, c.y() + s * 0.22, s * 0.12, s * 0.26), 4, 4);
    p.setBrush(QColor(250, 246, 226));
    const QRectF label(r.left() + s * 0.08, r.top() + s * 0.06, s * 0.84, s * 0.16);
    p.drawRect(label);
    p.setPen(QPen(QColor(200, 40, 40), 1.2));
    for (int line = 1; line <= 2; ++line) {
        const qreal y = label.top() + label.height() * line / 3.0;
        p.drawLine(QPointF(label.left() + 6, y), QPointF(label.right() - 6, y));
    }
}

}  // namespace

void drawAboutPicture(QPainter& p, const QRect& area) {
    // The clip set below must not outlast this function: the about box goes on to draw texts up to
    // x = 327 with the same painter, while its picture ends at x = 269. Without save and restore
    // they would be cut off there.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(area);
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0.0, QColor(176, 204, 240));
    sky.setColorAt(1.0, QColor(236, 240, 250));
    p.fillRect(area, sky);
    // Colour bars as a raster-interrupt screen shows them: eight hues, two lines each.
    static const QColor bars[] = {QColor(230, 60, 60),  QColor(240, 140, 40), QColor(240, 220, 60),
                                  QColor(90, 200, 80),  QColor(60, 180, 220), QColor(80, 110, 230),
                                  QColor(160, 90, 220), QColor(220, 80, 170)};
    // For the about box's height of 153 this gives 153 / 40 = 3 pixels and a first bar at 10 + 114
    // = 124; with the gap of one pixel the bars step by 4 and end at 154. In very small areas the
    // minimum of 2 can push the last bars past the bottom, where the clip cuts them.
    const int barHeight = std::max(2, area.height() / 40);
    int y = area.top() + area.height() * 3 / 4;
    for (const QColor& colour : bars) {
        p.fillRect(QRect(area.left(), y, area.width(), barHeight), colour);
        y += barHeight + 1;
    }
    // The disk spans 12 % to 74 % of the height, so it ends just above the bars, which begin at
    // three quarters.
    const qreal size = area.height() * 0.62;
    drawDisk(p, QRectF(area.left() + area.width() * 0.08, area.top() + area.height() * 0.12, size,
                       size));
    p.restore();
}

TInfoForm::TInfoForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("InfoForm"));
    setFixedSize(340, 190);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setGeometry(280, 152, 41, 25);
    OkButton->setFont(boxFont(11, false));
    QPalette pal = OkButton->palette();
    pal.setColor(QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    OkButton->setPalette(pal);
    OkButton->setDefault(true);
    OkButton->setFocusPolicy(Qt::NoFocus);  // the Tab key skips it; Enter and Esc still work
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

int TInfoForm::exec() {
    setGeometry(200, 100, 340, 190);
    return QDialog::exec();
}

void TInfoForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Three overlapping fills make a raised edge: the grey stays visible as 5 pixels at the right
    // and bottom, the white as 5 pixels at the left and top, and silver covers the rest.
    p.fillRect(QRect(0, 0, 340, 190), QColor(0x80, 0x80, 0x80));
    p.fillRect(QRect(0, 0, 335, 185), Qt::white);
    p.fillRect(QRect(5, 5, 330, 180), SILVER);
    drawAboutPicture(p, QRect(5, 10, 265, 153));

    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect nameBox(150, 12, 178, 36);
    p.setFont(boxFont(28, true));
    p.setPen(QColor(40, 0, 0));
    // The dark copy, 1 pixel right and 3 down, is drawn first so that the red name lies over its
    // own shadow.
    p.drawText(nameBox.translated(1, 3), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("KORVEL"));
    p.setPen(QColor(230, 0, 0));
    p.drawText(nameBox, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("KORVEL"));

    p.setFont(boxFont(13, true));
    p.setPen(Qt::black);
    const QRect right(150, 56, 178, 18);
    p.drawText(right, Qt::AlignRight, QStringLiteral("für 8-Bit Atari"));
    p.drawText(right.translated(0, 17), Qt::AlignRight, QStringLiteral("Disk-Images"));
    p.drawText(right.translated(0, 46), Qt::AlignRight, QStringLiteral("Rel. " KORVEL_VERSION));
    p.setFont(boxFont(13, false));
    p.drawText(QRect(10, 166, 260, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("© 2026 the KORVEL authors"));
}

}  // namespace korvel::app
