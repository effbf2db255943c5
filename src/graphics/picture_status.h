#pragma once
// The status panel of the picture window: format, width, height and compression in four
// framed fields of bold navy text.
#include <QWidget>
#include <array>

#include "graphics/picture_decoders.h"

class QLabel;

namespace korvel::graphics {

class PictureStatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit PictureStatusPanel(QWidget* parent = nullptr);

    // Shows the four texts (UTF-8).
    void showTexts(const StatusTexts& texts);
    // Field 1-4 (Label1 .. Label4); nullptr for any other number.
    QLabel* field(int n) const;

private:
    std::array<QLabel*, 4> labels{};
};

}  // namespace korvel::graphics
