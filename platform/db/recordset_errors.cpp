/*
 * Builds the errors recordsets raise, each from a number, a Spanish message and one shared source
 * name; the functions only return the AppError, so raising it is left to the caller.
 */
#include "platform/db/recordset_errors.h"

namespace Db {

namespace {
// Built during static initialization, so another file's static initializer must not call these
// functions: it could run first.
const QString kSource = QStringLiteral("ConexionBD");
constexpr long kNotUpdatable = 3251;
constexpr long kClosed = 3704;
}  // namespace

AppError errorRecordsetCerrado() {
    return AppError(kClosed, QStringLiteral("La operación no está permitida si el objeto está cerrado."), kSource);
}

AppError errorSinRegistroActual() {
    return AppError(AppError::NoCurrentRecord,
                    QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La operación solicitada "
                                   "requiere un registro actual."),
                    kSource);
}

AppError errorNoActualizable() {
    return AppError(kNotUpdatable, QStringLiteral("El conjunto de registros no admite actualizaciones."), kSource);
}

// With a single arg call, a "%1" inside campo stays as text.
AppError errorCampoNoEncontrado(const QString& campo) {
    return AppError(AppError::ItemNotFound,
                    QStringLiteral("No se encontró el elemento %1 en la colección que corresponde al nombre o "
                                   "al ordinal solicitado.")
                        .arg(campo),
                    kSource);
}

}  // namespace Db
