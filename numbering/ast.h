#pragma once

#include <QString>
#include <QtGlobal>

// The numbering module: voucher books, the numbers they hand out, the number
// check, the book advance after a save and the reservation of handed-out
// numbers. Every voucher type of the suite is numbered through it.
//
// A voucher key is its type (at most 4 characters, padded with blanks where it
// is fitted to width), a 13-character IdComprobante (branch "0000", number
// "00000000", letter) and IdComplemento. The letter is one of A, B, C, E, R,
// X, M; a blank letter reads as "X". Only such a letter ever names a column
// (X_ULTIMO_NRO, ...): anything else is refused before a statement is built.
//
// A book's L_ULTIMO_NRO holds the number to hand out next. A proposal returns
// it unchanged; after saving number N the caller advances the book with N + 1,
// and the book never moves back.
namespace ast {

// The book of the current numbering operation, and the voucher type (fitted
// to 4 characters, upper case) it was chosen for. The book chooser and the
// number check set both; the book advance writes a book only when it was
// chosen for the type being advanced. Both keep their values between calls.
extern qint32 TalonarioActual;
extern QString TalonarioActualTC;

// The type whose books `TC` uses: the trimmed value of the setting "NUM_" +
// trimmed TC, or TC unchanged when that is blank or missing.
QString ObtieneTCNumeracion(const QString& TC);

// The invoice letter for the company's and the customer's VAT conditions
// (each read from its leading digits): "C" when the company's is not 1,
// otherwise "B" when the customer's is above 2, otherwise "A".
QString ObtieneLetraComprobante(const QString& CondicionEmpresa, const QString& CondicionCliente);

// Chooses the first usable book of `TC` and proposes its next number.
//   Sucursal  in: empty, a branch, or "*" + branch (only books of that branch
//             A_SUC_DEFAULT); out: the book's branch "0000".
//   Numero    out: the book's next number "00000000"; empty when the letter or
//             the number cannot be used (the refusal is logged).
//   Letras    in: empty (the default "X"), a letter, or "*" + letters (only
//             books issuing one of them); out: the letter to use.
//   ModificaNumeracion out: whether the book lets the number be changed.
//   Fecha     the voucher's date (short date form); empty: no expiry test.
//   UnidadNegocio blank: any business unit.
//   NroHasta  out: the book's last number "00000000".
// Sets TalonarioActual to the chosen book. When every book met is full it
// tells the user so.
void Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero, QString& Letras,
                                      bool& ModificaNumeracion, const QString& Fecha, const QString& UnidadNegocio,
                                      QString& NroHasta);

// Proposes branch, number and letter for a new voucher of type `TC`: shared
// numbering (unless SinMapeo), the book's next number and, with Verificar,
// the collision checks against stored vouchers, accounting entries and
// reservations of the type's family. `Reservado` is not read. Advances no book.
void Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& ModificaNumeracion, bool Verificar, const QString& Reservado,
                             const QString& UnidadNegocio, bool SinMapeo);

// Whether `Numero` may be used for type `TC`, branch and letter: a known
// letter, and unless the type's books are external or open, a number within
// the range of its book, not expired at `Fecha` (empty: no expiry test). An
// empty letter becomes "X". `Mensaje` gets the reason of a refusal (empty when
// true). Sets TalonarioActual to the book whose range holds the number. Errors
// of the database go to the caller.
bool ValidaNumeroComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                             QString& Mensaje, const QString& Fecha);

// Whether a book of the type whose books `TC` uses (ObtieneTCNumeracion)
// issues vouchers of branch `Sucursal` under any of its letters, or takes
// its numbers from outside (EXTERNO), when any branch is the typist's.
// Errors of the database go to the caller.
bool SucursalDeTalonario(const QString& TC, qint64 Sucursal);

// Advances the book of `TC` after a voucher was saved: `Numero` is the saved
// number plus one and becomes the book's next number unless the book already
// stands there or beyond.
//   ModoTexto false: written at once on the main connection, with the time in
//     FechaHora_Modificacion; a letter no book has, or a saved number
//     (Numero - 1) out of its book's range, is shown. Saving the book's last
//     number leaves the book used up (its next number past its range).
//   ModoTexto true: nothing is written; `Sql` receives the UPDATE of the book
//     (unless SinActualizar) and, for accounting books, purchase orders or with
//     ForzarControl, the INSERT that reserves the saved number.
// `Sistema` finds the book among TA_Comprobantes when V_TA_CPTE lacks it. An
// empty letter becomes "X".
// The result tells a caller that writes inside its own transaction whether it
// may commit: anything but Hecho has been told to the user (shown, or logged
// for a refusal in text mode) and leaves the book where it was.
enum class ResultadoAvance {
    Hecho,         // advanced, or nothing to advance (the book stands there or
                   // beyond, another branch's book, a type numbered outside)
    Rechazado,     // the letter or the number refused by its book
    SinTalonario,  // the type has no book at all
    Error,         // left on a database error the operator did not pass over
};
ResultadoAvance ConsultaComprobante(const QString& TC, const QString& Sistema, const QString& Sucursal,
                                    const QString& Numero, QString& Letra, bool ModoTexto, QString& Sql,
                                    bool ForzarControl, bool SinActualizar);

// Whether MV_ASIENTOS holds entry lines of the voucher (of account `Cuenta`
// when not empty); `Asiento` then gets the first line's month "00", " - " and
// entry number "000000". Always false for "OC". Errors go to the caller.
bool ExisteAsientoComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                              QString& Asiento, const QString& Cuenta, bool ConNoLock);

// The sub-journal (register type) in which voucher type `TC` is entered:
// its row of MA_SUBDIARIOSCOMPROBANTES when that names a known sub-journal
// of MA_SUBDIARIOS, otherwise four blanks (the general journal). Errors go to
// the error reporter; a routine left on an answer gives the empty text.
QString ObtieneTipoRegCont(const QString& TC);

// The next entry number of the administration database's entries for a month
// (1-12), accounting period and register type (trimmed; empty or four blanks:
// the general journal, whose entries carry the character 255 + "RS" or an
// empty type): the highest number plus one, 1 when there is none, moved past
// the highest cost-centre entry when a cost-centre entry already holds it.
// Errors go to the error reporter; a routine left on an answer gives 0.
qint32 ValidaTCRegistraciones(const QVariant& MesOperativo, const QVariant& Periodo, const QString& TipoRegistro);

// The number a new entry of that month, period and register type takes: past
// every entry of the administration database (ValidaTCRegistraciones) and
// every entry line the company database already holds. Read inside the
// caller's write transaction, no other save can take the same number before
// it commits. Never 0: a number that cannot be read raises AppError.
qint32 NumeroAsientoLibre(int MesOperativo, const QString& Periodo, const QString& TipoRegistro);

}  // namespace ast
