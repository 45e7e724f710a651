#pragma once

#include <QString>

#include "platform/report/report_render.h"

namespace Hoja {

class HojaCalculo;

// The printed pages of a sheet: its used range on A4 paper in the sheet's
// orientation, within the default margins, pages going down the rows first
// and then across the columns. Hidden columns are left out; cells show their
// fill, their borders and their text in their font and colour, numbers and
// dates to the right.
Reportes::Documento ComponeImpresion(const HojaCalculo& hoja, const QString& titulo);

}  // namespace Hoja
