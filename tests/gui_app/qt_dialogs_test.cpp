// The real message and input boxes: wide enough for their caption, and over the open window.
#include "platform/qt_dialogs.h"

#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "main_window_fixture.h"

namespace korvel::test {
namespace {

// Runs `look` on the box that opens next, then closes the box.
void whenOpen(const std::function<void(QWidget&)>& look) {
    QTimer::singleShot(0, [look] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        look(*box);
        if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
    });
}

TEST(QtDialogs, BoxesShowTheirWholeCaptionOverTheOpenWindow) {
    application();
    QWidget mainWindow;
    platform::QtDialogs dialogs(&mainWindow);
    int width = 0;
    whenOpen([&](QWidget& box) { width = box.width(); });
    dialogs.message("OK", platform::Icon::Information, platform::Buttons::Ok);
    EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance("KORVEL") + 100);

    QDialog textWindow(&mainWindow);
    textWindow.setModal(true);
    textWindow.show();
    const std::string caption = "Startadresse eingeben (hex mit $)";
    QWidget* parent = nullptr;
    whenOpen([&](QWidget& box) {
        width = box.width();
        parent = box.parentWidget();
    });
    EXPECT_EQ(dialogs.input(caption, "Adresse:", "0"), std::nullopt);
    EXPECT_EQ(parent, &textWindow);
    EXPECT_GE(
        width,
        QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromStdString(caption)) +
            100);
}

// A question that deletes or replaces defaults to No; the one after it to Yes again.
TEST(QtDialogs, DeletingQuestionsDefaultToNo) {
    application();
    QWidget mainWindow;
    platform::QtDialogs dialogs(&mainWindow);
    for (bool defaultNo : {true, false}) {
        if (defaultNo) dialogs.nextQuestionDefaultsToNo();
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        whenOpen([&](QWidget& box) {
            if (auto* m = qobject_cast<QMessageBox*>(&box))
                button = m->standardButton(m->defaultButton());
        });
        dialogs.message("Delete?", platform::Icon::Warning, platform::Buttons::YesNo);
        EXPECT_EQ(button, defaultNo ? QMessageBox::No : QMessageBox::Yes) << defaultNo;
    }
}

}  // namespace
}  // namespace korvel::test
