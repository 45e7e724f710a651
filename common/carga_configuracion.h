#pragma once

#include <QString>
#include <QStringList>

namespace ModGlobal {

// Loads the start-up settings into their globals (common/globals_configuracion.h)
// from the settings table and the logged-in user's ta_usuarios row. Carpeta is
// the program folder with a trailing separator. Failures are skipped: a failed
// step leaves its global as it was.
void CargaConfiguracion(const QString& Carpeta);

// The executable names (upper case) of the suite's sales programs, which take
// their amount decimals from "CantidadDecimalesVentas".
const QStringList& ProgramasDeVentas();

}  // namespace ModGlobal
