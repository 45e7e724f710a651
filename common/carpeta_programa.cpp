/*
 * Gives the program folder: the override kept in one function-local static while it is not empty,
 * otherwise the executable's own directory.
 */
#include "common/carpeta_programa.h"

#include <QCoreApplication>

namespace ModGlobal {

namespace {
QString& carpetaFijada() {
    static QString carpeta;
    return carpeta;
}
}  // namespace

QString CarpetaPrograma() {
    if (!carpetaFijada().isEmpty()) return carpetaFijada();
    return QCoreApplication::applicationDirPath();
}

void setCarpetaPrograma(const QString& carpeta) { carpetaFijada() = carpeta; }

}  // namespace ModGlobal
