/*
 * Forwards each read to the settings reader or to the start-up flag's global.
 */
#include "voucher_class/configuracion_cptes.h"

#include "common/globals.h"
#include "common/settings.h"

namespace ConfiguracionCptes {

QString Lee(const QString& clave) { return ModGlobal::Cfg(clave); }

bool Maderera() { return gMaderera; }

}  // namespace ConfiguracionCptes
