#pragma once
// The collection search of the main window: one query field (Atari name, words of texts or a
// checksum), the matches (image, Atari path, size) and, on a double-click, the match the main
// window then selects. It searches the catalogue of the listed folder (or of a folder above
// it), brought up to date first; where there is none it offers to build one. Building shows a
// progress bar with a cancel button; a cancelled run leaves the catalogue as it was.
#include <QDialog>
#include <string>
#include <vector>

#include "catalogue/catalogue_query.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvel::app {

struct Programm;

class CatalogueDialog : public QDialog {
    Q_OBJECT
public:
    CatalogueDialog(Programm& programm, QWidget* mainWindow);

    // The folder whose collection is searched (the listed PC folder).
    void setFolder(const std::string& folder) { folder_ = folder; }
    // Searches for the query field's text; the matches fill the table.
    void search();
    // The match chosen by a double-click (dialog accepted); empty image when none.
    const catalogue::FindHit& chosen() const { return chosen_; }

    // Controls by their names, for tests.
    QLineEdit* Query;
    QPushButton *SearchButton, *CloseButton;
    QTableWidget* Results;
    QLabel* StatusLabel;

private:
    Programm& p;
    std::string folder_;
    std::vector<catalogue::FindHit> hits_;
    catalogue::FindHit chosen_;

    void SPRACHEEINSTELLEN();
    // The catalogue to search, brought up to date (or built, when the user agrees); "" when
    // there is none or the run failed or was cancelled (said in a box).
    std::string updatedCatalogue();
    // Runs an index over `folders` into `database` with a progress bar; false when cancelled
    // or failed.
    bool indexWithProgress(const std::vector<std::string>& folders, const std::string& database);
    void showHits();
    void ResultsDblClick(int row);
    void error(std::string_view text, const std::string& subject);
};

}  // namespace korvel::app
