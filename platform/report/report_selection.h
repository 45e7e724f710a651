#pragma once

#include "platform/report/report_layout.h"

#include <QString>
#include <QStringList>

// The texts a caller hands to the engine with a report: the selection
// ("{VIEW.FIELD} = 'x' AND ..."), the sort list ("+{VIEW.FIELD}") and the
// formulas ("Name = 'value'"). Selections and sort fields are parsed into
// conditions on the layout's declared fields: a field becomes the column of
// its view, a value becomes a literal made by ConexionBD::FormateaLiteral
// (which the database class binds as a parameter), so nothing of the
// caller's text reaches a statement as it stands.
namespace Reportes {

// The column of a declared field in the engine's statements ("t0.[TC]").
QString ColumnaSql(const Diseno& d, int campo);

// The condition of a selection, "" for a blank one. Conditions: a field, a
// comparison (=, <>, <, >, <=, >=) and a quoted text, a number or another
// field; joined by AND and OR (any case), negated by NOT, grouped in
// parentheses. Raises AppError 5 naming the problem when the text does not
// parse or names a view or field the layout does not declare.
QString CondicionSeleccion(const Diseno& d, const QString& seleccion);

// One key per non-empty entry of a sort list: "+{V.F}" ascending, "-{V.F}"
// descending ("{V.F}" alone ascending). Raises AppError 5 as above.
QVector<Orden> OrdenLlamada(const Diseno& d, const QStringList& orden);

// A formula text split into its name and value: the name is the text before
// the first "=", trimmed; the value is what lies between the first and the
// last apostrophe after it (so an apostrophe inside a company name
// survives), or the trimmed rest when there is no pair of apostrophes.
// Returns false for an empty entry; raises AppError 5 for a text without "=".
bool PartesFormula(const QString& formula, QString& nombre, QString& valor);

// The value of each formula the layout declares: its default, overridden by
// the engine's list, then by the call's formulas. Unknown names are ignored.
QVector<QPair<QString, QString>> ValoresFormulas(const Diseno& d, const QStringList& formulasMotor,
                                                 const QStringList& formulasLlamada);

}  // namespace Reportes
