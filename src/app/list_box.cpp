/*
 * Separates user actions from changes made by the program. Clicks and keys end in the signals
 * rowClicked and rowChangedByKey, while setLines and selectRow block signals, so the owner can
 * refresh the list without being called back.
 */
#include "app/list_box.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>

namespace korvel::app {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemClicked, this, [this] { emit rowClicked(); });
}

int ListBox::topRow() const {
    const QModelIndex index = indexAt(QPoint(1, 1));
    return index.isValid() ? index.row() : 0;
}

// The scroll bar clamps the value to its range, so a stale range after adding rows would stop the
// list short of the wanted row.
void ListBox::setTopRow(int row) {
    // Rows added just before get their places first, so the scroll range is known.
    executeDelayedItemsLayout();
    updateGeometries();
    verticalScrollBar()->setValue(row);
}

void ListBox::setLines(const QStringList& lines) {
    const QSignalBlocker block(this);
    clear();
    addItems(lines);
}

void ListBox::selectRow(int row) {
    const QSignalBlocker block(this);
    // The selection model is an object of its own, so blocking the list alone would not silence
    // it. The view then misses the change as well, hence the explicit repaint below.
    const QSignalBlocker blockSelection(selectionModel());
    setCurrentRow(row);
    if (row < 0) clearSelection();
    viewport()->update();
}

void ListBox::showRow(int row) {
    QListWidgetItem* it = item(row);
    if (it == nullptr) return;
    executeDelayedItemsLayout();
    updateGeometries();
    scrollToItem(it, QAbstractItemView::EnsureVisible);
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    // A key the handler used stops here: the list does not move and rowChangedByKey is not sent.
    if (keyHandler && keyHandler(event)) return;
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before) emit rowChangedByKey();
}

void ListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    emit focusEntered();
}

void ListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    emit focusLeft();
}

}  // namespace korvel::app
