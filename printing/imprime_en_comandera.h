#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "common/moneda.h"

// Order tickets on the serial receipt printers of the workstation (ESC/POS):
// a priced ticket of a voucher, or the kitchen or bar ticket of what is still
// to be prepared. Which port and what the head and foot show come from the
// workstation's record of the order-printer file.
namespace ModImprimeEnComandera {

// Prints one ticket of the voucher (type `tc`, id `idComprobante`) on the
// order printer that `comandera` names: the printer destination text, from
// which every "Comandera :" (any case) is removed; what is left, trimmed, is
// the printer's name ("" takes any order printer of this workstation).
// `cocina` prints the kitchen ticket, `barra` the bar ticket, neither the
// priced ticket.
//
// Returns true only when the whole ticket went out and the port was closed
// after the printer had taken it all. A workstation without the printer, a
// port that cannot be opened (its number outside 1 to 255, not mapped to a
// device in the program's settings, or the device failing) are told to the
// operator and print nothing; any other failure goes to the error reporter,
// whose "ignore" lets the ticket go on without the failed part but still
// makes the result false.
bool ImprimeEnComandera(const QString& tc, const QString& idComprobante, const QString& comandera, bool cocina,
                        bool barra);

// An item line of `ancho` characters: the text cut or padded to `ancho` - 9
// characters, then "$ " and the amount with two decimals right-aligned in 7
// (an amount wider than that is written whole, never cut).
QString LineaConImporte(const QString& texto, Moneda importe, double ancho);

// The clock of the date line (tests pin it); a null function restores the
// system clock.
void setReloj(std::function<QDateTime()> reloj);

}  // namespace ModImprimeEnComandera
