#pragma once
// TCfgForm, the settings dialog: the extension lists of the file classes and the language. It
// changes the settings in memory only; "Beenden" writes them to the configuration file.
#include <QDialog>
#include <array>
#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel::app {

struct Programm;

class TCfgForm : public QDialog {
    Q_OBJECT
public:
    explicit TCfgForm(Programm& programm, QWidget* mainWindow);

    // Fills the fields from the settings, places the dialog beside the main window and shows it
    // modally; OK stores the fields (each list cut to 40 characters) and the language.
    int exec() override;

    // Controls by their names, for tests.
    QLineEdit *TxtEdit, *QueEdit, *BinEdit, *PicEdit, *FntEdit;
    QLabel* Label8;  // the BASIC list, display only
    QComboBox* ComboBox1;
    QPushButton *OkButton, *AbbrButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void SPRACHEEINSTELLEN();
    void ComboBox1Change(int item);
    void OkButtonClick();

    Programm& p_;
    QWidget* mainWindow_;
    std::string SPR;  // language chosen in the combo box, stored by OK
    std::array<QLabel*, 6> labels_{};
    QGroupBox* extensionGroup_ = nullptr;
    QGroupBox* languageGroup_ = nullptr;
};

}  // namespace korvel::app
