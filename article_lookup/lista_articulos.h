#pragma once

#include <QString>
#include <QVector>

#include "common/moneda.h"

// The rules of the article list that do not need the window.
namespace ListaArticulos {

// The widths of the eleven columns for a tab box of that width: fixed
// fractions of it (the third column always hidden).
QVector<double> AnchosColumnas(double anchoTabs);

// The price column of a price class: "Precio" and the class as typed
// (trimmed) for classes 1 to 8, else "Costo".
QString ColumnaPrecio(const QString& clase);

// The price as the list shows it: with the sale condition's surcharge (a
// percentage), the configured decimals, right-aligned in 10 characters, and
// " c/iva" when a price list is given and its price includes VAT.
QString TextoPrecio(Moneda precio, Moneda recargo, bool conLista, bool conIva);

// The price class field's text made a number: the number its text begins
// with (blanks skipped wherever they stand; a sign, digits and one decimal
// point; 0 when there is none), written with a point and without blanks.
QString ClaseNormalizada(const QString& texto, double& valor);

}  // namespace ListaArticulos
