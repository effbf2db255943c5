/*
 * Builds the search dialog in code and keeps the entered text only when it is confirmed: a fresh
 * show places the window and empties the field, typing enables the search button, and confirming
 * stores the text before the dialog closes.
 */
#include "viewers/find_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace korvel::viewers {

namespace {
const QRect PLACE_ON_SCREEN(200, 50, 286, 103);
}  // namespace

TFindForm::TFindForm(QWidget* parent) : QDialog(parent) {
    setObjectName("FindForm");
    setWindowTitle("Textsuche");
    StaticText1 = new QLabel("Suchtext eingeben", this);
    StaticText1->setObjectName("StaticText1");
    EditFind = new QLineEdit(this);
    EditFind->setObjectName("EditFind");
    FindButton = new QPushButton("&Suche", this);
    FindButton->setObjectName("FindButton");
    FindButton->setDefault(true);
    // The initially empty field emits no textChanged, so the button has to begin disabled by hand.
    FindButton->setEnabled(false);
    CancelButton = new QPushButton("&Abbruch", this);
    CancelButton->setObjectName("CancelButton");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FindButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addWidget(EditFind);
    layout->addLayout(buttons);

    connect(EditFind, &QLineEdit::textChanged, this,
            [this](const QString& text) { FindButton->setEnabled(!text.isEmpty()); });
    connect(FindButton, &QPushButton::clicked, this, &TFindForm::FindButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFindForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; resetting then would wipe a half-typed text.
    if (!event->spontaneous()) FormActivate();
}

void TFindForm::FormActivate() {
    setGeometry(PLACE_ON_SCREEN);
    // Clearing a non-empty field emits textChanged, which disables the search button again.
    EditFind->clear();
    EditFind->setFocus();
}

void TFindForm::FindButtonClick() {
    // Enter in the edit field also lands here (default button) and must not take an empty text.
    if (EditFind->text().isEmpty()) return;
    SUCHTEXT = EditFind->text().toStdString();
    accept();
}

}  // namespace korvel::viewers
