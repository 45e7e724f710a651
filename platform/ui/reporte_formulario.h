#pragma once

#include <QString>

namespace ReporteFormulario {

// Shows a read-only listing of the rows of `Tabla` under `Titulo`.
void MuestraReporte(const QString& Tabla, const QString& CadenaConexion, const QString& Titulo,
                    const QString& Extra);

}  // namespace ReporteFormulario
