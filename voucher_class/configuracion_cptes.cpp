#include "voucher_class/configuracion_cptes.h"

namespace ConfiguracionCptes {

QString Lee(const QString& clave) {
    Q_UNUSED(clave);
    return QStringLiteral(" ");
}

bool Maderera() { return false; }

}  // namespace ConfiguracionCptes
