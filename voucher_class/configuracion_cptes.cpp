#include "voucher_class/configuracion_cptes.h"

#include "common/globals.h"
#include "common/utilidades.h"

namespace ConfiguracionCptes {

QString Lee(const QString& clave) {
    Db::ConexionBD& conexion = gConexion();
    if (!conexion.EstaConectada()) return QString();
    Db::RecordsetPtr rs;
    conexion.AbreRecordset(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = ") +
                               Db::ConexionBD::FormateaLiteral(clave.trimmed(), QStringLiteral("'")),
                           rs);
    if (!rs || rs->Eof()) return QStringLiteral(" ");
    return Utilidades::ValorCampoTexto(rs->Fields(0));
}

bool Maderera() { return false; }

}  // namespace ConfiguracionCptes
