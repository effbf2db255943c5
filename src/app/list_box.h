#pragma once
// The list control of the main window: a QListWidget that tells a mouse click on a row apart
// from a row change by keyboard, lets its owner take keys first, and reports focus changes.
#include <QListWidget>
#include <functional>

namespace korvel::app {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    // Gets every key first; returns true when it used the key.
    std::function<bool(QKeyEvent*)> keyHandler;

    // Top visible row (0 when empty).
    int topRow() const;
    // Scrolls so that `row` is the top visible row, as far as the list allows.
    void setTopRow(int row);
    // Replaces all rows; no signal is sent.
    void setLines(const QStringList& lines);
    // Selects `row` (-1: none); no signal is sent.
    void selectRow(int row);
    // Scrolls as little as needed to show `row` whole.
    void showRow(int row);

signals:
    void rowClicked();       // a mouse click on a row (also on the selected one)
    void rowChangedByKey();  // the keyboard moved the selection
    void focusEntered();
    void focusLeft();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace korvel::app
