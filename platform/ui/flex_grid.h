#pragma once

#include <climits>

#include <QColor>
#include <QString>
#include <QTableWidget>
#include <QVector>

class QTableView;

namespace Ui {

// A colour reference: red in the lowest byte, then green, then blue.
constexpr long RGB(int red, int green, int blue) { return long(red) | (long(green) << 8) | (long(blue) << 16); }
QColor ColorDeReferencia(long referencia);
long ReferenciaDeColor(const QColor& color);

// Column alignments of the flexible grid.
enum FlexAlignment : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,  // text to the left, numbers to the right
};

// The flexible grid: a table of text cells whose first rows (FixedRows) are
// the header rows, part of the grid and addressed like any other row (row 0
// holds the captions). Sizes are in twips. Moving the current cell, by the
// user or by code (Row, Col), raises LeaveCell with the old cell still current
// and then EnterCell with the new one.
//
// The header rows stay in view while the data rows scroll: the grid's own view
// gives them no height and a second view over the same cells, above the data,
// shows them.
class FlexGrid : public QTableWidget {
    Q_OBJECT
    Q_PROPERTY(int Rows READ Rows WRITE setRows)
    Q_PROPERTY(int Cols READ Cols WRITE setCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int Row READ Row WRITE setRow)
    Q_PROPERTY(int Col READ Col WRITE setCol)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int TopRow READ TopRow WRITE setTopRow)
    Q_PROPERTY(bool Redraw READ Redraw WRITE setRedraw)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(long CellBackColor READ CellBackColor WRITE setCellBackColor)
    Q_PROPERTY(long CellForeColor READ CellForeColor WRITE setCellForeColor)

public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Row and column counts. New cells are empty.
    int Rows() const { return rowCount(); }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);

    // The current cell. Setting either raises LeaveCell and EnterCell when the
    // cell changes. A row or column outside the grid raises error 30009/30010.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    // The text of the current cell.
    QString Text() const { return TextMatrix(Row(), Col()); }
    void setText(const QString& text) { setTextMatrix(Row(), Col(), text); }

    // Cell text by row and column; out of range raises error 381.
    QString TextMatrix(int row, int col) const;
    Q_INVOKABLE void setTextMatrix(int row, int col, const QString& text);
    // The same, by name for routines that reach a grid at run time.
    Q_INVOKABLE QString textMatrix(int row, int col) const { return TextMatrix(row, col); }
    // Cell text by flat index: row * Cols + col (index n < Cols is header cell n).
    Q_INVOKABLE QString TextArray(int index) const;
    Q_INVOKABLE void setTextArray(int index, const QString& text);

    // Column width in twips; 0 hides the column.
    Q_INVOKABLE int ColWidth(int col) const;
    Q_INVOKABLE void setColWidth(int col, int twips);
    // Row height in twips (the grid's own rows: the whole API is in twips).
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // Alignment of a column's data cells (FlexAlignment).
    Q_INVOKABLE int ColAlignment(int col) const;
    Q_INVOKABLE void setColAlignment(int col, int alignment);

    // Colours of the current cell, as colour references. A cell that was never
    // coloured reports the grid's own colours.
    long CellBackColor() const;
    void setCellBackColor(long colour);
    // The back colour of any cell, leaving the current cell where it is.
    void setCellBackColorAt(int row, int col, long colour);
    long CellForeColor() const;
    void setCellForeColor(long colour);

    // Cell geometry of the current cell in twips, relative to the grid.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // The grid's own geometry in twips.
    int Left() const;
    int Top() const;
    int Width() const;
    void setWidth(int twips);
    int Height() const;
    void Move(int left, int top, int width, int height);

    // First data row in view.
    int TopRow() const;
    void setTopRow(int row);
    bool Redraw() const { return updatesEnabled(); }
    void setRedraw(bool redraw);

    // Empties every cell (text and colours); the counts stay.
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void Refresh();
    // Adds a row whose cells take the tab-separated texts from column 0 on; at
    // the end, or before row `index`.
    Q_INVOKABLE void AddItem(const QString& item, int index = -1);
    // Removes a row; the last data row cannot be removed (error 30015).
    Q_INVOKABLE void RemoveItem(int index);

    // Whether the grid's own view leaves a row out: the header rows, which the
    // header view shows instead. They are kept at no height rather than
    // hidden: a view walks all its hidden rows on every added or removed row.
    bool isRowHidden(int row) const;

signals:
    void LeaveCell();
    void EnterCell();
    void Click();
    void DblClick();
    void GotFocus();
    void LostFocus();
    // Key handlers may set the key code or character to 0 to swallow the key.
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    friend class FlexGridDelegate;
    bool isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
    void checkCell(int row, int col) const;
    QTableWidgetItem* cell(int row, int col);
    const QTableWidgetItem* cell(int row, int col) const;
    void moveTo(int row, int col);
    // Shows the fixed rows in the header view and the others in the data
    // view: the fixed rows, and the rows from `from` to before `to` (the rows
    // a change added or moved); then places the header view.
    void layoutHeader(int from = 0, int to = INT_MAX);
    void placeHeader();
    void syncHeaderColumns();

    int fixedRows_ = 1;
    int fixedCols_ = 0;
    // The cell being left while LeaveCell runs (-1 otherwise).
    int leavingRow_ = -1;
    int leavingCol_ = -1;
    // Structural changes move Qt's current cell without a cell event.
    int quiet_ = 0;
    QVector<int> alignments_;
    QTableView* header_ = nullptr;
    bool layingOut_ = false;
};

}  // namespace Ui
