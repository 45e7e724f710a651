// The similar articles of the article picked in the lookup (the articles
// recorded as equivalent to it, in either direction), with their price and
// stock in units, and the picked article's stock in every depot.
#include <QStringList>

#include "article_lookup/frm_cons_articulos.h"
#include "article_lookup/lista_articulos.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "voucher_class/cls_cmn_cptes.h"

namespace {

QString literal(const QString& valor) { return Db::ConexionBD::FormateaLiteral(valor, QStringLiteral("'")); }

// The price column goes into the statement as a name, not as a value: only
// the columns of the price classes are accepted, so a price class typed
// into the window can never change what the statement does.
QString columnaPrecioValida(const QString& columna) {
    static const QStringList columnas = {QStringLiteral("Precio1"), QStringLiteral("Precio2"), QStringLiteral("Precio3"),
                                         QStringLiteral("Precio4"), QStringLiteral("Precio5"), QStringLiteral("Precio6"),
                                         QStringLiteral("Precio7"), QStringLiteral("Precio8"), QStringLiteral("Costo")};
    for (const QString& c : columnas)
        if (c.compare(columna, Qt::CaseInsensitive) == 0) return c;
    throw AppError(207, QStringLiteral("Invalid column name '%1'.").arg(columna));
}

// The similar articles' query: every pair that holds the article on either
// side, each side's article (so the article itself too) with its price of
// the class column and one row per stock row of it, at most 50 rows taken
// before the article's own rows are left out. Codes are joined without
// regard to case or accents.
//
// The pairs lead and the price is read per row: joining the article view
// as a whole would build the view for every article of the company on each
// click, while each of these look-ups has its index. The view gives one
// row per article, so the rows are those of the join with the view.
QString consultaSimilares(const QString& columnaPrecio, const QString& IdArticulo) {
    const QString precio = columnaPrecioValida(columnaPrecio);
    const QString codigo = literal(Utilidades::FormateaCodigo(IdArticulo, 25));
    return QStringLiteral("SELECT IDARTICULO,DESCRIPCION,DescripAbrev,CANTIDADUD,") + precio +
           QStringLiteral(" AS PRECIO FROM(") +
           QStringLiteral(" SELECT TOP 50 m.IDARTICULO, m.DESCRIPCION, m.DescripAbrev, s.CantidadUD,") +
           QStringLiteral(" (SELECT v.") + precio +
           QStringLiteral(" FROM dbo.VT_RubroTipoArtDesc AS v with(nolock) WHERE v.IDARTICULO  COLLATE "
                          "Latin1_General_CI_AI = m.IDARTICULO  COLLATE Latin1_General_CI_AI) AS ") +
           precio +
           QStringLiteral(" FROM dbo.b_articulos_equivalencias AS e with(nolock) LEFT OUTER JOIN") +
           QStringLiteral(" dbo.V_MA_ARTICULOS AS m with(nolock) ON e.IdArticulo1  COLLATE Latin1_General_CI_AI = "
                          "m.IDARTICULO  COLLATE Latin1_General_CI_AI OR e.IdArticulo2  COLLATE Latin1_General_CI_AI "
                          "= m.IDARTICULO  COLLATE Latin1_General_CI_AI LEFT OUTER JOIN") +
           QStringLiteral(" dbo.Stk_Stock_UDKG AS s with(nolock) ON m.IDARTICULO  COLLATE Latin1_General_CI_AI = "
                          "s.IDArticulo COLLATE Latin1_General_CI_AI ") +
           QStringLiteral(" WHERE (e.IdArticulo1 = ") + codigo + QStringLiteral(") OR") +
           QStringLiteral(" (e.IdArticulo2 = ") + codigo + QStringLiteral(")") +
           QStringLiteral(" ) AS A WHERE IDARTICULO <> ") + codigo;
}

}  // namespace

void FrmConsArticulos::InicializaGridSimilares() {
    static const struct {
        const char* titulo;
        int ancho;
    } columnas[] = {{"", 100}, {"IdArticulo", 1500}, {"Descripción", 5500}, {"Precio", 1000}, {"Stock", 1000}};
    MSFlexGrid1->Clear();
    MSFlexGrid1->setRows(2);
    MSFlexGrid1->setCols(5);
    for (int c = 0; c < 5; ++c) {
        MSFlexGrid1->setTextMatrix(0, c, QString::fromUtf8(columnas[c].titulo));
        MSFlexGrid1->setColWidth(c, columnas[c].ancho);
    }
}

