#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// The parts of a voucher key as the numbering routines read and write them.
namespace ast::Clave {

// The widest number a key holds: eight digits.
constexpr qint64 NumeroMaximo = 99999999;

// The letter as it may name a column: the trimmed letter in upper case, "X"
// for a blank one; nothing for any other text than one of A, B, C, E, R, X, M.
std::optional<QString> Letra(const QString& letra);

// A voucher number as typed into its three boxes (branch, number, letter),
// read once into the voucher key that its check looks up, the replace
// question names, the save stores and the book advances. Each part is
// trimmed of blanks; the branch and the number must be plain digits reading
// as 1 to 9999 and 1 to NumeroMaximo (a sign, a dash, a point, a letter or
// zero is no number of a key); the letter is one of Letra's, in upper case
// as the books write it. The first part that cannot be read is named, with
// the text that tells the user why.
struct NumeroLeido {
    enum class Parte { Ninguna, Sucursal, Numero, Letra };
    QString clave;  // branch "0000", number "00000000" and letter; empty when refused
    Parte rechazada = Parte::Ninguna;
    QString rechazo;
    bool valido() const { return rechazada == Parte::Ninguna; }
};
NumeroLeido LeeNumero(const QString& sucursal, const QString& numero, const QString& letra);

// One numeric part of a typed number: a whole number from 1 to `maximo`
// written only with digits (blanks around it aside); nothing for any other
// text.
std::optional<qint64> ParteNumerica(const QString& texto, qint64 maximo);
// Why a typed branch or number cannot be read.
QString RechazoSucursal(const QString& texto);
QString RechazoNumero(const QString& texto);
// Why a typed letter cannot be read.
QString RechazoLetra();

// The whole number a text begins with (leading blanks skipped); 0 when it
// begins with none. Digits beyond any key's reach read as a number above
// NumeroMaximo, never as a wrapped one.
qint64 Numero(const QString& texto);

// A number cut to a whole one, held within ten times NumeroMaximo either way.
qint64 Entero(double valor);

// A field's value as a whole number (Null and unreadable texts give 0).
qint64 NumeroCampo(const QVariant& valor);

// Zero-padded to four (branch) and eight (number) digits.
QString Sucursal(qint64 sucursal);
QString Numero8(qint64 numero);

// The type fitted to 4 characters in upper case: the form in which a book
// remembers the type it was chosen for.
QString TipoLibro(const QString& tc);

// A date text in the short date form; nothing for a blank text. A text that
// is no date raises the type-mismatch error.
std::optional<QDate> Fecha(const QString& texto);
// A date column's value (a date or a date text); nothing for Null or blank.
std::optional<QDate> FechaCampo(const QVariant& valor);

// Whether a column holds a true value: a Boolean, a number other than 0, or
// a text that reads as yes.
bool Verdadero(const QVariant& valor);

}  // namespace ast::Clave
