// The picture-mode dialog window.
#include "graphics/mode_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace korvel::graphics {

namespace {

// The dialog's fixed size in pixels; the constructor passes both values to setFixedSize().
constexpr int WINDOW_WIDTH = 290;
constexpr int WINDOW_HEIGHT = 210;
const QPoint OFFSET_FROM_MAIN_WINDOW(200, 50);

struct RadioDesign {
    const char* name;
    const char* caption;
};
// The position in this table is at once the button's id in the group and the TYP value it stands
// for, so the entries must keep this order. The captions last only until SpracheEinstellen() puts
// the language texts over them when the dialog is shown.
constexpr std::array<RadioDesign, 4> RADIOS = {{
    {"Gr8Button", "&Graphics 8   (Schwarz-Weiß)"},
    {"Gr15Button", "G&raphics 15 (4 Farben)"},
    {"GtiaButton", "G&TIA - Modi  (bis 16 Farben)"},
    {"KoalaButton", "&Koala-Format (4 Farben)"},
}};

// A string_view need not end in a zero byte, so the length is passed along with the pointer.
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The model keeps a reference to `handover`, and `sprache` is held by reference too, so both
// objects must outlive the dialog.
TGrModusForm::TGrModusForm(selection::Uebergabe& handover, const lang::Sprache& sprache,
                           QWidget* mainWindow)
    : QDialog(mainWindow), model(handover), sprache(sprache), mainWindow(mainWindow) {
    setObjectName("GrModusForm");
    setWindowTitle("Grafik-Modus");
    // Only a close box in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    createControls();
    // A fixed size as well: window managers that show buttons regardless of the hints above
    // leave out maximise for a window that cannot change its size.
    setFixedSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    if (mainWindow) move(mainWindow->pos() + OFFSET_FROM_MAIN_WINDOW);
}

void TGrModusForm::createControls() {
    auto* layout = new QVBoxLayout(this);
    group = new QButtonGroup(this);
    for (std::size_t i = 0; i < RADIOS.size(); ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(RADIOS[i].caption), this);
        radio->setObjectName(RADIOS[i].name);
        group->addButton(radio, static_cast<int>(i));
        layout->addWidget(radio);
        radios[i] = radio;
    }
    // idClicked follows clicks, not setChecked(). FormActivate() can therefore check a button
    // without writing TYP back through the model.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { model.radioClick(id); });
    layout->addStretch(1);
    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setToolTip("Auswahl bestätigen");
    Button2 = new QPushButton("&Abbruch", this);
    Button2->setObjectName("Button2");
    Button2->setToolTip("Aktion Abbrechen");
    // Leaves OK as the one auto-default button, so that Enter confirms instead of cancelling.
    Button2->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] {
        model.Button1Click();
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        model.Button2Click();
        // The qualified call goes past this class's own reject(), which is the path of the
        // title-bar close.
        QDialog::reject();
    });
}

QRadioButton* TGrModusForm::radio(int typ) const {
    return typ >= 0 && typ < 4 ? radios[static_cast<std::size_t>(typ)] : nullptr;
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored; they must not move the dialog or reset its buttons.
void TGrModusForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormActivate();
}

// Brings position, checked button and texts in line with the current state at each showing. With
// TYP 2 radio(2) gives GtiaButton; with TYP 7 the model answers -1, radio(-1) is nullptr and the
// buttons are cleared.
void TGrModusForm::FormActivate() {
    if (mainWindow) move(mainWindow->pos() + OFFSET_FROM_MAIN_WINDOW);
    if (QRadioButton* r = radio(model.checkedButton())) {
        r->setChecked(true);
        r->setFocus();
    } else {
        // No format guessed: no button checked (an exclusive group cannot be emptied).
        group->setExclusive(false);
        for (QRadioButton* b : radios) b->setChecked(false);
        group->setExclusive(true);
    }
    SpracheEinstellen();
}

void TGrModusForm::SpracheEinstellen() {
    const ModeDialogTexts t = modeDialogTexts(sprache);
    for (std::size_t i = 0; i < radios.size(); ++i) radios[i]->setText(toQString(t.radios[i]));
    Button2->setText(toQString(t.cancel));
    setWindowTitle(toQString(t.caption));
}

// QDialog would answer Escape with reject(), which here means the title-bar close and leaves
// F_ABBR alone. Clicking Button2 instead sets the flag first.
void TGrModusForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button2->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog also comes here when its close box is used. Cancelling and closing both end with the
// result Rejected, so a caller has to tell them apart by F_ABBR.
void TGrModusForm::reject() {
    model.FormClose();
    QDialog::reject();
}

}  // namespace korvel::graphics
