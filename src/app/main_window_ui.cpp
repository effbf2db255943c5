// The widgets of the main window: header box, the two lists with the sort tabs, footer box.
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>

#include "app/list_box.h"
#include "app/main_window.h"
#include "app/value_label.h"
#include "disk/host/pc_folder.h"

namespace korvel::app {

namespace {

const QColor VALUE_COLOUR(0, 0, 255);  // the value labels are blue

QFont listFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(14);
    font.setBold(true);
    return font;
}

// Rows as wide as the list: a longer line is elided (textElideMode) instead of scrolled.
class FitWidthDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {1, QStyledItemDelegate::sizeHint(option, index).height()};
    }
};

// A PC list line too long for the list: the name gives up its middle, the size stays whole in
// the size column, in line with the sizes of the other rows. Rows marked IMAGE_ROW only (a
// folder's line is its name alone).
class PcLineDelegate : public FitWidthDelegate {
public:
    using FitWidthDelegate::FitWidthDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString line = opt.text;
        const QStyle* style = opt.widget != nullptr ? opt.widget->style() : QApplication::style();
        // Where the style writes a row's text: its text rectangle less the text margins.
        const int margin =
            style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget)
                               .adjusted(margin, 0, -margin, 0);
        const QFontMetrics metrics(opt.font);
        const qsizetype gap = line.lastIndexOf(QLatin1Char(' '));
        if (!index.data(IMAGE_ROW).toBool() || gap < 0 ||
            metrics.horizontalAdvance(line) <= area.width()) {
            FitWidthDelegate::paint(painter, option, index);
            return;
        }
        const QString size = line.mid(gap + 1);
        const int sizeWidth = metrics.horizontalAdvance(size);
        const int space = metrics.horizontalAdvance(QLatin1Char(' '));
        // Where the style would write the size: a character's advance is fractional.
        const qreal column =
            std::min<qreal>(QFontMetricsF(opt.font).horizontalAdvance(
                                QString(static_cast<qsizetype>(disk::PC_LINE_WIDTH), u' ')),
                            area.width() - sizeWidth);
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(
            opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QString name = metrics.elidedText(line.left(gap).trimmed(), Qt::ElideMiddle,
                                                std::max(0, static_cast<int>(column) - space));
        const int flags = static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
        painter->drawText(area, flags, name);
        painter->drawText(QRectF(area).adjusted(std::max<qreal>(0, column), 0, 0, 0), flags, size);
        painter->restore();
    }
};

QFrame* raisedBox(QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return box;
}

ValueLabel* valueLabel(QWidget* parent, bool bold, bool framed) {
    auto* label = new ValueLabel(parent);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, VALUE_COLOUR);
    label->setPalette(pal);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    if (framed) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Base);
    }
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return label;
}

}  // namespace

