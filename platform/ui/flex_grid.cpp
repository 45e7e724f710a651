#include "platform/ui/flex_grid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

#include "platform/error.h"
#include "platform/ui/keys.h"
#include "platform/ui/twips.h"

namespace Ui {

QColor ColorDeReferencia(long referencia) {
    return QColor(int(referencia & 0xFF), int((referencia >> 8) & 0xFF), int((referencia >> 16) & 0xFF));
}

long ReferenciaDeColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

namespace {

// A text that reads as a number goes to the right in a column of general
// alignment, as amounts and quantities do on paper.
bool pareceNumero(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool digit = false;
    for (QChar ch : t) {
        if (ch.isDigit())
            digit = true;
        else if (ch != u'.' && ch != u',' && ch != u'-' && ch != u'+')
            return false;
    }
    return digit;
}

Qt::Alignment alineacionQt(int alignment, const QString& text) {
    switch (alignment) {
        case flexAlignLeftTop:
            return Qt::AlignLeft | Qt::AlignTop;
        case flexAlignLeftCenter:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case flexAlignLeftBottom:
            return Qt::AlignLeft | Qt::AlignBottom;
        case flexAlignCenterTop:
            return Qt::AlignHCenter | Qt::AlignTop;
        case flexAlignCenterCenter:
            return Qt::AlignCenter;
        case flexAlignCenterBottom:
            return Qt::AlignHCenter | Qt::AlignBottom;
        case flexAlignRightTop:
            return Qt::AlignRight | Qt::AlignTop;
        case flexAlignRightCenter:
            return Qt::AlignRight | Qt::AlignVCenter;
        case flexAlignRightBottom:
            return Qt::AlignRight | Qt::AlignBottom;
        default:
            return (pareceNumero(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

constexpr long kInvalidRow = 30009;
constexpr long kInvalidCol = 30010;
constexpr long kCannotRemoveLastRow = 30015;
constexpr long kSubscriptOutOfRange = 381;

}  // namespace

// Paints header cells as the desktop paints column headers, and data cells
// with their column's alignment.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = alineacionQt(grid_->ColAlignment(index.column()), option->text);
        // A text wider than its cell is cut at the cell's edge, never shortened
        // with an ellipsis: columns are sized to the texts they are meant to hold.
        option->textElideMode = Qt::ElideNone;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!grid_->isFixed(index.row(), index.column())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // A header row has no height in the data view: nothing of it shows there.
        if (option.rect.height() <= 0) return;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : grid_->style();
        QStyleOptionHeader header;
        header.initFrom(widget ? widget : grid_);
        header.rect = option.rect;
        header.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
        header.orientation = Qt::Horizontal;
        header.position = QStyleOptionHeader::Middle;
        header.section = index.column();
        style->drawControl(QStyle::CE_HeaderSection, &header, painter, widget);
        const QVariant back = index.data(Qt::BackgroundRole);
        if (back.canConvert<QBrush>() && back.value<QBrush>().style() != Qt::NoBrush)
            painter->fillRect(option.rect.adjusted(0, 0, -1, -1), back.value<QBrush>());
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
        // A caption that fits its column shows whole and centred; a wider one
        // starts at the left edge and is cut at the right one.
        const QString text = index.data(Qt::DisplayRole).toString();
        const int textWidth = option.fontMetrics.horizontalAdvance(text);
        QRect textRect = option.rect;
        Qt::Alignment alignment = Qt::AlignCenter;
        if (textWidth > textRect.width()) {
            textRect.setLeft(textRect.left() + 1);
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
        painter->save();
        painter->setClipRect(option.rect);
        const QVariant fore = index.data(Qt::ForegroundRole);
        painter->setPen(fore.canConvert<QBrush>() && fore.value<QBrush>().style() != Qt::NoBrush
                            ? fore.value<QBrush>().color()
                            : option.palette.color(QPalette::ButtonText));
        painter->setFont(option.font);
        painter->drawText(textRect, int(alignment), text);
        painter->restore();
    }

private:
    FlexGrid* grid_;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The row header is never shown: it follows no current cell (it would work
    // out the place of the row on every move, anew after each added row).
    verticalHeader()->setSelectionModel(new QItemSelectionModel(model(), verticalHeader()));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setAlternatingRowColors(false);
    setItemDelegate(new FlexGridDelegate(this));

    const int rowHeight = fontMetrics().height() + 6;
    // The header rows take no height in the data view (see isRowHidden).
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(TwipsToPixels(960));

    // The header rows: a view of the same cells above the data rows.
    header_ = new QTableView(this);
    header_->setModel(model());
    header_->setItemDelegate(itemDelegate());
    header_->horizontalHeader()->hide();
    header_->verticalHeader()->hide();
    header_->horizontalHeader()->setMinimumSectionSize(1);
    header_->horizontalHeader()->setDefaultSectionSize(TwipsToPixels(960));
    header_->verticalHeader()->setMinimumSectionSize(1);
    header_->verticalHeader()->setDefaultSectionSize(rowHeight);
    header_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header_->setFrameShape(QFrame::NoFrame);
    header_->setShowGrid(false);
    header_->setFocusPolicy(Qt::NoFocus);
    header_->setSelectionMode(QAbstractItemView::NoSelection);
    header_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    header_->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, header_->horizontalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int size) { header_->setColumnWidth(col, size); });

    ++quiet_;
    setRowCount(2);
    setColumnCount(2);
    alignments_.fill(flexAlignGeneral, 2);
    setCurrentCell(1, 0);
    --quiet_;
    layoutHeader();
}

// No cell event while the grid goes away.
FlexGrid::~FlexGrid() { ++quiet_; }

void FlexGrid::checkCell(int row, int col) const {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        throw AppError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}


namespace {
// A cell that is not in the grid yet, as the grid makes its cells.
QTableWidgetItem* newCell() {
    auto* it = new QTableWidgetItem;
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return it;
}
}  // namespace

QTableWidgetItem* FlexGrid::cell(int row, int col) {
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = newCell();
        setItem(row, col, it);
    }
    return it;
}

const QTableWidgetItem* FlexGrid::cell(int row, int col) const { return item(row, col); }

void FlexGrid::setRows(int rows) {
    if (rows < 0) throw AppError(kInvalidRow, QStringLiteral("Invalid Row value"));
    const int row = Row(), col = Col();
    const int before = rowCount();
    ++quiet_;
    setRowCount(rows);
    // Rows added at the end leave the current cell where it was.
    if (rows > 0 && columnCount() > 0) {
        const int r = std::clamp(row, 0, rows - 1), c = std::max(col, 0);
        const QModelIndex now = currentIndex();
        if (!now.isValid() || now.row() != r || now.column() != c) setCurrentCell(r, c);
    }
    --quiet_;
    layoutHeader(before, rows);
}

void FlexGrid::setCols(int cols) {
    if (cols < 0) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    const int row = Row(), col = Col();
    ++quiet_;
    setColumnCount(cols);
    const int before = int(alignments_.size());
    alignments_.resize(cols);
    for (int c = before; c < cols; ++c) alignments_[c] = flexAlignGeneral;
    if (cols > 0 && rowCount() > 0) setCurrentCell(std::max(row, 0), std::clamp(col, 0, cols - 1));
    --quiet_;
    syncHeaderColumns();
    placeHeader();
}

void FlexGrid::setFixedRows(int rows) {
    if (rows < 0 || rows > rowCount()) throw AppError(kInvalidRow, QStringLiteral("Invalid Row value"));
    fixedRows_ = rows;
    layoutHeader();
}

void FlexGrid::setFixedCols(int cols) {
    if (cols < 0 || cols > columnCount()) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    fixedCols_ = cols;
    viewport()->update();
}

int FlexGrid::Row() const {
    if (leavingRow_ >= 0) return leavingRow_;
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : std::min(fixedRows_, std::max(rowCount() - 1, 0));
}

int FlexGrid::Col() const {
    if (leavingCol_ >= 0) return leavingCol_;
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.column() : std::min(fixedCols_, std::max(columnCount() - 1, 0));
}

void FlexGrid::setRow(int row) {
    if (row < 0 || row >= rowCount()) throw AppError(kInvalidRow, QStringLiteral("Invalid Row value"));
    moveTo(row, Col());
}

void FlexGrid::setCol(int col) {
    if (col < 0 || col >= columnCount()) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    moveTo(Row(), col);
}

void FlexGrid::moveTo(int row, int col) {
    const QModelIndex index = currentIndex();
    if (index.isValid() && index.row() == row && index.column() == col) return;
    setCurrentCell(row, col);
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    if (quiet_ > 0 || !current.isValid()) return;
    if (previous.isValid()) {
        leavingRow_ = previous.row();
        leavingCol_ = previous.column();
        emit LeaveCell();
        leavingRow_ = leavingCol_ = -1;
    }
    emit EnterCell();
}

QString FlexGrid::TextMatrix(int row, int col) const {
    checkCell(row, col);
    const QTableWidgetItem* it = cell(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    checkCell(row, col);
    if (QTableWidgetItem* it = item(row, col)) {
        it->setText(text);
        return;
    }
    if (text.isEmpty()) return;
    // A new cell takes its text before it joins the grid: one change to show, not two.
    QTableWidgetItem* it = newCell();
    it->setText(text);
    setItem(row, col, it);
}

QString FlexGrid::TextArray(int index) const {
    if (columnCount() == 0) throw AppError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return TextMatrix(index / columnCount(), index % columnCount());
}

void FlexGrid::setTextArray(int index, const QString& text) {
    if (columnCount() == 0) throw AppError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    setTextMatrix(index / columnCount(), index % columnCount(), text);
}

int FlexGrid::ColWidth(int col) const {
    if (col < 0 || col >= columnCount()) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    return isColumnHidden(col) ? 0 : PixelsToTwips(columnWidth(col));
}

void FlexGrid::setColWidth(int col, int twips) {
    if (col < 0 || col >= columnCount()) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    const int pixels = TwipsToPixels(std::max(twips, 0));
    const bool hide = pixels <= 0;
    if (!hide) setColumnWidth(col, pixels);
    setColumnHidden(col, hide);
    header_->setColumnHidden(col, hide);
    if (!hide) header_->setColumnWidth(col, pixels);
}

int FlexGrid::RowHeight(int row) const {
    if (row < 0 || row >= rowCount()) throw AppError(kInvalidRow, QStringLiteral("Invalid Row value"));
    return PixelsToTwips(row < fixedRows_ ? header_->rowHeight(row) : rowHeight(row));
}

void FlexGrid::setRowHeight(int row, int twips) {
    if (row < 0 || row >= rowCount()) throw AppError(kInvalidRow, QStringLiteral("Invalid Row value"));
    const int pixels = std::max(TwipsToPixels(twips), 1);
    if (row < fixedRows_) {
        header_->setRowHeight(row, pixels);
        placeHeader();
    } else {
        QTableView::setRowHeight(row, pixels);
    }
}

int FlexGrid::ColAlignment(int col) const {
    if (col < 0 || col >= columnCount()) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    return col < alignments_.size() ? alignments_[col] : int(flexAlignGeneral);
}

void FlexGrid::setColAlignment(int col, int alignment) {
    if (col < 0 || col >= columnCount()) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
        throw AppError(AppError::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
    alignments_[col] = alignment;
    viewport()->update();
    header_->viewport()->update();
}

long FlexGrid::CellBackColor() const {
    const int row = Row(), col = Col();
    checkCell(row, col);
    const QTableWidgetItem* it = cell(row, col);
    if (it && it->background().style() != Qt::NoBrush) return ReferenciaDeColor(it->background().color());
    return ReferenciaDeColor(palette().color(isFixed(row, col) ? QPalette::Button : QPalette::Base));
}

void FlexGrid::setCellBackColor(long colour) {
    const int row = Row(), col = Col();
    checkCell(row, col);
    cell(row, col)->setBackground(ColorDeReferencia(colour));
}

void FlexGrid::setCellBackColorAt(int row, int col, long colour) {
    checkCell(row, col);
    if (QTableWidgetItem* it = item(row, col)) {
        it->setBackground(ColorDeReferencia(colour));
        return;
    }
    QTableWidgetItem* it = newCell();
    it->setBackground(ColorDeReferencia(colour));
    setItem(row, col, it);
}

long FlexGrid::CellForeColor() const {
    const int row = Row(), col = Col();
    checkCell(row, col);
    const QTableWidgetItem* it = cell(row, col);
    if (it && it->foreground().style() != Qt::NoBrush) return ReferenciaDeColor(it->foreground().color());
    return ReferenciaDeColor(palette().color(isFixed(row, col) ? QPalette::ButtonText : QPalette::Text));
}

void FlexGrid::setCellForeColor(long colour) {
    const int row = Row(), col = Col();
    checkCell(row, col);
    cell(row, col)->setForeground(ColorDeReferencia(colour));
}

namespace {
QRect rectOf(const QAbstractItemView* view, const QModelIndex& index, const QWidget* grid) {
    QRect r = view->visualRect(index);
    r.translate(view->viewport()->mapTo(grid, QPoint(0, 0)));
    return r;
}
}  // namespace

int FlexGrid::CellLeft() const {
    const QModelIndex index = model()->index(Row(), Col());
    return PixelsToTwips(rectOf(Row() < fixedRows_ ? header_ : this, index, this).left());
}

int FlexGrid::CellTop() const {
    const QModelIndex index = model()->index(Row(), Col());
    return PixelsToTwips(rectOf(Row() < fixedRows_ ? header_ : this, index, this).top());
}

int FlexGrid::CellWidth() const { return isColumnHidden(Col()) ? 0 : PixelsToTwips(columnWidth(Col())); }

int FlexGrid::CellHeight() const { return RowHeight(Row()); }

int FlexGrid::Left() const { return PixelsToTwips(x()); }
int FlexGrid::Top() const { return PixelsToTwips(y()); }
int FlexGrid::Width() const { return PixelsToTwips(width()); }
void FlexGrid::setWidth(int twips) { resize(TwipsToPixels(twips), height()); }
int FlexGrid::Height() const { return PixelsToTwips(height()); }

void FlexGrid::Move(int left, int top, int width, int height) { setGeometry(TwipsRect(left, top, width, height)); }

int FlexGrid::TopRow() const {
    const int row = rowAt(0);
    return row < 0 ? fixedRows_ : row;
}

void FlexGrid::setTopRow(int row) {
    if (row < 0 || row >= rowCount()) throw AppError(kInvalidRow, QStringLiteral("Invalid Row value"));
    scrollTo(model()->index(row, std::max(Col(), 0)), QAbstractItemView::PositionAtTop);
}

void FlexGrid::setRedraw(bool redraw) {
    setUpdatesEnabled(redraw);
    if (redraw) Refresh();
}

void FlexGrid::Clear() {
    clearContents();
    Refresh();
}

void FlexGrid::Refresh() {
    viewport()->update();
    header_->viewport()->update();
}

void FlexGrid::AddItem(const QString& text, int index) {
    if (index > rowCount()) throw AppError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    const int row = index < 0 ? rowCount() : index;
    const int current = Row(), col = Col();
    ++quiet_;
    insertRow(row);
    const QStringList parts = text.split(u'\t');
    for (int c = 0; c < parts.size() && c < columnCount(); ++c) setTextMatrix(row, c, parts.at(c));
    if (columnCount() > 0) setCurrentCell(std::clamp(current, 0, rowCount() - 1), std::max(col, 0));
    --quiet_;
    layoutHeader(row, row + 1);
}

void FlexGrid::RemoveItem(int index) {
    if (index < 0 || index >= rowCount())
        throw AppError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    if (index >= fixedRows_ && rowCount() - fixedRows_ <= 1)
        throw AppError(kCannotRemoveLastRow, QStringLiteral("Cannot remove last non-fixed row"));
    const int current = Row(), col = Col();
    ++quiet_;
    // The cells are kept row after row in one list, which drops its first
    // row without moving the others but moves every row after any other
    // removed row. A row near the top of a long grid is removed by moving the
    // rows above it down over it and dropping the first row: removing the
    // first data row moves no other row's cells, however long the grid.
    const bool desdeArriba = index > 0 && qint64(index) * 256 < rowCount() - index;
    if (desdeArriba) {
        for (int c = 0; c < columnCount(); ++c) delete takeItem(index, c);
        for (int r = index; r > 0; --r) {
            for (int c = 0; c < columnCount(); ++c)
                if (QTableWidgetItem* it = takeItem(r - 1, c)) setItem(r, c, it);
            // The row keeps its heights: in this view (none for a fixed row)
            // and in the header view.
            if (rowHeight(r - 1) != rowHeight(r)) verticalHeader()->resizeSection(r, rowHeight(r - 1));
            if (header_->rowHeight(r - 1) != header_->rowHeight(r))
                header_->verticalHeader()->resizeSection(r, header_->rowHeight(r - 1));
        }
        removeRow(0);
    } else {
        removeRow(index);
    }
    if (rowCount() > 0 && columnCount() > 0)
        setCurrentCell(std::clamp(current, 0, rowCount() - 1), std::clamp(col, 0, columnCount() - 1));
    --quiet_;
    layoutHeader(0, desdeArriba ? index + 1 : 0);
}

void FlexGrid::syncHeaderColumns() {
    for (int c = 0; c < columnCount(); ++c) {
        header_->setColumnHidden(c, isColumnHidden(c));
        header_->setColumnWidth(c, columnWidth(c));
    }
}

// Takes the header rows out of the data view and sizes the header view over
// them: the data view's top margin is the height of the header rows, and the
// header view, as tall as those rows and never scrolled, shows them alone.
// Only the fixed rows (and the one after them, which an inserted or removed
// row may have moved across) and the rows a change touched are visited, and
// no row is hidden in either view (a view walks all its hidden rows on every
// insertion and removal): a header row has no height in the data view
// instead. So the grid adds nothing of its own to a row added to or removed
// from a long grid. A row that stops being a header row takes the data rows'
// standard height.
void FlexGrid::layoutHeader(int from, int to) {
    bool resized = false;
    auto layoutRow = [this, &resized](int r) {
        const bool fixed = r < fixedRows_;
        const int height = rowHeight(r);
        if (fixed == (height == 0)) return;
        verticalHeader()->resizeSection(r, fixed ? 0 : verticalHeader()->defaultSectionSize());
        resized = true;
    };
    const int rows = rowCount();
    const int edge = std::min(fixedRows_ + 1, rows);
    for (int r = 0; r < edge; ++r) layoutRow(r);
    for (int r = std::max(from, edge); r < std::min(to, rows); ++r) layoutRow(r);
    // A resized row sets the scroll range only once control is back in the
    // event loop; code that scrolls straight after needs it now.
    if (resized) updateGeometries();
    placeHeader();
}

void FlexGrid::placeHeader() {
    int height = 0;
    for (int r = 0; r < std::min(fixedRows_, rowCount()); ++r) height += header_->rowHeight(r);
    // Setting the margins lays the whole view out again, even when they stay.
    if (viewportMargins() != QMargins(0, height, 0, 0)) setViewportMargins(0, height, 0, 0);
    const int frame = frameWidth();
    const QRect geometry(frame, frame, viewport()->width(), height);
    if (header_->geometry() != geometry) header_->setGeometry(geometry);
    header_->setVisible(height > 0);
    header_->verticalScrollBar()->setValue(0);
    header_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    placeHeader();
}

bool FlexGrid::isRowHidden(int row) const { return row >= 0 && row < rowCount() && rowHeight(row) == 0; }

// The header rows take no room in the data view but still count as rows
// there: the keys, the scrolling and the cell's place treat them as the
// hidden rows they stand for.
bool FlexGrid::isIndexHidden(const QModelIndex& index) const {
    return index.row() < fixedRows_ || QTableWidget::isIndexHidden(index);
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.isValid() && index.row() < fixedRows_) return;  // always in view above the data
    QTableWidget::scrollTo(index, hint);
}

QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex to = QTableWidget::moveCursor(action, modifiers);
    if (!to.isValid() || to.row() >= fixedRows_) return to;
    // No key lands on a header row: a move along one goes nowhere, a move up
    // stops at the first data row, and a jump to the top (or down from a
    // header row the code made current) lands on the first data row.
    const bool jump = action == MovePageUp || action == MovePageDown || action == MoveDown ||
                      ((action == MoveHome || action == MoveEnd) && (modifiers & Qt::ControlModifier));
    if (!jump || fixedRows_ >= rowCount()) return {};
    return model()->index(fixedRows_, to.column());
}

void FlexGrid::updateGeometries() {
    // Putting the header view's margin back resizes the viewport, which asks
    // for this layout again: the pass under way covers it.
    if (layingOut_) return;
    layingOut_ = true;
    QTableWidget::updateGeometries();
    if (header_) {
        const int frame = frameWidth();
        header_->setGeometry(frame, frame, viewport()->width(), header_->height());
        header_->horizontalScrollBar()->setRange(horizontalScrollBar()->minimum(), horizontalScrollBar()->maximum());
        header_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
        // The view lays itself out with no top margin (its own column header
        // is hidden) and counts the header rows as rows to scroll over. The
        // margin goes back, and the bar takes a step per data row in the room
        // left to the data rows.
        placeHeader();
        if (verticalScrollMode() == ScrollPerItem) {
            const int fixed = std::min(fixedRows_, rowCount());
            const int room = viewport()->height();
            int fit = 0;
            for (int r = rowCount() - 1, height = 0; r >= fixed; --r) {
                if (QTableWidget::isRowHidden(r)) continue;
                height += rowHeight(r);
                if (height > room) break;
                ++fit;
            }
            fit = std::max(fit, 1);
            const int dataRows = rowCount() - fixed;
            QScrollBar* bar = verticalScrollBar();
            bar->setPageStep(fit);
            if (fit >= dataRows) {
                bar->setRange(0, 0);
                verticalHeader()->setOffset(0);
            } else {
                bar->setRange(fixed, fixed + dataRows - fit);
            }
        }
    }
    layingOut_ = false;
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    if (KeyDownSwallowed(*event, [this](int& code, int shift) { emit KeyDown(code, shift); })) return;
    int ch = CaracterTecla(*event);
    if (ch != vbKeyTab && KeyPressSwallowed(*event, ch, [this](int& c) { emit KeyPress(c); })) return;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            QTableWidget::keyPressEvent(event);
            break;
        default:
            event->ignore();
            break;
    }
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && isFixed(index.row(), index.column())) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) emit DblClick();
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    emit GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    emit LostFocus();
}

}  // namespace Ui
