/*
 * Reads an item code, a quantity and an amount out of the digits of a scale label. FormaEtiqueta
 * comes first: it checks the shape, strips a minus from the code and records where reading starts
 * and with which sign. LeePlantilla then cuts the code up by a template of letters, scaling values
 * with the number Divisor gives, and ReglaKilogramo may afterwards replace the quantity. The code
 * is an in-out parameter, so the label is gone once LeePlantilla has put the item code there.
 */
#include "common/etiquetas_balanza.h"

#include "common/numeros.h"
#include "common/utilidades.h"
#include "platform/texto.h"

namespace EtiquetasBalanza {

namespace {

using Texto::EsNumerico;
using Texto::Recorta;

// value(x, n): the number of the n characters of the code from position x.
double valor(const QString& codigo, int desde, int largo) {
    // Positions count from 1 in these routines, while mid counts from 0.
    return Utilidades::ValorNumerico(codigo.mid(desde - 1, largo)).toDouble();
}

QString corta(const QString& codigo, int desde, int largo) { return codigo.mid(desde - 1, largo); }

}  // namespace

int Divisor(const QString& decimalesBalanza) {
    // Two decimals give 100, so the digits 01250 stand for 12.50.
    const double decimales = Numeros::Val(decimalesBalanza);
    if (decimales == 0) return 1;
    if (decimales == 1) return 10;
    if (decimales == 2) return 100;
    if (decimales == 3) return 1000;
    if (decimales == 4) return 10000;
    // Any other setting would leave values unscaled rather than undefined.
    return 1;
}

bool FormaEtiqueta(QString& codigo, Lectura& lectura) {
    // Cleared first, so a rejected code cannot leave the result of an earlier label behind.
    lectura = Lectura{};
    if (!EsNumerico(codigo)) return false;
    const QString recortado = Recorta(codigo);
    const bool forma = (codigo.size() == 13 && codigo.startsWith(u'2')) ||
                       (codigo.size() == 14 && codigo.startsWith(QStringLiteral("-2"))) ||
                       (recortado.size() == 12 && codigo.startsWith(u'0')) ||
                       (recortado.size() == 13 && codigo.startsWith(QStringLiteral("-0"))) ||
                       (recortado.size() == 13 && codigo.startsWith(u'0'));
    if (!forma) return false;

    // 1. A 13-digit label is read from its second character.
    lectura.inicio = 2;
    // 2. "-" and twelve digits: a negative 12-digit label.
    if (Recorta(codigo).size() == 13 && Recorta(codigo).startsWith(u'-')) {
        // Twelve digits are left, so -012345678901 is read from position 1.
        codigo = codigo.mid(1);
        lectura.inicio = 1;
        lectura.signo = -1;
    }
    // 3. Thirteen digits beginning with 0.
    if (Recorta(codigo).size() == 13 && Recorta(codigo).startsWith(u'0')) {
        lectura.inicio = 2;
        lectura.signo = 1;
    }
    // 4. "-" and thirteen digits: a negative 13-digit label.
    if (Recorta(codigo).size() == 14 && Recorta(codigo).startsWith(u'-')) {
        // With the minus gone the code has the length of a plain 13-digit label, so the same start
        // at 2 serves.
        codigo = codigo.mid(1);
        lectura.inicio = 2;
        lectura.signo = -1;
    }
    // 5. A 12-digit label is read from its first character.
    if (codigo.size() == 12) lectura.inicio = 1;
    return true;
}

void LeePlantilla(const QString& plantilla, int divisor, const Lectura& lectura, QString& codigo, double& cantidad,
                  Moneda& importe) {
    // The code position of the first letter in an eleven-letter template: 2 in a 13-digit label, 1
    // in a 12-digit one.
    const int s = lectura.inicio;
    const double d = divisor;
    const double g = lectura.signo;
    // A template that matches no branch leaves the code, the quantity and the amount as the caller
    // passed them.
    const QString p = plantilla.toUpper();
    // Every value is read from the code as the shape step left it.
    const QString c = codigo;
    // The five digits behind six template places: characters 8 to 12 of a 13-digit label, 7 to 11
    // of a 12-digit one.
    const double v6 = valor(c, s + 6, 5);

    if (p == u"0CCCCCTTTTT") {
        if (c.size() == 12 || c.size() == 13) {
            // For 2012345012505 with start 2 and divisor 100, the code is 12345 and v6 is 1250, so
            // the amount is 12.50.
            codigo = corta(c, s + 1, 5);
            importe = Moneda::DesdeDouble(v6 / d);
        }
        cantidad = g;
        importe = importe * Moneda(lectura.signo);
    } else if (p == u"CCCCCTTTTTT") {
        if (c.size() == 12) {
            codigo = corta(c, s, 5);
            // The six amount digits stand right behind the code, at characters 6 to 11; v6 would
            // miss the first of them.
            importe = Moneda::DesdeDouble(valor(c, s + 5, 6) / d);
        } else if (c.size() == 13) {
            codigo = corta(c, s, 5);
            importe = Moneda::DesdeDouble(v6 / d);
        }
        cantidad = g;
        importe = importe * Moneda(lectura.signo);
    } else if (p == u"CCCC0TTTTTT") {
        // No amount is read here, so importe keeps what the caller put in.
        codigo = corta(c, s, 4);
        cantidad = g;
    } else if (p == u"CCCCCCTTTTT") {
        codigo = corta(c, s, 6);
        cantidad = g;
        importe = Moneda::DesdeDouble(v6 / d);
    } else if (p == u"CCCCC0PPPPP") {
        codigo = corta(c, s, 4);
    } else if (p == u"CCCCC0QQQQQ") {
        codigo = corta(c, s, 5);
    } else if (p == u"CCCCCCPPPPP") {
        codigo = corta(c, s, 6);
        // P values are divided by 1000 whatever the divisor, so 01250 gives 1.25; Q values use the
        // divisor.
        cantidad = v6 / 1000 * g;
    } else if (p == u"CCCCCTTTTT") {
        codigo = corta(c, s + 1, 5);
        cantidad = g;
        importe = Moneda::DesdeDouble(v6 / d);
    } else if (p == u"CCCCTTTTT") {
        // Nine letters instead of eleven: the start moves two places on, so the code still ends
        // right before the digits of v6.
        codigo = corta(c, s + 2, 4);
        cantidad = g;
        importe = Moneda::DesdeDouble(v6 / d);
    } else if (p == u"CCCCCCQQQQQ") {
        // The code goes through a number: leading zeros fall away and a
        // negative label gives a negative code.
        codigo = Numeros::TextoPorDefecto(valor(c, s, 6) * g);
        cantidad = v6 / d;
    } else if (p == u"00CCCCPPPPP") {
        codigo = corta(c, s + 2, 4);
        cantidad = v6 / 1000 * g;
    } else if (p == u"00CCCCQQQQQ") {
        codigo = corta(c, s + 2, 4);
        cantidad = v6 / d * g;
    } else if (p == u"0CCCCCPPPPP") {
        codigo = corta(c, s + 1, 5);
        cantidad = v6 / 1000 * g;
    } else if (p == u"0CCCCCQQQQQ") {
        codigo = corta(c, s + 1, 5);
        cantidad = v6 / d * g;
    } else if (p == u"CCCCCPPPPPP") {
        codigo = corta(c, s + 1, 5);
        cantidad = v6 / 1000 * g;
    }
}

void ReglaKilogramo(const QString& plantilla, const QString& unidadBase, const QString& unidadKG,
                    const Lectura& lectura, double& cantidad) {
    if (plantilla.compare(u"0CCCCCQQQQQ", Qt::CaseInsensitive) != 0) return;
    // An item whose base unit is not unidadKG counts as one, or as minus one on a negative label,
    // in place of the quantity read. This has to run after LeePlantilla, which would overwrite it.
    if (Recorta(unidadBase).compare(Recorta(unidadKG), Qt::CaseInsensitive) != 0) cantidad = lectura.signo;
}

}  // namespace EtiquetasBalanza
