#include "voucher_class/grilla_parte.h"

#include "common/numeros.h"
#include "common/regional.h"
#include "common/utilidades.h"

namespace GrillaParte {

double numeroCelda(const QString& texto) { return Numeros::ValorCantidad(texto); }

QString textoNumero(double valor) { return Numeros::TextoPorDefecto(valor); }

QString textoBandera(const QVariant& valor) {
    return Utilidades::ValorCampo(valor, false).toBool() ? QStringLiteral("-1") : QStringLiteral("0");
}

}  // namespace GrillaParte
