#pragma once

#include <QHash>
#include <QString>

// Checks of a report being saved, made inside the save's transaction.
namespace GrabacionParte {

// What a report's stored rows take, by serial number and by lot: for each
// article, depot and key, the sum of its rows' quantities (issues are
// negative). Read before a save replaces the rows, so that the checks below
// judge only what the save changes.
struct Tomado {
    QHash<QString, double> series;
    QHash<QString, double> lotes;
};

// The report's own rows as they stand now. Empty for a report never stored.
Tomado LoTomado(const QString& tc, const QString& idComprobante);

// Whether every serial number that the report's movement rows (already
// written in the open transaction) issue was still in stock in its depot.
// A serial number fails when its balance there, after the report's own rows,
// is below zero and the save took more of it than the stored report had
// (`antes`): another workstation may have issued the same serial number since
// the dialog offered it. A balance already below zero that the save leaves
// as it was, or raises, is no reason to refuse a correction. On the first
// that fails, tells the user which one and returns false; the caller rolls
// the save back.
bool SeriesEnStock(const QString& tc, const QString& idComprobante, const Tomado& antes);

// The same for lots: a lot fails when its total in the depot (every position
// and none), after the report's own rows, is below zero and lower than it
// stood before the save. On the first that fails, tells the user which lot
// of which article, leaves its article and lot in `articulo` and `lote` and
// returns false; the caller rolls the save back.
bool LotesEnStock(const QString& tc, const QString& idComprobante, const Tomado& antes, QString& articulo,
                  QString& lote);

}  // namespace GrabacionParte
