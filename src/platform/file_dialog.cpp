/*
 * Runs Qt's file dialogs with sizes, dates and column widths adapted to the program's current
 * language. Each chooser builds a dialog on the stack, passes it through inProgramLanguage, sets
 * its folder or proposed file and its mode, then runs it modally. While it is open, a proxy model
 * rewords the size and date cells, and every loaded folder triggers a new fitting of the columns.
 */
#include "platform/file_dialog.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace korvel::platform {

namespace {

// The columns of QFileSystemModel.
constexpr int SIZE_COLUMN = 1;
constexpr int DATE_COLUMN = 3;
// Room the name column keeps beside the others.
constexpr int NAME_COLUMN_MIN = 220;

// Sizes and dates of the file system model written in the default locale, which follows the
// program's language, when they are shown (the model itself words them once, in the system's
// locale).
class LocalisedFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the displayed text of two columns is replaced; other roles and columns pass through.
    // The file system model knows only its own indexes, hence the mapping to the source. Folders
    // get an empty size.
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files != nullptr && role == Qt::DisplayRole) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == SIZE_COLUMN)
                return files->isDir(source) ? QString() : fileSizeText(files->size(source));
            if (index.column() == DATE_COLUMN)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The detail view's columns as wide as their texts; the dialog widened for them, as far as
// the screen allows.
void fitColumns(QFileDialog& dialog) {
    // Qt's own dialog gives its detail view this object name; without that view there is nothing
    // to fit.
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree == nullptr || tree->model() == nullptr) return;
    int others = 0;
    for (int column = 1; column < tree->model()->columnCount(); ++column) {
        tree->resizeColumnToContents(column);
        others += tree->header()->sectionSize(column);
    }
    // The dialog's width less the viewport's is what surrounds the columns. With a dialog of 700,
    // a viewport of 450 and other columns of 300, needed is 700 - 450 + 220 + 300 = 770.
    const int needed = dialog.width() - tree->viewport()->width() + NAME_COLUMN_MIN + others;
    int width = std::max(dialog.width(), needed);
    if (const QScreen* screen = dialog.screen())
        width = std::min(width, screen->availableGeometry().width());
    // Only ever widens, so a size the user has enlarged is kept.
    if (width > dialog.width()) dialog.resize(width, dialog.height());
    tree->header()->resizeSection(0, std::max(NAME_COLUMN_MIN, tree->viewport()->width() - others));
}

}  // namespace

// Below 1024 the count is written out, as the unit word must follow the language; from 1024 on
// QLocale picks the unit.
QString fileSizeText(qint64 bytes) {
    const QLocale locale;
    if (bytes >= 1024) return locale.formattedDataSize(bytes);
    const bool german = locale.language() == QLocale::German;
    return (german ? QStringLiteral("%1 Bytes") : QStringLiteral("%1 bytes"))
        .arg(locale.toString(bytes));
}

void inProgramLanguage(QFileDialog& dialog) {
    // Only Qt's own dialog can be told the language; a system one follows the system.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(QLocale());
    auto* proxy = new LocalisedFileModel(&dialog);
    dialog.setProxyModel(proxy);
    // setProxyModel has made the dialog's own model the proxy's source, so this cast must come
    // after it. With the dialog as context, the connection ends when the dialog is destroyed.
    if (auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel()))
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog,
                         [&dialog] { fitColumns(dialog); });
}

namespace {

// The result code is checked first because selectedFiles can name something, such as the current
// folder, even after a cancel.
QStringList run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

QString first(const QStringList& files) {
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

QStringList chooseOpenFiles(QWidget* parent, const QString& caption, const QString& folder) {
    QFileDialog dialog(parent, caption);
    inProgramLanguage(dialog);
    dialog.setDirectory(folder);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return run(dialog);
}

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter) {
    QFileDialog dialog(parent, caption);
    inProgramLanguage(dialog);
    dialog.setDirectory(folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    return first(run(dialog));
}

QString chooseDirectory(QWidget* parent, const QString& caption, const QString& start) {
    QFileDialog dialog(parent, caption);
    inProgramLanguage(dialog);
    dialog.setDirectory(start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return first(run(dialog));
}

// Sets no folder itself: selectFile also switches to the folder of `proposed` when that is an
// absolute path.
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposed) {
    QFileDialog dialog(parent, caption);
    inProgramLanguage(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(proposed);
    return first(run(dialog));
}

}  // namespace korvel::platform
