/*
 * Edits the extension lists and the language on copies held in the widgets and SPR. exec refills
 * them from Programm through FormActivate before it shows the dialog, so one object can be opened
 * repeatedly and text left by a cancelled round is gone. OkButtonClick is where the values go back
 * to Programm; cancelling just closes. The labels use the language in force when the dialog opens,
 * so picking another one in the combo box does not relabel it.
 */
#include "app/settings_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/config_file.h"
#include "app/program_state.h"
#include "platform/qt_dialogs.h"

namespace korvel::app {

namespace {

using platform::fromQt;
using platform::toQt;

QLineEdit* extensionEdit(QWidget* parent, const char* name, const char* hint) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // The hints contain umlauts and need UTF-8 decoding; the object names are plain ASCII.
    edit->setToolTip(QString::fromUtf8(hint));
    edit->setFixedWidth(193);
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const char* hint) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QString::fromUtf8(hint));
    b->setFixedSize(89, 25);
    return b;
}

}  // namespace

TCfgForm::TCfgForm(Programm& programm, QWidget* mainWindow)
    : QDialog(mainWindow), p_(programm), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("CfgForm"));
    setFixedSize(328, 380);
    extensionGroup_ = new QGroupBox(this);
    TxtEdit = extensionEdit(extensionGroup_, "TxtEdit", "Erweiterungen für Textfiles");
    QueEdit = extensionEdit(extensionGroup_, "QueEdit", "Erweiterungen für Quelltexte");
    BinEdit = extensionEdit(extensionGroup_, "BinEdit", "Erweiterungen für Binärfiles");
    PicEdit = extensionEdit(extensionGroup_, "PicEdit", "Erweiterungen für Bildfiles");
    FntEdit = extensionEdit(extensionGroup_, "FntEdit", "Erweiterung für Zeichensätze");
    Label8 = new QLabel(extensionGroup_);
    Label8->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label8->setFixedWidth(193);
    auto* grid = new QGridLayout(extensionGroup_);
    // The order here is the row order and must match texts 1 to 6 of S_LAB_ROWS, which
    // SPRACHEEINSTELLEN puts into labels_.
    const std::array<QWidget*, 6> fields = {TxtEdit, QueEdit, BinEdit, PicEdit, FntEdit, Label8};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        labels_[i] = new QLabel(extensionGroup_);
        grid->addWidget(labels_[i], static_cast<int>(i), 0);
        grid->addWidget(fields[i], static_cast<int>(i), 1);
        // Label8, the last field, cannot be edited and needs no upper-casing filter.
        if (i < 5) fields[i]->installEventFilter(this);
    }
    languageGroup_ = new QGroupBox(this);
    ComboBox1 = new QComboBox(languageGroup_);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    (new QHBoxLayout(languageGroup_))->addWidget(ComboBox1);
    OkButton = button(this, "OkButton", "Einstellungen übernehmen");
    OkButton->setText(QStringLiteral("OK"));
    OkButton->setDefault(true);
    AbbrButton = button(this, "AbbrButton", "Einstellungen verwerfen");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addStretch(1);
    buttons->addWidget(AbbrButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(extensionGroup_);
    layout->addWidget(languageGroup_);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Qt emits activated only for a choice by the user, so filling the box in FormActivate does
    // not reach ComboBox1Change.
    connect(ComboBox1, &QComboBox::activated, this, [this](int item) { ComboBox1Change(item); });
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(AbbrButton, &QPushButton::clicked, this, &QDialog::reject);
}

int TCfgForm::exec() {
    FormActivate();
    return QDialog::exec();
}

void TCfgForm::FormActivate() {
    if (mainWindow_ != nullptr) move(mainWindow_->x() + 200, mainWindow_->y() + 50);
    const disk::ExtensionLists& ext = p_.disk.EXT;
    TxtEdit->setText(toQt(ext.EXT_TXT));
    QueEdit->setText(toQt(ext.EXT_QUE));
    BinEdit->setText(toQt(ext.EXT_BIN));
    PicEdit->setText(toQt(ext.EXT_PIC));
    FntEdit->setText(toQt(ext.EXT_FNT));
    Label8->setText(toQt(ext.EXT_BAS));
    SPRACHEEINSTELLEN();
    // Without this, a second opening would list each language twice.
    ComboBox1->clear();
    for (std::string_view name : lang::SPRACHLISTE) ComboBox1->addItem(toQt(name));
    // A code other than "de"/"en" shows the language the windows actually use.
    const std::string& code = p_.sprache.SPRACHE;
    // Entry 0 is German, entry 1 English, and SPX counts from 1. With the code "fr" and SPX 2 the
    // box shows entry 1, yet SPR stays "fr" until the user picks an entry, so OK alone keeps the
    // stored code.
    ComboBox1->setCurrentIndex(code == "en" ? 1 : code == "de" ? 0 : p_.sprache.SPX - 1);
    SPR = code;
    TxtEdit->setFocus();
}

// The texts are numbered from 1: the first six label the rows, 7 and 8 title the groups, 9 is the
// cancel button and 10 the window title.
void TCfgForm::SPRACHEEINSTELLEN() {
    const lang::Sprache& s = p_.sprache;
    for (std::size_t i = 0; i < labels_.size(); ++i)
        labels_[i]->setText(toQt(s.tx(lang::S_LAB_ROWS, static_cast<int>(i) + 1)));
    extensionGroup_->setTitle(toQt(s.tx(lang::S_LAB_ROWS, 7)));
    languageGroup_->setTitle(toQt(s.tx(lang::S_LAB_ROWS, 8)));
    AbbrButton->setText(toQt(s.tx(lang::S_LAB_ROWS, 9)));
    setWindowTitle(toQt(s.tx(lang::S_LAB_ROWS, 10)));
}

// Upper-cases a field when it is left, then hands the event on so that the edit still handles the
// loss of focus itself.
bool TCfgForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut)
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) edit->setText(edit->text().toUpper());
    return QDialog::eventFilter(watched, event);
}

void TCfgForm::ComboBox1Change(int item) {
    // The codes must stand in the order of SPRACHLISTE, which filled the box; a negative item
    // means no entry and leaves SPR alone.
    if (item >= 0) SPR = std::string(lang::SPRACHCODE(item));
}

void TCfgForm::OkButtonClick() {
    // Enter presses OK without the edit losing the focus; the list is upper-cased all the same.
    const auto list = [](const QLineEdit* edit) {
        // Upper-casing comes before the cut because it can lengthen a text ("ß" becomes "SS"); the
        // limit thus holds for what is stored.
        return firstCharacters(fromQt(edit->text().toUpper()), EXT_LIMIT);
    };
    // EXT_BAS is not written back, since Label8 only shows it.
    disk::ExtensionLists& ext = p_.disk.EXT;
    ext.EXT_TXT = list(TxtEdit);
    ext.EXT_QUE = list(QueEdit);
    ext.EXT_BIN = list(BinEdit);
    ext.EXT_PIC = list(PicEdit);
    ext.EXT_FNT = list(FntEdit);
    p_.sprache.SPRACHE = SPR;
    accept();
}

}  // namespace korvel::app
