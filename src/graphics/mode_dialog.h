#pragma once
// TGrModusForm: the picture-mode dialog. Four radio buttons set TYP at once (Graphics 8,
// Graphics 15, GTIA, Koala); OK closes, Abbruch and Escape set F_ABBR, the title-bar close
// shows the picture with the current TYP.
#include <QDialog>
#include <array>

#include "graphics/mode_dialog_model.h"
#include "lang/sprache.h"
#include "selection/handover.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace korvel::graphics {

class TGrModusForm : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` places the dialog (50 below its top, 200 right of its left edge).
    TGrModusForm(selection::Uebergabe& handover, const lang::Sprache& sprache,
                 QWidget* mainWindow = nullptr);

    // Gr8Button, Gr15Button, GtiaButton, KoalaButton for TYP 0-3; nullptr otherwise.
    QRadioButton* radio(int typ) const;
    QPushButton* okButton() const { return Button1; }
    QPushButton* cancelButton() const { return Button2; }

protected:
    void showEvent(QShowEvent* event) override;
    // Escape cancels like Abbruch: a user who presses it does not expect the picture.
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    // The title bar's close box: F_ABBR stays false, the picture is shown.
    void reject() override;

private:
    ModeDialogModel model;
    const lang::Sprache& sprache;
    QWidget* mainWindow;
    std::array<QRadioButton*, 4> radios{};
    QButtonGroup* group = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    void createControls();
    void FormActivate();
    void SpracheEinstellen();
};

}  // namespace korvel::graphics
