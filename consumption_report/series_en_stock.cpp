#include "consumption_report/series_en_stock.h"

#include "common/globals.h"
#include "common/utilidades.h"
#include "platform/ui/dialogs.h"

namespace {

QString literal(const QString& valor) { return Db::ConexionBD::FormateaLiteral(valor, QStringLiteral("'")); }

}  // namespace

bool GrabacionParte::SeriesEnStock(const QString& tc, const QString& idComprobante) {
    // The balance of a serial number sums its rows of every lot and position
    // of the depot; the balances are kept by the movements' triggers, so the
    // report's own rows already count.
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(
        QStringLiteral("SELECT TOP 1 M.NroSerie, M.IdDeposito FROM V_MV_STOCK M WHERE M.TC = ") +
            literal(Utilidades::FormateaCodigo(tc, 4)) + QStringLiteral(" AND M.IdComprobante = ") +
            literal(idComprobante) +
            QStringLiteral(" AND M.IdComplemento = 0 AND M.Anulado = 0 AND M.Cantidad < 0 AND M.NroSerie <> '' "
                           "AND (SELECT SUM(S.CANTIDAD) FROM STK_SERIES_Y_LOTES S WHERE S.IDARTICULO = M.IdArticulo "
                           "AND S.IDDEPOSITO = M.IdDeposito AND S.NROSERIE = M.NroSerie) < 0 ORDER BY M.Secuencia"),
        rs);
    if (rs->Eof()) return true;
    const QString serie = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("NroSerie"))).trimmed();
    const QString deposito = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("IdDeposito"))).trimmed();
    gConexion().CierraRecordset(rs);
    Ui::MsgBox(QStringLiteral("El número de serie %1 ya no está en stock en el depósito %2.").arg(serie, deposito),
               Ui::vbOKOnly | Ui::vbExclamation, QStringLiteral("Aviso al operador..."));
    return false;
}

bool GrabacionParte::LotesEnStock(const QString& tc, const QString& idComprobante, QString& articulo, QString& lote) {
    // A lot's total is rounded as its balances are, so that quantities with
    // decimals that take it out whole read 0, not a remainder below it.
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(
        QStringLiteral("SELECT TOP 1 M.NroLote, M.IdArticulo, M.IdDeposito FROM V_MV_STOCK M WHERE M.TC = ") +
            literal(Utilidades::FormateaCodigo(tc, 4)) + QStringLiteral(" AND M.IdComprobante = ") +
            literal(idComprobante) +
            QStringLiteral(" AND M.IdComplemento = 0 AND M.Anulado = 0 AND M.Cantidad < 0 AND M.NroLote <> '' "
                           "AND (SELECT ROUND(SUM(S.CANTIDAD), 6) FROM STK_SERIES_Y_LOTES S WHERE S.IDARTICULO = "
                           "M.IdArticulo AND S.IDDEPOSITO = M.IdDeposito AND S.NROLOTE = M.NroLote) < 0 "
                           "ORDER BY M.Secuencia"),
        rs);
    if (rs->Eof()) return true;
    lote = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("NroLote"))).trimmed();
    articulo = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("IdArticulo"))).trimmed();
    const QString deposito = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("IdDeposito"))).trimmed();
    gConexion().CierraRecordset(rs);
    Ui::MsgBox(QStringLiteral("El lote %1 del artículo %2 ya no tiene stock suficiente en el depósito %3.")
                   .arg(lote, articulo, deposito),
               Ui::vbOKOnly | Ui::vbExclamation, QStringLiteral("Aviso al operador..."));
    return false;
}
