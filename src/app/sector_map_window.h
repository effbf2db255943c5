#pragma once
// The sector map window: every sector of the listed image as a coloured cell (the same cells as
// korvel-cli map -o). Hovering names the holder, a click on a file's cell selects that file in
// the Atari list (the window closes), a double-click opens the sector editor at that sector;
// the main window does both through the callbacks.
#include <QDialog>
#include <functional>
#include <string>

#include "disk/doctor/sector_map.h"
#include "lang/sprache.h"

class QLabel;

namespace korvel::app {

// The cells; the window around it shows what it reports.
class SectorMapView : public QWidget {
    Q_OBJECT
public:
    explicit SectorMapView(QWidget* parent = nullptr);
    void setMap(const disk::SectorMap* map);
    // The sector whose cell lies at `at` (widget coordinates); 0 for none.
    int32_t sectorAt(const QPoint& at) const;
    // The centre of sector `s`'s cell.
    QPoint cellCentre(int32_t s) const;
    QSize sizeHint() const override;

signals:
    void hovered(int32_t sector);
    void clicked(int32_t sector);
    void doubleClicked(int32_t sector);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const disk::SectorMap* map_ = nullptr;
    int cell_ = 8;
    int pitch() const { return cell_ + 1; }
};

class SectorMapWindow : public QDialog {
    Q_OBJECT
public:
    SectorMapWindow(const lang::Sprache& sprache, QWidget* parent = nullptr);

    // Shows the map of the image `imageName`.
    void setMap(disk::SectorMap map, const std::string& imageName);
    const disk::SectorMap& map() const { return map_; }
    SectorMapView* view() const { return view_; }
    // The holder line under the map ("Sector 45: GAMES>PACMAN.COM").
    QString holderText() const;

    // A click on a file's cell: the file's path. A double-click: the sector.
    std::function<void(const std::string& path)> onFileChosen;
    std::function<void(int32_t sector)> onSectorOpened;
    // The file a click chose, for the main window once the window is closed.
    std::string chosenFile;

private:
    const lang::Sprache& sprache_;
    disk::SectorMap map_;
    SectorMapView* view_ = nullptr;
    QLabel* holder_ = nullptr;
    QLabel* legend_ = nullptr;

    void showHolder(int32_t sector);
    QString legendText() const;
};

}  // namespace korvel::app
