#include "consumption_report/series_en_stock.h"

#include <cmath>

#include "common/globals.h"
#include "common/utilidades.h"
#include "platform/ui/dialogs.h"

namespace {

QString literal(const QString& valor) { return Db::ConexionBD::FormateaLiteral(valor, QStringLiteral("'")); }

QString texto(const Db::RecordsetPtr& rs, const char* campo) {
    return Utilidades::ValorCampoTexto(rs->Fields(QString::fromLatin1(campo))).trimmed();
}

// One key of one article in one depot, as the maps of what is taken hold it.
QString claveDe(const QString& articulo, const QString& deposito, const QString& clave) {
    return articulo + QChar(u'\x1f') + deposito + QChar(u'\x1f') + clave;
}

// The voucher's own rows that carry a key in `columna` (NroSerie or NroLote).
QString filasPropias(const QString& tc, const QString& idComprobante, const QString& columna) {
    return QStringLiteral(" FROM V_MV_STOCK M WHERE M.TC = ") + literal(Utilidades::FormateaCodigo(tc, 4)) +
           QStringLiteral(" AND M.IdComprobante = ") + literal(idComprobante) +
           QStringLiteral(" AND M.IdComplemento = 0 AND M.Anulado = 0 AND M.") + columna + QStringLiteral(" <> ''");
}

// What the voucher's rows take of each key, summed.
QHash<QString, double> tomadoPorClave(const QString& tc, const QString& idComprobante, const QString& columna) {
    QHash<QString, double> tomado;
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(QStringLiteral("SELECT M.") + columna +
                                  QStringLiteral(" AS Clave, M.IdArticulo, M.IdDeposito, SUM(M.Cantidad) AS Cantidad") +
                                  filasPropias(tc, idComprobante, columna) + QStringLiteral(" GROUP BY M.") + columna +
                                  QStringLiteral(", M.IdArticulo, M.IdDeposito"),
                              rs);
    for (; !rs->Eof(); rs->MoveNext())
        tomado[claveDe(texto(rs, "IdArticulo"), texto(rs, "IdDeposito"), texto(rs, "Clave"))] +=
            Utilidades::ValorCampoNumero(rs->Fields(QStringLiteral("Cantidad")));
    gConexion().CierraRecordset(rs);
    return tomado;
}

// The first key (column `columna` of the movements: NroSerie or NroLote)
// that the voucher's issue rows leave below zero in its depot, and lower
// than it stood before the save. A key's balance there sums its rows of
// every position (and, for a serial number, of every lot); the balances are
// kept by the movements' triggers, so the voucher's own rows already count,
// and the stored rows the save replaced no longer do. The balance stood
// before the save at what it is now, less what the voucher's rows take now,
// plus what its stored rows took (`antes`). Both are rounded as the balances
// are, so that quantities with decimals that take a lot out whole read 0.
// False when every key still holds what the voucher takes.
bool primeraSinStock(const QString& tc, const QString& idComprobante, const QString& columna,
                     const QHash<QString, double>& antes, QString& clave, QString& articulo, QString& deposito) {
    const QHash<QString, double> ahora = tomadoPorClave(tc, idComprobante, columna);
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(
        QStringLiteral("SELECT M.") + columna + QStringLiteral(" AS Clave, M.IdArticulo, M.IdDeposito") +
            filasPropias(tc, idComprobante, columna) +
            QStringLiteral(" AND M.Cantidad < 0 AND (SELECT ROUND(SUM(S.CANTIDAD), 6) FROM STK_SERIES_Y_LOTES S WHERE "
                           "S.IDARTICULO = M.IdArticulo AND S.IDDEPOSITO = M.IdDeposito AND S.") +
            columna + QStringLiteral(" = M.") + columna + QStringLiteral(") < 0 ORDER BY M.Secuencia"),
        rs);
    bool hay = false;
    for (; !hay && !rs->Eof(); rs->MoveNext()) {
        const QString k = claveDe(texto(rs, "IdArticulo"), texto(rs, "IdDeposito"), texto(rs, "Clave"));
        const double cambio = ahora.value(k) - antes.value(k);
        if (std::round(cambio * 1e6) >= 0) continue;
        hay = true;
        clave = texto(rs, "Clave");
        articulo = texto(rs, "IdArticulo");
        deposito = texto(rs, "IdDeposito");
    }
    gConexion().CierraRecordset(rs);
    return hay;
}

}  // namespace

GrabacionParte::Tomado GrabacionParte::LoTomado(const QString& tc, const QString& idComprobante) {
    return {tomadoPorClave(tc, idComprobante, QStringLiteral("NroSerie")),
            tomadoPorClave(tc, idComprobante, QStringLiteral("NroLote"))};
}

bool GrabacionParte::SeriesEnStock(const QString& tc, const QString& idComprobante, const Tomado& antes) {
    QString serie, articulo, deposito;
    if (!primeraSinStock(tc, idComprobante, QStringLiteral("NroSerie"), antes.series, serie, articulo, deposito))
        return true;
    Ui::MsgBox(QStringLiteral("El número de serie %1 ya no está en stock en el depósito %2.").arg(serie, deposito),
               Ui::vbOKOnly | Ui::vbExclamation, QStringLiteral("Aviso al operador..."));
    return false;
}

bool GrabacionParte::LotesEnStock(const QString& tc, const QString& idComprobante, const Tomado& antes,
                                  QString& articulo, QString& lote) {
    QString deposito;
    if (!primeraSinStock(tc, idComprobante, QStringLiteral("NroLote"), antes.lotes, lote, articulo, deposito))
        return true;
    Ui::MsgBox(QStringLiteral("El lote %1 del artículo %2 ya no tiene stock suficiente en el depósito %3.")
                   .arg(lote, articulo, deposito),
               Ui::vbOKOnly | Ui::vbExclamation, QStringLiteral("Aviso al operador..."));
    return false;
}
