/*
 * Fills the positions dialog from the balance table and turns an earlier or a proposed choice into
 * quantities per row. The opener's mode flags decide which query runs and which columns show, so
 * they must be set before CargaDatos, which prepares the grid, appends the balance rows and then
 * the row for unplaced stock. Quantities are put in only after that, either matched from the
 * earlier pipe lists or dealt out from the top until the requested amount is covered. The cells
 * are the working store: amounts are written as regional text and read back from there, and
 * filaDeposito_ remembers which row is no real position.
 */
#include "lots/frm_lote_y_posicion.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QStyle>

#include "common/globals.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "common/window_setup.h"
#include "platform/db/conexion_bd.h"
#include "platform/error.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "stock_posting/stock.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/errores_cptes.h"

namespace {

// Cells hold numbers as the region writes them and are read back the same way.
double lee(const QString& texto) { return Numeros::ValorRegional(texto); }
QString escribe(double valor) { return Numeros::TextoPorDefecto(valor); }

// The code is fitted to its column's width before it is quoted, 4 for a depot and 25 for an
// article, so both balance queries compare codes in one form.
QString literal(const QString& codigo, int ancho) {
    return Db::ConexionBD::FormateaLiteral(Utilidades::FormateaCodigo(codigo, ancho), QStringLiteral("'"));
}

// First letter of each word upper case, the rest lower case.
QString tipoTitulo(const QString& texto) {
    // Everything is lowered first, so the loop only has to raise the letters that begin a word.
    QString resultado = texto.toLower();
    bool inicio = true;
    for (QChar& c : resultado) {
        // A digit counts as part of a word and uses up its start: "CINTA 3M X20" becomes "Cinta 3m
        // X20". Any other sign, not just a blank, makes the next letter a capital.
        if (c.isLetterOrNumber()) {
            if (inicio) c = c.toUpper();
            inicio = false;
        } else {
            inicio = true;
        }
    }
    return resultado;
}

}  // namespace

// The buttons are measured for an 8-point caption, as the lots dialog's: a
// desktop text is taller than they are.
FrmLoteyPosicion::FrmLoteyPosicion(QWidget* parent)
    : DialogoGrillaLotes(
          {.nombre = QStringLiteral("FrmLoteyPosicion"),
           .titulo = QStringLiteral("Posiciones"),
           .botones = {{QStyle::SP_ArrowDown, "Llenar las demas celdas con el valor de las seleccionadas (F3)",
                        Qt::Key_F3},
                       {QStyle::SP_DialogResetButton, "Blanquear las Celdas a partir de la celda seleccionada (F4)",
                        Qt::Key_F4},
                       {QStyle::SP_BrowserReload, "Proponer Automaticamente (F5)", Qt::Key_F5}},
           .textoAceptar = QStringLiteral("&Aceptar"),
           .ayudaAceptar = QStringLiteral("Aceptar (F2)"),
           .columnaCantidad = ColCantidad,
           .puntosLetra = 8},
          parent) {
    // The shortcut is a child of the dialog, which therefore deletes it, and it takes the same
    // path as the accept button.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, [this] { CmdAceptar_Click(); });
    // The opener has set none of the public members yet at this point, so whatever depends on the
    // mode, depot or article has to wait for CargaDatos.
    Form_Load();
}

FrmLoteyPosicion::~FrmLoteyPosicion() = default;

// The order of the steps matters: EsPosicionYLote is worked out first because the title, the query
// and the matching of earlier choices read it, and the widths are fitted last, when the cells have
// their texts.
void FrmLoteyPosicion::CargaDatos() {
    Steps::runSkipping(
        {[&] { EsPosicionYLote = EsPosicion && EsLote; },
         [&] {
             // The combined mode is tested first, since EsPosicion alone is true in it as well and
             // would give the shorter title.
             if (EsPosicionYLote)
                 setWindowTitle(QStringLiteral("Posiciones y Lotes (Deposito: ") + Deposito + u')');
             else if (EsPosicion)
                 setWindowTitle(QStringLiteral("Posiciones (Deposito: ") + Deposito + u')');
             else if (EsLote)
                 setWindowTitle(QStringLiteral("Números de Lote (Deposito: ") + Deposito + u')');
         },
         [&] { lblArticulo->setText(tipoTitulo(ArticuloDescripcion)); },
         [&] {
             // The grid is cut back to its heading first, because the loading methods append after
             // whatever rows they find.
             InicializaGrid();
             VerificaAnteriores();
         },
         [&] {
             // The cursor goes to the quantity of the last row. With no balances that is the
             // heading row, on which MsflexGridEdt refuses to open the editor.
             MSFlexGrid1->setRow(MSFlexGrid1->Rows() - 1);
             MSFlexGrid1->setCol(ColCantidad);
         },
         [&] { AjustaAnchoColumnas(); }});
}

