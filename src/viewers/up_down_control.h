#pragma once
// A vertical up/down control: two arrow buttons stepping a position within a range, without a
// number field of its own (the text window shows the number in a label beside it).
#include <QWidget>

class QToolButton;

namespace korvel::viewers {

class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent = nullptr);

    // Sets the range and keeps the position inside it; max below min is taken as min.
    void setRange(int min, int max);
    // Sets the position, kept within the range; emits nothing.
    void setPosition(int position);
    // The position and the range.
    int position() const { return pos; }
    int minimum() const { return lo; }
    int maximum() const { return hi; }

    // The arrows: position + 1 (up) or - 1 (down) within the range, then clicked().
    void stepUp();
    void stepDown();

signals:
    // After every arrow click, also when the position stayed at its bound.
    void clicked(int position);

private:
    int lo = 1, hi = 1, pos = 1;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
};

}  // namespace korvel::viewers
