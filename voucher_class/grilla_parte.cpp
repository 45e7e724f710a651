#include "voucher_class/grilla_parte.h"

#include "common/numeros.h"
#include "common/regional.h"
#include "common/utilidades.h"

namespace GrillaParte {

double numeroCelda(const QString& texto) { return Numeros::ValorCantidad(texto); }

QString textoNumero(double valor) { return Numeros::TextoPorDefecto(valor); }

QString textoBandera(const QVariant& valor) {
    // A Null is no (Utilidades::ValorCampo with false), read without a
    // variant made for it: the save reads two flags of every line.
    const bool si = valor.isValid() && !valor.isNull() && valor.toBool();
    return si ? QStringLiteral("-1") : QStringLiteral("0");
}

}  // namespace GrillaParte
