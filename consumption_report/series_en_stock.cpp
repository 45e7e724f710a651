#include "consumption_report/series_en_stock.h"

#include "common/globals.h"
#include "common/utilidades.h"
#include "platform/ui/dialogs.h"

namespace {

QString literal(const QString& valor) { return Db::ConexionBD::FormateaLiteral(valor, QStringLiteral("'")); }

// The first key (column `columna` of the movements: NroSerie or NroLote)
// that the voucher's issue rows leave below zero in its depot. A key's
// balance there sums its rows of every position (and, for a serial number,
// of every lot); the balances are kept by the movements' triggers, so the
// voucher's own rows already count. It is rounded as the balances are, so
// that quantities with decimals that take a lot out whole read 0. False
// when every key still holds what the voucher takes.
bool primeraSinStock(const QString& tc, const QString& idComprobante, const QString& columna, QString& clave,
                     QString& articulo, QString& deposito) {
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(
        QStringLiteral("SELECT TOP 1 M.") + columna +
            QStringLiteral(" AS Clave, M.IdArticulo, M.IdDeposito FROM V_MV_STOCK M WHERE M.TC = ") +
            literal(Utilidades::FormateaCodigo(tc, 4)) + QStringLiteral(" AND M.IdComprobante = ") +
            literal(idComprobante) +
            QStringLiteral(" AND M.IdComplemento = 0 AND M.Anulado = 0 AND M.Cantidad < 0 AND M.") + columna +
            QStringLiteral(
                " <> '' AND (SELECT ROUND(SUM(S.CANTIDAD), 6) FROM STK_SERIES_Y_LOTES S WHERE S.IDARTICULO = "
                "M.IdArticulo AND S.IDDEPOSITO = M.IdDeposito AND S.") +
            columna + QStringLiteral(" = M.") + columna + QStringLiteral(") < 0 ORDER BY M.Secuencia"),
        rs);
    const bool hay = !rs->Eof();
    if (hay) {
        clave = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("Clave"))).trimmed();
        articulo = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("IdArticulo"))).trimmed();
        deposito = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("IdDeposito"))).trimmed();
    }
    gConexion().CierraRecordset(rs);
    return hay;
}

}  // namespace

bool GrabacionParte::SeriesEnStock(const QString& tc, const QString& idComprobante) {
    QString serie, articulo, deposito;
    if (!primeraSinStock(tc, idComprobante, QStringLiteral("NroSerie"), serie, articulo, deposito)) return true;
    Ui::MsgBox(QStringLiteral("El número de serie %1 ya no está en stock en el depósito %2.").arg(serie, deposito),
               Ui::vbOKOnly | Ui::vbExclamation, QStringLiteral("Aviso al operador..."));
    return false;
}

bool GrabacionParte::LotesEnStock(const QString& tc, const QString& idComprobante, QString& articulo, QString& lote) {
    QString deposito;
    if (!primeraSinStock(tc, idComprobante, QStringLiteral("NroLote"), lote, articulo, deposito)) return true;
    Ui::MsgBox(QStringLiteral("El lote %1 del artículo %2 ya no tiene stock suficiente en el depósito %3.")
                   .arg(lote, articulo, deposito),
               Ui::vbOKOnly | Ui::vbExclamation, QStringLiteral("Aviso al operador..."));
    return false;
}
