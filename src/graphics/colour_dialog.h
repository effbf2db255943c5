#pragma once
// TFarbForm: the colour dialog. Sixteen colour panels edit PALETTE, two presets, the check box
// "colours from the picture file", OK, Abbruch and the title-bar close; every decision is the
// ColourDialogModel's, the window only shows it.
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "graphics/colour_dialog_model.h"
#include "graphics/palette.h"
#include "lang/sprache.h"

class QCheckBox;
class QPushButton;

namespace korvel::graphics {

class TFarbForm : public QDialog {
    Q_OBJECT
public:
    // Asks the user for a colour, starting at `initial`; nullopt when cancelled.
    using ColourPicker = std::function<std::optional<Rgb>(Rgb initial)>;

    // `mainWindow` places the dialog (50 below its top, 200 right of its left edge).
    TFarbForm(Palette& palette, const lang::Sprache& sprache, QWidget* mainWindow = nullptr);

    // Replaces the standard colour picker (tests answer it from a script).
    void setColourPicker(ColourPicker picker) { pick = std::move(picker); }

    // Panel0 .. Panel15; nullptr for any other n.
    QPushButton* panel(int n) const;
    QCheckBox* checkBox() const { return CheckBox1; }
    QPushButton* preset1Button() const { return Ausw1Button; }
    QPushButton* preset2Button() const { return Ausw2Button; }
    QPushButton* okButton() const { return OkButton; }
    QPushButton* cancelButton() const { return AbbrButton; }

protected:
    void showEvent(QShowEvent* event) override;

public slots:
    // Escape and the title bar's close box: palette edits stay, F_RD is not taken over.
    void reject() override;

private:
    ColourDialogModel model;
    const lang::Sprache& sprache;
    QWidget* mainWindow;
    ColourPicker pick;
    Rgb pickerColour = basic::black;  // the picker starts where it was last confirmed

    std::array<QPushButton*, 16> panels{};
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Ausw1Button = nullptr;
    QPushButton* Ausw2Button = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* AbbrButton = nullptr;

    void createControls();
    void FormActivate();
    void SpracheEinstellen();
    void FARBENNEU();
    void PanelClick(int n);
    void OkButtonClick();
    void AbbrButtonClick();
    std::optional<Rgb> pickColour();
};

}  // namespace korvel::graphics
