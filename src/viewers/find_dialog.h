#pragma once
// TFindForm: the small modal dialog that asks for a search text. It has German texts only and
// remembers the last confirmed text for the whole run.
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvel::viewers {

class TFindForm : public QDialog {
    Q_OBJECT
public:
    explicit TFindForm(QWidget* parent = nullptr);

    // SUCHTXT: the last text confirmed with "Suche" (UTF-8); a cancel leaves it unchanged.
    const std::string& SUCHTXT() const { return SUCHTEXT; }

    // The edit field and the two buttons (for tests).
    QLineEdit* editFind() const { return EditFind; }
    QPushButton* findButton() const { return FindButton; }
    QPushButton* cancelButton() const { return CancelButton; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string SUCHTEXT;
    QLabel* StaticText1 = nullptr;
    QLineEdit* EditFind = nullptr;
    QPushButton* FindButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void FormActivate();
    void FindButtonClick();
};

}  // namespace korvel::viewers
