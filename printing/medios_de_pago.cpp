/*
 * Works out how much of an invoice was paid in cash and how much by card, with an account
 * description for each. It first collects the receipts applied to the invoice, then reads the
 * payment entries of each receipt and adds or subtracts them straight into the caller's variables.
 * Both passes share one recordset, which is closed before it is opened again.
 */
#include "common/globals.h"
#include "common/utilidades.h"
#include "printing/impresion.h"
#include "printing/impresion_interna.h"

#include <QList>

namespace ModGlobal {

using namespace Impresion;

void ObtieneMediosDePago(const QString& TC, const QString& IdComprobante, Moneda& Efectivo, Moneda& Tarjeta,
                         QString& DescEfectivo, QString& DescTarjeta) {
    // Purchase or sale is not asked further: "FP" in any case looks for CBFP receipts, every other
    // type for CBCT. Both queries below use this type.
    const QString recibo =
        TC.compare(QStringLiteral("FP"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CBFP") : QStringLiteral("CBCT");
    // Cleared first, so an invoice without receipts returns zero amounts and empty descriptions.
    Efectivo = Moneda();
    Tarjeta = Moneda();
    DescEfectivo.clear();
    DescTarjeta.clear();
    Db::ConexionBD& db = gConexion();

    // Every receipt applied to the invoice counts, each once.
    struct Recibo {
        // The type is left out because all receipts collected here share the one in recibo.
        QString sucursal, numero, letra;
        bool operator==(const Recibo&) const = default;
    };
    QList<Recibo> recibos;
    Db::RecordsetPtr rs;
    // The origin columns identify the invoice: "000100001234B" is searched as branch "0001",
    // number "00001234" and letter "B". The receipt's own key is read from Sucursal, Numero and
    // letra.
    db.AbreRecordset(QStringLiteral("select * from mv_aplicacion where (tc = ") + L(recibo) +
                         QStringLiteral(" ) and sucursal_origen = ") + L(IdComprobante.mid(0, 4)) +
                         QStringLiteral(" and numero_origen = ") + L(IdComprobante.mid(4, 8)) +
                         QStringLiteral(" and letra_origen = ") + L(IdComprobante.mid(12, 1)),
                     rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        const Recibo r{Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("Sucursal"))),
                       Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("Numero"))),
                       Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("letra")))};
        // Without this check, a receipt of 100 with two application rows would count as 200.
        if (!recibos.contains(r)) recibos << r;
    }
    db.CierraRecordset(rs);

    // The references point at the caller's variables, so a change to importe or descripcion is
    // already the result.
    struct Medio {
        QString codigo;
        Moneda& importe;
        QString& descripcion;
        QString general;
        QString primera;
    };
    // Built once, outside the receipt loop, so that amounts and the first account name carry over
    // from one receipt to the next.
    Medio medios[] = {{QStringLiteral("EF"), Efectivo, DescEfectivo, QStringLiteral("EFECTIVO"), QString()},
                      {QStringLiteral("TJ"), Tarjeta, DescTarjeta, QStringLiteral("TARJETA"), QString()}};
    for (const Recibo& r : recibos) {
        // The inner join drops entries whose account is not in ma_cuentas, and the last condition
        // drops those without a means of payment.
        db.AbreRecordset(QStringLiteral("Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos "
                                        "INNER JOIN ma_cuentas on cuenta = codigo where tc = ") +
                             L(recibo) + QStringLiteral(" and sucursal = ") + L(r.sucursal) + QStringLiteral(" and numero = ") +
                             L(r.numero) + QStringLiteral(" and letra = ") + L(r.letra) +
                             QStringLiteral("  and not MedioDePago is null"),
                         rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString codigo = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("mediodepago")));
            for (Medio& m : medios) {
                // A code other than EF or TJ matches neither entry and adds nothing.
                if (codigo.compare(m.codigo, Qt::CaseInsensitive) != 0) continue;
                // Lines on one account keep its name; lines on several the general word.
                const QString descripcion = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("DESCRIPCION")));
                if (m.primera.isEmpty()) m.primera = descripcion;
                m.descripcion = descripcion == m.primera ? descripcion : m.general;
                // A line without an amount counts as 0.
                const Moneda importe = Utilidades::ValorNumerico(rs->Fields(QStringLiteral("importe")));
                // Debit lines add and all others subtract: 500 on "D" and 50 on the other side
                // leave 450.
                if (Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("DEBE-HABER"))) == QLatin1String("D"))
                    m.importe += importe;
                else
                    m.importe -= importe;
            }
        }
        db.CierraRecordset(rs);
    }
}

}  // namespace ModGlobal
