// Status fields of the picture window.
#include "graphics/picture_status.h"

#include <QHBoxLayout>
#include <QLabel>

namespace korvel::graphics {

namespace {
constexpr int PANEL_HEIGHT = 30;
// Minimum widths for format, width, height and compression, in the order in which showTexts()
// fills the labels. Together they take 624 pixels.
constexpr std::array<int, 4> FIELD_WIDTHS = {250, 110, 110, 154};
}  // namespace

PictureStatusPanel::PictureStatusPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("StatusPanel");
    setFixedHeight(PANEL_HEIGHT);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    QFont bold = font();
    bold.setBold(true);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        auto* label = new QLabel(this);
        // Object names count from 1 like field(), while the array counts from 0: field(1) returns
        // labels[0], named "Label1".
        label->setObjectName(QString("Label%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // At least the design width; wider when a text (in a larger font) needs it.
        label->setMinimumWidth(FIELD_WIDTHS[i]);
        label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        label->setFont(bold);
        // Works on a copy of the label's palette so that the other colours stay as they were.
        QPalette navy = label->palette();
        navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
        label->setPalette(navy);
        // The panel owns the labels as their Qt parent; the array only points to them.
        labels[i] = label;
        layout->addWidget(label);
    }
    // Takes up the spare width, so the fields stay together at the left.
    layout->addStretch(1);
}

// Pointers spare copying the strings. An empty text clears its field.
void PictureStatusPanel::showTexts(const StatusTexts& texts) {
    const std::array<const std::string*, 4> values = {&texts.format, &texts.width, &texts.height,
                                                      &texts.compression};
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(QString::fromStdString(*values[i]));
}

QLabel* PictureStatusPanel::field(int n) const {
    return n >= 1 && n <= 4 ? labels[static_cast<std::size_t>(n - 1)] : nullptr;
}

}  // namespace korvel::graphics
