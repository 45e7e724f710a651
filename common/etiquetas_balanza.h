#pragma once

#include <QString>

#include "common/moneda.h"

// In-store scale labels: 13-digit codes beginning with 2 (or 12-digit ones
// beginning with 0) that carry an article code together with a quantity or an
// amount. The article-code resolution recognises them by their shape and,
// when a label template is configured, reads the article code, the quantity
// and the amount out of them before it searches the article.
//
// The steps below are called by the resolution in this order: Divisor at its
// start; FormaEtiqueta and then LeePlantilla on the code once its quantity and
// lot prefixes are off; ReglaKilogramo at its end, found or not.
//
// Templates ("C" article code, "0" a fixed zero, "P" thousandths, "Q" a
// quantity and "T" an amount with the configured decimals): "0CCCCCTTTTT",
// "CCCCCTTTTTT", "CCCC0TTTTTT", "CCCCCCTTTTT", "CCCCC0PPPPP", "CCCCC0QQQQQ",
// "CCCCCCPPPPP", "CCCCCTTTTT", "CCCCTTTTT", "CCCCCCQQQQQ", "00CCCCPPPPP",
// "00CCCCQQQQQ", "0CCCCCPPPPP", "0CCCCCQQQQQ", "CCCCCPPPPPP".
namespace EtiquetasBalanza {

// Where a label's template starts in the code, and its sign.
struct Lectura {
    int inicio = 2;  // position (from 1) of the template's first character
    int signo = 1;   // -1 for a label written with a leading "-"
};

// The divisor of values read with the configured decimals: 1, 10, 100, 1000
// or 10000 for a numeric value of 0 to 4 (blank counts as 0); 1 for any other
// value, which leaves values unscaled.
int Divisor(const QString& decimalesBalanza);

// The shape test: true when `codigo` is numeric as a whole and is a label
// (13 characters beginning with "2", 14 beginning with "-2", or, trimmed, 12
// beginning with "0", 13 beginning with "-0" or 13 beginning with "0"). For a
// label it sets the start position and sign and drops a leading "-" from
// `codigo`. `lectura` starts at position 2 and sign +1 either way.
bool FormaEtiqueta(QString& codigo, Lectura& lectura);

// Reads a label of shape by the template (compared without case): rewrites
// `codigo`, `cantidad` and `importe` as the template says. A blank or
// unknown template reads nothing.
void LeePlantilla(const QString& plantilla, int divisor, const Lectura& lectura, QString& codigo, double& cantidad,
                  Moneda& importe);

// The closing kilogram rule: with template "0CCCCCQQQQQ", an article whose base
// unit (trimmed, without case) is not the kilogram unit counts one unit (the
// label's sign) per label.
void ReglaKilogramo(const QString& plantilla, const QString& unidadBase, const QString& unidadKG,
                    const Lectura& lectura, double& cantidad);

}  // namespace EtiquetasBalanza
