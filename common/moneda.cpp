#include "common/moneda.h"

#include <limits>

#include "common/decimal_exacto.h"
#include "platform/error.h"

namespace {

[[noreturn]] void desborde() { throw AppError(AppError::Overflow, QStringLiteral("Overflow")); }

qint64 comprueba(__int128 v) {
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min()) desborde();
    return qint64(v);
}

// a / b rounded half to even (b > 0).
__int128 divideRedondeando(__int128 a, __int128 b) {
    __int128 q = a / b, r = a % b;
    if (r < 0) {
        r += b;
        q -= 1;
    }
    const __int128 doble = r * 2;
    if (doble > b || (doble == b && (q % 2 != 0))) q += 1;
    return q;
}

// An amount carried in a QVariant reaches the database layer, which knows no
// Moneda, as a number.
[[maybe_unused]] const bool monedaComoNumero = QMetaType::registerConverter<Moneda, double>(&Moneda::toDouble);

}  // namespace

Moneda Moneda::DesdeDouble(double valor) {
    return DesdeDiezmilesimos(Numeros::Detalle::AEnteroEscalado(Numeros::Detalle::DeDouble(valor), 4));
}

Moneda Moneda::Redondea(int decimales) const {
    if (decimales >= 4) return *this;
    if (decimales < 0) decimales = 0;
    qint64 paso = 1;
    for (int i = decimales; i < 4; ++i) paso *= 10;
    return DesdeDiezmilesimos(comprueba(divideRedondeando(diezmilesimos_, paso) * paso));
}

Moneda::Cifras Moneda::Digitos() const {
    Cifras c;
    c.negativo = diezmilesimos_ < 0;
    // The magnitude in an unsigned type, so the lowest value has one too.
    const quint64 v = c.negativo ? quint64(-(diezmilesimos_ + 1)) + 1 : quint64(diezmilesimos_);
    // The digits written straight, the whole part from its last digit: amounts
    // are written by the thousand in a list.
    char16_t cifras[24];
    char16_t* fin = cifras + 24;
    char16_t* p = fin;
    quint64 entero = v / quint64(Escala);
    do {
        *--p = char16_t(u'0' + entero % 10);
        entero /= 10;
    } while (entero != 0);
    c.entero = QString(reinterpret_cast<const QChar*>(p), fin - p);
    quint64 fraccion = v % quint64(Escala);
    char16_t decimales[4];
    for (int i = 3; i >= 0; --i) {
        decimales[i] = char16_t(u'0' + fraccion % 10);
        fraccion /= 10;
    }
    c.decimales = QString(reinterpret_cast<const QChar*>(decimales), 4);
    return c;
}

Moneda Moneda::operator-() const { return DesdeDiezmilesimos(comprueba(-(__int128)diezmilesimos_)); }

Moneda Moneda::operator+(Moneda o) const {
    return DesdeDiezmilesimos(comprueba((__int128)diezmilesimos_ + o.diezmilesimos_));
}

Moneda Moneda::operator-(Moneda o) const {
    return DesdeDiezmilesimos(comprueba((__int128)diezmilesimos_ - o.diezmilesimos_));
}

Moneda Moneda::operator*(Moneda o) const {
    return DesdeDiezmilesimos(comprueba(divideRedondeando((__int128)diezmilesimos_ * o.diezmilesimos_, Escala)));
}
