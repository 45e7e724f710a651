#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "common/moneda.h"

class QObject;

// Small stateless routines shared by every part of the system: the date and
// time patterns of statement texts and log rows, the amount formatter, the
// yes/no reader, clock times and minutes, a grid-row eraser and file routines.
namespace ModGlobal {

// Readers of the two settings these routines use. The settings module
// installs them at start-up; until then they answer as a missing key does
// (one blank).
//   LeeSeparadorHora: the setting "SeparadorHora".
//   LeeCantidadDecimales: the configured decimals of amounts (gCantidadDecimales).
extern std::function<QString()> LeeSeparadorHora;
extern std::function<QString()> LeeCantidadDecimales;

// Qt date/time patterns of the texts written into statements and log rows:
// day, month, two-digit year; 24-hour clock ("dd/MM/yy HH:mm", "dd/MM/yy", "HH:mm").
QString FormatoFechaHora();
QString FormatoFecha();
QString FormatoHora();

// The amount text formatted with `codigoDecimales` decimals:
//   n > 0 n decimals; -1 the configured decimals (0 or blank: as 0);
//   0 the regional currency decimals; -2 none; -3 the text unchanged.
// The amount is read as a fixed-point value (Utilidades::ValorNumerico),
// rounded half to even and written with the regional separators, thousands
// grouped when `separadorMiles`. Other negative codes raise error 5.
QString FmtMoneda(const QString& importe, int codigoDecimales, bool separadorMiles);
// The same for an amount already read: what FmtMoneda gives for the amount's
// default text (Numeros::TextoPorDefecto), without writing and reading it.
QString FmtMoneda(Moneda importe, int codigoDecimales, bool separadorMiles);

// The one reading of a typed date, for every date box and every reader of
// one (checks, look-ups, the save): the date (and time) a text shows as the
// workstation writes dates: day, month and year (two or four digits) in the
// order of its short date form, with "/", "-" or "." between them, a time
// after it allowed; a four-digit year first ("yyyy-mm-dd") too. A two-digit
// year is read in the century the server reads it in (Db::fullYear).
// Invalid when the text is no date.
QDateTime LeeFecha(const QString& texto);
bool EsFecha(const QString& texto);

// The date a box shows as statement texts write dates, whatever the
// desktop: "dd/MM/yyyy" (with " HH:mm:ss" when it has a time), which the
// database class reads day first. A text that is no date comes back as it is.
QString FechaDeSentencia(const QString& texto);

// A yes/no text: upper-cased, not trimmed. With `porDefectoVerdadero` false
// only for "FALSE", "FALSO", "0", "NO", "N"; without it true only for "TRUE",
// "VERDADERO", "1", "SI", "S".
bool TextoABooleano(const QString& texto, bool porDefectoVerdadero);

// Minutes of a clock time. `lecturaSimple`: "h:m" gives 60h+m from the
// numeric values of both sides, a text without ":" its numeric value in hours
// (1.5 gives 90). Otherwise a text that reads as a date or a time gives its
// hour and minute; else a non-blank text is read the simple way; else the
// numeric values of `horas` and `minutos` when either is above 0; else 0.
double HoraAMinutos(const QString& hora, const QString& horas = QString(), const QString& minutos = QString(),
                    bool lecturaSimple = false);

// A number of minutes as a clock time: hours and remaining minutes of at
// least two digits joined by the separator (the setting "SeparadorHora"; ":"
// when `forzarDosPuntos` or when the setting is blank), and `horas`/`resto`
// set. With the separator "." the result is decimal hours with two decimals
// and no leading zero (".25"), and `horas`/`resto` are left alone.
QString MinutosAHora(double minutos, qint32& horas, qint32& resto, bool forzarDosPuntos = false);
QString MinutosAHora(double minutos, bool forzarDosPuntos = false);

// Empties the cells of row `fila` from column `primeraColumna` to the grid's
// last column. Any grid serves that has a column count "Cols" (a property or
// an invokable) and an invokable setTextMatrix(int row, int col, QString)
// (or SetTextMatrix); a QTableWidget serves too. Another object raises error 438.
void LimpiaFilaGrilla(QObject& grilla, qint32 fila, qint32 primeraColumna);

// True when the file can be opened for reading (and closed).
bool PuedeAbrirArchivo(const QString& ruta);
// The same test after removing every double quote from the path.
bool ExisteArchivo(const QString& ruta);

// Copies a file: false, touching nothing, when the source does not exist or
// is the destination itself; otherwise the destination is created and the
// bytes copied in the block scheme of PlanCopia. True when all was copied;
// any failure (a source of 512 MiB or more among them) gives false and may
// leave the destination incomplete.
bool CopiaArchivo(const QString& origen, const QString& destino);

// The sizes of the pieces a copy of `longitud` bytes is written in: first
// (longitud mod 32768) bytes, then 2 x (longitud div 32768) blocks of 16384.
// The block count is a 16-bit number: from 512 MiB on it overflows (error 6).
std::vector<qint64> PlanCopia(qint64 longitud);

}  // namespace ModGlobal
