#pragma once

#include <QtGlobal>
#include <string>

// A number as decimal digits and a power of ten, so readings from text and
// roundings at a decimal place are exact. Internal to the number routines.
namespace Numeros::Detalle {

struct Decimal {
    bool negativo = false;
    std::string digitos;  // ASCII digits, possibly empty (zero)
    int exponente = 0;    // value = digitos x 10^exponente
};

// Drops leading zeros, which carry nothing; zero has no sign.
void Normaliza(Decimal& d);
// The shortest decimal text that reads back as the same double.
Decimal DeDouble(double valor);
double ADouble(const Decimal& d);
// Rounded half to even so that no digit stands below 10^-decimales.
Decimal RedondeaPar(Decimal d, int decimales);
// The value times 10^escala as a whole number, rounded half to even; raises
// the overflow error beyond 64 bits.
qint64 AEnteroEscalado(const Decimal& d, int escala);

}  // namespace Numeros::Detalle
