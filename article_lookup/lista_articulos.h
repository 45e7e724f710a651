#pragma once

#include <QString>
#include <QVector>

#include "common/moneda.h"

// The rules of the article list that do not need the window.
namespace ListaArticulos {

// The widths of the eleven columns for a tab box of that width: fixed
// fractions of it (the third column always hidden).
QVector<double> AnchosColumnas(double anchoTabs);

// The widths of the columns of an empty list. `fijos` are the widths from
// AnchosColumnas, `titulos` what each caption needs, `disponible` the width
// the list shows. Each column gets its fixed width, or its caption's where
// that is wider; when that leaves the total over the fixed widths' total
// (or over `disponible`, when narrower), the columns wider than their
// captions give up the excess in proportion to their fixed widths, none
// narrower than its caption. A column with no fixed width stays hidden.
QVector<double> AnchosSinFilas(const QVector<double>& fijos, const QVector<double>& titulos, double disponible);

// The widths of the columns once the list holds rows. `fijos` are the
// widths from AnchosColumnas, `titulos` what each caption needs, `minimos`
// what its caption and its widest cell need, and `disponible` the width the
// list shows. When every column fits whole, each gets its minimum and what
// is left of the fixed widths' total (or of `disponible`, when narrower) is
// shared in proportion to the fixed widths. When they do not fit, the
// columns not `recortables` (codes, numbers, dates) stay whole and the
// others share what is left in the same proportion, none narrower than its
// caption nor wider than its cells; past that the list scrolls. A column
// with no fixed width stays hidden.
QVector<double> AnchosConContenido(const QVector<double>& fijos, const QVector<double>& titulos,
                                   const QVector<double>& minimos, const QVector<bool>& recortables, double disponible);

// Whether a column of the list may show its cells cut when the list has not
// room for all of them: the description and the category texts may, the
// code, price, quantity, date and stock may not.
bool ColumnaRecortable(int columna);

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
