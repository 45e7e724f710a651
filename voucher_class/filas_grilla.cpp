#include "platform/steps.h"
#include "platform/ui/flex_grid.h"
#include "voucher_class/cls_cmn_cptes.h"

// Colours and code searches over a grid's rows. Rows are counted in 32 bits:
// a grid may hold more rows than a 16-bit counter reaches.
namespace {

// Whether a cell holds the code: blanks around either ignored, case
// ignored. Compared in place, without a trimmed copy of each cell.
bool esCodigo(const QString& celda, QStringView buscado) {
    return QStringView(celda).trimmed().compare(buscado, Qt::CaseInsensitive) == 0;
}

// Searches column 0 of the data rows for a code, skipping one row.
bool buscaRepetido(const Ui::FlexGrid& g, const QString& valor, qint32 filaIgnorar, qint32& filaEncontrada) {
    const QStringView buscado = QStringView(valor).trimmed();
    for (int fila = 1; fila < g.Rows(); ++fila) {
        if (fila == filaIgnorar) continue;
        if (esCodigo(g.TextMatrix(fila, 0), buscado)) {
            filaEncontrada = fila;
            return true;
        }
    }
    return false;
}

}  // namespace

void ClsCmnCptes::PintarFila(qint32 Fila, Ui::FlexGrid& MsFlexGrid, long Color) {
    // The current cell moves to the painted row once, keeping its column (a
    // row outside the grid fails here, before anything is painted); the cells
    // are then coloured where they are, not by moving through each of them.
    MsFlexGrid.setRow(Fila);
    for (int col = 0; col < MsFlexGrid.Cols(); ++col) MsFlexGrid.setCellBackColorAt(Fila, col, Color);
}

void ClsCmnCptes::PintarColuma(qint32 Columna, Ui::FlexGrid& MsFlexGrid, qint32 FilaDesde, qint32 FilaHasta,
                               long Color) {
    // Every statement runs whatever the one before it did.
    int filaActual = 0, desde = 0, hasta = -1;
    Steps::runSkipping({
        [&] { filaActual = MsFlexGrid.Row(); },
        [&] { desde = FilaDesde == -1 ? 0 : FilaDesde; },
        [&] { hasta = FilaHasta == -1 ? MsFlexGrid.Rows() - 1 : FilaHasta; },
        [&] {
            for (int fila = desde; fila <= hasta; ++fila) {
                Steps::runSkipping({
                    [&] { MsFlexGrid.setRow(fila); },
                    [&] { MsFlexGrid.setCol(Columna); },
                    [&] { MsFlexGrid.setCellBackColor(Color); },
                });
            }
        },
        [&] { MsFlexGrid.setRow(filaActual); },
    });
}

void ClsCmnCptes::QuitarFila(Ui::FlexGrid& MsFlexGrid, qint32 Fila) {
    if (MsFlexGrid.Rows() > MsFlexGrid.FixedRows() + 1) {
        MsFlexGrid.RemoveItem(Fila);
        return;
    }
    for (int c = 0; c < MsFlexGrid.Cols(); ++c) MsFlexGrid.setTextMatrix(Fila, c, QString());
    MsFlexGrid.setRowData(Fila, 0);
}

bool ClsCmnCptes::ExisteEnGrid(Ui::FlexGrid& MsFlexGrid, const QString& idArt) {
    const QStringView buscado = QStringView(idArt).trimmed();
    for (int fila = 0; fila < MsFlexGrid.Rows(); ++fila)
        if (esCodigo(MsFlexGrid.TextMatrix(fila, 0), buscado)) return true;
    return false;
}

bool ClsCmnCptes::TareaRepetida(Ui::FlexGrid& MSFlexGrid1, const QString& Tarea, qint32 FilaIgnorar,
                                qint32& FilaEncontrada) {
    return buscaRepetido(MSFlexGrid1, Tarea, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::ArticuloRepetido(Ui::FlexGrid& MSFlexGrid2, const QString& Articulo, qint32 FilaIgnorar,
                                   qint32& FilaEncontrada) {
    return buscaRepetido(MSFlexGrid2, Articulo, FilaIgnorar, FilaEncontrada);
}

bool ClsCmnCptes::OtrosConceptosRepetidos(Ui::FlexGrid& MSFlexGrid3, const QString& OtroConcepto, qint32 FilaIgnorar,
                                          qint32& FilaEncontrada) {
    return buscaRepetido(MSFlexGrid3, OtroConcepto, FilaIgnorar, FilaEncontrada);
}
