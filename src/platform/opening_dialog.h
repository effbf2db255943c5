#pragma once
// A window that the main window opens modally, again and again. Its place is set before the
// window system first sees it (a move made while it is being shown is overridden there on the
// first showing), and its opening steps run once it is shown, so a question they ask (start
// address, start sector) or a message they show appears over it.
#include <QDialog>

namespace korvel::platform {

class OpeningDialog : public QDialog {
public:
    using QDialog::QDialog;

    void setVisible(bool visible) override {
        const bool opening = visible && !isVisible();
        if (opening) placeBesideMainWindow();
        QDialog::setVisible(visible);
        if (opening) FormActivate();
    }

protected:
    // Size and place beside the main window.
    virtual void placeBesideMainWindow() = 0;
    // The opening steps.
    virtual void FormActivate() = 0;
};

}  // namespace korvel::platform
