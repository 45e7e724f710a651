/*
 * Derives the program's name from Qt's application path; empty while no QCoreApplication exists.
 */
#include "common/nombre_programa.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ModGlobal {

QString NombreEjecutable() {
    if (!QCoreApplication::instance()) return QString();
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

}  // namespace ModGlobal
