/*
 * Saves pictures of the main window and, on request, of its secondary windows, steered entirely by
 * environment variables. A timer started from scheduleScreenshot runs selectAndSave once the event
 * loop is turning; it selects an image and an Atari row, then calls one helper for each further
 * variable that holds a file path. The helpers build their window on the stack from the shared
 * program state, show it without exec, let its events run and grab it. The main window is closed
 * at the end.
 */
#include "app/screenshot.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "app/about_box.h"
#include "app/list_box.h"
#include "app/list_click.h"
#include "app/main_window.h"
#include "app/sector_map_window.h"
#include "disk/doctor/sector_map.h"
#include "graphics/colour_dialog.h"
#include "graphics/picture_commands.h"
#include "graphics/picture_window.h"
#include "sector_editor/edit_form.h"
#include "viewers/text_window.h"

namespace korvel::app {

namespace {

QString env(const char* name) {
    // An unset variable gives an empty string, so callers treat unset and empty alike.
    return qEnvironmentVariable(name);
}

// The sector editor in file mode (MODE 1) on the selected Atari row or in disk mode (MODE 0),
// shown without a modal loop; disk mode starts at sector 1 without asking.
void saveSectorEditor(THauptForm& window, int32_t mode, const QString& path) {
    Programm& p = window.programm();
    // A copy: the mode and file set here for the picture do not reach the hand-over values the
    // program shares with its other windows.
    selection::Uebergabe handover = p.uebergabe;
    handover.MODE = mode;
    if (mode == 1) {
        if (p.atariSelection < 0) return;
        handover.I_AKT = p.atariSelection;
        handover.SEK_NR = p.disk.ALISTE[static_cast<std::size_t>(p.atariSelection)].SECT;
    }
    platform::SilentDialogs silent;
    sector_editor::TEditForm form(p.disk, handover, silent, p.sprache, &window);
    form.setImageName(p.LabelPcFile);
    form.show();
    // Runs the pending show, layout and paint events first; a grab straight after show could catch
    // a half-built window.
    QApplication::processEvents();
    form.grab().save(path);
}

// The picture window on the selected Atari row, shown without a modal loop: a picture in the
// format the show-picture command guesses (MODE 1) or a multicolour character set (MODE 0).
void savePictureWindow(THauptForm& window, int32_t mode, const QString& path) {
    Programm& p = window.programm();
    if (p.atariSelection < 0) return;
    platform::SilentDialogs silent;
    // A reference, unlike in saveSectorEditor: what is loaded and set here stays in the program's
    // hand-over values afterwards.
    selection::Uebergabe& u = p.uebergabe;
    if (mode == 1) {
        graphics::loadPictureFile(p.disk, u, p.atariSelection);
    } else {
        u.MODE = 0;
        u.TYP = 1;
        graphics::LADEZS(p.disk, u, p.atariSelection, silent, p.sprache);
    }
    // Declared before the picture window that is given it, so it is destroyed after that window.
    graphics::TFarbForm colours(p.palette, p.sprache, &window);
    graphics::TBildForm form(p.disk, u, p.palette, p.sprache, silent, colours, &window);
    form.show();
    QApplication::processEvents();
    form.grab().save(path);
}

void saveColourDialog(THauptForm& window, const QString& path) {
    Programm& p = window.programm();
    graphics::TFarbForm dialog(p.palette, p.sprache, &window);
    dialog.show();
    QApplication::processEvents();
    dialog.grab().save(path);
}

// The sector map of the open image, the holder of the selected file's first sector shown.
void saveSectorMap(THauptForm& window, const QString& path) {
    Programm& p = window.programm();
    SectorMapWindow map(p.sprache, &window);
    map.setMap(disk::mapSectors(p.disk), p.openImage);
    map.show();
    QApplication::processEvents();
    if (p.atariSelection >= 0) {
        const int32_t first = p.disk.ALISTE[static_cast<std::size_t>(p.atariSelection)].SECT;
        // The pointer is simulated: a mouse move to the centre of the cell of the file's first
        // sector, in the view's own coordinates, with the global position derived from them. With
        // no row selected the map is saved without it.
        const QPoint at = map.view()->cellCentre(first);
        QMouseEvent move(QEvent::MouseMove, at, map.view()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the event may live on the stack; a posted one would have
        // to be on the heap.
        QApplication::sendEvent(map.view(), &move);
        QApplication::processEvents();
    }
    map.grab().save(path);
}

// Answers every start-address question of the text window with the same text.
struct AnsweringDialogs : platform::SilentDialogs {
    std::string answer;
    std::optional<std::string> input(std::string_view, std::string_view,
                                     std::string_view) override {
        return answer;
    }
};

// The text window in view TYP on the selected Atari row, shown without a modal loop.
void saveTextWindow(THauptForm& window, const QString& path) {
    Programm& p = window.programm();
    AnsweringDialogs dialogs;
    const QString input = env("KORVEL_SCREENSHOT_TEXT_INPUT");
    dialogs.answer = input.isEmpty() ? "0" : input.toStdString();
    // The disk asks through its own dialogs pointer, so it is redirected for the time of the
    // picture. It has to be put back before returning, or it would point at the destroyed local
    // object.
    platform::Dialogs* programDialogs = p.disk.dialogs;
    p.disk.dialogs = &dialogs;
    p.uebergabe.TYP = env("KORVEL_SCREENSHOT_TEXT_TYP").toInt();
    viewers::TTextForm form(p.disk, p.uebergabe, &window);
    form.setSelection(p.atariSelection, p.LabelPcFile);
    form.show();
    QApplication::processEvents();
    form.grab().save(path);
    p.disk.dialogs = programDialogs;
}

// The delete question over the main window (the box painted where it stands), then, answered
// Yes, the window with the disk listed again.
void saveDelete(THauptForm& window, const QString& question, const QString& after) {
    // The timer is set before the command is triggered, because trigger does not return while the
    // modal question is open. The question's own event loop fires the timer, and the lambda finds
    // the box as the active modal widget.
    QTimer::singleShot(500, &window, [&window, question] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        QImage shot = window.grab().toImage();
        QPainter painter(&shot);
        // Grabbing the main window leaves out the box, a window of its own, so it is painted in at
        // the difference of the two screen positions: a box at (300, 200) over a window at (100,
        // 50) lands at (200, 150).
        painter.drawPixmap(box->geometry().topLeft() - window.geometry().topLeft(), box->grab());
        painter.end();
        shot.save(question);
        // The click ends the modal loop, so trigger below returns and the second picture can be
        // taken.
        box->button(QMessageBox::Yes)->click();
    });
    window.changeAction(ChangeAct::Delete)->trigger();
    QApplication::processEvents();
    window.grab().save(after);
}

void selectAndSave(THauptForm& window) {
    const QString image = env("KORVEL_SCREENSHOT_IMAGE");
    // The name is matched as a prefix, since a row's text goes on with the size, and the first
    // match wins. The image is clicked before the Atari row, whose list depends on it.
    for (int row = 0; !image.isEmpty() && row < window.PcList->count(); ++row)
        if (window.PcList->item(row)->text().startsWith(image)) {
            clickListRow(window.PcList, row);
            break;
        }
    bool ok = false;
    const int atariRow = env("KORVEL_SCREENSHOT_ROW").toInt(&ok);
    // Unset or not a number leaves ok false, and no Atari row is clicked; row 0 is a valid choice.
    if (ok) {
        clickListRow(window.AtariList, atariRow);
        window.AtariList->setFocus();
    }
    QApplication::processEvents();
    window.grab().save(env("KORVEL_SCREENSHOT"));
    if (const QString about = env("KORVEL_SCREENSHOT_ABOUT"); !about.isEmpty()) {
        TInfoForm box(&window);
        box.show();
        QApplication::processEvents();
        box.grab().save(about);
    }
    if (const QString sector = env("KORVEL_SCREENSHOT_SECTOR"); !sector.isEmpty())
        saveSectorEditor(window, 1, sector);
    if (const QString disk = env("KORVEL_SCREENSHOT_SECTOR_DISK"); !disk.isEmpty())
        saveSectorEditor(window, 0, disk);
    if (const QString picture = env("KORVEL_SCREENSHOT_PICTURE"); !picture.isEmpty())
        savePictureWindow(window, 1, picture);
    if (const QString font = env("KORVEL_SCREENSHOT_FONT"); !font.isEmpty())
        savePictureWindow(window, 0, font);
    if (const QString colours = env("KORVEL_SCREENSHOT_COLOURS"); !colours.isEmpty())
        saveColourDialog(window, colours);
    if (const QString text = env("KORVEL_SCREENSHOT_TEXT"); !text.isEmpty())
        saveTextWindow(window, text);
    // This changes the listed disk, so it follows the pictures that need the selected file; a map
    // requested as well is drawn from the disk after the deletion.
    if (const QString question = env("KORVEL_SCREENSHOT_DELETE"); !question.isEmpty())
        saveDelete(window, question, env("KORVEL_SCREENSHOT_DELETED"));
    if (const QString map = env("KORVEL_SCREENSHOT_MAP"); !map.isEmpty())
        saveSectorMap(window, map);
    window.close();
}

}  // namespace

bool scheduleScreenshot(THauptForm& window) {
    if (env("KORVEL_SCREENSHOT").isEmpty()) return false;
    // The window is also the timer's context object: if it is destroyed within the 400 ms, the
    // lambda with its reference is not run.
    QTimer::singleShot(400, &window, [&window] { selectAndSave(window); });
    return true;
}

}  // namespace korvel::app
