#pragma once

#include <QString>

namespace Stock {
class TomadoComprobante;
}

// Checks of a report being saved, made inside the save's transaction. They
// show nothing: the save rolls back first and then tells the user.
namespace GrabacionParte {

// What the checks found wrong: the refusal's text, and the article and the
// lot or serial number it names. Empty when nothing is.
struct SinStock {
    QString mensaje;
    QString articulo;
    QString clave;
    bool hay() const { return !mensaje.isEmpty(); }
};

// Whether every serial number that the report's movement rows (already
// written in the open transaction) issue was still in stock in its depot.
// A serial number fails when its balance there, after the report's own rows,
// is below zero and the save took more of it than the stored report had
// (`antes`, read before the save replaced its rows): another workstation may
// have issued the same serial number since the dialog offered it. A balance
// already below zero that the save leaves as it was, or raises, is no reason
// to refuse a correction. Gives the first that fails.
SinStock SeriesEnStock(const QString& tc, const QString& idComprobante, const Stock::TomadoComprobante& antes);

// The same for lots: a lot fails when its total in the depot (every position
// and none), after the report's own rows, is below zero and lower than it
// stood before the save.
SinStock LotesEnStock(const QString& tc, const QString& idComprobante, const Stock::TomadoComprobante& antes);

}  // namespace GrabacionParte
