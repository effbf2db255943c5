/*
 * Builds a single row of caption and value labels and fills it from a StatusValues. The
 * constructor creates the labels once; setCaptions and showValues later replace text only, and
 * neither touches the other's labels. Label2, Label3 and Label6 stay blank until setCaptions has
 * run.
 */
#include "sector_editor/status_panel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace korvel::sector_editor {

namespace {

constexpr int PANEL_HEIGHT = 30;

QLabel* addLabel(QHBoxLayout* layout, const char* name, const QString& text, bool value) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    if (value) label->setStyleSheet("color: blue;");
    // The layout is already installed on the panel, so adding the label makes the panel its
    // parent, which later deletes it.
    layout->addWidget(label);
    return label;
}

// The length is passed because a string_view need not end in a null byte.
QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

}  // namespace

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("Statuspanel");
    setFrameShape(QFrame::StyledPanel);
    setFixedHeight(PANEL_HEIGHT);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    const QString none = "---";
    addLabel(layout, "Label1", "File:", false);
    F_Name = addLabel(layout, "F_Name", none, true);
    addLabel(layout, "Label7", "File-ID:", false);
    Dir_Nr = addLabel(layout, "Dir_Nr", none, true);
    Label2 = addLabel(layout, "Label2", QString(), false);
    F_Sek = addLabel(layout, "F_Sek", none, true);
    Label3 = addLabel(layout, "Label3", QString(), false);
    D_Sek = addLabel(layout, "D_Sek", none, true);
    Label6 = addLabel(layout, "Label6", QString(), false);
    N_Sek = addLabel(layout, "N_Sek", none, true);
    // The stretch takes the spare width, which keeps the labels together at the left.
    layout->addStretch(1);
}

// Row 4 of the same text group is not a caption: SectorEditor::showStatus puts it inside F_Sek, so
// a new language reaches that value with the next status refresh.
void StatusPanel::setCaptions(const lang::Sprache& sprache) {
    Label2->setText(fromUtf8(sprache.tx(lang::E_STA_ROWS, 1)));
    Label3->setText(fromUtf8(sprache.tx(lang::E_STA_ROWS, 2)));
    Label6->setText(fromUtf8(sprache.tx(lang::E_STA_ROWS, 3)));
}

void StatusPanel::showValues(const StatusValues& values) {
    F_Name->setText(QString::fromStdString(values.F_Name));
    Dir_Nr->setText(QString::fromStdString(values.Dir_Nr));
    F_Sek->setText(QString::fromStdString(values.F_Sek));
    D_Sek->setText(QString::fromStdString(values.D_Sek));
    N_Sek->setText(QString::fromStdString(values.N_Sek));
}

}  // namespace korvel::sector_editor
