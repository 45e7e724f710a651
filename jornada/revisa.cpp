// The checks of every step on the stored tables, which hold whatever the
// walker did: balances equal movements, tracked stock keeps its lots, no
// work-order line issues more than it asks for, the book is ahead of every
// number, every entry balances; and no box shows a technical error.

#include <QApplication>
#include <QRegularExpression>

#include "jornada/panolero.h"

namespace Jornada {

void JornadaTest::revisa() {
    // The current cell and any open editor lie in a column the storekeeper sees.
    auto celdaVisible = [this](Ui::FlexGrid& g, Ui::TextBox& editor, const char* ventana) {
        if (!g.isVisible() || !g.isEnabled()) return;
        if (!g.hasFocus() && editor.isHidden()) return;
        const int col = g.Col();
        if (g.ColWidth(col) <= 0 || g.isColumnHidden(col))
            falla(QStringLiteral("columna-oculta"),
                  QStringLiteral("en %1 la celda actual (%2, %3) está en una columna que no se ve%4")
                      .arg(QString::fromLatin1(ventana))
                      .arg(g.Row())
                      .arg(col)
                      .arg(editor.isHidden() ? QString() : QStringLiteral(", con su editor abierto")));
    };
    if (FrmMvFermiat::existe()) celdaVisible(*parte().MSFlexGrid2, *parte().txtEdit2, "el parte");
    if (FrmConsArticulos* c = consulta()) celdaVisible(*c->MSFlexGrid2, *c->txtEdit2, "la cesta");

    // No box shows a technical error.
    static const QRegularExpression tecnico(
        QStringLiteral("error \\d|Overflow|no such|constraint|syntax error|database is locked|near \"|NOT NULL|"
                       "datatype mismatch|Runtime|SQL logic|out of memory|unrecognized|Type mismatch|"
                       "Invalid procedure|Subscript out of range|Division by zero|Object variable|QVariant|SQLITE"),
        QRegularExpression::CaseInsensitiveOption);
    const auto& cajas = dialogos->boxes();
    for (std::size_t i = cajasRevisadas_; i < cajas.size(); ++i)
        if (tecnico.match(cajas[i].text).hasMatch() || tecnico.match(cajas[i].title).hasMatch())
            falla(QStringLiteral("error-tecnico"), QStringLiteral("una caja muestra un error técnico: \"") +
                                                       cajas[i].title + QStringLiteral("\": ") + cajas[i].text);
    cajasRevisadas_ = cajas.size();

    // The balances equal the movements.
    QStringList f = cruda_.filas(QStringLiteral(
        "SELECT b.IDARTICULO, b.IDDEPOSITO, b.EQUIVALENCIA, b.STOCK FROM STK_SALDOS_UNIDADES b WHERE ABS(b.STOCK - "
        "IFNULL((SELECT ROUND(SUM(IFNULL(m.Cantidad, 0)), 6) FROM V_MV_STOCK m WHERE m.Anulado = 0 AND m.IdArticulo "
        "= b.IDARTICULO AND m.IdDeposito IS b.IDDEPOSITO AND m.IdUnidad IS b.EQUIVALENCIA), 0)) > 0.000001"));
    f << cruda_.filas(QStringLiteral(
        "SELECT b.IDARTICULO, b.IDDEPOSITO, b.NROLOTE, b.NROSERIE, b.CANTIDAD FROM STK_SERIES_Y_LOTES b WHERE "
        "ABS(b.CANTIDAD - IFNULL((SELECT ROUND(SUM(IFNULL(m.Cantidad, 0)), 6) FROM V_MV_STOCK m WHERE m.Anulado = 0 "
        "AND m.IdArticulo = b.IDARTICULO AND m.IdDeposito IS b.IDDEPOSITO AND NULLIF(RTRIM(m.NroLote), '') IS "
        "b.NROLOTE AND NULLIF(RTRIM(m.NroSerie), '') IS b.NROSERIE AND NULLIF(RTRIM(m.IdPosicion), '') IS "
        "b.IDPOSICION), 0)) > 0.000001"));
    f << cruda_.filas(QStringLiteral(
        "SELECT m.IdArticulo, m.IdDeposito, m.IdUnidad FROM V_MV_STOCK m WHERE m.Anulado = 0 AND m.IdArticulo IS NOT "
        "NULL AND NOT EXISTS (SELECT 1 FROM STK_SALDOS_UNIDADES b WHERE b.IDARTICULO = m.IdArticulo AND "
        "b.IDDEPOSITO IS m.IdDeposito AND b.EQUIVALENCIA IS m.IdUnidad) GROUP BY 1, 2, 3"));
    if (!f.isEmpty())
        falla(QStringLiteral("saldos"), QStringLiteral("los saldos no son la suma de los movimientos: ") + f.join(u"; "));

    // No lot- or serial-tracked movement without its lot or serial number,
    // unless the blank row was chosen. A kit's components take the lots
    // their depot holds and the shortfall on a blank lot, by design: their
    // voucher (its rows name the report as their origin) is left out.
    for (const QString& fila : cruda_.filas(QStringLiteral(
             "SELECT TRIM(m.IdComprobante), UPPER(TRIM(m.IdArticulo)), m.Cantidad, a.USALOTE, a.USASERIE FROM "
             "V_MV_STOCK m JOIN V_MA_ARTICULOS a ON a.IDARTICULO = m.IdArticulo WHERE m.TC = 'PE' AND m.Anulado = 0 "
             "AND IFNULL(TRIM(m.TC_Origen), '') <> 'PE' AND ((a.USALOTE = 1 AND NULLIF(TRIM(m.NroLote), '') IS NULL) OR "
             "(a.USASERIE = 1 AND NULLIF(TRIM(m.NroSerie), '') IS NULL))"))) {
        if (blancos_.contains(fila.section(u'|', 1, 1))) continue;
        falla(QStringLiteral("sin-lote"),
              QStringLiteral("un movimiento de un artículo con lote o serie se guardó sin ellos (parte|artículo|"
                             "cantidad|lote|serie): ") +
                  fila);
        break;
    }

    // Each work order's line: what was issued against it, less what came
    // back, never exceeds what it asks for.
    f = cruda_.filas(QStringLiteral(
        "SELECT i.id, TRIM(i.IDCOMPROBANTE), i.Cantidad, e.Neto FROM V_MV_CpteInsumos i JOIN (SELECT s.Id_Origen AS "
        "Linea, s.IdComprobante_Origen AS Orden, -SUM(s.Cantidad) - IFNULL(SUM((SELECT SUM(r.Cantidad) FROM "
        "V_MV_STOCK r WHERE r.TC <> 'PE' AND r.TC_Origen = 'PE' AND r.Anulado = 0 AND r.Id_Origen = s.ID)), 0) AS "
        "Neto FROM V_MV_STOCK s WHERE s.TC = 'PE' AND s.Anulado = 0 AND s.TC_Origen = 'OT' GROUP BY s.Id_Origen, "
        "s.IdComprobante_Origen) e ON e.Linea = i.id AND e.Orden = i.IDCOMPROBANTE WHERE e.Neto > i.Cantidad + "
        "0.000001"));
    if (!f.isEmpty())
        falla(QStringLiteral("orden-excedida"),
              QStringLiteral("una línea de orden entregó más de lo pedido (id|orden|pedido|entregado): ") + f.join(u"; "));

    // The book: no report of its branch is stored at or past the number it
    // would give next.
    const QString proximo = cruda_.valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'"));
    const QString mayor = cruda_.valor(QStringLiteral(
        "SELECT MAX(CAST(substr(IdComprobante, 5, 8) AS INTEGER)) FROM V_MV_STOCK WHERE TC = 'PE' AND "
        "substr(IdComprobante, 1, 4) = '0001' AND substr(IdComprobante, 13, 1) = 'X'"));
    if (!mayor.isEmpty() && mayor.toLongLong() >= proximo.toLongLong())
        falla(QStringLiteral("talonario"), QStringLiteral("el talonario daría el número %1 y ya hay un parte o vale "
                                                          "de insumos con el %2")
                                               .arg(proximo, mayor));

    // Accounting: every voucher's entry balanced, and one entry a voucher.
    f = cruda_.filas(QStringLiteral(
        "SELECT TC, SUCURSAL, NUMERO, LETRA, ROUND(SUM(CASE WHEN [DEBE-HABER] = 'D' THEN Importe ELSE 0 END) - "
        "SUM(CASE WHEN [DEBE-HABER] = 'H' THEN Importe ELSE 0 END), 4) AS Dif, COUNT(DISTINCT [Numero Asiento]) AS "
        "Asientos FROM MV_ASIENTOS GROUP BY TC, SUCURSAL, NUMERO, LETRA HAVING ABS(Dif) > 0.005 OR Asientos > 1"));
    if (!f.isEmpty())
        falla(QStringLiteral("asientos"),
              QStringLiteral("un asiento desbalanceado o contado dos veces (tc|suc|nro|letra|diferencia|asientos): ") +
                  f.join(u"; "));

    for (const std::string& m : fallasPrueba_) falla(QStringLiteral("prueba"), QString::fromStdString(m));
    fallasPrueba_.clear();
}

void JornadaTest::traza(int indice, const Accion& a) {
    FrmMvFermiat& w = parte();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    QString foco = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("-");
    if (auto* caja = qobject_cast<Ui::TextBox*>(QApplication::focusWidget()); caja && caja != w.txtEdit2)
        foco = caja->DataField();
    dice(QStringLiteral("  %1: %2\n     foco %3, celda (%4, %5)%6, cajas: %7")
             .arg(indice)
             .arg(a.describe(), foco)
             .arg(g.Row())
             .arg(g.Col())
             .arg(w.txtEdit2->isHidden() ? QString() : QStringLiteral(" editor \"") + w.txtEdit2->text() + u'"',
                  dialogos->texts().join(QStringLiteral(" / "))));
    if (FrmConsArticulos* c = consulta()) {
        QStringList cesta;
        for (int r = 1; r < c->MSFlexGrid2->Rows(); ++r)
            cesta << c->MSFlexGrid2->TextMatrix(r, 0).trimmed() + u'|' + c->MSFlexGrid2->TextMatrix(r, 7);
        dice(QStringLiteral("     cesta%1: %2").arg(c->txtEdit2->isHidden() ? QString() : QStringLiteral(" (editor \"") + c->txtEdit2->text() + QStringLiteral("\")"), cesta.join(u", ")));
    }
    QStringList registro;
    for (const Linea& l : pantalla_.lineas) registro << textoLinea(l);
    dice(QStringLiteral("     registro: %1%2 [%3]").arg(numeroLegible(claveEsperada()), correccion_ ? QStringLiteral(" (corrección)") : QString(), registro.join(QStringLiteral("; "))));
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (!g.TextMatrix(r, 0).isEmpty())
            dice(QStringLiteral("     %1: %2 %3 %4 cant %5 lotes %6").arg(r).arg(g.TextMatrix(r, 0), g.TextMatrix(r, 5),
                                                                          g.TextMatrix(r, 6), g.TextMatrix(r, 7),
                                                                          g.TextMatrix(r, 21)));
}

}  // namespace Jornada
