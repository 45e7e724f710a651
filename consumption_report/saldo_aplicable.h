#pragma once

#include <QHash>
#include <QString>

namespace Db {
class ConexionBD;
}

// What has been issued against the supply lines of one work order, and the
// balance each line still has to issue.
namespace SaldoAplicable {

// Net quantity issued per supply line (by the line's id) of the work order
// `idComprobante` (13 characters): every issue row of a consumption report
// ("PE", not annulled) that names the work order and the line as its origin
// counts once, less every non-annulled return that names one of those issue
// rows; a line whose returns exceed its issues has 0 issued. Lines without
// issues are absent. The rows of the report `sinParte` (13 characters; none
// when empty) are left out: a stored report being corrected issues what its
// save puts in their place, not what it issued before.
QHash<qint64, double> Entregado(Db::ConexionBD& conexion, const QString& idComprobante,
                                const QString& sinParte = QString());

// The balance of a line ordered `pedido` (its sign ignored) of which
// `entregado` has been issued: never below 0.
double Saldo(double pedido, double entregado);

}  // namespace SaldoAplicable
