#pragma once
// Message and input boxes of the desktop program: QMessageBox and QInputDialog.
#include <QPointer>
#include <QWidget>

#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace korvel::platform {

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    // Boxes are centred on `parent` (none: on the screen).
    void setParent(QWidget* parent) { parent_ = parent; }
    // Error, warning or information symbol; OK, or Yes and No (Yes is the default button).
    Answer message(std::string_view text, Icon icon, Buttons buttons) override;
    // The next box's default button is No: its question deletes or replaces something.
    void nextQuestionDefaultsToNo() { defaultNo_ = true; }
    // One-line input; nullopt when cancelled.
    std::optional<std::string> input(std::string_view caption, std::string_view prompt,
                                     std::string_view proposed) override;

private:
    QPointer<QWidget> parent_;
    bool defaultNo_ = false;
};

class QtDesktop : public Desktop {
public:
    explicit QtDesktop(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    // QFileDialog folder choice.
    std::optional<std::string> chooseFolder(std::string_view start) override;
    // QFileDialog save choice without type filter; Qt asks before replacing an existing file.
    std::optional<std::string> saveFileName(std::string_view folder,
                                            std::string_view name) override;
    // QDesktopServices::openUrl on a file URL; no shell is involved.
    bool openDocument(const std::string& path) override;

private:
    QPointer<QWidget> parent_;
};

// UTF-8 text of the core with its "\r\n" line breaks as a Qt string.
QString toQt(std::string_view text);
// A Qt string as the core's UTF-8 bytes.
std::string fromQt(const QString& text);

}  // namespace korvel::platform
