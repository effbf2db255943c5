#include "sector_editor/byte_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "sector_editor/grid_layout.h"

namespace korvel::sector_editor {

namespace {

// Standard sizes; a font that needs more room gets it (fonts differ from machine to machine).
constexpr int ROW_HEIGHT = 20;
constexpr int HEX_COLUMN_WIDTH = 24;
constexpr int CELL_PADDING = 4;  // beside and above the widest cell text
const QColor SILVER(0xC0, 0xC0, 0xC0);

QString fromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The window's Ctrl shortcuts (Ctrl+Z restore, Ctrl+V previous sector, ...) must reach the
// window even while a cell editor has the focus, so the editor does not claim them.
// A full hex cell whose text is not selected (the caret was put into it by a click or by the
// window system) starts over with the next digit instead of dropping it, and a click selects
// the cell's text, so what is typed next always replaces it.
class CellEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride &&
            (static_cast<QKeyEvent*>(e)->modifiers() & Qt::ControlModifier)) {
            e->ignore();
            return true;
        }
        return QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        const QString typed = e->text();
        if (!isReadOnly() && !typed.isEmpty() && typed.at(0).isPrint() &&
            text().size() >= maxLength() && !hasSelectedText())
            selectAll();
        QLineEdit::keyPressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QLineEdit::mouseReleaseEvent(e);
        selectAll();
    }
};

}  // namespace

QWidget* ByteCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
    auto* editor = new CellEditor(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignCenter);
    editor->setTextMargins(0, 0, 0, 0);
    const int column = index.column();
    const int row = index.row();
    if (cellKind(column) == CellKind::Hex) editor->setMaxLength(2);
    if (cellKind(column) == CellKind::Char) editor->setReadOnly(!charInput);
    // createEditor is const by Qt's design; reporting an edit does not change the delegate.
    auto* self = const_cast<ByteCellDelegate*>(this);
    connect(editor, &QLineEdit::textEdited, self,
            [self, column, row](const QString& text) { emit self->textEdited(column, row, text); });
    active = editor;
    return editor;
}

// Also called whenever the cell's item changes while its editor is open, as it does after
// the first character typed into a character cell: an editor that already shows the text
// keeps its caret, so the next character is added, not put in place of the first.
void ByteCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* line = static_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (line->text() == text) return;
    line->setText(text);
    line->selectAll();
}

ByteGrid::ByteGrid(QWidget* parent) : QTableWidget(GRID_ROWS, GRID_COLUMNS, parent) {
    delegate = new ByteCellDelegate(this);
    setItemDelegate(delegate);
    connect(delegate, &ByteCellDelegate::textEdited, this, &ByteGrid::cellTextEdited);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    // The window keeps the grid at its full size (see fullSize): a scroll bar would only ever
    // take room from the last column.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    // Two bold digits fill a 24-pixel column: no eliding, no item padding.
    setTextElideMode(Qt::ElideNone);
    setStyleSheet("QTableView::item { padding: 0px; }");
    QFont font("Courier New");
    font.setPixelSize(15);
    font.setBold(true);
    setFont(font);
    const QFontMetrics metrics(font);
    const int rowHeight = std::max(ROW_HEIGHT, metrics.height() + CELL_PADDING);
    const int hexWidth =
        std::max(HEX_COLUMN_WIDTH, metrics.horizontalAdvance(QStringLiteral("WW")) + CELL_PADDING);
    for (int r = 0; r < GRID_ROWS; ++r) setRowHeight(r, rowHeight);
    for (int c = 0; c < SEPARATOR_COLUMN; ++c) setColumnWidth(c, hexWidth);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, Qt::blue);
    setPalette(pal);
    clearCells();
}

void ByteGrid::setCell(int row, int column, const QString& text, bool editable) {
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, column, it);
    }
    it->setText(text);
    it->setTextAlignment(Qt::AlignCenter);
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (column == SEPARATOR_COLUMN) {
        it->setBackground(SILVER);
    } else {
        flags |= Qt::ItemIsSelectable;
        if (editable) flags |= Qt::ItemIsEditable;
    }
    it->setFlags(flags);
}

void ByteGrid::showBytes(std::span<const uint8_t> bytes) {
    filled = filledRows(static_cast<int>(bytes.size()));
    for (int r = 0; r < GRID_ROWS; ++r) {
        for (int c = 0; c < GRID_COLUMNS; ++c) {
            auto index = byteIndex(r, c);
            bool inSector = index && *index < static_cast<int>(bytes.size());
            QString text;
            if (inSector) {
                uint8_t b = bytes[static_cast<std::size_t>(*index)];
                text = fromUtf8(cellKind(c) == CellKind::Hex ? hexCellText(b) : charCellText(b));
            }
            setCell(r, c, text, inSector);
        }
    }
    syncEditor();
}

void ByteGrid::showByte(int index, uint8_t value) {
    const int row = rowOf(index);
    if (row < 0 || row >= filled) return;
    item(row, hexColumnOf(index))->setText(fromUtf8(hexCellText(value)));
    item(row, charColumnOf(index))->setText(fromUtf8(charCellText(value)));
    syncEditor();
}

void ByteGrid::clearCells() {
    filled = 0;
    for (int r = 0; r < GRID_ROWS; ++r)
        for (int c = 0; c < GRID_COLUMNS; ++c) setCell(r, c, QString(), false);
    syncEditor();
}

void ByteGrid::setCharColumnWidths(int width) {
    // A wide character ("W") fits, whatever font stands in for "Courier New".
    const int fits = fontMetrics().horizontalAdvance(QLatin1Char('W')) + CELL_PADDING;
    for (int c = SEPARATOR_COLUMN; c < GRID_COLUMNS; ++c) setColumnWidth(c, std::max(width, fits));
}

QSize ByteGrid::fullSize() const {
    int width = 2 * frameWidth();
    for (int c = 0; c < GRID_COLUMNS; ++c) width += columnWidth(c);
    int height = 2 * frameWidth();
    for (int r = 0; r < GRID_ROWS; ++r) height += rowHeight(r);
    return {width, height};
}

void ByteGrid::setCharInput(bool allowed) {
    delegate->setCharInput(allowed);
    if (QLineEdit* editor = delegate->activeEditor();
        editor && cellKind(currentColumn()) == CellKind::Char)
        editor->setReadOnly(!allowed);
}

// The editor takes the focus: with the grid itself focused, typed digits would go to its
// keyboard search and move to another cell.
void ByteGrid::openCurrentEditor() {
    if (!currentIndex().isValid()) setCurrentCell(0, 0);
    if (state() != QAbstractItemView::EditingState) edit(currentIndex());
    if (QLineEdit* editor = delegate->activeEditor()) {
        editor->setFocus(Qt::OtherFocusReason);
        editor->selectAll();
    }
}

// An open editor shows the cell's text as the grid now holds it. A character cell cut back
// to its first character keeps the caret at its end: further characters do not count.
void ByteGrid::syncEditor() {
    QLineEdit* editor = delegate->activeEditor();
    if (!editor || !currentIndex().isValid()) return;
    QString text = currentIndex().data(Qt::DisplayRole).toString();
    if (editor->text() == text) return;
    const bool cutBack = !text.isEmpty() && editor->text().startsWith(text);
    editor->setText(text);
    if (!cutBack) editor->selectAll();
}

}  // namespace korvel::sector_editor
