#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>

#include "platform/file_dialog.h"

namespace korvel::platform {

namespace {
const QString BOX_TITLE = QStringLiteral("KORVEL");
// Room a title bar takes beside its caption: the window's icon and its buttons.
constexpr int TITLE_BAR_BUTTONS = 140;

// A box belongs to the window the user works in: the open modal window (text window, sector
// editor), else the main window.
QWidget* boxParent(QWidget* mainWindow) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return mainWindow;
}

// Window managers cut the caption of a narrow box ("KO…EL"); this much width shows it whole
// (title bars often use a bolder, larger font than the box, hence the allowance).
int widthForCaption(const QWidget& box, const QString& caption) {
    return box.fontMetrics().horizontalAdvance(caption) * 3 / 2 + TITLE_BAR_BUTTONS;
}

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
        case Icon::Error:
            return QMessageBox::Critical;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Information:
            break;
    }
    return QMessageBox::Information;
}
}  // namespace

QString toQt(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

std::string fromQt(const QString& text) {
    return text.toUtf8().toStdString();
}

Answer QtDialogs::message(std::string_view text, Icon icon, Buttons buttons) {
    QMessageBox box(qtIcon(icon), BOX_TITLE, toQt(text), QMessageBox::NoButton, boxParent(parent_));
    // QMessageBox fixes its own size from its text; a spacer row under the text widens it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForCaption(box, BOX_TITLE), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(defaultNo_ ? QMessageBox::No : QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    defaultNo_ = false;
    const int result = box.exec();
    if (buttons == Buttons::Ok) return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::optional<std::string> QtDialogs::input(std::string_view caption, std::string_view prompt,
                                            std::string_view proposed) {
    QInputDialog dialog(boxParent(parent_));
    dialog.setWindowTitle(toQt(caption));
    dialog.setLabelText(toQt(prompt));
    dialog.setTextValue(toQt(proposed));
    // The dialog's layout sets its minimum size from its controls: the input field is widened.
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setMinimumWidth(widthForCaption(dialog, dialog.windowTitle()));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return fromQt(dialog.textValue());
}

std::optional<std::string> QtDesktop::chooseFolder(std::string_view start) {
    const QString dir = chooseDirectory(parent_, QString(), toQt(start));
    if (dir.isEmpty()) return std::nullopt;
    return fromQt(QDir::cleanPath(dir));
}

std::optional<std::string> QtDesktop::saveFileName(std::string_view folder, std::string_view name) {
    const QString proposed = QDir(toQt(folder)).filePath(toQt(name));
    const QString path = chooseSaveFile(parent_, QString(), proposed);
    if (path.isEmpty()) return std::nullopt;
    return fromQt(path);
}

namespace {

QtMessageHandler outerHandler = nullptr;
QString openedUrl;

// Without a program for the document Qt warns on stderr ("Unable to detect a launcher for
// 'file:///…'", or that the platform opens no documents); the caller's box says it in words.
void withoutLauncherWarning(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (type == QtWarningMsg && message.contains(openedUrl)) return;
    if (outerHandler != nullptr) outerHandler(type, context, message);
}

}  // namespace

bool QtDesktop::openDocument(const std::string& path) {
    const QUrl url = QUrl::fromLocalFile(toQt(path));
    openedUrl = url.toString();
    outerHandler = qInstallMessageHandler(withoutLauncherWarning);
    const bool opened = QDesktopServices::openUrl(url);
    qInstallMessageHandler(outerHandler);
    return opened;
}

}  // namespace korvel::platform
