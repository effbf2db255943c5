#pragma once
// EditFeld: the 33-column byte grid of the sector editor. It shows the bytes it is given and
// reports every change of a cell editor's text; what a change means is decided by its owner.
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <cstdint>
#include <span>

namespace korvel::sector_editor {

// Cell editor factory: hex cells take two characters, the separator none; every keystroke is
// forwarded as a text change. The grid's own items are written by the grid, never by an editor.
class ByteCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    // The editor that is open now, or null.
    QLineEdit* activeEditor() const { return active; }
    // Whether character cells open a writable editor.
    void setCharInput(bool allowed) { charInput = allowed; }

signals:
    void textEdited(int column, int row, const QString& text);

private:
    mutable QPointer<QLineEdit> active;
    bool charInput = true;
};

class ByteGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit ByteGrid(QWidget* parent = nullptr);

    // Fills the rows the bytes need (8 for 128, 16 for 256); the other rows stay empty and
    // cannot be edited.
    void showBytes(std::span<const uint8_t> bytes);
    // Rewrites the hex and character cell of byte `index`, the open editor included.
    void showByte(int index, uint8_t value);
    // Empties every cell.
    void clearCells();
    // Sets the width of the separator and character columns (done each time the window opens).
    void setCharColumnWidths(int width);
    // The size that shows all 16 rows and 33 columns without scrolling.
    QSize fullSize() const;
    // Character cells accept typing only while allowed.
    void setCharInput(bool allowed);
    // Opens the editor of the current cell (the editor is always shown).
    void openCurrentEditor();
    ByteCellDelegate* cellDelegate() const { return delegate; }

signals:
    void cellTextEdited(int column, int row, const QString& text);

private:
    ByteCellDelegate* delegate;
    int filled = 0;
    void setCell(int row, int column, const QString& text, bool editable);
    void syncEditor();
};

}  // namespace korvel::sector_editor
