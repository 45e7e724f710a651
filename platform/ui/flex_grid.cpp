#include "platform/ui/flex_grid.h"

#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>
#include <utility>

#include "platform/error.h"
#include "platform/ui/keys.h"
#include "platform/ui/twips.h"

namespace Ui {

namespace {

// A colour reference as a cell keeps it, without going through a QColor.
QRgb rgbDeReferencia(long referencia) {
    return qRgb(int(referencia & 0xFF), int((referencia >> 8) & 0xFF), int((referencia >> 16) & 0xFF));
}

}  // namespace

QColor ColorDeReferencia(long referencia) { return QColor(rgbDeReferencia(referencia)); }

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
constexpr long kSubscriptOutOfRange = AppError::SubscriptOutOfRange;

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    altoEstandar_ = fontMetrics().height() + 6;
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setRange(0, 0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRows(2);
    setCols(2);
    setCurrentQuietly(1, 0);
    topRow_ = fixedRows_;
}

// No cell event while the grid goes away.
FlexGrid::~FlexGrid() { quiet_ = true; }

void FlexGrid::subindiceFueraDeRango() { throw AppError(kSubscriptOutOfRange, AppError::textoSubindice()); }

const QString& FlexGrid::textoVacio() {
    static const QString vacia;
    return vacia;
}

const FlexGrid::Celda* FlexGrid::cell(int row, int col) const {
    const std::vector<Celda>& celdas = filas_[size_t(row)].celdas;
    return size_t(col) < celdas.size() ? &celdas[size_t(col)] : nullptr;
}

FlexGrid::Celda& FlexGrid::cell(int row, int col) {
    std::vector<Celda>& celdas = filas_[size_t(row)].celdas;
    if (size_t(col) >= celdas.size()) {
        // A row written at all is usually written across: room for every
        // column at once, rather than moving its cells at each wider write.
        if (celdas.capacity() < size_t(cols_)) celdas.reserve(size_t(cols_));
        celdas.resize(size_t(col) + 1);
    }
    return celdas[size_t(col)];
}

int FlexGrid::altoFila(int row) const {
    const int alto = filas_[size_t(row)].alto;
    return alto > 0 ? alto : altoEstandar_;
}

int FlexGrid::RowData(int row) const {
    if (row < 0 || row >= Rows()) throw AppError(kSubscriptOutOfRange, AppError::textoSubindice());
    return filas_[size_t(row)].dato;
}

void FlexGrid::setRowData(int row, int value) {
    if (row < 0 || row >= Rows()) throw AppError(kSubscriptOutOfRange, AppError::textoSubindice());
    filas_[size_t(row)].dato = value;
}

quint64 FlexGrid::nuevaClave() {
    static quint64 ultima = 0;
    return ++ultima;
}

quint64 FlexGrid::ClaveFila(int row) const {
    if (row < 0 || row >= Rows()) throw AppError(kSubscriptOutOfRange, AppError::textoSubindice());
    return filas_[size_t(row)].clave;
}

int FlexGrid::FilaDeClave(quint64 clave) const {
    for (int r = 0; r < Rows(); ++r)
        if (filas_[size_t(r)].clave == clave) return r;
    return -1;
}

void FlexGrid::setRows(int rows) {
    if (rows < 0) throw AppError(kInvalidRow, QStringLiteral("Invalid Row value"));
    const int row = Row(), col = Col();
    filas_.resize(size_t(rows));
    // Rows added at the end leave the current cell where it was.
    if (rows > 0 && cols_ > 0)
        setCurrentQuietly(std::clamp(row, 0, rows - 1), std::max(col, 0));
    else
        row_ = col_ = -1;
    updateScrollBars();
    viewport()->update();
}

void FlexGrid::setCols(int cols) {
    if (cols < 0) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    const int row = Row(), col = Col();
    if (cols < cols_)
        for (Fila& fila : filas_)
            if (fila.celdas.size() > size_t(cols)) fila.celdas.resize(size_t(cols));
    cols_ = cols;
    anchos_.resize(size_t(cols), TwipsToPixels(960));
    alineaciones_.resize(size_t(cols), flexAlignGeneral);
    if (cols > 0 && Rows() > 0)
        setCurrentQuietly(std::max(row, 0), std::clamp(col, 0, cols - 1));
    else
        row_ = col_ = -1;
    updateScrollBars();
    viewport()->update();
}

void FlexGrid::setFixedRows(int rows) {
    if (rows < 0 || rows > Rows()) throw AppError(kInvalidRow, QStringLiteral("Invalid Row value"));
    fixedRows_ = rows;
    updateScrollBars();
    viewport()->update();
}

void FlexGrid::setFixedCols(int cols) {
    if (cols < 0 || cols > cols_) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    fixedCols_ = cols;
    viewport()->update();
}

int FlexGrid::Row() const {
    if (leavingRow_ >= 0) return leavingRow_;
    return row_ >= 0 ? row_ : std::min(fixedRows_, std::max(Rows() - 1, 0));
}

int FlexGrid::Col() const {
    if (leavingCol_ >= 0) return leavingCol_;
    return col_ >= 0 ? col_ : std::min(fixedCols_, std::max(cols_ - 1, 0));
}

void FlexGrid::setRow(int row) {
    if (row < 0 || row >= Rows()) throw AppError(kInvalidRow, QStringLiteral("Invalid Row value"));
    moveTo(row, Col());
}

void FlexGrid::setCol(int col) {
    if (col < 0 || col >= cols_) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    moveTo(Row(), col);
}

void FlexGrid::repintaCelda(int row, int col) {
    const QRect r = cellRect(row, col);
    if (!r.isEmpty()) viewport()->update(r);
}

void FlexGrid::moveTo(int row, int col, bool quiet) {
    if (row == row_ && col == col_) return;
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;  // no cell to make current
    const int previousRow = row_, previousCol = col_;
    row_ = row;
    col_ = col;
    if (aLaVista()) {
        if (previousRow >= 0 && previousRow < Rows() && previousCol < cols_) repintaCelda(previousRow, previousCol);
        ensureVisible(row, col);
        repintaCelda(row, col);
    } else {
        scrollOnShow_ = true;
    }
    // (With its signals blocked, as while a save walks it, nobody hears.)
    if (quiet || quiet_ || signalsBlocked()) return;
    if (previousRow >= 0 && previousCol >= 0) {
        leavingRow_ = previousRow;
        leavingCol_ = previousCol;
        emit LeaveCell();
        leavingRow_ = leavingCol_ = -1;
    }
    emit EnterCell();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    checkCell(row, col);
    if (text.isEmpty() && !std::as_const(*this).cell(row, col)) return;
    Celda& celda = cell(row, col);
    celda.texto = text;
    celda.ancho = -1;
    if (aLaVista()) repintaCelda(row, col);
}

QString FlexGrid::TextArray(int index) const {
    if (cols_ == 0) throw AppError(kSubscriptOutOfRange, AppError::textoSubindice());
    return TextMatrix(index / cols_, index % cols_);
}

void FlexGrid::setTextArray(int index, const QString& text) {
    if (cols_ == 0) throw AppError(kSubscriptOutOfRange, AppError::textoSubindice());
    setTextMatrix(index / cols_, index % cols_, text);
}

int FlexGrid::ColWidth(int col) const {
    if (col < 0 || col >= cols_) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    return PixelsToTwips(anchos_[size_t(col)]);
}

int FlexGrid::AnchoNecesario(int col) const {
    if (col < 0 || col >= cols_) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    const std::pair<int, int> fijas{fixedRows_, fixedCols_};
    if (font() != fuenteAnchos_ || style() != estiloAnchos_ || logicalDpiX() != dpiAnchos_ || fijas != fijasAnchos_) {
        // Nothing was measured before the first time.
        if (estiloAnchos_)
            for (const Fila& fila : filas_)
                for (const Celda& celda : fila.celdas) celda.ancho = -1;
        fuenteAnchos_ = font();
        estiloAnchos_ = style();
        dpiAnchos_ = logicalDpiX();
        fijasAnchos_ = fijas;
        margenesAnchos_ = {-1, -1};
    }
    QStyleOptionViewItem base;
    base.initFrom(viewport());
    base.font = font();
    base.fontMetrics = fontMetrics();
    base.textElideMode = Qt::ElideNone;
    base.widget = this;
    base.features = QStyleOptionViewItem::HasDisplay;
    QFont negrita = font();
    negrita.setBold(true);
    // The pixels a text needs as the style lays it out in a cell, which
    // leaves its right pixel to the grid line.
    const auto mide = [&](const QString& texto, bool enNegrita) {
        QStyleOptionViewItem option = base;
        option.text = texto;
        if (enNegrita) {
            option.font = negrita;
            option.fontMetrics = QFontMetrics(negrita);
        }
        return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width() + 1;
    };
    // Laying a text out (shaping it) costs far more than adding up its
    // letters' advances, and a long column holds many texts of about the
    // same width. Each cell first gets a ceiling: its letters' advances,
    // the style's margins and room for what shaping may add (kerning pairs
    // never come near 2 pixels and 3% of the text). The style then lays
    // out only the texts whose ceiling passes the widest text laid out so
    // far, widest first.
    const QFontMetricsF letras[2] = {QFontMetricsF(font()), QFontMetricsF(negrita)};
    // The advances of the Latin-1 letters at hand (-1 until asked), and of
    // the few others.
    std::array<std::array<qreal, 256>, 2> latinas;
    for (auto& a : latinas) a.fill(-1);
    QHash<char16_t, qreal> otras[2];
    const auto techo = [&](const Celda& celda) {
        const int n = celda.negrita ? 1 : 0;
        qreal suma = 0;
        for (const QChar ch : celda.texto) {
            const char16_t u = ch.unicode();
            // Control characters (a line break, a tab), marks and scripts that
            // join their letters are laid out otherwise than letter by letter:
            // such a text is measured whole.
            if (u < 0x20 || (u >= 0x7F && u < 0xA0)) return -1;
            if (u < 0x100) {
                qreal& avance = latinas[n][u];
                if (avance < 0) avance = letras[n].horizontalAdvance(ch);
                suma += avance;
                continue;
            }
            if (u >= 0x0590 || ch.isMark() || ch.category() == QChar::Other_Control) return -1;
            auto avance = otras[n].constFind(u);
            if (avance == otras[n].constEnd()) avance = otras[n].insert(u, letras[n].horizontalAdvance(ch));
            suma += *avance;
        }
        if (margenesAnchos_[n] < 0) margenesAnchos_[n] = mide(QStringLiteral("x"), n) - letras[n].horizontalAdvance(u'x');
        return int(std::ceil(suma * 1.03 + 2 + margenesAnchos_[n]));
    };
    // Each cell with whether it is a caption, which is measured otherwise.
    std::vector<std::pair<const Celda*, bool>> celdas;
    for (int row = 0; row < Rows(); ++row) {
        const Celda* celda = cell(row, col);
        if (!celda || celda->texto.isEmpty()) continue;
        if (celda->ancho < 0) {
            celda->exacto = -1;
            if (isFixed(row, col)) {
                // A caption fits when it fits between the cell's edge lines.
                celda->exacto = fontMetrics().horizontalAdvance(celda->texto) + 4;
                celda->ancho = celda->exacto;
            } else {
                celda->ancho = techo(*celda);
                if (celda->ancho < 0) celda->exacto = celda->ancho = mide(celda->texto, celda->negrita);
            }
        }
        celdas.emplace_back(celda, isFixed(row, col));
    }
    std::sort(celdas.begin(), celdas.end(), [](const auto& a, const auto& b) { return a.first->ancho > b.first->ancho; });
    // At most this many distinct texts are laid out for one column: past
    // them, the next ceiling stands for the rest (a column of codes of one
    // length is a few pixels wider than its widest code, not laid out whole).
    constexpr int kTextosMedidos = 8;
    // What a text was laid out in before is kept, but counts as laid out
    // here too: the width comes out the same whatever was measured before.
    QHash<std::pair<QString, int>, int> medidos;
    int ancho = 0;
    for (const auto& [celda, titulo] : celdas) {
        if (celda->ancho <= ancho) break;
        const std::pair<QString, int> clave{celda->texto, (celda->negrita ? 2 : 0) + (titulo ? 1 : 0)};
        auto medido = medidos.constFind(clave);
        if (medido == medidos.constEnd()) {
            if (medidos.size() == kTextosMedidos) {
                ancho = celda->ancho;
                break;
            }
            medido = medidos.insert(clave, celda->exacto >= 0 ? celda->exacto : mide(celda->texto, celda->negrita));
        }
        celda->exacto = *medido;
        ancho = std::max(ancho, celda->exacto);
    }
    return PixelsToTwips(ancho);
}

void FlexGrid::setColWidth(int col, int twips) {
    if (col < 0 || col >= cols_) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    anchos_[size_t(col)] = TwipsToPixels(std::max(twips, 0));
    updateScrollBars();
    viewport()->update();
}

int FlexGrid::RowHeight(int row) const {
    if (row < 0 || row >= Rows()) throw AppError(kInvalidRow, QStringLiteral("Invalid Row value"));
    return PixelsToTwips(altoFila(row));
}

void FlexGrid::setRowHeight(int row, int twips) {
    if (row < 0 || row >= Rows()) throw AppError(kInvalidRow, QStringLiteral("Invalid Row value"));
    filas_[size_t(row)].alto = std::max(TwipsToPixels(twips), 1);
    updateScrollBars();
    viewport()->update();
}

int FlexGrid::ColAlignment(int col) const {
    if (col < 0 || col >= cols_) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    return alineaciones_[size_t(col)];
}

void FlexGrid::setColAlignment(int col, int alignment) {
    if (col < 0 || col >= cols_) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
        throw AppError(AppError::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
    alineaciones_[size_t(col)] = alignment;
    viewport()->update();
}

long FlexGrid::CellBackColor() const {
    const int row = Row(), col = Col();
    checkCell(row, col);
    const Celda* c = cell(row, col);
    if (c && c->conFondo) return ReferenciaDeColor(QColor(c->fondo));
    return ReferenciaDeColor(palette().color(isFixed(row, col) ? QPalette::Button : QPalette::Base));
}

void FlexGrid::setCellBackColor(long colour) { setCellBackColorAt(Row(), Col(), colour); }

void FlexGrid::setCellBackColorAt(int row, int col, long colour) {
    checkCell(row, col);
    Celda& c = cell(row, col);
    c.fondo = rgbDeReferencia(colour);
    c.conFondo = true;
    if (aLaVista()) repintaCelda(row, col);
}

bool FlexGrid::CellFontBold() const {
    const int row = Row(), col = Col();
    checkCell(row, col);
    const Celda* c = cell(row, col);
    return (c && c->negrita) || font().bold();
}

void FlexGrid::setCellFontBold(bool bold) {
    const int row = Row(), col = Col();
    checkCell(row, col);
    Celda& celda = cell(row, col);
    celda.negrita = bold;
    celda.ancho = -1;
    if (aLaVista()) repintaCelda(row, col);
}

long FlexGrid::CellForeColor() const {
    const int row = Row(), col = Col();
    checkCell(row, col);
    const Celda* c = cell(row, col);
    if (c && c->conTinta) return ReferenciaDeColor(QColor(c->tinta));
    return ReferenciaDeColor(palette().color(isFixed(row, col) ? QPalette::ButtonText : QPalette::Text));
}

void FlexGrid::setCellForeColor(long colour) {
    const int row = Row(), col = Col();
    checkCell(row, col);
    Celda& c = cell(row, col);
    c.tinta = rgbDeReferencia(colour);
    c.conTinta = true;
    if (aLaVista()) repintaCelda(row, col);
}

// ---- Geometry ---------------------------------------------------------------

int FlexGrid::headerHeight() const {
    int height = 0;
    for (int r = 0, n = std::min(fixedRows_, Rows()); r < n; ++r) height += altoFila(r);
    return height;
}

int FlexGrid::altoDatos() const { return std::max(viewport()->height() - headerHeight(), 0); }

int FlexGrid::anchoTotal() const {
    int width = 0;
    for (int w : anchos_) width += w;
    return width;
}

int FlexGrid::columnLeft(int col) const {
    int x = 0;
    for (int c = 0; c < col; ++c) x += anchos_[size_t(c)];
    return x;
}

int FlexGrid::filasQueCaben(int top) const {
    const int room = altoDatos();
    int fit = 0;
    for (int r = top, height = 0; r < Rows(); ++r) {
        height += altoFila(r);
        if (height > room) break;
        ++fit;
    }
    return fit;
}

int FlexGrid::maxTopRow() const {
    const int rows = Rows();
    if (rows <= fixedRows_) return fixedRows_;
    const int room = altoDatos();
    int top = rows;
    for (int height = 0; top > fixedRows_;) {
        height += altoFila(top - 1);
        if (height > room) break;
        --top;
    }
    // At least the last row is in view, however tall it is.
    return std::min(top, rows - 1);
}

int FlexGrid::topRowEnVista() const { return std::clamp(topRow_, fixedRows_, std::max(maxTopRow(), fixedRows_)); }

// Scrolled to the end, the view shows the last row whole at the bottom and,
// above the rows that fit, as much of one more row as there is room for.
FlexGrid::Vista FlexGrid::vista() const {
    const int maxTop = maxTopRow();
    const int top = std::clamp(topRow_, fixedRows_, std::max(maxTop, fixedRows_));
    if (top < maxTop || Rows() <= fixedRows_) return {top, 0};
    const int room = altoDatos();
    int first = Rows(), height = 0;
    while (first > fixedRows_ && height < room) height += altoFila(--first);
    // A last row taller than the view shows from its top.
    if (first == Rows() - 1) return {first, 0};
    return {first, std::min(room - height, 0)};
}

QRect FlexGrid::cellRect(int row, int col) const {
    if (row < 0 || row >= Rows() || col < 0 || col >= cols_ || anchos_[size_t(col)] <= 0) return {};
    const int x = columnLeft(col) - horizontalScrollBar()->value();
    int y = 0;
    if (row < fixedRows_) {
        for (int r = 0; r < row; ++r) y += altoFila(r);
    } else {
        const Vista v = vista();
        if (row < v.first) return {};
        y = headerHeight() + v.y;
        const int bottom = viewport()->height();
        for (int r = v.first; r < row; ++r) {
            y += altoFila(r);
            if (y >= bottom) return {};
        }
    }
    return QRect(x, y, anchos_[size_t(col)], altoFila(row));
}

int FlexGrid::rowAt(int y) const {
    if (y < 0) return -1;
    int top = 0;
    for (int r = 0, n = std::min(fixedRows_, Rows()); r < n; ++r) {
        top += altoFila(r);
        if (y < top) return r;
    }
    const Vista v = vista();
    top += v.y;
    for (int r = v.first; r < Rows(); ++r) {
        top += altoFila(r);
        if (y < top) return r;
    }
    return -1;
}

int FlexGrid::columnAt(int x) const {
    x += horizontalScrollBar()->value();
    if (x < 0) return -1;
    int left = 0;
    for (int c = 0; c < cols_; ++c) {
        left += anchos_[size_t(c)];
        if (x < left) return c;
    }
    return -1;
}

int FlexGrid::CellLeft() const {
    return PixelsToTwips(viewport()->x() + columnLeft(Col()) - horizontalScrollBar()->value());
}

int FlexGrid::CellTop() const {
    const int row = Row();
    int y = 0;
    if (row < fixedRows_) {
        for (int r = 0; r < row; ++r) y += altoFila(r);
    } else {
        // A row above the first in view lies above the data, as far as the rows between.
        const Vista v = vista();
        y = headerHeight() + v.y;
        for (int r = v.first; r < row; ++r) y += altoFila(r);
        for (int r = row; r < v.first; ++r) y -= altoFila(r);
    }
    return PixelsToTwips(viewport()->y() + y);
}

int FlexGrid::CellWidth() const {
    const int col = Col();
    return col < cols_ ? PixelsToTwips(anchos_[size_t(col)]) : 0;
}

int FlexGrid::CellHeight() const { return RowHeight(Row()); }

int FlexGrid::Left() const { return PixelsToTwips(x()); }
int FlexGrid::Top() const { return PixelsToTwips(y()); }
int FlexGrid::Width() const { return PixelsToTwips(width()); }
void FlexGrid::setWidth(int twips) { resize(TwipsToPixels(twips), height()); }
int FlexGrid::Height() const { return PixelsToTwips(height()); }

void FlexGrid::Move(int left, int top, int width, int height) { setGeometry(TwipsRect(left, top, width, height)); }

int FlexGrid::TopRow() const { return Rows() > fixedRows_ ? vista().first : fixedRows_; }

void FlexGrid::setTopRow(int row) {
    if (row < 0 || row >= Rows()) throw AppError(kInvalidRow, QStringLiteral("Invalid Row value"));
    if (row < fixedRows_) return;  // the header rows are always in view above the data
    topRow_ = std::min(row, maxTopRow());
    updateScrollBars();
    viewport()->update();
}

int FlexGrid::LeftCol() const { return std::max(columnAt(0), 0); }

void FlexGrid::setLeftCol(int col) {
    if (col < 0 || col >= cols_) throw AppError(kInvalidCol, QStringLiteral("Invalid Col value"));
    horizontalScrollBar()->setValue(columnLeft(col));
    viewport()->update();
}

void FlexGrid::MuestraCeldaActual() {
    if (row_ < 0 || col_ < 0) return;
    if (aLaVista())
        ensureVisible(row_, col_);
    else
        scrollOnShow_ = true;
}

void FlexGrid::ensureVisible(int row, int col) {
    const int before = topRowEnVista();
    if (row >= fixedRows_ && row < Rows()) {
        if (row < before) {
            topRow_ = row;
        } else {
            // The row shows whole at the bottom of the view, or at its top
            // when it is taller than the view.
            int first = row, height = altoFila(row);
            const int room = altoDatos();
            while (first > before && height + altoFila(first - 1) <= room) height += altoFila(--first);
            topRow_ = first;
        }
    }
    if (col >= 0 && col < cols_ && anchos_[size_t(col)] > 0) {
        QScrollBar* bar = horizontalScrollBar();
        const int left = columnLeft(col), right = left + anchos_[size_t(col)];
        const int width = viewport()->width();
        if (left < bar->value())
            bar->setValue(left);
        else if (right > bar->value() + width)
            bar->setValue(std::min(left, right - width));
    }
    if (topRowEnVista() != before) {
        updateScrollBars();
        viewport()->update();
    }
}

// The vertical bar takes a step per data row: its value is the first data
// row in view, up to the one from which the last row shows whole. A bar that
// comes or goes changes the room, so the ranges are set again until it stays.
void FlexGrid::updateScrollBars() {
    // A grid out of sight sets its bars when it shows: a bar's every change
    // of range queues work for the event loop, which would pile up over a
    // grid filled row by row before it is shown.
    if (actualizandoBarras_ || !aLaVista()) return;
    actualizandoBarras_ = true;
    for (int pass = 0; pass < 3; ++pass) {
        const QSize room = viewport()->size();
        const int top = topRowEnVista();
        QScrollBar* bar = verticalScrollBar();
        const int maxTop = maxTopRow();
        const bool vertical = Rows() > fixedRows_ && maxTop > fixedRows_;
        if (!vertical) {
            bar->setRange(0, 0);
        } else {
            bar->setRange(fixedRows_, maxTop);
            bar->setPageStep(std::max(filasQueCaben(top), 1));
            bar->setValue(top);
        }
        topRow_ = top;
        QScrollBar* hbar = horizontalScrollBar();
        const int width = room.width();
        const int hidden = anchoTotal() - width;
        hbar->setPageStep(std::max(width, 1));
        hbar->setRange(0, std::max(hidden, 0));
        // A bar shows only while there is something to scroll, from now on
        // (not once the event loop gets to it): a picture of the grid taken
        // straight after a change shows it as it is.
        const auto policy = [](bool on) { return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; };
        if (verticalScrollBarPolicy() != policy(vertical)) setVerticalScrollBarPolicy(policy(vertical));
        if (horizontalScrollBarPolicy() != policy(hidden > 0)) setHorizontalScrollBarPolicy(policy(hidden > 0));
        if (viewport()->size() == room) break;
    }
    actualizandoBarras_ = false;
}

void FlexGrid::scrollContentsBy(int, int) {
    if (!actualizandoBarras_ && verticalScrollBar()->maximum() > 0) topRow_ = verticalScrollBar()->value();
    viewport()->update();
}

void FlexGrid::setRedraw(bool redraw) {
    setUpdatesEnabled(redraw);
    if (!redraw) return;
    // What changed while the grid did not draw is put in view now, as when
    // it shows.
    updateScrollBars();
    if (scrollOnShow_ && isVisible()) {
        scrollOnShow_ = false;
        if (row_ >= 0 && col_ >= 0) ensureVisible(row_, col_);
    }
    Refresh();
}

void FlexGrid::Clear() {
    for (Fila& fila : filas_) fila.celdas.clear();
    Refresh();
}

void FlexGrid::Refresh() { viewport()->update(); }

void FlexGrid::AddItem(const QString& text, int index) {
    if (index > Rows()) throw AppError(kSubscriptOutOfRange, AppError::textoSubindice());
    const int row = index < 0 ? Rows() : index;
    const int current = Row(), col = Col();
    Fila fila;
    if (!text.isEmpty()) {
        const QStringList parts = text.split(u'\t');
        const int n = std::min(int(parts.size()), cols_);
        fila.celdas.resize(size_t(n));
        for (int c = 0; c < n; ++c) fila.celdas[size_t(c)].texto = parts.at(c);
    }
    filas_.insert(filas_.begin() + row, std::move(fila));
    if (cols_ > 0) setCurrentQuietly(std::clamp(current, 0, Rows() - 1), std::max(col, 0));
    updateScrollBars();
    viewport()->update();
}

void FlexGrid::RemoveItem(int index) {
    if (index < 0 || index >= Rows()) throw AppError(kSubscriptOutOfRange, AppError::textoSubindice());
    if (index >= fixedRows_ && Rows() - fixedRows_ <= 1)
        throw AppError(kCannotRemoveLastRow, QStringLiteral("Cannot remove last non-fixed row"));
    const int current = Row(), col = Col();
    filas_.erase(filas_.begin() + index);
    if (Rows() > 0 && cols_ > 0)
        setCurrentQuietly(std::clamp(current, 0, Rows() - 1), std::clamp(col, 0, cols_ - 1));
    else
        row_ = col_ = -1;
    updateScrollBars();
    viewport()->update();
}

// ---- Painting ---------------------------------------------------------------

namespace {

// A header cell, as the desktop paints column headers: raised, with a line at
// its right and bottom edges and its caption centred.
void pintaEncabezado(QPainter& painter, const QWidget* grid, const QRect& rect, const QString& text,
                     const QColor* fondo, const QColor* tinta, int section) {
    QStyle* style = grid->style();
    QStyleOptionHeader header;
    header.initFrom(grid);
    header.rect = rect;
    header.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
    header.orientation = Qt::Horizontal;
    header.position = QStyleOptionHeader::Middle;
    header.section = section;
    style->drawControl(QStyle::CE_HeaderSection, &header, &painter, grid);
    if (fondo) painter.fillRect(rect.adjusted(0, 0, -1, -1), *fondo);
    painter.save();
    painter.setPen(grid->palette().color(QPalette::Mid));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.restore();
    // A caption that fits its column shows whole and centred; a wider one
    // starts at the left edge and is cut at the right one.
    const int textWidth = grid->fontMetrics().horizontalAdvance(text);
    QRect textRect = rect;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (textWidth > textRect.width()) {
        textRect.setLeft(textRect.left() + 1);
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    painter.save();
    painter.setClipRect(rect);
    painter.setPen(tinta ? *tinta : grid->palette().color(QPalette::ButtonText));
    painter.setFont(grid->font());
    painter.drawText(textRect, int(alignment), text);
    painter.restore();
}

}  // namespace

void FlexGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const int width = viewport()->width(), height = viewport()->height();
    const int scrollX = horizontalScrollBar()->value();

    // The options every data cell starts from, as an item view sets them.
    QStyleOptionViewItem base;
    base.initFrom(viewport());
    base.state &= ~QStyle::State_MouseOver;
    if (!hasFocus()) base.state &= ~QStyle::State_Active;
    base.state &= ~QStyle::State_HasFocus;
    base.font = font();
    base.fontMetrics = fontMetrics();
    base.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // A text wider than its cell is cut at the cell's edge, never shortened
    // with an ellipsis: columns are sized to the texts they are meant to hold.
    base.textElideMode = Qt::ElideNone;
    base.showDecorationSelected = style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this);
    base.widget = this;
    base.features = QStyleOptionViewItem::HasDisplay;
    base.palette.setCurrentColorGroup(isEnabled() ? QPalette::Normal : QPalette::Disabled);
    const QColor gridColour = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &base, this)));
    const bool focused = hasFocus();

    // The columns in view and where each starts.
    struct Columna {
        int col, x, w;
    };
    std::vector<Columna> columnas;
    int contentRight = -scrollX;
    for (int c = 0, x = -scrollX; c < cols_; ++c) {
        const int w = anchos_[size_t(c)];
        if (w > 0 && x + w > 0 && x < width) columnas.push_back({c, x, w});
        x += w;
        contentRight = x;
    }

    auto pintaFila = [&](int row, int y, int h, bool encabezado) {
        const QRect rowRect(0, y, width, h);
        if (!rowRect.intersects(dirty)) return;
        for (const Columna& col : columnas) {
            const QRect rect(col.x, y, col.w, h);
            if (!rect.intersects(dirty)) continue;
            const Celda* celda = std::as_const(*this).cell(row, col.col);
            const QString& text = celda ? celda->texto : QString();
            QColor fondo, tinta;
            if (celda && celda->conFondo) fondo = QColor(celda->fondo);
            if (celda && celda->conTinta) tinta = QColor(celda->tinta);
            if (encabezado) {
                pintaEncabezado(painter, this, rect, text, fondo.isValid() ? &fondo : nullptr,
                                tinta.isValid() ? &tinta : nullptr, col.col);
                continue;
            }
            // A data row's cell leaves its right and bottom pixel to the grid line.
            const QRect inner(rect.x(), rect.y(), rect.width() - 1, rect.height() - 1);
            if (isFixed(row, col.col)) {
                pintaEncabezado(painter, this, inner, text, fondo.isValid() ? &fondo : nullptr,
                                tinta.isValid() ? &tinta : nullptr, col.col);
                continue;
            }
            QStyleOptionViewItem option = base;
            option.rect = inner;
            option.text = text;
            option.displayAlignment = alineacionQt(alineaciones_[size_t(col.col)], text);
            if (fondo.isValid()) option.backgroundBrush = fondo;
            if (tinta.isValid()) option.palette.setBrush(QPalette::Text, tinta);
            if (celda && celda->negrita) {
                option.font.setBold(true);
                option.fontMetrics = QFontMetrics(option.font);
            }
            if (row == row_ && col.col == col_) {
                option.state |= QStyle::State_Selected;
                if (focused) option.state |= QStyle::State_HasFocus;
            }
            // The common style draws a row's panel only under a selection.
            if (option.state & QStyle::State_Selected || !pintor_.comun(style()))
                style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
            pintor_.pinta(&painter, option);
        }
    };

    // The data rows from the first in view, and the grid lines over them;
    // then the header rows at the top, over any row scrolled in part under
    // them (a cell's painting clips to the cell alone).
    const int fixed = std::min(fixedRows_, Rows());
    const int dataTop = headerHeight();
    const Vista v = vista();
    int y = dataTop + v.y;
    std::vector<int> bottoms;
    for (int r = v.first; r < Rows() && y < height && fixed < Rows(); ++r) {
        const int h = altoFila(r);
        pintaFila(r, y, h, false);
        y += h;
        bottoms.push_back(y - 1);
    }
    if (!bottoms.empty()) {
        painter.save();
        painter.setClipRect(QRect(0, dataTop, width, std::max(height - dataTop, 0)));
        painter.setPen(QPen(gridColour, 1, Qt::SolidLine));
        const int right = std::min(contentRight - 1, width - 1);
        for (int b : bottoms) painter.drawLine(0, b, right, b);
        for (const Columna& col : columnas) painter.drawLine(col.x + col.w - 1, dataTop, col.x + col.w - 1, y - 1);
        painter.restore();
    }
    if (v.y < 0 && dataTop > 0) painter.fillRect(QRect(0, 0, width, dataTop), palette().color(QPalette::Base));
    for (int r = 0, top = 0; r < fixed && top < height; ++r) {
        const int h = altoFila(r);
        pintaFila(r, top, h, true);
        top += h;
    }
}

