#include "common/globals.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "numbering/ast.h"
#include "numbering/clave_comprobante.h"

namespace ast {

bool ExisteAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                              QString& Asiento, const QString& Cuenta, bool ConNoLock) {
    // Purchase orders never carry an entry.
    if (TC.trimmed().compare(QStringLiteral("OC"), Qt::CaseInsensitive) == 0) return false;
    Db::ConexionBD& cn = gConexion();
    const QString cuenta =
        Cuenta.isEmpty() ? QString() : QStringLiteral(" AND CUENTA = ") + ModGlobal::LiteralTexto(Cuenta);
    Db::RecordsetPtr rs;
    cn.AbreRecordset((ConNoLock ? QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = ")
                                : QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ")) +
                         ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(TC, 4)) +
                         QStringLiteral(" AND SUCURSAL = ") + ModGlobal::LiteralTexto(Sucursal) +
                         QStringLiteral(" AND NUMERO = ") + ModGlobal::LiteralTexto(Numero) +
                         QStringLiteral(" AND LETRA = ") + ModGlobal::LiteralTexto(Letra) + cuenta,
                     rs);
    if (rs->Eof()) {
        cn.CierraRecordset(rs);
        return false;
    }
    Asiento = QStringLiteral("%1 - %2")
                  .arg(Clave::NumeroCampo(Utilidades::ValorCampo(rs->Fields(QStringLiteral("Mes_Operativo")))), 2, 10,
                       QLatin1Char('0'))
                  .arg(Clave::NumeroCampo(Utilidades::ValorCampo(rs->Fields(QStringLiteral("numero asiento")))), 6, 10,
                       QLatin1Char('0'));
    cn.CierraRecordset(rs);
    return true;
}

}  // namespace ast
