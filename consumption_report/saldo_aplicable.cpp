#include "consumption_report/saldo_aplicable.h"

#include <QtMath>

#include "common/utilidades.h"
#include "platform/db/conexion_bd.h"

namespace SaldoAplicable {

QHash<qint64, double> Entregado(Db::ConexionBD& conexion, const QString& idComprobante, const QString& sinParte) {
    // A report being corrected: its own rows are not counted.
    const QString sinEste = sinParte.isEmpty() ? QString()
                                               : QStringLiteral(" AND NOT (S.IdComprobante = ") +
                                                     Db::ConexionBD::FormateaLiteral(sinParte, QStringLiteral("'")) +
                                                     QStringLiteral(" AND S.IdComplemento = 0)");
    // One row per issue row, each with what was given back against it: the
    // returns are summed per issue before the issues are summed per line, so
    // an issue with several returns still counts once.
    const QString sql =
        QStringLiteral(
            "SELECT E.Id_Origen, SUM(E.Entregado) AS Entregado, SUM(E.Devuelto) AS Devuelto FROM "
            "(SELECT S.Id_Origen, ABS(S.Cantidad) AS Entregado, "
            "(SELECT ISNULL(SUM(ABS(D.Cantidad)), 0) FROM V_MV_Stock D with(nolock) "
            "WHERE D.Id_Origen = S.ID AND D.Anulado = 0 AND D.Cantidad > 0) AS Devuelto "
            "FROM V_MV_Stock S with(nolock) "
            "WHERE S.TC_Origen = 'OT' AND S.IdComprobante_Origen = ") +
        Db::ConexionBD::FormateaLiteral(idComprobante, QStringLiteral("'")) +
        QStringLiteral(" AND S.TC = 'PE' AND S.Anulado = 0 AND S.Cantidad < 0") + sinEste +
        QStringLiteral(") E GROUP BY E.Id_Origen");
    QHash<qint64, double> entregado;
    Db::RecordsetPtr rs;
    conexion.AbreRecordset(sql, rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant linea = rs->Fields(0);
        if (linea.isNull()) continue;
        const double neto = Utilidades::ValorMoneda(rs->Fields(1)) - Utilidades::ValorMoneda(rs->Fields(2));
        entregado.insert(linea.toLongLong(), neto > 0 ? neto : 0.0);
    }
    conexion.CierraRecordset(rs);
    return entregado;
}

double Saldo(double pedido, double entregado) {
    const double d = qAbs(pedido) - qAbs(entregado);
    return d < 0 ? 0.0 : d;
}

}  // namespace SaldoAplicable
