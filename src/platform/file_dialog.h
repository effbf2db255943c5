#pragma once
// Qt's own file dialog in the program's language: its dates and sizes follow the language the
// user chose (at once, not after a restart: "24 Bytes", "2,97 KiB" in German), and its columns
// are as wide as their texts. A system dialog would follow the system's language instead.
#include <QFileDialog>
#include <QString>
#include <QStringList>

namespace korvel::platform {

// Sets up `dialog` so (before its folder is set).
void inProgramLanguage(QFileDialog& dialog);

// The choices of QFileDialog's static functions, each through such a dialog; empty when
// cancelled.
QStringList chooseOpenFiles(QWidget* parent, const QString& caption, const QString& folder);
QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter);
QString chooseDirectory(QWidget* parent, const QString& caption, const QString& start);
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposed);

// A file size as the file dialog shows it in the current locale's language.
QString fileSizeText(qint64 bytes);

}  // namespace korvel::platform
