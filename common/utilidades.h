#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "common/moneda.h"
#include "platform/error.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"

class QWidget;
namespace Db {
class Recordset;
}

// The general utility library every part of the system calls: fixed-width
// codes, values of fields and texts, small text routines, the window set-up,
// the error dialog of the windows and the busy cursor. A failing operation
// raises an AppError into the caller's handler.
namespace Utilidades {

// The code fitted with blanks to its fixed key width: a code that is a whole
// number (blanks around it allowed) right-aligned with leading blanks, any
// other code left-aligned and padded. A text at least as long as the width
// comes back unchanged.
QString FormateaCodigo(const QString& codigo, int ancho = 4);

// A field's value, never Null: Null (or an empty variant) gives `siNulo`, the
// empty text unless the caller asks for 0.
QVariant ValorCampo(const QVariant& valor, const QVariant& siNulo = QVariant(QString()));
// The same as text (numbers in their default regional text) and as a number.
QString ValorCampoTexto(const QVariant& valor);
// The same for a field of a recordset's current row, read without a variant
// where the field holds text (a loop over many rows reads them so).
QString TextoCampo(const Db::Recordset& rs, int indice);
double ValorCampoNumero(const QVariant& valor);

// The number a text shows, as the region writes it (thousands separators
// skipped, the regional decimal separator); an empty or unreadable text gives
// 0. Numbers pass through, Null gives 0.
// ValorNumerico: a fixed-point amount with four decimals.
Moneda ValorNumerico(const QVariant& valor);
// The same for a text, without wrapping it in a variant first: a grid's
// cells are texts, and a save reads a dozen of each line.
Moneda ValorNumerico(const QString& valor);
// ValorMoneda: the same as a double (quantities and amounts).
double ValorMoneda(const QVariant& valor);
// ValorMoneda(ValorCampoTexto(valor)): a field's number as its default text
// reads back (at most 15 significant digits), a whole number taken as it
// stands rather than written and read again.
double ValorMonedaDeCampo(const QVariant& valor);
// ValorNumerico(ValorCampoTexto(valor)), the same way.
Moneda ValorNumericoDeCampo(const QVariant& valor);
// ValorEntero: a 32-bit whole number (halves to even; beyond the range the
// overflow error).
qint32 ValorEntero(const QVariant& valor);

// The text without any occurrence of the given characters (each argument one
// character; empty arguments are ignored).
QString QuitaCaracteres(const QString& texto, const QString& c1, const QString& c2 = QString(),
                        const QString& c3 = QString(), const QString& c4 = QString());

// Every occurrence of `buscar` replaced (case-sensitive); an empty `buscar`
// changes nothing.
QString Reemplaza(const QString& texto, const QString& buscar, const QString& reemplazo);

// The folder path ending in one separator. A path already ending in "/" or
// "\" comes back unchanged; a path written with backslashes only gets "\";
// any other gets "/", so a folder of this machine stays usable as a file path.
// An empty path stays empty (the current folder), never the root.
QString AgregaBarra(const QString& ruta);

// The parts of a file path: folder (with its trailing separator), name
// without extension, extension without the dot, and the whole file name.
struct PartesRuta {
    QString carpeta;
    QString nombre;
    QString extension;
    QString archivo;
};
PartesRuta DescomponeRuta(const QString& ruta);

// A fixed-width field text without its trailing NUL characters and blanks.
QString LimpiaCadenaFija(const QString& texto);

// Whether the value is one of the list: texts are compared without regard to
// case, numbers by value.
bool EstaEnLista(const QVariant& valor, const QVariantList& lista);

// The standard set-up of a window, run first in its load handler: the window
// is centred on its parent window, or on the screen when it has none.
void PreparaFormulario(QWidget& ventana, int modo = 0);
// The tear-down at a window's close: a busy cursor left on is taken off.
void LiberaFormulario(QWidget& ventana, const QString& modo = QString());

// The error dialog of the windows' handlers: the error number and description
// with Abort, Retry and Ignore and the stop icon unless other buttons are
// given, titled with the routine. Returns the answer (4 repeat the failing
// statement, 5 go on with the next one, any other leave).
int MuestraError(const AppError& error, int botones = Ui::vbAbortRetryIgnore | Ui::vbCritical,
                 const QString& rutina = QString());
// A reporter for Steps::run that shows errors through MuestraError.
Steps::Reporter ReportaCon(const QString& rutina);

// A reversible encoding of stored logins and passwords: Decodifica(Codifica(t))
// gives t back for every text. Codifica writes hexadecimal digits only;
// Decodifica of a text that Codifica cannot have written raises error 5.
QString Codifica(const QString& texto);
QString Decodifica(const QString& codificado);

// The text right- or left-aligned in exactly `ancho` characters: padded with
// blanks, or cut keeping its first characters.
QString AlineaDerecha(const QString& texto, int ancho);
QString AlineaIzquierda(const QString& texto, int ancho);

// The number of words: runs of characters between blanks (spaces, tabs, line ends).
int CuentaPalabras(const QString& texto);

// A typed or pasted text cleaned for use as a code or a number: control
// characters (tabs, line ends, NULs) removed and blanks trimmed at both ends.
QString LimpiaTexto(const QString& texto);

// The recordset a step opened. A step that failed and was passed over leaves
// none, and using it raises "Object required" (424), as an unset object does.
Db::Recordset& Abierto(const std::shared_ptr<Db::Recordset>& rs);

// The busy cursor on (1) or off (0). Turning it on twice needs one off.
void CursorEspera(int encender);

// A small date picker. It opens on the month of the date the text shows,
// read as a typed date is (ModGlobal::LeeFecha), with that day selected, or
// on today; when the user accepts, the chosen date is written into `fecha`
// as the windows show dates (Regional::TextoFechaCorta) and true is
// returned; otherwise `fecha` is unchanged.
bool PideFecha(QString& fecha);

}  // namespace Utilidades