void FrmConsArticulos::CargaArticulosSimilares(const QString& IdArticulo) {
    if (IdArticulo.isEmpty()) {
        TieneSimilares = false;
        return;
    }
    Db::RecordsetPtr rs;
    bool sinFilas = false;
    Steps::runSkipping({
        [&] { InicializaGridSimilares(); },
        [&] {
            if (jPrecio.toString().isEmpty()) jPrecio = QStringLiteral("Precio1");
        },
        [&] {
            gConexion().AbreRecordset(consultaSimilares(jPrecio.toString(), IdArticulo), rs);
        },
        [&] { sinFilas = Utilidades::Abierto(rs).BOF(); },
    });
    if (sinFilas) {
        // The grid on screen stays, emptied, until the next layout hides it.
        TieneSimilares = false;
        Steps::runSkipping({[&] { gConexion().CierraRecordset(rs); }});
        return;
    }
    TieneSimilares = true;
    Steps::runSkipping({[&] { Form_Resize(); }});
    // Without a result to read (the query could not run) the grid is shown
    // with its empty line only.
    if (!rs || !rs->IsOpen()) return;

    const QString lista = Campo(QStringLiteral("LISTA")) ? Campo(QStringLiteral("LISTA"))->Text() : QString();
    const Moneda recargo = RecargoCondicion;
    while (!rs->Eof()) {
        Steps::runSkipping({
            [&] { MSFlexGrid1->setRow(MSFlexGrid1->Rows() - 1); },
            [&] {
                const int fila = MSFlexGrid1->Rows() - 1;
                const QString codigo = Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs->Fields(QStringLiteral("IdArticulo")))).trimmed();
                MSFlexGrid1->setTextMatrix(fila, 1, codigo);
                MSFlexGrid1->setTextMatrix(
                    fila, 2, Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs->Fields(QStringLiteral("Descripcion")))));
            },
            [&] {
                const int fila = MSFlexGrid1->Rows() - 1;
                const QVariant precio = rs->Fields(QStringLiteral("PRECIO"));
                bool conIva = false;
                if (!lista.isEmpty()) {
                    // The price list decides only whether the VAT mark is looked up.
                    const QString codigo = MSFlexGrid1->TextMatrix(fila, 1);
                    Steps::runSkipping({[&] {
                        conIva = Utilidades::ValorCampo(
                                     gConexion().BuscaValor(QStringLiteral("V_MA_PRECIOS"), codigo,
                                                            QStringLiteral("ConIva"), QStringLiteral("IDArticulo")),
                                     false)
                                     .toBool();
                    }});
                }
                MSFlexGrid1->setTextMatrix(
                    fila, 3, ListaArticulos::TextoPrecio(Utilidades::ValorNumerico(precio), recargo, !lista.isEmpty(), conIva));
            },
            [&] {
                MSFlexGrid1->setTextMatrix(MSFlexGrid1->Rows() - 1, 4,
                                           Numeros::TextoDeValor(rs->Fields(QStringLiteral("CantidadUd"))));
            },
            [&] { MSFlexGrid1->setRows(MSFlexGrid1->Rows() + 1); },
        });
        try {
            rs->MoveNext();
        } catch (const AppError&) {
            break;
        }
    }
    Steps::runSkipping({[&] { gConexion().CierraRecordset(rs); }});
}

void FrmConsArticulos::CargarDepositosGrid(const QString& IdArticulo) {
    // A failure ends the filling where it stands; the rows already filled stay.
    MSFlexGrid3->Clear();
    MSFlexGrid3->setCols(3);
    MSFlexGrid3->setRows(2);
    const struct {
        const char* titulo;
        int ancho;
        int alineacion;
    } columnas[] = {{"", 0, Ui::flexAlignLeftCenter},
                    {"Deposito", 3000, Ui::flexAlignLeftCenter},
                    {"Stock", 1000, Ui::flexAlignRightCenter}};
    for (int c = 0; c < 3; ++c) {
        MSFlexGrid3->setTextMatrix(0, c, QString::fromUtf8(columnas[c].titulo));
        MSFlexGrid3->setColWidth(c, columnas[c].ancho);
        MSFlexGrid3->setColAlignment(c, columnas[c].alineacion);
    }
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(QStringLiteral("SELECT IdDeposito,Descripcion FROM V_TA_DEPOSITO order by iddeposito"),
                              rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        // No filter on lot, serial number or position; the unit is the article's own.
        QString articulo = IdArticulo;
        QString deposito = Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs->Fields(QStringLiteral("IdDeposito")))).trimmed();
        QString lote = QStringLiteral("Ignorar"), serie = lote, posicion = lote, unidad = lote;
        const double stock = Clase().ObtieneStock(articulo, deposito, lote, serie, posicion, unidad);
        const int fila = MSFlexGrid3->Rows() - 1;
        MSFlexGrid3->setTextMatrix(
            fila, 1,
            Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs->Fields(QStringLiteral("IdDeposito")))).trimmed() +
                u'-' +
                Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs->Fields(QStringLiteral("Descripcion")))).trimmed());
        MSFlexGrid3->setTextMatrix(fila, 2, Numeros::TextoPorDefecto(stock));
        MSFlexGrid3->setRows(MSFlexGrid3->Rows() + 1);
    }
    gConexion().CierraRecordset(rs);
}

// ---------------------------------------------------------------- choosing a similar article

void FrmConsArticulos::MSFlexGrid1_DblClick() {
    Steps::runSkipping({[&] {
        // The trailing empty row offers nothing to choose.
        if (MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 1).trimmed().isEmpty()) return;
        bool similares = true;
        MuestraCantidad(similares);
    }});
}

void FrmConsArticulos::MSFlexGrid1_KeyPress(int& KeyAscii) {
    if (KeyAscii != Ui::vbKeyReturn) return;
    bool similares = true;
    MuestraCantidad(similares);
}
