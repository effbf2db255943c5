/*
 * Shows the file pickers and the new-image form, and turns their Qt strings into std::string for
 * the callers. A cancelled picker yields an empty result. For a new image, newImage builds the
 * form, fills it through propose, runs it and reads request while the dialog object still exists.
 * OK goes through accept, which hands the current request to the caller's check and closes the
 * form only if that agrees.
 */
#include "app/disk_change_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include "lang/boot_disk_texts.h"
#include "platform/file_dialog.h"
#include "platform/qt_dialogs.h"

namespace korvel::app {

namespace {
QString row(const lang::Sprache& s, lang::ChangeMsg r) {
    return platform::toQt(s.tx(lang::CHANGE_MSG_ROWS, r));
}
}  // namespace

NewImageDialog::NewImageDialog(const lang::Sprache& sprache, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("NewImageDialog"));
    setWindowTitle(row(sprache, lang::CG_NEW_IMAGE_CAPTION));
    auto* form = new QFormLayout(this);
    name = new QLineEdit(this);
    format = new QComboBox(this);
    // The position in this box is the index into newImageFormats(), which formatChanged and
    // request rely on, so the order must stay the same.
    for (const NewImageFormat& f : newImageFormats()) format->addItem(row(sprache, f.label));
    sectors = new QSpinBox(this);
    // The spin box clamps to this range: a proposal of 0 sectors would show as 368.
    sectors->setRange(368, 65535);
    sectors->setValue(720);
    sectorSize = new QComboBox(this);
    // Position 0 stands for 128 and 1 for 256; propose and request convert by position, not by
    // text.
    sectorSize->addItems({QStringLiteral("128"), QStringLiteral("256")});
    form->addRow(row(sprache, lang::CG_NEW_IMAGE_NAME), name);
    form->addRow(row(sprache, lang::CG_NEW_IMAGE_FORMAT), format);
    form->addRow(row(sprache, lang::CG_NEW_IMAGE_SECTORS), sectors);
    form->addRow(row(sprache, lang::CG_NEW_IMAGE_SECTOR_SIZE), sectorSize);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    // accept is virtual, so the button reaches the override below with its check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only now: adding the first format changes the current index, and formatChanged
    // would then have used `sectors` and `sectorSize` before they exist.
    connect(format, &QComboBox::currentIndexChanged, this, [this] { formatChanged(); });
    // The first format became current before the connection, so the fields need this one call to
    // start out right.
    formatChanged();
}

void NewImageDialog::formatChanged() {
    // Only "MyDOS, any size" takes its geometry from the dialog.
    const int index = format->currentIndex();
    const bool any = index >= 0 && newImageFormats()[static_cast<std::size_t>(index)].sectors == 0;
    sectors->setEnabled(any);
    sectorSize->setEnabled(any);
}

// To be called before exec. The name is selected so that typing replaces it. Without a check, OK
// accepts whatever was entered.
void NewImageDialog::propose(const NewImageRequest& proposed, NewImageCheck check) {
    check_ = std::move(check);
    name->setText(platform::toQt(proposed.name));
    name->selectAll();
    format->setCurrentIndex(proposed.format);
    sectors->setValue(proposed.sectors);
    sectorSize->setCurrentIndex(proposed.sectorSize == 256 ? 1 : 0);
}

void NewImageDialog::accept() {
    // A name that exists, a size that does not fit: said in a box, the dialog stays open with
    // what was typed.
    if (check_ && !check_(request())) {
        name->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

NewImageRequest NewImageDialog::request() const {
    // The geometry is read even from disabled fields: with a fixed format chosen while the box
    // holds 1040, `sectors` is 1040 all the same, so the format has to be looked at first.
    return {platform::fromQt(name->text()), format->currentIndex(), sectors->value(),
            sectorSize->currentIndex() == 1 ? 256 : 128};
}

std::vector<std::string> QtChangeDialogs::chooseFiles(const std::string& folder) {
    QString caption = platform::toQt(sprache_.tx(lang::CHANGE_MENU_ROWS, lang::CM_COPY_IN));
    // The caption is borrowed from the menu entry, whose trailing ellipsis does not belong in a
    // window title.
    caption.remove(QStringLiteral(" …"));
    std::vector<std::string> files;
    for (const QString& f : platform::chooseOpenFiles(parent_, caption, platform::toQt(folder)))
        files.push_back(platform::fromQt(f));
    return files;
}

std::optional<std::string> QtChangeDialogs::chooseProgram(const std::string& folder) {
    const QString file = platform::chooseOpenFile(
        parent_, platform::toQt(sprache_.tx(lang::BOOT_DISK_ROWS, lang::BD_PICK_CAPTION)),
        platform::toQt(folder),
        platform::toQt(sprache_.tx(lang::BOOT_DISK_ROWS, lang::BD_PICK_FILTER)));
    // The picker reports a cancel as an empty name.
    if (file.isEmpty()) return std::nullopt;
    return platform::fromQt(file);
}

std::optional<std::string> QtChangeDialogs::chooseFolder(const std::string& start) {
    QString caption = platform::toQt(sprache_.tx(lang::DISK_MENU_ROWS, lang::DM_COPY_FOLDER_IN));
    caption.remove(QStringLiteral(" …"));
    const QString folder = platform::chooseDirectory(parent_, caption, platform::toQt(start));
    if (folder.isEmpty()) return std::nullopt;
    return platform::fromQt(folder);
}

std::optional<NewImageRequest> QtChangeDialogs::newImage(const NewImageRequest& proposed,
                                                         const NewImageCheck& check) {
    NewImageDialog dialog(sprache_, parent_);
    dialog.propose(proposed, check);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.request();
}

}  // namespace korvel::app
