#pragma once
// The Qt dialogs of the disk-changing commands: the file dialog that picks PC files to copy
// onto the disk, and the dialog for a new blank image (name and format).
#include <QDialog>

#include "app/disk_changes.h"
#include "lang/sprache.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace korvel::app {

class NewImageDialog : public QDialog {
    Q_OBJECT
public:
    NewImageDialog(const lang::Sprache& sprache, QWidget* parent);
    NewImageRequest request() const;
    // Starts from `proposed`; OK closes the dialog only when `check` accepts what was typed.
    void propose(const NewImageRequest& proposed, NewImageCheck check);
    void accept() override;

    QLineEdit* name = nullptr;
    QComboBox* format = nullptr;
    QSpinBox* sectors = nullptr;
    QComboBox* sectorSize = nullptr;

private:
    void formatChanged();
    NewImageCheck check_;
};

class QtChangeDialogs : public ChangeDialogs {
public:
    QtChangeDialogs(const lang::Sprache& sprache, QWidget* parent)
        : sprache_(sprache), parent_(parent) {}
    std::vector<std::string> chooseFiles(const std::string& folder) override;
    std::optional<std::string> chooseFolder(const std::string& start) override;
    std::optional<NewImageRequest> newImage(const NewImageRequest& proposed,
                                            const NewImageCheck& check) override;
    std::optional<std::string> chooseProgram(const std::string& folder) override;

private:
    const lang::Sprache& sprache_;
    QWidget* parent_;
};

}  // namespace korvel::app
