#pragma once

#include <QString>

// Checks of a report being saved, made inside the save's transaction.
namespace GrabacionParte {

// Whether every serial number that the report's movement rows (already
// written in the open transaction) issue was still in stock in its depot:
// the serial's balance there, after the report's own rows, is not below
// zero. Another workstation may have issued the same serial number since
// the dialog offered it. On the first that is not, tells the user which
// one and returns false; the caller rolls the save back.
bool SeriesEnStock(const QString& tc, const QString& idComprobante);

// The same for lots: whether every lot that the report's movement rows issue
// still holds, in its depot, at least what they take: the lot's total there
// (every position and none), after the report's own rows, is not below
// zero. On the first that is not, tells the user which lot of which article,
// leaves its article and lot in `articulo` and `lote` and returns false; the
// caller rolls the save back.
bool LotesEnStock(const QString& tc, const QString& idComprobante, QString& articulo, QString& lote);

}  // namespace GrabacionParte
