#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <compare>

// A fixed-point amount with four decimals: a 64-bit count of ten-thousandths,
// as the platform's currency type. Conversions from floating point and from
// text round half to even at the fourth decimal; results beyond the range
// (about ±922 337 203 685 477.5807) raise the overflow error (AppError 6).
class Moneda {
public:
    static constexpr qint64 Escala = 10000;

    constexpr Moneda() = default;
    // Whole units.
    constexpr Moneda(int unidades) : diezmilesimos_(qint64(unidades) * Escala) {}

    static constexpr Moneda DesdeDiezmilesimos(qint64 d) {
        Moneda m;
        m.diezmilesimos_ = d;
        return m;
    }
    static Moneda DesdeDouble(double valor);

    constexpr qint64 diezmilesimos() const { return diezmilesimos_; }
    double toDouble() const { return double(diezmilesimos_) / double(Escala); }

    // Rounded half to even to 0..4 decimals.
    Moneda Redondea(int decimales) const;

    // The amount's digits: its sign, its whole part and its four decimals
    // ("1234", "0500" for 1234.05), for the routines that write amounts.
    struct Cifras {
        bool negativo = false;
        QString entero;
        QString decimales;
    };
    Cifras Digitos() const;

    Moneda operator-() const;
    Moneda operator+(Moneda o) const;
    Moneda operator-(Moneda o) const;
    // The product of two amounts, rounded half to even to four decimals.
    Moneda operator*(Moneda o) const;
    Moneda& operator+=(Moneda o) { return *this = *this + o; }
    Moneda& operator-=(Moneda o) { return *this = *this - o; }

    constexpr auto operator<=>(const Moneda&) const = default;

private:
    qint64 diezmilesimos_ = 0;
};

Q_DECLARE_METATYPE(Moneda)
