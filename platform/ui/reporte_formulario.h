#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace Db {
class ConexionBD;
}

// The listing of a table: a read-only window that shows the rows of one table
// of the program's connection. The rows are read from the database as the
// list is scrolled, never the whole table at once.
namespace ReporteFormulario {

// The connection the listings read through (the start-up sets the main one).
void setConexion(Db::ConexionBD* conexion);

// Opens a window titled `Titulo` listing the rows of `Tabla` and returns at
// once; the window closes itself and lets go of its rows. The connection
// text is accepted and ignored (never stored, shown or logged), and so is
// `Extra`. A table name that is not a plain identifier raises AppError 5
// before anything runs; a table that cannot be read, or a missing
// connection, raises the database's error. No window opens then.
void MuestraReporte(const QString& Tabla, const QString& CadenaConexion, const QString& Titulo, const QString& Extra);

// The listing windows open now (the tests look at them).
QList<QWidget*> VentanasAbiertas();

}  // namespace ReporteFormulario
