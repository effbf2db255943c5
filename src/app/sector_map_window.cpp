/*
 * Draws a disk's sectors as a grid of coloured cells and turns mouse positions back into sector
 * numbers. SectorMapView only borrows the map and does the geometry; SectorMapWindow owns the map,
 * listens to the view's signals and looks the reported sector up for the holder line and the
 * callbacks. Sector numbers start at 1 and 0 stands for no cell, so the handlers test the number
 * before they index with it. Until setMap has run, the view has no map and reports 0.
 */
#include "app/sector_map_window.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "graphics/sector_map_picture.h"
#include "lang/doctor_texts.h"
#include "platform/qt_dialogs.h"

namespace korvel::app {

namespace {

constexpr int WINDOW_WIDTH = 560;  // pixels the map is fitted into

// QRgb keeps alpha in its top byte, so 0x123456 becomes 0xFF123456, an opaque colour.
QColor qtColour(graphics::Rgb rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb | 0xFF000000u));
}

}  // namespace

SectorMapView::SectorMapView(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends mouse moves only while a button is held, and plain hovering would
    // report nothing.
    setMouseTracking(true);
}

// Stores the pointer without copying, so the map must stay alive while the view shows it; null
// brings back the empty view.
void SectorMapView::setMap(const disk::SectorMap* map) {
    map_ = map;
    // One pixel of each column's share is the gap: 40 sectors a row give 560 / 40 - 1 = 13, a
    // pitch of 14. With 256 a row the result 1 is raised to 2, and the map, then 769 pixels wide,
    // has to be scrolled.
    cell_ = map ? std::clamp(WINDOW_WIDTH / std::max(map->rowLength, 1) - 1, 2, 24) : 8;
    updateGeometry();
    update();
}

QSize SectorMapView::sizeHint() const {
    if (!map_) return {WINDOW_WIDTH, 100};
    // Rounds up so that a part-filled last row counts: 721 sectors at 40 a row give 760 / 40 = 19
    // rows.
    const int rows = (map_->sectors + map_->rowLength - 1) / map_->rowLength;
    return {map_->rowLength * pitch() + 1, rows * pitch() + 1};
}

// Reverses the layout of paintEvent; the gap to the right of and below a cell counts as that cell.
// With 40 a row and a pitch of 14, the point (21, 21) lies in column 1, row 1, which is sector 40
// + 1 + 1 = 42.
int32_t SectorMapView::sectorAt(const QPoint& at) const {
    if (!map_ || at.x() < 1 || at.y() < 1) return 0;
    const int column = (at.x() - 1) / pitch();
    const int row = (at.y() - 1) / pitch();
    // A point right of the last column would otherwise be taken for a sector of the next row.
    if (column >= map_->rowLength) return 0;
    const int64_t s = int64_t{row} * map_->rowLength + column + 1;
    return s <= map_->sectors ? static_cast<int32_t>(s) : 0;
}

// Needs a map and a sector of at least 1.
QPoint SectorMapView::cellCentre(int32_t s) const {
    const int index = s - 1;
    return {1 + index % map_->rowLength * pitch() + cell_ / 2,
            1 + index / map_->rowLength * pitch() + cell_ / 2};
}

void SectorMapView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    if (!map_) return;
    // Only the rows the event asks for: a large disk has 65535 cells.
    const int pitchPx = pitch();
    const int firstRow = std::max(0, (event->rect().top() - 1) / pitchPx);
    const int lastRow = (event->rect().bottom() - 1) / pitchPx;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = 0; column < map_->rowLength; ++column) {
            const int64_t s = int64_t{row} * map_->rowLength + column + 1;
            // Cells are drawn in ascending sector order, so the first one past the end finishes
            // the painting.
            if (s > map_->sectors) return;
            painter.fillRect(1 + column * pitchPx, 1 + row * pitchPx, cell_, cell_,
                             qtColour(graphics::sectorColour(*map_, static_cast<int32_t>(s))));
        }
}

void SectorMapView::mouseMoveEvent(QMouseEvent* event) {
    emit hovered(sectorAt(event->position().toPoint()));
}

void SectorMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked(sectorAt(event->position().toPoint()));
}

void SectorMapView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(sectorAt(event->position().toPoint()));
}

