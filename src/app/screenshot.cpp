#include "app/screenshot.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "app/about_box.h"
#include "app/list_box.h"
#include "app/main_window.h"

namespace korvel::app {

namespace {

QString env(const char* name) {
    return qEnvironmentVariable(name);
}

// A mouse click on a row, as the user gives it.
void clickRow(ListBox* list, int row) {
    QListWidgetItem* item = list->item(row);
    if (item == nullptr) return;
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QApplication::sendEvent(list->viewport(), &release);
}

void selectAndSave(THauptForm& window) {
    const QString image = env("KORVEL_SCREENSHOT_IMAGE");
    for (int row = 0; !image.isEmpty() && row < window.PcList->count(); ++row)
        if (window.PcList->item(row)->text().startsWith(image)) {
            clickRow(window.PcList, row);
            break;
        }
    bool ok = false;
    const int atariRow = env("KORVEL_SCREENSHOT_ROW").toInt(&ok);
    if (ok) {
        clickRow(window.AtariList, atariRow);
        window.AtariList->setFocus();
    }
    QApplication::processEvents();
    window.grab().save(env("KORVEL_SCREENSHOT"));
    if (const QString about = env("KORVEL_SCREENSHOT_ABOUT"); !about.isEmpty()) {
        TInfoForm box(&window);
        box.show();
        QApplication::processEvents();
        box.grab().save(about);
    }
    window.close();
}

}  // namespace

bool scheduleScreenshot(THauptForm& window) {
    if (env("KORVEL_SCREENSHOT").isEmpty()) return false;
    QTimer::singleShot(400, &window, [&window] { selectAndSave(window); });
    return true;
}

}  // namespace korvel::app
