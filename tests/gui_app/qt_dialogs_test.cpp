// The real message and input boxes: wide enough for their caption, and over the open window;
// the file dialogs in the program's language; a document without a program to open it.
#include "platform/qt_dialogs.h"

#include <QAbstractProxyModel>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <cstdlib>

#include "app/qt_translation.h"
#include "main_window_fixture.h"
#include "platform/file_dialog.h"

namespace korvel::test {
namespace {

// Runs `look` on the box that opens next, then closes the box.
void whenOpen(const std::function<void(QWidget&)>& look) {
    // The timer fires only when an event loop runs again, which is the one inside the box.
    // whenOpen therefore has to be called before the blocking call that opens it. The callback is
    // copied because it outlives this function; the locals it refers to stay alive while the test
    // waits in the box.
    QTimer::singleShot(0, [look] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        look(*box);
        // Ends the box's own event loop, without which the test would hang. For an input box it
        // counts as cancelling.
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
    // The caption is text in the title bar, which a box doesn't take into account when it sizes
    // itself to a message as short as "OK".
    EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance("KORVEL") + 100);

    // The dialogs were created with mainWindow, but the box must belong to the modal window open
    // on top of it, or it could end up behind that window.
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
    // The order matters: the second question is asked without a new request and shows that the
    // first one was used up.
    for (bool defaultNo : {true, false}) {
        if (defaultNo) dialogs.nextQuestionDefaultsToNo();
        // Neither Yes nor No, so a box that is no message box or has no default button fails the
        // comparison.
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        whenOpen([&](QWidget& box) {
            if (auto* m = qobject_cast<QMessageBox*>(&box))
                button = m->standardButton(m->defaultButton());
        });
        dialogs.message("Delete?", platform::Icon::Warning, platform::Buttons::YesNo);
        EXPECT_EQ(button, defaultNo ? QMessageBox::No : QMessageBox::Yes) << defaultNo;
    }
}

// The file dialog's sizes and dates follow the language switched to, at once, and its columns
// are as wide as their texts.
TEST(QtDialogs, FileDialogsFollowTheLanguageAtOnce) {
    application();
    TempFolder folder;
    writeBytes(folder.path(), "small.atr", std::vector<uint8_t>(24, 0));
    // 3041 divided by 1024 is 2.9697, which rounds to 2.97 and shows the decimal separator of the
    // language.
    writeBytes(folder.path(), "large.atr", std::vector<uint8_t>(3041, 0));  // 2.97 KiB
    std::filesystem::create_directories(folder.path() / "Unterordner");
    struct Case {
        int spx;
        QLocale::Language language;
        const char* small;
        const char* large;
    };
    // German comes twice, so the way back from English is covered as well as the way there.
    const Case cases[] = {{1, QLocale::German, "24 Bytes", "2,97 KiB"},
                          {2, QLocale::English, "24 bytes", "2.97 KiB"},
                          {1, QLocale::German, "24 Bytes", "2,97 KiB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.small);
        app::followLanguageInQtTexts(c.spx);
        QFileDialog dialog;
        platform::inProgramLanguage(dialog);
        dialog.setDirectory(QString::fromStdString(folder.str()));
        dialog.show();
        // The object name Qt gives the detailed view in its own file dialog. A native dialog would
        // have no such child.
        auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        QAbstractItemModel* model = tree->model();
        const QModelIndex root = tree->rootIndex();
        QElapsedTimer waited;
        waited.start();
        // The file system model reads the folder in the background and reports through events, so
        // the loop keeps processing them until the two files and the subfolder are there, for five
        // seconds at most.
        while (model->rowCount(root) < 3 && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_EQ(model->rowCount(root), 3);
        QApplication::processEvents();
        // Looks rows up by name, so the test doesn't depend on how the dialog sorts them.
        std::map<QString, int> rows;
        for (int row = 0; row < 3; ++row) rows[model->index(row, 0, root).data().toString()] = row;
        const auto text = [&](const QString& name, int column) {
            return model->index(rows.at(name), column, root).data().toString();
        };
        EXPECT_EQ(text("small.atr", 1), c.small);
        EXPECT_EQ(text("large.atr", 1), c.large);
        // The view sits on a proxy model, so the index has to be mapped to the file system model
        // behind it. That gives the time itself, which is then formatted here for comparison with
        // the displayed text.
        const QDateTime modified =
            qobject_cast<QFileSystemModel*>(
                qobject_cast<QAbstractProxyModel*>(model)->sourceModel())
                ->lastModified(qobject_cast<QAbstractProxyModel*>(model)->mapToSource(
                    model->index(rows.at("small.atr"), 3, root)));
        // The expected date below is formatted with the default locale, so that has to be the
        // right one first.
        ASSERT_EQ(QLocale().language(), c.language);
        EXPECT_EQ(text("small.atr", 3), QLocale().toString(modified, QLocale::ShortFormat));
        for (const auto& [name, row] : rows)
            for (int column = 1; column < 4; ++column)
                EXPECT_GE(tree->header()->sectionSize(column),
                          tree->fontMetrics().horizontalAdvance(text(name, column)))
                    << column;
    }
    // The language setting applies to the whole process; later tests start from German again.
    app::followLanguageInQtTexts(1);
}

// F1 with nothing to open a PDF: the caller's box says so, nothing goes to stderr.
TEST(QtDialogs, NoLauncherWarningBesideTheHelpBox) {
    application();
    // Static because a message handler is a plain function pointer, so the lambda can't capture
    // anything.
    static std::vector<QString> warnings;
    warnings.clear();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            warnings.push_back(message);
        });
    TempFolder empty;
    // Copied into a string, since the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // An empty folder as the whole PATH leaves no launcher program to be found. The desktop
    // variables go too, so that Qt can't pick an opener from them.
    setenv("PATH", empty.str().c_str(), 1);
    for (const char* name :
         {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        unsetenv(name);
    const QUrl help = QUrl::fromLocalFile(QString::fromStdString(empty.str() + "/help.pdf"));
    // The control: Qt's plain call has to fail and warn here, otherwise a silent openDocument
    // would prove nothing and the test is skipped.
    const bool plainOpened = QDesktopServices::openUrl(help);
    const bool warned = !warnings.empty();
    warnings.clear();
    platform::QtDesktop desktop;
    const bool opened = desktop.openDocument(empty.str() + "/help.pdf");
    // PATH and the message handler are put back before the checks, because GTEST_SKIP returns from
    // the test at once.
    setenv("PATH", path.c_str(), 1);
    qInstallMessageHandler(before);
    if (plainOpened || !warned) GTEST_SKIP() << "this platform opens documents without a warning";
    EXPECT_FALSE(opened);
    // front() is evaluated only when the check fails, and then there is at least one warning.
    EXPECT_TRUE(warnings.empty()) << warnings.front().toStdString();
}

}  // namespace
}  // namespace korvel::test
