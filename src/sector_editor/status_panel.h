#pragma once
// Statuspanel: the sector editor's status line, five caption/value label pairs.
#include <QFrame>

#include "lang/sprache.h"
#include "sector_editor/sector_model.h"

class QLabel;

namespace korvel::sector_editor {

class StatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);
    // Captions of the current language ("File:" and "File-ID:" are the same in both).
    void setCaptions(const lang::Sprache& sprache);
    // Shows the five values.
    void showValues(const StatusValues& values);

private:
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label6;
    QLabel* F_Name;
    QLabel* Dir_Nr;
    QLabel* F_Sek;
    QLabel* D_Sek;
    QLabel* N_Sek;
};

}  // namespace korvel::sector_editor