void FrmLoteyPosicion::InicializaGrid() {
    Ui::FlexGrid& g = *MSFlexGrid1;
    // A row number from an earlier load must not survive: the acceptance would send whatever row
    // now has that number out without its position.
    filaDeposito_ = -1;
    g.Clear();
    g.setCols(5);
    // With neither mode set there is nothing to list, and VerificaAnteriores leaves on the same
    // test.
    if (!EsPosicion && !EsLote) return;
    // Only the heading stays, so the first balance lands on row 1, where the loops over the rows
    // begin.
    g.setRows(1);
    g.setTextMatrix(0, ColPosicion, EsPosicion ? QStringLiteral("POSICION") : QString());
    g.setTextMatrix(0, ColLote, EsLote ? QStringLiteral("LOTE") : QString());
    g.setTextMatrix(0, ColUnidad, QStringLiteral("UNIDAD"));
    g.setTextMatrix(0, ColDisponible, QStringLiteral("DISPONIBLE"));
    g.setTextMatrix(0, ColCantidad, QStringLiteral("CANT."));
    g.setColAlignment(ColPosicion, Ui::flexAlignCenterTop);
    g.setColAlignment(ColLote, Ui::flexAlignCenterTop);
    // An unused column is closed to zero width and not removed, so the Columna numbers hold in
    // every mode.
    if (!EsLote) g.setColWidth(ColLote, 0);
    // Lots only: the lots of the depot, whatever position holds them.
    if (!EsPosicion) g.setColWidth(ColPosicion, 0);
}

bool FrmLoteyPosicion::agregaFilasSaldo() {
    // Both codes are quoted once here and serve whichever of the two queries is built below.
    const QString deposito = literal(Deposito, 4);
    const QString articulo = literal(Articulo, 25);
    QString sql;
    if (esSoloLotes()) {
        sql = QStringLiteral(
                  "SELECT nrolote, idunidadbase, ROUND(SUM(isnull(saldo,0)), 6) as disponible FROM AC_SALDOSLAYOUT "
                  "WHERE IDDEPOSITO=") %
              deposito % QStringLiteral(" and idarticulo=") % articulo %
              // A lot holds the sum of its balances in every position and in
              // none, and is offered only while that is above zero.
              QStringLiteral(
                  " group by nrolote, idunidadbase having ROUND(SUM(isnull(saldo,0)), 6) > 0 "
                  "order by nrolote");
    } else {
        // The join with ma_posiciones leaves out balances without a known position; those with a
        // blank or Null one come in through agregaFilaDeposito. The sort order is also the order
        // in which ProponeCantidades takes stock: lot first, then the position's entry order, then
        // its code.
        sql = (EsPosicionYLote ? QStringLiteral("SELECT AC_SALDOSLAYOUT.idposicion,AC_SALDOSLAYOUT.nrolote,")
                               : QStringLiteral("SELECT AC_SALDOSLAYOUT.idposicion,")) %
              QStringLiteral(
                  "AC_SALDOSLAYOUT.idunidadbase, isnull(AC_SALDOSLAYOUT.saldo,0) as disponible FROM AC_SALDOSLAYOUT, "
                  "ma_posiciones WHERE  ac_saldoslayout.iddeposito=ma_posiciones.iddeposito and "
                  "ac_saldoslayout.idposicion=ma_posiciones.idposicion and  ac_saldoslayout.IDDEPOSITO=") %
              deposito % QStringLiteral(" and ac_saldoslayout.idarticulo=") % articulo %
              QStringLiteral(
                  " and ac_saldoslayout.saldo > 0 order by "
                  "ac_saldoslayout.nrolote,ma_posiciones.ordeningreso,ac_saldoslayout.idposicion  ");
    }
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(sql, rs);
    Ui::FlexGrid& g = *MSFlexGrid1;
    while (!rs->Eof()) {
        const int fila = g.Rows();
        g.setRows(fila + 1);
        // Each query returns only the columns its mode needs: lots only has no idposicion, and
        // positions only has no nrolote. Reading a field without these tests would ask the
        // recordset for a column it lacks.
        if (!esSoloLotes())
            g.setTextMatrix(fila, ColPosicion,
                            Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("idposicion"))).trimmed());
        if (EsLote)
            g.setTextMatrix(fila, ColLote, Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("nrolote"))).trimmed());
        // The unit shown is the line's, not the record's, because the balance is converted to it
        // just below.
        g.setTextMatrix(fila, ColUnidad, IUNIDAD);
        QString base = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("idunidadbase"))).trimmed();
        // A blank base unit stays blank; fitting it to 4 could turn it into something that no
        // longer tests as empty.
        if (!base.isEmpty()) base = Utilidades::FormateaCodigo(base, 4);
        const double saldo = Utilidades::ValorMoneda(rs->Fields(QStringLiteral("disponible")));
        try {
            g.setTextMatrix(fila, ColDisponible, escribe(Stock::ConvierteDeUnidad(Articulo, base, saldo, IUNIDAD)));
        } catch (const AppError& e) {
            // Only the zero coefficient is dealt with here. Any other error goes on to the steps
            // of CargaDatos.
            if (e.number() != 11) throw;
            // A zero coefficient cannot convert the balance: the rows so far
            // stay and nothing is proposed over a balance nobody can read.
            Ui::MsgBox(QStringLiteral("La equivalencia de unidades del artículo %1 entre %2 y %3 tiene coeficiente 0: "
                                      "no se pueden mostrar sus saldos en la unidad del comprobante. Corrija la "
                                      "equivalencia en la tabla de unidades del artículo.")
                           .arg(Articulo.trimmed(), base.trimmed(), IUNIDAD.trimmed()),
                       Ui::vbOKOnly | Ui::vbCritical, kAviso);
            // This makes VerificaAnteriores stop before the depot row, the put-back and the
            // proposal.
            return false;
        }
        // Rows start at "0", which the acceptance leaves out of its lists and ProponeCantidades
        // can add to.
        g.setTextMatrix(fila, ColCantidad, QStringLiteral("0"));
        rs->MoveNext();
    }
    return true;
}

