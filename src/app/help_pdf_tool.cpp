// Build-time tool: lays out an HTML help source with Qt's own text engine and writes it as a
// PDF (A4, page numbers at the foot). Usage: korvel_help_pdf SOURCE.html TARGET.pdf
// Runs without a display under QT_QPA_PLATFORM=offscreen.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvel_help_pdf SOURCE.html TARGET.pdf\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "korvel_help_pdf: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    document.setHtml(QString::fromUtf8(source.readAll()));

    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString partial = target + QStringLiteral(".part");
    {
        QPdfWriter writer(partial);
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("KORVEL"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        document.print(&writer);
    }
    QFile::remove(target);
    if (QFileInfo(partial).size() == 0 || !QFile::rename(partial, target)) {
        std::fprintf(stderr, "korvel_help_pdf: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