SectorMapWindow::SectorMapWindow(const lang::Sprache& sprache, QWidget* parent)
    : QDialog(parent), sprache_(sprache) {
    setObjectName(QStringLiteral("SectorMapWindow"));
    view_ = new SectorMapView(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(view_);
    // The scroll area leaves the view's size alone, which is why setMap resizes the view itself.
    scroll->setWidgetResizable(false);
    holder_ = new QLabel(this);
    holder_->setObjectName(QStringLiteral("SectorMapHolder"));
    legend_ = new QLabel(this);
    legend_->setTextFormat(Qt::RichText);
    legend_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(holder_);
    layout->addWidget(legend_);
    connect(view_, &SectorMapView::hovered, this, [this](int32_t s) { showHolder(s); });
    connect(view_, &SectorMapView::clicked, this, [this](int32_t s) {
        showHolder(s);
        if (s < 1) return;
        const auto i = static_cast<std::size_t>(s);
        const int32_t h = map_.holder[i];
        // A cross-linked sector may carry a negative holder; it then names no file and chooses
        // nothing.
        const bool file = map_.use[i] == disk::SectorUse::File ||
                          (map_.use[i] == disk::SectorUse::CrossLinked && h >= 0);
        if (file && onFileChosen) onFileChosen(map_.files[static_cast<std::size_t>(h)]);
    });
    connect(view_, &SectorMapView::doubleClicked, this, [this](int32_t s) {
        if (s >= 1 && onSectorOpened) onSectorOpened(s);
    });
    resize(WINDOW_WIDTH + 60, 620);
}

void SectorMapWindow::setMap(disk::SectorMap map, const std::string& imageName) {
    map_ = std::move(map);
    // The view keeps the address of map_, so the new map is moved in first; the size hint below is
    // right only once the view has worked out its cell size.
    view_->setMap(&map_);
    view_->resize(view_->sizeHint());
    setWindowTitle(platform::toQt(lang::doctorText(sprache_, lang::DR_MAP_TITLE, imageName)));
    legend_->setText(legendText());
    holder_->clear();
}

QString SectorMapWindow::holderText() const {
    return holder_->text();
}

// Hovering outside the cells passes 0 and leaves the last text standing.
void SectorMapWindow::showHolder(int32_t s) {
    if (s < 1) return;
    const auto i = static_cast<std::size_t>(s);
    const disk::SectorUse use = map_.use[i];
    // A file's path as it is; every other use in the window's language, with the directory or
    // the deleted file it belongs to.
    std::string what = lang::doctorText(
        sprache_, static_cast<lang::DoctorText>(lang::DR_USE_BOOT + static_cast<int>(use)));
    // The use decides which list the holder indexes: files, deleted or directories.
    const int32_t h = map_.holder[i];
    if (use == disk::SectorUse::File) what = map_.files[static_cast<std::size_t>(h)];
    if (use == disk::SectorUse::CrossLinked && h >= 0)
        what += ": " + map_.files[static_cast<std::size_t>(h)];
    if (use == disk::SectorUse::Deleted) what += ": " + map_.deleted[static_cast<std::size_t>(h)];
    if (use == disk::SectorUse::Directory && !map_.directories[static_cast<std::size_t>(h)].empty())
        what += " " + map_.directories[static_cast<std::size_t>(h)];
    holder_->setText(platform::toQt(lang::doctorText(sprache_, lang::DR_SECTOR, std::to_string(s)) +
                                    ": " + what));
}

QString SectorMapWindow::legendText() const {
    const std::vector<int32_t> counts = map_.counts();
    QString html;
    // DR_USE_BOOT + u, as in showHolder, needs the texts to stand in the order of SectorUse.
    for (int u = 0; u < disk::SECTOR_USES; ++u) {
        if (counts[static_cast<std::size_t>(u)] == 0) continue;
        const auto use = static_cast<disk::SectorUse>(u);
        const graphics::Rgb rgb =
            use == disk::SectorUse::File ? graphics::fileColour(0) : graphics::sectorUseColour(use);
        // One arg call with three strings fills the markers together, so a percent sign in a text
        // is not taken for a marker.
        html += QStringLiteral(
                    "<span style=\"background-color:%1\">&nbsp;&nbsp;&nbsp;</span> %2 "
                    "(%3)&nbsp;&nbsp; ")
                    .arg(qtColour(rgb).name(),
                         platform::toQt(lang::doctorText(sprache_, static_cast<lang::DoctorText>(
                                                                       lang::DR_USE_BOOT + u)))
                             .toHtmlEscaped(),
                         QString::number(counts[static_cast<std::size_t>(u)]));
    }
    return html;
}

}  // namespace korvel::app
