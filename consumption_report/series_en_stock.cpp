#include "consumption_report/series_en_stock.h"

#include <cmath>
#include <optional>

#include "common/globals.h"
#include "common/utilidades.h"
#include "stock_posting/tomado_comprobante.h"

namespace {

QString literal(const QString& valor) { return Db::ConexionBD::FormateaLiteral(valor, QStringLiteral("'")); }

QString texto(const Db::RecordsetPtr& rs, const char* campo) {
    return Utilidades::ValorCampoTexto(rs->Fields(QString::fromLatin1(campo))).trimmed();
}

// What a voucher's rows take of one key of `columna` (NroSerie or NroLote).
double tomadoDe(const Stock::TomadoComprobante& t, const QString& columna, const QString& articulo,
                const QString& deposito, const QString& clave) {
    return columna == QLatin1String("NroSerie") ? t.deSerie(articulo, deposito, clave)
                                                : t.deLote(articulo, deposito, clave);
}

// The first key (column `columna` of the movements: NroSerie or NroLote)
// that the voucher's issue rows leave below zero in its depot, and lower
// than it stood before the save. A key's balance there sums its rows of
// every position (and, for a serial number, of every lot); the balances are
// kept by the movements' triggers, so the voucher's own rows already count,
// and the stored rows the save replaced no longer do. The balance stood
// before the save at what it is now, plus what the voucher's rows take now,
// less what its stored rows took (`antes`). Both are rounded as the balances
// are, so that quantities with decimals that take a lot out whole read 0.
// False when every key still holds what the voucher takes.
bool primeraSinStock(const QString& tc, const QString& idComprobante, const QString& columna,
                     const Stock::TomadoComprobante& antes, QString& clave, QString& articulo, QString& deposito) {
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(
        QStringLiteral("SELECT M.") + columna + QStringLiteral(" AS Clave, M.IdArticulo, M.IdDeposito") +
            QStringLiteral(" FROM V_MV_STOCK M WHERE M.TC = ") + literal(Utilidades::FormateaCodigo(tc, 4)) +
            QStringLiteral(" AND M.IdComprobante = ") + literal(idComprobante) +
            QStringLiteral(" AND M.IdComplemento = 0 AND M.Anulado = 0 AND M.") + columna +
            QStringLiteral(" <> '' AND M.Cantidad < 0 AND (SELECT ROUND(SUM(S.CANTIDAD), 6) FROM STK_SERIES_Y_LOTES S "
                           "WHERE S.IDARTICULO = M.IdArticulo AND S.IDDEPOSITO = M.IdDeposito AND S.") +
            columna + QStringLiteral(" = M.") + columna + QStringLiteral(") < 0 ORDER BY M.Secuencia"),
        rs);
    // What the rows take now is read only when a key is below zero.
    std::optional<Stock::TomadoComprobante> ahora;
    bool hay = false;
    for (; !hay && !rs->Eof(); rs->MoveNext()) {
        const QString k = texto(rs, "Clave"), a = texto(rs, "IdArticulo"), d = texto(rs, "IdDeposito");
        if (!ahora) ahora = Stock::TomadoComprobante::Lee(tc, idComprobante);
        const double masTomado = tomadoDe(*ahora, columna, a, d, k) - tomadoDe(antes, columna, a, d, k);
        if (std::round(masTomado * 1e6) <= 0) continue;
        hay = true;
        clave = k;
        articulo = a;
        deposito = d;
    }
    gConexion().CierraRecordset(rs);
    return hay;
}

}  // namespace

GrabacionParte::SinStock GrabacionParte::SeriesEnStock(const QString& tc, const QString& idComprobante,
                                                       const Stock::TomadoComprobante& antes) {
    SinStock s;
    QString deposito;
    if (primeraSinStock(tc, idComprobante, QStringLiteral("NroSerie"), antes, s.clave, s.articulo, deposito))
        s.mensaje =
            QStringLiteral("El número de serie %1 ya no está en stock en el depósito %2.").arg(s.clave, deposito);
    return s;
}

GrabacionParte::SinStock GrabacionParte::LotesEnStock(const QString& tc, const QString& idComprobante,
                                                      const Stock::TomadoComprobante& antes) {
    SinStock s;
    QString deposito;
    if (primeraSinStock(tc, idComprobante, QStringLiteral("NroLote"), antes, s.clave, s.articulo, deposito))
        s.mensaje = QStringLiteral("El lote %1 del artículo %2 ya no tiene stock suficiente en el depósito %3.")
                        .arg(s.clave, s.articulo, deposito);
    return s;
}
