#include "platform/qt_dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace korvel::platform {

namespace {
const QString BOX_TITLE = QStringLiteral("KORVEL");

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
    QMessageBox box(qtIcon(icon), BOX_TITLE, toQt(text), QMessageBox::NoButton, parent_);
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int result = box.exec();
    if (buttons == Buttons::Ok) return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::optional<std::string> QtDialogs::input(std::string_view caption, std::string_view prompt,
                                            std::string_view proposed) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent_, toQt(caption), toQt(prompt),
                                               QLineEdit::Normal, toQt(proposed), &ok);
    if (!ok) return std::nullopt;
    return fromQt(text);
}

std::optional<std::string> QtDesktop::chooseFolder(std::string_view start) {
    const QString dir = QFileDialog::getExistingDirectory(parent_, QString(), toQt(start));
    if (dir.isEmpty()) return std::nullopt;
    return fromQt(QDir::cleanPath(dir));
}

std::optional<std::string> QtDesktop::saveFileName(std::string_view folder, std::string_view name) {
    const QString proposed = QDir(toQt(folder)).filePath(toQt(name));
    const QString path = QFileDialog::getSaveFileName(parent_, QString(), proposed);
    if (path.isEmpty()) return std::nullopt;
    return fromQt(path);
}

void QtDesktop::openDocument(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(toQt(path)));
}

}  // namespace korvel::platform
