// Build-time tool: renders the program's SVG icon as a square PNG for icon themes that want a
// bitmap. Usage: korvel_icon_png SOURCE.svg SIZE TARGET.png
// Runs without a display under QT_QPA_PLATFORM=offscreen.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: korvel_icon_png SOURCE.svg SIZE TARGET.png\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    bool sizeOk = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&sizeOk);
    if (!svg.isValid() || !sizeOk || size < 1 || size > 1024) {
        std::fprintf(stderr, "korvel_icon_png: cannot render %s at size %s\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
    }
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "korvel_icon_png: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