void FrmLoteyPosicion::agregaFilaDeposito() {
    // The lots-only query already sums balances held without a position, so a depot row would show
    // that stock twice.
    if (esSoloLotes()) return;
    // Stock not yet placed is the depot's, whether its position was written
    // blank or Null (the other programs of the suite write either).
    Db::RecordsetPtr rs;
    // A SUM without GROUP BY returns a row even when no record matches. The HAVING drops that row,
    // so Eof really means that there is no unplaced stock record.
    gConexion().AbreRecordset(
        QStringLiteral("SELECT SUM(ISNULL(SALDO,0)) AS SALDO, MAX(IDUNIDADBASE) AS IDUNIDADBASE FROM AC_SALDOSLAYOUT "
                       "WHERE IDDEPOSITO=") %
            literal(Deposito, 4) % QStringLiteral(" AND IDARTICULO=") % literal(Articulo, 25) %
            QStringLiteral(" and (idposicion is null or idposicion = '') HAVING COUNT(*) > 0"),
        rs);
    if (rs->Eof()) return;
    Ui::FlexGrid& g = *MSFlexGrid1;
    const int fila = g.Rows();
    // The depot's balance is shown in the line's unit like every other row,
    // so that what is typed on it is compared in one unit.
    QString base = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("IDUNIDADBASE"))).trimmed();
    if (!base.isEmpty()) base = Utilidades::FormateaCodigo(base, 4);
    const double saldo = Utilidades::ValorMoneda(rs->Fields(QStringLiteral("SALDO")));
    // The conversion comes before the row is added, so if it throws, no half-filled row is left
    // and filaDeposito_ stays at -1.
    const QString disponible = escribe(Stock::ConvierteDeUnidad(Articulo, base, saldo, IUNIDAD));
    g.setRows(fila + 1);
    // This text is a label for the user and not a position code; other methods know the row by
    // filaDeposito_.
    g.setTextMatrix(fila, ColPosicion, QStringLiteral("DEPOSITO ") + Deposito);
    g.setTextMatrix(fila, ColUnidad, IUNIDAD);
    g.setTextMatrix(fila, ColDisponible, disponible);
    g.setTextMatrix(fila, ColCantidad, QStringLiteral("0"));
    filaDeposito_ = fila;
}

void FrmLoteyPosicion::VerificaAnteriores() {
    if (!EsPosicion && !EsLote) return;
    if (!agregaFilasSaldo()) return;
    agregaFilaDeposito();
    // It is one or the other: ProponeCantidades adds to what the cells hold, so running it after a
    // put-back would change the earlier choice.
    if (EsConsultaDePosicionLote)
        reponeAnteriores();
    else
        ProponeCantidades();
}

