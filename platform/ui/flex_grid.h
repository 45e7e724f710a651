#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <deque>
#include <utility>
#include <vector>

#include "platform/ui/pintor_celdas.h"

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
// The grid keeps its own cells and paints them itself: the header rows at the
// top of the view, where they stay while the data rows scroll below them, a
// row at a time. A row is one entry of a double-ended queue, so adding or
// removing a row near either end of the grid costs the same however long the
// grid is; a row's place on screen is worked out from the rows in view alone.
class FlexGrid : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(int Rows READ Rows WRITE setRows)
    Q_PROPERTY(int Cols READ Cols WRITE setCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int Row READ Row WRITE setRow)
    Q_PROPERTY(int Col READ Col WRITE setCol)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int TopRow READ TopRow WRITE setTopRow)
    Q_PROPERTY(int LeftCol READ LeftCol WRITE setLeftCol)
    Q_PROPERTY(bool Redraw READ Redraw WRITE setRedraw)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(long CellBackColor READ CellBackColor WRITE setCellBackColor)
    Q_PROPERTY(long CellForeColor READ CellForeColor WRITE setCellForeColor)

public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Row and column counts. New cells are empty.
    int Rows() const { return int(filas_.size()); }
    void setRows(int rows);
    int Cols() const { return cols_; }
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
    QString TextMatrix(int row, int col) const { return textoCelda(row, col); }
    // The same without a copy, for a loop that reads many cells: the text
    // stays valid until the grid next changes.
    const QString& textoCelda(int row, int col) const {
        checkCell(row, col);
        const std::vector<Celda>& celdas = filas_[size_t(row)].celdas;
        return size_t(col) < celdas.size() ? celdas[size_t(col)].texto : textoVacio();
    }
    Q_INVOKABLE void setTextMatrix(int row, int col, const QString& text);
    // The same, by name for routines that reach a grid at run time.
    Q_INVOKABLE QString textMatrix(int row, int col) const { return TextMatrix(row, col); }
    // A number kept with a row (0 for a new row): it travels with the row
    // when rows are added or removed before it, and no cell write touches it.
    // Out of range raises error 381.
    int RowData(int row) const;
    void setRowData(int row, int value);
    // A key that names a row for as long as it lives, whatever rows are added
    // or removed before it; no other row ever gets it, a removed row's key
    // names no row. FilaDeClave gives the row's index now, -1 when it is gone.
    quint64 ClaveFila(int row) const;
    int FilaDeClave(quint64 clave) const;
    // Cell text by flat index: row * Cols + col (index n < Cols is header cell n).
    Q_INVOKABLE QString TextArray(int index) const;
    Q_INVOKABLE void setTextArray(int index, const QString& text);

    // Column width in twips; 0 hides the column.
    Q_INVOKABLE int ColWidth(int col) const;
    Q_INVOKABLE void setColWidth(int col, int twips);
    // The width in twips a column needs to show each of its cells whole, as
    // the grid paints them: captions of the fixed rows and the data cells,
    // each in its own bold. Each cell is measured once until its text, its
    // bold, the grid's font or its style changes; the style lays out only
    // the texts that may be the widest, and where many are about as wide,
    // the column may come out a few pixels wider than its widest text.
    int AnchoNecesario(int col) const;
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
    // Whether the current cell's text is bold (each cell has its own; a cell
    // never set follows the grid's font).
    bool CellFontBold() const;
    void setCellFontBold(bool bold);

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

    // Scrolls so that the current cell shows whole (once the grid shows, when
    // it does not yet).
    void MuestraCeldaActual();

    // First data row in view.
    int TopRow() const;
    void setTopRow(int row);
    // First column in view (its left edge at the view's left, as far as the
    // columns to its right fill the view). A column out of the grid raises
    // error 30010.
    int LeftCol() const;
    void setLeftCol(int col);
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

    // Where things are on screen, in pixels of the view (viewport()): the
    // header rows take the top of it, the data rows from TopRow on fill the
    // rest. A cell out of view, or of a hidden column, has an empty rectangle;
    // a point on no cell is row or column -1.
    QRect cellRect(int row, int col) const;
    int rowAt(int y) const;
    int columnAt(int x) const;
    // The height of the header rows, which stay at the top of the view.
    int headerHeight() const;
    bool isColumnHidden(int col) const { return col >= 0 && col < cols_ && anchos_[size_t(col)] <= 0; }
    // The first column from `from` on, stepping by `step` (1 rightwards, -1
    // leftwards), that shows; -1 when none does. A walk that must land where
    // the user sees it asks here rather than stepping into a hidden column.
    int columnaVisible(int from, int step) const;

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
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Celda {
        QString texto;
        QRgb fondo = 0;
        QRgb tinta = 0;
        bool conFondo = false;
        bool conTinta = false;
        bool negrita = false;
        // The pixels its text needs at most (AnchoNecesario); -1 until
        // measured since the text or the bold last changed. `exacto` is what
        // the style lays it out in, once it has (-1 until then).
        mutable int ancho = -1;
        mutable int exacto = -1;
    };
    // A row's cells, up to the last one ever written (the rest are empty),
    // and its height in pixels (0: the grid's standard height).
    struct Fila {
        std::vector<Celda> celdas;
        int alto = 0;
        int dato = 0;
        quint64 clave = nuevaClave();
    };
    static quint64 nuevaClave();

    bool isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
    // Asked at every cell read: the check is made where it is asked, the
    // error raised out of line.
    void checkCell(int row, int col) const {
        if (row < 0 || row >= Rows() || col < 0 || col >= cols_) subindiceFueraDeRango();
    }
    [[noreturn]] static void subindiceFueraDeRango();
    static const QString& textoVacio();
    const Celda* cell(int row, int col) const;
    Celda& cell(int row, int col);
    int altoFila(int row) const;
    // Makes a cell current; raises the cell events unless `quiet`.
    void moveTo(int row, int col, bool quiet = false);
    // Repaints the cell where it lies in view.
    void repintaCelda(int row, int col);
    void setCurrentQuietly(int row, int col) { moveTo(row, col, true); }
    // Scrolls so that the cell shows whole (a header row always does).
    void ensureVisible(int row, int col);
    // The number of data rows that show whole from `top` down, and the
    // highest first row that still fills the view.
    int filasQueCaben(int top) const;
    int maxTopRow() const;
    int topRowEnVista() const;
    // The first data row drawn and its top, from the top of the data rows'
    // room (above it when the row shows in part).
    struct Vista {
        int first;
        int y;
    };
    Vista vista() const;
    // The room of the data rows, below the header rows.
    int altoDatos() const;
    int anchoTotal() const;
    int columnLeft(int col) const;  // in the grid's content, not scrolled
    void updateScrollBars();
    // Where a key moves the current cell (-1 when nowhere).
    QPoint destinoDeTecla(int key, Qt::KeyboardModifiers modifiers) const;

    std::deque<Fila> filas_;
    int cols_ = 0;
    std::vector<int> anchos_;        // pixels; 0 hides the column
    std::vector<int> alineaciones_;  // FlexAlignment
    int fixedRows_ = 1;
    int fixedCols_ = 0;
    int altoEstandar_ = 0;
    // The current cell (-1 when the grid has no cell).
    int row_ = -1;
    int col_ = -1;
    // The cell being left while LeaveCell runs (-1 otherwise).
    int leavingRow_ = -1;
    int leavingCol_ = -1;
    // The first data row in view (the vertical bar moves a row a step).
    int topRow_ = 1;
    bool scrollOnShow_ = false;
    // Whether changes reach the screen now: a grid out of sight, or one whose
    // Redraw is off, leaves its scroll bars and repaints for later (its
    // showing, or Redraw back on).
    bool aLaVista() const { return isVisible() && updatesEnabled(); }
    bool pressed_ = false;
    // The view as it was when a click gave the grid the keyboard, kept for
    // that click's press (-1 when none waits): what a handler of the focus
    // scrolled meanwhile does not move the cell under the pointer.
    int topRowAlClic_ = -1;
    int izquierdaAlClic_ = 0;
    bool quiet_ = false;
    bool actualizandoBarras_ = false;
    // What the cells' kept widths were measured with: another font, style,
    // resolution or count of fixed rows and columns measures them again.
    mutable QFont fuenteAnchos_;
    mutable const QStyle* estiloAnchos_ = nullptr;
    mutable int dpiAnchos_ = 0;
    mutable std::pair<int, int> fijasAnchos_{-1, -1};
    // The style's margins around a cell's text, plain and bold (-1 until
    // measured with these).
    mutable std::array<qreal, 2> margenesAnchos_{-1, -1};
    // Draws the data cells, each text laid out once while it stays the same.
    PintorCeldas pintor_;
};

// Holds a grid's drawing off while it lives, so that many changes reach the
// screen in one draw; the grid then draws again if it drew before.
class SinDibujo {
public:
    explicit SinDibujo(FlexGrid& grilla) : grilla_(grilla), dibujaba_(grilla.Redraw()) {
        if (dibujaba_) grilla_.setRedraw(false);
    }
    ~SinDibujo() { restaura(); }
    SinDibujo(const SinDibujo&) = delete;
    SinDibujo& operator=(const SinDibujo&) = delete;

    // Draws again now, once; whether the grid drew before.
    bool restaura() {
        if (!dibujaba_) return false;
        dibujaba_ = false;
        grilla_.setRedraw(true);
        return true;
    }

private:
    FlexGrid& grilla_;
    bool dibujaba_;
};

}  // namespace Ui
