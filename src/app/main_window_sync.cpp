// Showing the model's state in the widgets after each operation.
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>

#include "app/list_box.h"
#include "app/main_window.h"

namespace korvel::app {

namespace {

QStringList toLines(const std::vector<std::string>& lines) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) out.push_back(platform::toQt(line));
    return out;
}

void setText(QLabel* label, const std::string& text) {
    const QString value = platform::toQt(text);
    // An equal text is not set again, so a refresh with nothing new leaves the label untouched.
    if (label->text() != value) label->setText(value);
}

}  // namespace

void THauptForm::showLists() {
    HauptAnsicht& view = model_->view;
    // The rows are rebuilt only when the model's revision differs from the one last shown. Code
    // that changes pcLines has to change pcRevision too, or the list keeps its old rows.
    if (shownPcRevision_ != view.pcRevision) {
        PcList->setLines(toLines(view.pcLines));
        const auto& entries = programm_->pc.PLISTE;
        // The mark tells PcLineDelegate which rows end in a size. The shorter of the two counts
        // ends the loop: with 5 rows and 4 entries, row 4 stays unmarked.
        for (int row = 0; row < PcList->count() && row < static_cast<int>(entries.size()); ++row)
            if (!entries[static_cast<std::size_t>(row)].isFolder)
                PcList->item(row)->setData(IMAGE_ROW, true);
        shownPcRevision_ = view.pcRevision;
    }
    if (PcList->currentRow() != view.pcRow) PcList->selectRow(view.pcRow);
    bool moved = false;
    if (shownAtariRevision_ != view.atariRevision) {
        AtariList->setLines(toLines(view.atariLines));
        shownAtariRevision_ = view.atariRevision;
        moved = true;
    }
    if (AtariList->currentRow() != programm_->atariSelection) {
        AtariList->selectRow(programm_->atariSelection);
        moved = true;
    }
    // A one-time request, cleared once applied, so the next refresh leaves the user's own
    // scrolling alone.
    if (view.atariTopRequest) {
        AtariList->setTopRow(*view.atariTopRequest);
        view.atariTopRequest.reset();
    }
    // A row the model selected (after a change, an undo) is always one the user can see.
    if (moved) AtariList->showRow(programm_->atariSelection);
}

void THauptForm::showModel() {
    showState();
    HauptAnsicht& view = model_->view;
    // The request is taken out before the focus moves, so it is served once even if a focus
    // handler refreshes the window again.
    const Control request = view.focusRequest;
    view.focusRequest = Control::None;
    if (request == Control::PcList) PcList->setFocus(Qt::OtherFocusReason);
    if (request == Control::AtariList) AtariList->setFocus(Qt::OtherFocusReason);
}

void THauptForm::showState() {
    HauptAnsicht& view = model_->view;
    if (shownLanguage_ != view.languageRevision) {
        SPRACHEEINSTELLEN();
        shownLanguage_ = view.languageRevision;
    }
    showLists();
    setText(LabelPcDirectory, programm_->LabelPcDirectory);
    setText(LabelPcFile, programm_->LabelPcFile);
    setText(LabelSekLn, view.LabelSekLn);
    setText(LabelAtariFile, view.LabelAtariFile);
    setText(LabelFileTyp, view.LabelFileTyp);
    if (SortTabSet->currentIndex() != view.sortTab) {
        // Without the block, currentChanged would report the model's own tab as if the user had
        // switched it.
        const QSignalBlocker block(SortTabSet);
        SortTabSet->setCurrentIndex(view.sortTab);
    }
    const QString eol = platform::toQt(view.eolText);
    // While the user is typing here the field is left alone; the model's text appears at a refresh
    // after the focus has gone.
    if (!Edit1->hasFocus() && Edit1->text() != eol) Edit1->setText(eol);
    showCommandStates();
}

}  // namespace korvel::app