// Each earlier item is matched to a loaded row by its codes, ignoring case, and its quantity
// replaces the "0" there. An item whose position or lot is no longer listed finds no row and is
// passed over.
void FrmLoteyPosicion::reponeAnteriores() {
    QStringList posiciones, cantidades, lotes;
    DescomponePosicionCantidadLote(PosicionesAnteriores, LotesAnteriores, posiciones, cantidades, lotes);
    Ui::FlexGrid& g = *MSFlexGrid1;
    const auto igual = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    // The split lists end with one empty element after the last item, so the count is the size
    // less one: "A", "B", "" holds two items.
    const qsizetype items = posiciones.size() - 1;
    for (qsizetype i = 0; i < items; ++i) {
        const QString lote = i < lotes.size() - 1 ? lotes[i] : QString();
        if (EsLote && i >= lotes.size() - 1) break;  // a position without its lot ends the put-back
        // Earlier quantities were stored with a decimal point; the cell shows
        // them as the region writes numbers.
        const QString cantidad = escribe(Numeros::Val(cantidades[i]));
        if (esSoloLotes()) {
            for (int fila = 1; fila < g.Rows(); ++fila) {
                if (igual(g.TextMatrix(fila, ColLote), lote)) {
                    g.setTextMatrix(fila, ColCantidad, cantidad);
                    break;
                }
            }
            continue;
        }
        if (posiciones[i].isEmpty()) {
            // Stock taken without a position goes back to the depot row, and
            // nowhere else when the depot holds none any more.
            if (filaDeposito_ > 0) g.setTextMatrix(filaDeposito_, ColCantidad, cantidad);
            continue;
        }
        for (int fila = 1; fila < g.Rows(); ++fila) {
            // The depot row holds a label in the position column, so it must not take part in the
            // comparison of codes.
            if (fila == filaDeposito_) continue;
            if (!igual(g.TextMatrix(fila, ColPosicion), posiciones[i])) continue;
            if (EsPosicionYLote && !igual(g.TextMatrix(fila, ColLote), lote)) continue;
            g.setTextMatrix(fila, ColCantidad, cantidad);
            break;
        }
    }
}

void FrmLoteyPosicion::DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                                      QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                                      QStringList& ArrLote) {
    // One empty element means no items to readers that count size less one, so the lists are
    // usable even if the split fails before they are refilled.
    ArrPosiciones = QStringList{QString()};
    ArrCantidades = QStringList{QString()};
    ArrLote = QStringList{QString()};
    Steps::run({[&] {
                    QStringList items;
                    CmnCptes().DescomponeSerieLote(Posicion_Lote, items);
                    ArrPosiciones.clear();
                    ArrCantidades.clear();
                    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
                        // The first asterisk divides the item: "P1*2.5" gives "P1" and "2.5". An
                        // item such as "*3" gives an empty position, which is how depot stock and
                        // the lots-only mode are stored.
                        const qsizetype asterisco = items[i].indexOf(u'*');
                        if (asterisco < 0)
                            throw AppError(AppError::InvalidArgument,
                                           QStringLiteral("La lista de posiciones anterior no tiene la forma "
                                                          "posición*cantidad: ") +
                                               items[i]);
                        ArrPosiciones.append(items[i].left(asterisco).trimmed());
                        ArrCantidades.append(items[i].mid(asterisco + 1).trimmed());
                    }
                    // The closing empty element is put back, so these two lists have the same
                    // shape as the lot list that comes straight from the splitter.
                    ArrPosiciones.append(QString());
                    ArrCantidades.append(QString());
                },
                [&] { CmnCptes().DescomponeSerieLote(PIPELotes, ArrLote); }},
               [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("DescomponePosicionCantidadLote")); });
}

// Deals the requested amount out from the top. With 10 requested and balances of 4, 3 and 8, the
// rows get 4, 3 and 3, and the loop ends once nothing is left.
void FrmLoteyPosicion::ProponeCantidades() {
    Ui::FlexGrid& g = *MSFlexGrid1;
    double resta = Cantidad1;
    // Every row, a lone one included, gets at most its balance: the
    // acceptance deals with a shortfall.
    for (int fila = 1; fila < g.Rows() && resta > 0; ++fila) {
        // A negative balance, which the depot row can have, counts as zero, so no negative
        // quantity is proposed.
        const double disponible = qMax(0.0, lee(g.TextMatrix(fila, ColDisponible)));
        const double actual = lee(g.TextMatrix(fila, ColCantidad));
        if (actual + resta <= disponible) {
            g.setTextMatrix(fila, ColCantidad, escribe(actual + resta));
            resta = 0;
        } else {
            g.setTextMatrix(fila, ColCantidad, escribe(qMax(actual, disponible)));
            // What is left is recounted from the cells instead of subtracted, so it agrees with
            // the quantities as they were written.
            resta = Cantidad1 - SumaFilas(-1);
        }
    }
}

void FrmLoteyPosicion::AjustaAnchoColumnas() {
    // The columns that InicializaGrid closed answer false here: the lot column without EsLote and
    // the position column in lots only.
    ajustaAnchos([this](int col) {
        if (col == ColLote && !EsLote) return false;
        return col != ColPosicion || !esSoloLotes();
    });
}
