#pragma once

#include <QStringList>

#include "platform/db/conexion_bd.h"

// The rows a query gives, each as its fields trimmed and joined by "|".
inline QStringList filasConsulta(Db::ConexionBD& conexion, const QString& sql) {
    Db::RecordsetPtr rs;
    conexion.AbreRecordset(sql, rs);
    QStringList out;
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList campos;
        for (int i = 0; i < rs->FieldCount(); ++i) campos << rs->Fields(i).toString().trimmed();
        out << campos.join(u'|');
    }
    return out;
}
