#include "platform/ui/reporte_formulario.h"

// Stand-in until the table listing window is built; it shows nothing.
void ReporteFormulario::MuestraReporte(const QString&, const QString&, const QString&, const QString&) {}
