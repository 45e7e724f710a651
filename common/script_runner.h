#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Running a statement list as one batch inside a transaction, the SQL error
// rows of AUX_ERR, the server's clock and committing what is left open.
namespace ModGlobal {

// Runs the non-blank statements of Script as one batch:
//   "BEGIN TRANSACTION " CR CR (CR statement)... CR
// then "COMMIT TRANSACTION", or on an error "ROLLBACK TRANSACTION", an
// AUX_ERR row and (with MostrarMensaje) the error text in a box titled
// "Aviso al Operador!". A tolerated duplicate key (2627) or constraint
// violation (547) is still an error and still rolled back, but shows nothing
// and hands the server's description to the caller in TextoError.
// A list with no statement sends nothing and leaves the outputs but HayError.
void GActualizarDatoScript(const QStringList& Script, bool& HayError, long& NativeError, bool ToleraDuplicado,
                           bool ToleraRestriccion, QString& SqlEjecutado, QString& TextoError, bool MostrarMensaje);

// Writes one AUX_ERR row; an empty Proceso becomes the program's name (in the
// caller's variable too). Failures are silent. Connection passwords in the
// statement or the description are masked.
void GrabaErrorSql(const QString& Sql, QString& Proceso, long NumeroError, const QString& Descripcion);

// The server's date and time to the whole second; without an answer, the
// setting "FECHAOPERHASTA" (when gUtilizarFechaDia) or the workstation's clock;
// with no connection the zero date-time (30/12/1899 00:00:00).
QDateTime ObtieneFechaServidor();

// The date the server date falls back on when the server gives none: with
// gUtilizarFechaDia the setting "FECHAOPERHASTA" when it holds a valid date
// (day first; a date alone means midnight), otherwise the workstation's clock.
QDateTime FechaSinServidor();

// Commits every transaction level still open on the main connection.
void ConfirmaTransacciones();

// The zero date-time of the system: 30/12/1899 00:00:00.
QDateTime FechaCero();

}  // namespace ModGlobal
