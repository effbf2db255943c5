/*
 * Turns a query text into a table of matches from the catalogue of one folder. A search first
 * brings the catalogue up to date, or builds it once the user agrees, then opens it read-only,
 * fills hits_ and rebuilds the table from it. Table row i stands for hits_[i], which is how a
 * double-click finds its match, so the two must change together. setFolder has to come before
 * search, which does nothing without a folder. Failures are told in a message box and leave an
 * empty result.
 */
#include "app/catalogue_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/program_state.h"
#include "catalogue/catalogue_index.h"
#include "catalogue/quick_search.h"
#include "lang/catalogue_texts.h"
#include "platform/qt_dialogs.h"

namespace korvel::app {

namespace {

// The progress bar appears only for a run that takes longer than this (ms).
constexpr int PROGRESS_DELAY_MS = 400;

// Makes a table cell that can be selected but not edited. The table takes ownership of it in
// setItem, so callers do not delete it.
QTableWidgetItem* cell(const std::string& text, Qt::Alignment align = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(platform::toQt(text));
    item->setTextAlignment(align | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

CatalogueDialog::CatalogueDialog(Programm& programm, QWidget* mainWindow)
    : QDialog(mainWindow), p(programm) {
    setObjectName(QStringLiteral("CatalogueDialog"));
    Query = new QLineEdit(this);
    SearchButton = new QPushButton(this);
    SearchButton->setDefault(true);
    CloseButton = new QPushButton(this);
    Results = new QTableWidget(0, 3, this);
    Results->setSelectionBehavior(QAbstractItemView::SelectRows);
    Results->setSelectionMode(QAbstractItemView::SingleSelection);
    Results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Results->verticalHeader()->hide();
    Results->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Results->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    Results->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    StatusLabel = new QLabel(this);

    auto* queryRow = new QHBoxLayout;
    queryRow->addWidget(Query, 1);
    queryRow->addWidget(SearchButton);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(StatusLabel, 1);
    bottom->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(queryRow);
    layout->addWidget(Results, 1);
    layout->addLayout(bottom);
    resize(640, 400);

    connect(SearchButton, &QPushButton::clicked, this, [this] { search(); });
    connect(Query, &QLineEdit::returnPressed, this, [this] { search(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(Results, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { ResultsDblClick(row); });
    // Comes last because it writes into the controls created above.
    SPRACHEEINSTELLEN();
}

void CatalogueDialog::SPRACHEEINSTELLEN() {
    const auto tx = [this](int row) {
        return platform::toQt(p.sprache.tx(lang::CATALOGUE_UI_ROWS, row));
    };
    // The window title reuses the menu entry's text, without the ellipsis that belongs only in a
    // menu.
    setWindowTitle(tx(lang::CU_MENU).remove(QStringLiteral(" …")));
    Query->setPlaceholderText(tx(lang::CU_QUERY_HINT));
    SearchButton->setText(tx(lang::CU_SEARCH));
    CloseButton->setText(tx(lang::CU_CLOSE));
    Results->setHorizontalHeaderLabels(
        {tx(lang::CU_IMAGE), tx(lang::CU_ATARI_PATH), tx(lang::CU_SIZE)});
}

void CatalogueDialog::error(std::string_view text, const std::string& subject) {
    p.dialogs.message(std::string(text) + ": " + subject, platform::Icon::Error,
                      platform::Buttons::Ok);
}

// Runs the index while this call waits, and keeps the window alive through the progress callback.
// Both a cancelled and a failed run end in a box that names the database, and in false.
bool CatalogueDialog::indexWithProgress(const std::vector<std::string>& folders,
                                        const std::string& database) {
    // The range 0 to 0 shows a busy bar until the first report brings a total.
    QProgressDialog progress(
        platform::toQt(p.sprache.tx(lang::CATALOGUE_UI_ROWS, lang::CU_BUILDING)),
        platform::toQt(p.sprache.tx(lang::CATALOGUE_UI_ROWS, lang::CU_CANCEL)), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(PROGRESS_DELAY_MS);
    const catalogue::IndexRequest request{folders, {}, database};
    // The maximum is set before the value, so that the value is measured against the current
    // total. Events are processed before the cancel flag is read, so a click made since the last
    // report already counts in this one; returning false asks runIndex to stop.
    const catalogue::IndexOutcome out =
        catalogue::runIndex(request, [&progress](const catalogue::IndexProgress& at) {
            progress.setMaximum(static_cast<int>(at.total));
            progress.setValue(static_cast<int>(at.done));
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    // Takes the progress window away before a message box can appear.
    progress.reset();
    // Tested before the status, so a cancelled run gets its own message whatever status it
    // carries.
    if (out.cancelled) {
        error(p.sprache.tx(lang::CATALOGUE_MSG_ROWS, lang::CAT_CANCELLED), out.database);
        return false;
    }
    if (!out.status.ok()) {
        // The error number serves directly as the row of the message table, so the error codes and
        // the rows of CATALOGUE_MSG_ROWS must stay in step; search() relies on this too.
        error(p.sprache.tx(lang::CATALOGUE_MSG_ROWS, static_cast<int>(out.status.error)),
              out.database);
        return false;
    }
    return true;
}

// Only a new catalogue needs the user's consent; an existing one is updated without a question. A
// refusal gives "" just as a failed run does, but without a further box.
std::string CatalogueDialog::updatedCatalogue() {
    const catalogue::UpdatePlan plan = catalogue::updatePlanFor(folder_);
    if (plan.isNew &&
        p.dialogs.message(p.sprache.tx(lang::CATALOGUE_UI_ROWS, lang::CU_BUILD_QUESTION),
                          platform::Icon::Information,
                          platform::Buttons::YesNo) != platform::Answer::Yes)
        return "";
    if (!indexWithProgress(plan.request.folders, plan.request.database)) return "";
    return plan.request.database;
}

void CatalogueDialog::search() {
    const std::string text = platform::fromQt(Query->text());
    // A query of nothing but spaces and tabs, or a missing folder, returns before anything is
    // touched, so the earlier matches stay on show.
    if (text.find_first_not_of(" \t") == std::string::npos || folder_.empty()) return;
    const std::string path = updatedCatalogue();
    // Cleared even when no catalogue came back, so that matches of the previous query never stand
    // under the new one.
    hits_.clear();
    if (!path.empty()) {
        // One status serves both opening and searching, so the single test below reports either
        // failure. If the database does not open, hits_ stays empty.
        catalogue::DbStatus status;
        if (const auto db = catalogue::Database::openReadOnly(path, status))
            hits_ = catalogue::quickSearch(*db, text, status);
        if (!status.ok())
            error(p.sprache.tx(lang::CATALOGUE_MSG_ROWS, static_cast<int>(status.error)), path);
    }
    showHits();
}

// Rebuilds the table from hits_. After 5 matches followed by 2, setRowCount drops rows 2 to 4 and
// setItem replaces the cells of rows 0 and 1, the table deleting the old ones.
void CatalogueDialog::showHits() {
    Results->setRowCount(static_cast<int>(hits_.size()));
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        const int row = static_cast<int>(i);
        Results->setItem(row, 0, cell(hits_[i].image));
        Results->setItem(row, 1, cell(hits_[i].path));
        Results->setItem(row, 2, cell(std::to_string(hits_[i].size), Qt::AlignRight));
    }
    StatusLabel->setText(
        hits_.empty() ? platform::toQt(p.sprache.tx(lang::CATALOGUE_UI_ROWS, lang::CU_NO_MATCHES))
                      : platform::toQt(p.sprache.tx(lang::CATALOGUE_UI_ROWS, lang::CU_MATCHES)) +
                            QString::number(hits_.size()));
}

void CatalogueDialog::ResultsDblClick(int row) {
    // The row is checked against hits_, not the table, because hits_ is what gets indexed.
    if (row < 0 || row >= static_cast<int>(hits_.size())) return;
    // Copied, so chosen() does not depend on hits_, which the next search clears.
    chosen_ = hits_[static_cast<std::size_t>(row)];
    accept();
}

}  // namespace korvel::app
