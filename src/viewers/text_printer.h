#pragma once
// Printing the text of the text window: the page layout of print_layout.h drawn on a QPrinter,
// its 600 dpi units scaled to the printer's resolution.
#include <QFont>
#include <QString>
#include <QStringList>

#include "lang/sprache.h"

class QPrinter;

namespace korvel::viewers {

struct PrintRequest {
    QStringList lines;  // the text area's lines
    QFont textFont;     // the text area's font: its point size sets the row height
    QString caption;    // window caption, printed as "< caption >" when `title` is set
    bool title = true;
};

// Prints the request on a printer that is already set up (dialog answered). Every page gets
// the header ("Courier New" 10: the title when requested and the page label), then its lines
// with tabs expanded in the text font; a line wider than the paper (less a right margin as wide
// as the left one) continues on the next row. False when the printer could not be started.
bool printText(QPrinter& printer, const PrintRequest& request, const lang::Sprache& sprache);

// The lines of a text control's plain text; an empty text has no lines.
QStringList textLines(const QString& plainText);

}  // namespace korvel::viewers