// ---- Keys and mouse ---------------------------------------------------------

// The next column that shows from `from` on in the direction of `step`, or -1.
int FlexGrid::columnaVisible(int from, int step) const {
    for (int c = from; c >= 0 && c < cols_; c += step)
        if (anchos_[size_t(c)] > 0) return c;
    return -1;
}

// No key lands on a header row: a move along one goes nowhere, a move up
// stops at the first data row, and a jump to the top (or down from a header
// row the code made current) lands on the first data row. Hidden columns are
// stepped over.
QPoint FlexGrid::destinoDeTecla(int key, Qt::KeyboardModifiers modifiers) const {
    const int rows = Rows();
    if (row_ < 0 || col_ < 0 || fixedRows_ >= rows) return {-1, -1};
    int row = row_, col = col_;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool enEncabezado = row < fixedRows_;
    const int page = std::max(filasQueCaben(topRowEnVista()), 1);
    switch (key) {
        case Qt::Key_Left:
            // The fixed columns are headings, as the header rows are: the
            // cursor stops short of them.
            col = columnaVisible(col - 1, -1);
            if (col < fixedCols_ && !enEncabezado) return {-1, -1};
            break;
        case Qt::Key_Right:
            col = columnaVisible(col + 1, 1);
            break;
        case Qt::Key_Up:
            if (enEncabezado) return {-1, -1};
            row = std::max(row - 1, fixedRows_);
            break;
        case Qt::Key_Down:
            row = enEncabezado ? fixedRows_ : std::min(row + 1, rows - 1);
            break;
        case Qt::Key_PageUp:
            row = enEncabezado ? fixedRows_ : std::max(row - page, fixedRows_);
            break;
        case Qt::Key_PageDown:
            row = enEncabezado ? fixedRows_ : std::min(row + page, rows - 1);
            break;
        case Qt::Key_Home:
            col = columnaVisible(enEncabezado ? 0 : fixedCols_, 1);
            if (ctrl) row = fixedRows_;
            break;
        case Qt::Key_End:
            col = columnaVisible(cols_ - 1, -1);
            if (ctrl) row = rows - 1;
            break;
        default:
            return {-1, -1};
    }
    if (col < 0) return {-1, -1};
    if (row < fixedRows_ && (row != row_ || col != col_)) {
        // Along a header row, without leaving it: nowhere.
        return {-1, -1};
    }
    return {col, row};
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
        case Qt::Key_End: {
            event->accept();
            const QPoint to = destinoDeTecla(event->key(), event->modifiers());
            if (to.y() >= 0) moveTo(to.y(), to.x());
            break;
        }
        default:
            event->ignore();
            break;
    }
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    event->accept();
    pressed_ = false;
    // A click that gave the grid the keyboard goes to the cell the user saw
    // under the pointer: a handler of the focus (an open edit taken, its
    // line brought into view) may have scrolled the grid before the press
    // arrives, and the view goes back to where it was.
    if (const int top = std::exchange(topRowAlClic_, -1); top >= 0 && top < Rows()) {
        if (top != topRow_) {
            topRow_ = top;
            updateScrollBars();
            viewport()->update();
        }
        horizontalScrollBar()->setValue(izquierdaAlClic_);
    }
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y()), col = columnAt(at.x());
    if (row < 0 || col < 0 || isFixed(row, col)) return;
    pressed_ = true;
    moveTo(row, col);
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y()), col = columnAt(at.x());
    if (row < 0 || col < 0 || isFixed(row, col)) return;
    moveTo(row, col);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    pressed_ = false;
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at.y()), col = columnAt(at.x());
    if (row >= fixedRows_ && col >= 0) emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) emit DblClick();
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // A click gives the keyboard just before its press reaches the grid
    // (a click on a scroll bar never reaches it: the view kept is forgotten
    // once the events of the moment have run).
    const bool clic = event->reason() == Qt::MouseFocusReason;
    if (clic) {
        topRowAlClic_ = topRow_;
        izquierdaAlClic_ = horizontalScrollBar()->value();
    }
    emit GotFocus();
    // Armed once the focus's handlers have run: one of them may open a
    // dialog, whose own loop would otherwise forget the view before the
    // press it was given for arrives.
    if (clic) QTimer::singleShot(0, this, [this] { topRowAlClic_ = -1; });
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    emit LostFocus();
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void FlexGrid::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    updateScrollBars();
    if (scrollOnShow_) {
        scrollOnShow_ = false;
        if (row_ >= 0 && col_ >= 0) ensureVisible(row_, col_);
    }
}

}  // namespace Ui
