#pragma once

#include <benchmark/benchmark.h>

#include <QStringList>

#include "platform/db/conexion_bd.h"

// Runs the statement texts one by one in one transaction. The first that
// fails ends the benchmark with the database's message and rolls the
// transaction back; false then.
inline bool ejecutaEnTransaccion(Db::ConexionBD& c, const QStringList& statements, benchmark::State& state) {
    c.Conexion().BeginTrans();
    for (const QString& sql : statements)
        if (!c.Ejecuta(sql)) {
            state.SkipWithError(c.Conexion().errors().Item(0).Description.toStdString().c_str());
            c.Conexion().RollbackTrans();
            return false;
        }
    c.Conexion().CommitTrans();
    return true;
}
