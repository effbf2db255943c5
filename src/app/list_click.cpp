/*
 * Sends the events straight to the viewport and waits for them, so the list's click handlers have
 * run by the time it returns.
 */
#include "app/list_click.h"

#include <QApplication>
#include <QMouseEvent>

#include "app/list_box.h"

namespace korvel::app {

bool clickListRow(ListBox* list, int row) {
    QListWidgetItem* item = list->item(row);
    if (item == nullptr) return false;
    list->scrollToItem(item);
    // Taken after scrolling, because the rectangle is in viewport coordinates, which scrolling
    // shifts.
    const QPoint at = list->visualItemRect(item).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // On release the left button is the cause but no longer held, hence NoButton as the state.
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QApplication::sendEvent(list->viewport(), &release);
    return true;
}

}  // namespace korvel::app
