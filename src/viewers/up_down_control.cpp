/*
 * Two stacked arrow buttons move a position that is kept between lo and hi. Clicks run stepUp or
 * stepDown, which report the result through clicked(); the setters change the state silently.
 */
#include "viewers/up_down_control.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace korvel::viewers {

namespace {
constexpr int WIDTH = 17;
constexpr int HEIGHT = 28;

QToolButton* arrowButton(Qt::ArrowType arrow, const char* name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(arrow);
    // Two buttons of 14 pixels fill the height of 28 exactly, as the layout has no margins or
    // spacing.
    b->setFixedSize(WIDTH, HEIGHT / 2);
    // Keeps the keyboard focus where it was when an arrow is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    return b;
}
}  // namespace

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent) {
    up = arrowButton(Qt::UpArrow, "Up", this);
    down = arrowButton(Qt::DownArrow, "Down", this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
    setFixedSize(WIDTH, HEIGHT);
    connect(up, &QToolButton::clicked, this, &UpDownControl::stepUp);
    connect(down, &QToolButton::clicked, this, &UpDownControl::stepDown);
}

void UpDownControl::setRange(int min, int max) {
    lo = min;
    // std::clamp requires lo <= hi; setRange(5, 2) becomes 5 to 5.
    hi = std::max(min, max);
    pos = std::clamp(pos, lo, hi);
}

void UpDownControl::setPosition(int position) {
    pos = std::clamp(position, lo, hi);
}

void UpDownControl::stepUp() {
    if (!isEnabled()) return;
    pos = std::min(pos + 1, hi);
    emit clicked(pos);
}

void UpDownControl::stepDown() {
    if (!isEnabled()) return;
    pos = std::max(pos - 1, lo);
    emit clicked(pos);
}

}  // namespace korvel::viewers
