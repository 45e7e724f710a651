#pragma once

#include <QStringList>
#include <QVector>
#include <algorithm>

#include "platform/visor/modelo_consulta.h"

// Every row of the model, reading on to the query's end.
inline QVector<QStringList> filasDe(Visor::ModeloConsulta& modelo) {
    while (modelo.canFetchMore(QModelIndex())) modelo.fetchMore(QModelIndex());
    QVector<QStringList> filas;
    for (int f = 0; f < modelo.rowCount(); ++f) {
        QStringList fila;
        for (int c = 0; c < modelo.columnCount(); ++c) fila << modelo.Texto(f, c);
        filas << fila;
    }
    return filas;
}

// The rows of the whole list that show the text, as the list compares them.
inline QVector<QStringList> conTexto(const QVector<QStringList>& filas, const QString& texto) {
    const QString buscado = Visor::Plegado(texto.trimmed());
    QVector<QStringList> con;
    for (const QStringList& fila : filas)
        if (std::any_of(fila.begin(), fila.end(),
                        [&](const QString& celda) { return Visor::Plegado(celda).contains(buscado); }))
            con << fila;
    return con;
}
