#pragma once
// The image control of the picture window: holds the bitmap and shows it stretched over the
// whole widget, aspect ratio not kept, each Atari pixel enlarged without smoothing.
#include <QImage>
#include <QWidget>

namespace korvel::graphics {

class PictureCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget* parent = nullptr);

    // Makes `image` the shown bitmap and repaints.
    void setImage(QImage image);
    // The shown bitmap; callers that draw on it call update() afterwards.
    QImage& image() { return bitmap; }
    const QImage& image() const { return bitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage bitmap;
};

}  // namespace korvel::graphics
