#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

// One entry of the grouping list: the group key (Campo) and the group's
// accumulated quantity written as text (Valor).
struct EntradaTotal {
    QString Campo;
    QString Valor;
};

// The grouping list that ClsCmnCptes::TotalizadorControl rebuilds on every
// call; entry 0 collects the rows whose grouping column is empty.
extern QVector<EntradaTotal> gListaTotales;

namespace ModGlobal {
// An entry's key as it is compared and looked up: without the filler
// characters 255 and NUL, trimmed.
QString ClaveDeEntrada(const EntradaTotal& entrada);

// The index of the first entry of gListaTotales whose key, without the
// characters 255 and NUL and trimmed, equals the trimmed key (case ignored);
// -1 when none does.
qint32 BuscaClaveEnLista(const QString& clave);
}  // namespace ModGlobal
