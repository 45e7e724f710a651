#pragma once

#include <QString>

// The column choice of the table look-ups: from a table or view name, the
// description column shown in the pick list, the key column whose value the
// look-up returns and a third ("extra") column handed back to the caller.
namespace Def_QConsulta {

// Sets the three columns for a name the rules know (names compared without
// case); "TA_COMPROBANTES" and "V_TA_Cpte" also turn `Tabla` into
// "VT_TA_Cpte". For any other name the columns keep what the caller put in.
// Derived keys are "ID" followed by the name after its prefix as the caller
// spelled it, without a final "S" or "s".
void EligeColumnas(QString& Tabla, QString& CampoDescripcion, QString& CampoClave, QString& CampoExtra);

// The look-up statement: "select " description "," key " from " table " "
// filter, with no other blank added or removed.
QString SentenciaConsulta(const QString& Tabla, const QString& CampoDescripcion, const QString& CampoClave,
                          const QString& Where);

}  // namespace Def_QConsulta
