/*
 * Takes numbers apart into a sign, a digit string and a power of ten, so that rounding can look at
 * real decimal digits instead of a binary approximation. DeDouble builds that form, RedondeaPar
 * shortens it, and ADouble or AEnteroEscalado leads out of it. Zero is the empty digit string:
 * Normaliza brings it about after building and after rounding, and both ways out test for it.
 * Results that do not fit raise the overflow error.
 */
#include "common/decimal_exacto.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/error.h"

namespace Numeros::Detalle {

namespace {

[[noreturn]] void desborde() { throw AppError(AppError::Overflow, QStringLiteral("Overflow")); }

}  // namespace

void Normaliza(Decimal& d) {
    std::size_t i = 0;
    while (i < d.digitos.size() && d.digitos[i] == '0') ++i;
    d.digitos.erase(0, i);
    if (d.digitos.empty()) d.negativo = false;
}

Decimal DeDouble(double valor) {
    Decimal d;
    if (!std::isfinite(valor)) desborde();
    char buf[64];
    auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific);
    if (ec != std::errc()) desborde();
    // "-d.ddde+xx"
    const char* p = buf;
    if (*p == '-') {
        d.negativo = true;
        ++p;
    }
    int decimales = 0;
    bool trasPunto = false;
    for (; p < fin && *p != 'e'; ++p) {
        if (*p == '.') {
            trasPunto = true;
            continue;
        }
        d.digitos.push_back(*p);
        if (trasPunto) ++decimales;
    }
    int exp = 0;
    // from_chars takes a minus but no plus, so the plus of "e+02" is stepped over.
    if (p < fin && *p == 'e') std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), fin, exp);
    // 1.25 is written 1.25e+00: digits 125, two decimals, exponent 0 - 2 = -2.
    d.exponente = exp - decimales;
    Normaliza(d);
    return d;
}

double ADouble(const Decimal& d) {
    if (d.digitos.empty()) return 0.0;
    std::string texto = (d.negativo ? "-" : "") + d.digitos + "e" + std::to_string(d.exponente);
    double valor = 0;
    auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    (void)fin;
    if (ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large is an overflow.
        if (d.exponente < 0) return 0.0;
        desborde();
    }
    if (!std::isfinite(valor)) desborde();
    return valor;
}

Decimal RedondeaPar(Decimal d, int decimales) {
    // For 125 x 10^-2 kept to one decimal this is -1 + 2 = 1; zero or less means that nothing
    // stands below the wanted place.
    const int corte = -decimales - d.exponente;  // digits to drop on the right
    if (corte <= 0 || d.digitos.empty()) return d;
    const int n = int(d.digitos.size());
    std::string quedan = corte >= n ? std::string() : d.digitos.substr(0, n - corte);
    // The first dropped digit and whether anything after it is not zero.
    char primero = '0';
    bool restoNoCero = false;
    if (corte <= n) {
        primero = d.digitos[n - corte];
        for (int i = n - corte + 1; i < n; ++i)
            if (d.digitos[i] != '0') restoNoCero = true;
    } else {
        restoNoCero = true;  // dropped digits are 0 then the whole number: below a half
        primero = '0';
    }
    bool sube = primero > '5' || (primero == '5' && restoNoCero);
    // An exact tie follows the last kept digit: 1.25 goes to 1.2 and 1.35 to 1.4. With no digit
    // kept it counts as 0, so 0.5 gives 0.
    if (primero == '5' && !restoNoCero) {
        const int ultimo = quedan.empty() ? 0 : quedan.back() - '0';
        sube = (ultimo % 2) == 1;
    }
    if (sube) {
        // The carry runs left through nines: 9.96 to one decimal keeps 99, which becomes 00 and
        // then 100, that is 10.0.
        int i = int(quedan.size()) - 1;
        while (i >= 0 && quedan[i] == '9') quedan[i--] = '0';
        if (i >= 0)
            ++quedan[i];
        else
            quedan.insert(quedan.begin(), '1');
    }
    d.digitos = quedan;
    d.exponente = -decimales;
    Normaliza(d);
    return d;
}

qint64 AEnteroEscalado(const Decimal& entrada, int escala) {
    const Decimal d = RedondeaPar(entrada, escala);
    if (d.digitos.empty()) return 0;
    const int ceros = d.exponente + escala;  // >= 0 after rounding
    // The largest 64-bit value has 19 digits, so longer ones fail here, before the 128-bit number
    // below could overflow.
    if (int(d.digitos.size()) + ceros > 19) desborde();
    unsigned __int128 v = 0;
    for (char c : d.digitos) v = v * 10 + unsigned(c - '0');
    for (int i = 0; i < ceros; ++i) v *= 10;
    const unsigned __int128 maximo = d.negativo ? (unsigned __int128)(std::numeric_limits<qint64>::max()) + 1
                                                : (unsigned __int128)(std::numeric_limits<qint64>::max());
    if (v > maximo) desborde();
    // The lowest value has no positive counterpart in 64 bits, so it cannot be had by negating.
    if (d.negativo) return v == maximo ? std::numeric_limits<qint64>::min() : -qint64(v);
    return qint64(v);
}

}  // namespace Numeros::Detalle
