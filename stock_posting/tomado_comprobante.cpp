/*
 * Reads what a stored voucher moved in V_MV_STOCK and answers, from memory, how much of it falls
 * on a lot, a serial number or a balance. The two static readers differ only in the condition they
 * hand to leeDonde, which turns the rows into entries with the sign reversed, so stock taken out
 * counts as positive. The queries then add up those entries without going back to the database.
 * The result is a snapshot: it has to be read before the voucher's rows are removed or rewritten.
 */
#include "stock_posting/tomado_comprobante.h"

#include <algorithm>

#include "common/globals.h"
#include "common/globals_configuracion.h"
#include "common/utilidades.h"
#include "stock_posting/literales_stock.h"

using namespace LiteralesStock;

namespace {

// Codes compare as the balances key them: trimmed, without regard to case.
bool mismo(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Trims the stored side of each comparison. mismo itself does not trim, so the queries below trim
// their arguments to match.
QString textoCampo(Db::Recordset& rs, const char* campo) {
    return Utilidades::ValorCampoTexto(rs.Fields(QString::fromLatin1(campo))).trimmed();
}

}  // namespace

namespace Stock {

TomadoComprobante TomadoComprobante::Lee(const QString& tc, const QString& idComprobante) {
    return leeDonde(QStringLiteral("TC = ") + Codigo(tc.trimmed(), 4) + QStringLiteral(" AND IdComprobante = ") +
                        texto(idComprobante.trimmed()) + QStringLiteral(" AND IdComplemento = 0"),
                    nullptr);
}

// The last condition matters when the origin is itself a PE voucher whose rows name it as their
// own origin: those rows are not counted as its components.
TomadoComprobante TomadoComprobante::LeeInsumosDe(const QString& tcOrigen, const QString& idOrigen,
                                                  QStringList* numeros) {
    // The same rows the kit step removes before it writes the vouchers again.
    return leeDonde(QStringLiteral("TC = ") + Codigo(QStringLiteral("PE"), 4) + QStringLiteral(" AND TC_Origen = ") +
                        texto(tcOrigen.trimmed()) + QStringLiteral(" AND IdComprobante_Origen = ") +
                        texto(idOrigen.trimmed()) +
                        QStringLiteral(" AND ControladoPor IS NOT NULL AND ControladoPor <> '' AND NOT (TC = ") +
                        Codigo(tcOrigen.trimmed(), 4) + QStringLiteral(" AND IdComprobante = ") +
                        texto(idOrigen.trimmed()) + QStringLiteral(")"),
                    numeros);
}

// Errors are not caught here, so a failed read reaches the caller instead of passing for a voucher
// that took nothing. Voided rows and rows without an article are left out, from the numbers too.
// The order by lowest Secuencia carries through to delArticulo.
TomadoComprobante TomadoComprobante::leeDonde(const QString& condicion, QStringList* numeros) {
    TomadoComprobante t;
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(
        QStringLiteral("SELECT IdComprobante, IdArticulo, IdDeposito, IdUnidad, NroLote, NroSerie, SUM(Cantidad) AS "
                       "Cantidad, SUM(CantidadUD) AS CantidadUD FROM V_MV_STOCK WHERE ") +
            condicion +
            QStringLiteral(" AND Anulado = 0 AND IdArticulo IS NOT NULL GROUP BY IdComprobante, IdArticulo, "
                           "IdDeposito, IdUnidad, NroLote, NroSerie ORDER BY MIN(Secuencia)"),
        rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        if (numeros) {
            // The number is grouped on only to be collected here; it is not part of an entry's
            // key.
            const QString numero = textoCampo(*rs, "IdComprobante");
            if (!numeros->contains(numero, Qt::CaseInsensitive)) numeros->append(numero);
        }
        Entrada e{textoCampo(*rs, "IdArticulo"),
                  textoCampo(*rs, "IdDeposito"),
                  textoCampo(*rs, "IdUnidad"),
                  textoCampo(*rs, "NroLote"),
                  textoCampo(*rs, "NroSerie"),
                  -Utilidades::ValorCampoNumero(rs->Fields(QStringLiteral("Cantidad"))),
                  -Utilidades::ValorCampoNumero(rs->Fields(QStringLiteral("CantidadUD")))};
        // Codes the engine groups apart (trailing blanks, a blank lot beside
        // a Null one) are one key to the balances, and to this.
        bool sumada = false;
        // Rows of different vouchers with the same five codes also merge: stored quantities of -5
        // and -3 become one entry of 8, which keeps the place of the first.
        for (Entrada& ya : t.entradas_) {
            if (!mismo(ya.articulo, e.articulo) || !mismo(ya.deposito, e.deposito) || !mismo(ya.unidad, e.unidad) ||
                !mismo(ya.lote, e.lote) || !mismo(ya.serie, e.serie))
                continue;
            ya.cantidad += e.cantidad;
            ya.cantidadUd += e.cantidadUd;
            sumada = true;
            break;
        }
        if (!sumada) t.entradas_.append(std::move(e));
    }
    gConexion().CierraRecordset(rs);
    return t;
}

// The member pointer chooses whether the lot or the serial number is compared. Quantities are
// added whatever their unit, and a blank key matches only entries where that code is blank.
double TomadoComprobante::deClave(const QString& articulo, const QString& deposito, QString Entrada::*campo,
                                  const QString& clave) const {
    double suma = 0;
    for (const Entrada& e : entradas_)
        if (mismo(e.articulo, articulo.trimmed()) && mismo(e.deposito, deposito.trimmed()) &&
            mismo(e.*campo, clave.trimmed()))
            suma += e.cantidad;
    return suma;
}

double TomadoComprobante::deLote(const QString& articulo, const QString& deposito, const QString& lote) const {
    return deClave(articulo, deposito, &Entrada::lote, lote);
}

double TomadoComprobante::deSerie(const QString& articulo, const QString& deposito, const QString& serie) const {
    return deClave(articulo, deposito, &Entrada::serie, serie);
}

// A blank depot adds up all depots, as in ControlStock. Lots and serial numbers are not told
// apart: 4 from one lot and 6 from another give 10.
double TomadoComprobante::deSaldo(const QString& deposito, const QString& articulo, const QString& unidad) const {
    // The same balance ControlStock reads: in base units by article and
    // depot, or in the line's unit.
    const bool todos = deposito.trimmed().isEmpty();
    double suma = 0;
    for (const Entrada& e : entradas_) {
        if (!mismo(e.articulo, articulo.trimmed())) continue;
        if (!todos && !mismo(e.deposito, deposito.trimmed())) continue;
        // Base units can be added across entries in different units, so the unit asked for is
        // ignored in this mode.
        if (gUsaStockUdKg)
            suma += e.cantidadUd;
        else if (mismo(e.unidad, unidad.trimmed()))
            suma += e.cantidad;
    }
    return suma;
}

// Unlike deSaldo, a blank depot here matches only entries without one. The order of first
// appearance is kept, and a quantity can be zero or negative when the voucher put stock in.
QVector<TomadoComprobante::LoteSerie> TomadoComprobante::delArticulo(const QString& articulo,
                                                                     const QString& deposito) const {
    QVector<LoteSerie> out;
    for (const Entrada& e : entradas_) {
        if (!mismo(e.articulo, articulo.trimmed()) || !mismo(e.deposito, deposito.trimmed())) continue;
        // Entries that differ only in unit share one lot and serial number, so their quantities
        // are joined.
        auto ya = std::find_if(out.begin(), out.end(),
                               [&](const LoteSerie& l) { return mismo(l.lote, e.lote) && mismo(l.serie, e.serie); });
        if (ya != out.end())
            ya->cantidad += e.cantidad;
        else
            out.append({e.lote, e.serie, e.cantidad});
    }
    return out;
}

}  // namespace Stock
