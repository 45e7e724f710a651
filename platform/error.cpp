/*
 * Builds the program's exception and hands failure texts to one process-wide writer.
 */
#include "platform/error.h"

// what_ is built from the members, as the parameters have been moved from by then.
AppError::AppError(long number, QString description, QString source)
    : number_(number),
      description_(std::move(description)),
      source_(std::move(source)),
      what_(QStringLiteral("%1: %2").arg(number_).arg(description_).toStdString()) {}

AppError AppError::from(const std::exception& e) {
    if (auto app = dynamic_cast<const AppError*>(&e)) return *app;
    return AppError(InternalError, QString::fromUtf8(e.what()));
}

namespace RegistroErrores {

namespace {
Escritor gEscritor = nullptr;
}  // namespace

void instala(Escritor escritor) { gEscritor = escritor; }

// What the writer throws is dropped, so logging adds no second failure.
void anota(const QString& rutina, const QString& texto) {
    if (!gEscritor) return;
    try {
        gEscritor(rutina, texto);
    } catch (...) {
    }
}

}  // namespace RegistroErrores