void THauptForm::buildWidgets() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // The footer box closes the window at its lower edge, no empty strip below it.
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(4);
    for (auto& caption : StaticText) caption = new QLabel(central);
    layout->addWidget(buildHeader());
    layout->addWidget(buildLists(), 1);
    layout->addWidget(buildFooter());
    setCentralWidget(central);
    // Shown only while a disk KORVEL cannot change is listed, to say what that disk is.
    auto* status = valueLabel(this, false, false);
    status->elide = Qt::ElideRight;
    StatusDisk = status;
    StatusDisk->setObjectName(QStringLiteral("StatusDisk"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(StatusDisk, 1);
    statusBar()->hide();
}

QWidget* THauptForm::buildHeader() {
    QFrame* box = raisedBox(centralWidget());
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    LabelPcDirectory = valueLabel(box, false, true);
    LabelPcDirectory->setMinimumWidth(200);
    LabelPcFile = valueLabel(box, true, false);
    LabelSekLn = valueLabel(box, true, false);
    LabelSekLn->setFixedWidth(LabelSekLn->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    StaticFree = new QLabel(box);
    LabelFree = valueLabel(box, true, false);
    LabelFree->setObjectName(QStringLiteral("LabelFree"));
    LabelFree->setFixedWidth(LabelFree->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    grid->addWidget(StaticText[0], 0, 0);
    grid->addWidget(LabelPcDirectory, 0, 1, 1, 5);
    grid->addWidget(StaticText[1], 1, 0);
    grid->addWidget(LabelPcFile, 1, 1);
    grid->addWidget(StaticText[2], 1, 2, Qt::AlignRight);
    grid->addWidget(LabelSekLn, 1, 3);
    grid->addWidget(StaticFree, 1, 4, Qt::AlignRight);
    grid->addWidget(LabelFree, 1, 5);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* THauptForm::buildLists() {
    ListenPanel = new QWidget(centralWidget());
    ListenPanel->setObjectName(QStringLiteral("ListenPanel"));
    auto* grid = new QGridLayout(ListenPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    PcList = new ListBox(ListenPanel);
    AtariList = new ListBox(ListenPanel);
    for (ListBox* list : {PcList, AtariList}) {
        list->setFont(listFont());
        QPalette pal = list->palette();
        pal.setColor(QPalette::Text, Qt::black);
        list->setPalette(pal);
    }
    PcList->setMinimumSize(282, 160);
    // A long image name gives up its middle, not the size at the end of the line.
    PcList->setTextElideMode(Qt::ElideMiddle);
    PcList->setItemDelegate(new PcLineDelegate(PcList));
    PcList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AtariList->setMinimumSize(294, 140);
    SortTabSet = new QTabBar(ListenPanel);
    SortTabSet->setObjectName(QStringLiteral("SortTabSet"));
    SortTabSet->setFocusPolicy(Qt::ClickFocus);  // not reached with the Tab key
    SortTabSet->setDrawBase(false);
    SortTabSet->setExpanding(false);
    QFont italic = SortTabSet->font();
    italic.setItalic(true);
    SortTabSet->setFont(italic);
    for (int i = 0; i < 3; ++i) SortTabSet->addTab(QString());
    grid->addWidget(StaticText[3], 0, 0);
    grid->addWidget(StaticText[4], 0, 1);
    grid->addWidget(PcList, 1, 0, 2, 1);
    grid->addWidget(SortTabSet, 1, 1);
    grid->addWidget(AtariList, 2, 1);
    grid->setColumnStretch(0, 282);
    grid->setColumnStretch(1, 294);
    grid->setRowStretch(2, 1);
    return ListenPanel;
}

// The Atari file's path (up to 40 characters) has a row of its own: beside the file class and
// the EOL code it would be cut at the window's standard width.
QWidget* THauptForm::buildFooter() {
    QFrame* box = raisedBox(centralWidget());
    auto* rows = new QGridLayout(box);
    rows->setContentsMargins(6, 3, 6, 3);
    rows->setVerticalSpacing(2);
    LabelAtariFile = valueLabel(box, true, false);
    LabelFileTyp = valueLabel(box, true, false);  // sized from its texts: fitFileTypeField
    Edit1 = new QLineEdit(box);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The EOL code is one byte: 0-255 can be typed, nothing else (leading blanks as before).
    Edit1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(" *(25[0-5]|2[0-4][0-9]|[01]?[0-9]?[0-9])")), Edit1));
    Edit1->setToolTip(QStringLiteral("EOL-Code eingeben"));
    Edit1->setFixedWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    rows->addWidget(StaticText[5], 0, 0);
    rows->addWidget(LabelAtariFile, 0, 1, 1, 4);
    rows->addWidget(StaticText[6], 1, 0);
    rows->addWidget(LabelFileTyp, 1, 1);
    rows->addWidget(StaticText[7], 1, 3);
    rows->addWidget(Edit1, 1, 4);
    rows->setColumnStretch(2, 1);
    return box;
}

void THauptForm::highlightCaption(QLabel* caption, bool focused) {
    QPalette pal = caption->palette();
    pal.setColor(QPalette::WindowText, focused ? VALUE_COLOUR : QColor(Qt::black));
    caption->setPalette(pal);
    QFont font = caption->font();
    font.setBold(focused);
    caption->setFont(font);
}

}  // namespace korvel::app
