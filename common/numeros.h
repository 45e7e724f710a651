#pragma once

#include <QString>
#include <QVariant>

#include "common/moneda.h"

// Numbers read from texts and written as texts: the one place that does it.
namespace Numeros {

// The numeric value of a text: the number its leading characters form, with
// blanks skipped, "+"/"-" in front, "." as the decimal point whatever the
// region and an optional exponent ("1E3"); reading stops at the first
// character that cannot continue a number; 0 when there is none.
// A value beyond the range of a double raises the overflow error.
double Val(const QString& texto);

// A number written as the region writes it: thousands separators between
// digits are skipped and the regional decimal separator marks the decimals.
// The leading number of the text is read (blanks in front skipped); 0 when
// there is none.
double ValorRegional(const QString& texto);
// The same, exact to four decimals (ties to even at the fourth decimal).
Moneda MonedaRegional(const QString& texto);

// A quantity as a user types it into a box or a grid cell: blanks around it,
// a sign in front, digits and one decimal separator, which may be the point
// or the comma whatever the region (a point typed on a comma desktop is the
// keypad's decimal key, not a thousands group). An empty text is 0.
// A quantity beyond CantidadMaxima either way is no quantity the program
// takes: a quantity above it is marked `excesiva`, so that the box says why.
struct CantidadTecleada {
    bool esNumero = false;  // false: the text is no such number
    double valor = 0;
    QString texto;          // the typed text trimmed, its separator the region's
    bool excesiva = false;  // a number above CantidadMaxima (esNumero is then false)
};
CantidadTecleada LeeCantidadTecleada(const QString& texto);
// The largest quantity typed into any box or cell. Quantities are carried
// as fixed-point amounts and valued at their cost when a voucher is saved,
// so a quantity far beyond any issue of stock would overflow there.
constexpr double CantidadMaxima = 999999999;
// The refusal of a typed quantity above CantidadMaxima.
QString TextoCantidadExcesiva();
// The refusal of a typed text that is no quantity at all ("1O", "1e3").
QString TextoNoEsCantidad(const QString& texto);
// A quantity cell read back: the typed reading when the text is such a
// number, else the leading number in the region's form (0 when none).
double ValorCantidad(const QString& texto);

// Rounded to the given number of decimals, ties to the even neighbour. The
// value is taken as its shortest decimal text (2.675 is a tie, not 2.67499...).
double RedondeaPar(double valor, int decimales = 0);

// Whole numbers of 32 and 16 bits: rounded half to even; beyond the range
// the overflow error (AppError 6) is raised.
qint32 AEntero32(double valor);
qint16 AEntero16(double valor);

// The default text of a number: at most 15 significant digits, no trailing
// zeros, no exponent from 1E-04 up to below 1E+15 (otherwise "1E+15",
// "1.5E-07"), the regional decimal separator.
QString TextoPorDefecto(double valor);
// The default text of a fixed-point amount: every digit it holds (up to
// four decimals, no trailing zeros, never an exponent), the regional
// decimal separator.
QString TextoPorDefecto(Moneda valor);

// The text a value becomes where the platform makes text of it: Null gives
// "", numbers their default text, Booleans "Verdadero"/"Falso", dates the
// short date form (with the time when it is not midnight).
QString TextoDeValor(const QVariant& valor);

}  // namespace Numeros
