#pragma once
// TInfoForm, the about box: a borderless 340 x 190 window with its own picture, the program
// name, version and author line, and an OK button that Enter and Esc press too.
#include <QDialog>

class QPushButton;

namespace korvel::app {

class TInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);
    // Places the box at 200, 100 (whatever the main window's position) and shows it modally.
    int exec() override;

    QPushButton* OkButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Draws the about box's picture into `area` (used by the box and for the application icon).
void drawAboutPicture(class QPainter& painter, const QRect& area);

}  // namespace korvel::app
