// The colour dialog window.
#include "graphics/colour_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/window_place.h"

namespace korvel::graphics {

namespace {

// Shows sixteen colour buttons, a check box and two presets, and passes each action on to a model
// that holds the state. After a change, FARBENNEU copies the model's colours and check mark back
// to the widgets, so the widgets never decide a colour themselves. Opening the window runs
// FormActivate, which places it, sets the texts, starts the model and paints. Each way of closing
// tells the model first.
constexpr int WINDOW_WIDTH = 260;
constexpr int WINDOW_HEIGHT = 220;
constexpr int PANEL_WIDTH = 41;
constexpr int PANEL_HEIGHT = 17;
const QPoint OFFSET_FROM_MAIN_WINDOW(200, 50);

// The length is passed along because a string_view need not end in a zero byte.
QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Panel face: the colour itself, its number in black or white, whichever reads better.
QString panelStyle(Rgb rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // The weights add up to 1000, so the threshold is a brightness of 128. Pure green gives 149685
    // and black text, pure red 76245 and white text.
    const bool light = r * 299 + g * 587 + b * 114 > 128000;
    // The number is padded to six hex digits, so 0xFF becomes 0000ff, a valid style colour.
    return QString("QPushButton { background-color: #%1; color: %2; border: 1px solid gray; }")
        .arg(rgb & 0xFFFFFFu, 6, 16, QChar('0'))
        .arg(light ? "black" : "white");
}

QPushButton* newButton(const QString& name, const QString& caption, const QString& hint,
                       QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press one
    // unasked.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The captions set during construction last until the first FormActivate, when SpracheEinstellen
// replaces those that have a translated text; the tool tips stay.
TFarbForm::TFarbForm(Palette& palette, const lang::Sprache& sprache, QWidget* mainWindow)
    : QDialog(mainWindow), model(palette), sprache(sprache), mainWindow(mainWindow) {
    setObjectName("FarbForm");
    setWindowTitle("Farben auswählen");
    createControls();
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
}

void TFarbForm::createControls() {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    for (int n = 0; n < 16; ++n) {
        auto* p = newButton(QString("Panel%1").arg(n), QString::number(n),
                            "zur Farbänderung anklicken", this);
        p->setFixedSize(PANEL_WIDTH, PANEL_HEIGHT);
        // Four to a row: panel 6 goes to row 1, column 2.
        grid->addWidget(p, n / 4, n % 4);
        // `n` is captured by value because the click comes long after the loop has ended.
        connect(p, &QPushButton::clicked, this, [this, n] { PanelClick(n); });
        panels[static_cast<std::size_t>(n)] = p;
    }
    layout->addLayout(grid);
    CheckBox1 = new QCheckBox("Farben aus &Bilddatei", this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setToolTip("Farbwerte aus Bilddatei werden benutzt");
    // Uses clicked, not toggled: the setChecked call in FARBENNEU emits only toggled, so
    // repainting does not report back to the model as a user's action.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) { model.CheckBox1Click(on); });
    layout->addWidget(CheckBox1);
    Ausw1Button = newButton("Ausw1Button", "Farbwahl &1", "Schnellauswahl 4 Standardfarben", this);
    Ausw2Button = newButton("Ausw2Button", "Farbwahl &2", "Schnellauswahl 14 Farben", this);
    OkButton = newButton("OkButton", "&OK", "Einstellungen übernehmen", this);
    AbbrButton = newButton("AbbrButton", "&Abbruch", "Einstellungen verwerfen", this);
    auto* buttons = new QGridLayout;
    buttons->addWidget(Ausw1Button, 0, 0);
    buttons->addWidget(Ausw2Button, 0, 1);
    buttons->addWidget(OkButton, 1, 0);
    buttons->addWidget(AbbrButton, 1, 1);
    layout->addLayout(buttons);
    connect(Ausw1Button, &QPushButton::clicked, this, [this] {
        model.Ausw1ButtonClick();
        FARBENNEU();
    });
    connect(Ausw2Button, &QPushButton::clicked, this, [this] {
        model.Ausw2ButtonClick();
        FARBENNEU();
    });
    connect(OkButton, &QPushButton::clicked, this, &TFarbForm::OkButtonClick);
    connect(AbbrButton, &QPushButton::clicked, this, &TFarbForm::AbbrButtonClick);
}

// Gives null for a number outside 0-15.
QPushButton* TFarbForm::panel(int n) const {
    return n >= 0 && n < 16 ? panels[static_cast<std::size_t>(n)] : nullptr;
}

void TFarbForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns. Activating on those would restart the model in the middle of an edit.
    if (!event->spontaneous()) FormActivate();
}

void TFarbForm::FormActivate() {
    if (mainWindow) platform::placeFromMainWindow(*this, *mainWindow, OFFSET_FROM_MAIN_WINDOW);
    SpracheEinstellen();
    // Must precede FARBENNEU, which paints what the model holds.
    model.FormActivate();
    FARBENNEU();
}

void TFarbForm::SpracheEinstellen() {
    const ColourDialogTexts t = colourDialogTexts(sprache);
    CheckBox1->setText(toQString(t.checkBox));
    Ausw1Button->setText(toQString(t.preset1));
    Ausw2Button->setText(toQString(t.preset2));
    AbbrButton->setText(toQString(t.cancel));
    setWindowTitle(toQString(t.caption));
}

void TFarbForm::FARBENNEU() {
    for (std::size_t n = 0; n < panels.size(); ++n)
        panels[n]->setStyleSheet(panelStyle(model.panels()[n]));
    CheckBox1->setChecked(model.checkBox());
}

void TFarbForm::PanelClick(int n) {
    // A cancelled choice is handed on as an empty optional, leaving its handling to the model.
    model.PanelClick(n, pickColour());
    FARBENNEU();
}

std::optional<Rgb> TFarbForm::pickColour() {
    std::optional<Rgb> chosen;
    // A `pick` function, when set, takes the place of the system's colour dialog.
    if (pick) {
        chosen = pick(pickerColour);
    } else {
        const QColor c = QColorDialog::getColor(QColor::fromRgb(pickerColour), this);
        // Cancelling yields an invalid colour, which leaves `chosen` empty.
        if (c.isValid()) chosen = static_cast<Rgb>(c.rgb() & 0xFFFFFFu);
    }
    // Remembered as the starting colour for the next choice; cancelling leaves it as it was.
    if (chosen) pickerColour = *chosen & 0xFFFFFFu;
    return chosen;
}

void TFarbForm::OkButtonClick() {
    model.OkButtonClick();
    accept();
}

void TFarbForm::AbbrButtonClick() {
    model.AbbrButtonClick();
    // Names the base class because a plain reject() would run the override below and call
    // FormClose as well.
    QDialog::reject();
}

// Qt calls this for Escape and for the window's close button, so both reach the model as FormClose
// and not as a press of the cancel button.
void TFarbForm::reject() {
    model.FormClose();
    QDialog::reject();
}

}  // namespace korvel::graphics
