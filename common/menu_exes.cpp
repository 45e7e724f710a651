#include "common/menu_exes.h"

#include <QFileInfo>
#include <QProcess>

#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "common/maneja_error.h"
#include "common/utilidades.h"
#include "platform/error.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"

namespace ModGlobal {

namespace {

const QString kRutina = QStringLiteral("MenuExes");

// The program file a program text names (see MenuExes). Raises AppError when
// the name is refused or names no program that can be started.
QString RutaPrograma(const QString& programa) {
    QString nombre;
    QString ruta;
    if (programa.contains(QLatin1Char('\\'))) {
        // A path of its own, after a six-character prefix such as "SHELL ".
        nombre = programa.mid(6);
        ruta = QString(nombre).replace(QLatin1Char('\\'), QLatin1Char('/'));
    } else {
        nombre = programa.contains(QStringLiteral("SHELL"), Qt::CaseInsensitive) ? programa.mid(6) : programa;
        // Always below the program folder, even when the name begins with a
        // separator of its own.
        ruta = Utilidades::AgregaBarra(CarpetaPrograma()) + nombre;
    }
    if (nombre.contains(QStringLiteral("..")))
        throw AppError(AppError::PathNotFound, QStringLiteral("Nombre de programa no permitido: ") + nombre);
    // The suite names its programs as on the system it came from; here a
    // program may carry the name without the ".exe".
    if (!QFileInfo(ruta).isFile() && ruta.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) &&
        QFileInfo(ruta.chopped(4)).isFile())
        ruta.chop(4);
    const QFileInfo info(ruta);
    if (!info.isFile()) throw AppError(AppError::FileNotFound, QStringLiteral("No se encuentra el programa ") + ruta);
    if (!info.isExecutable())
        throw AppError(AppError::PermissionDenied, QStringLiteral("No se puede ejecutar el programa ") + ruta);
    return ruta;
}

}  // namespace

QString LineaParametros(const QString& servidor, const QString& baseDatos, const QString& usuario, const QString& clave,
                        const QString& parametroAdicional, const QString& usuarioLogeado, const QString& idCaja) {
    return QStringLiteral(" ; @server=") + servidor + QStringLiteral("; @dbname=") + baseDatos +
           QStringLiteral("; @usuario=") + usuario + QStringLiteral("; @Password=") + clave +
           QStringLiteral("; @ParametroAdicional=") + parametroAdicional +
           QStringLiteral("; omra@ ; @UsuarioLogeado = ") + usuarioLogeado + QStringLiteral("; @Caja=") + idCaja +
           QStringLiteral(";");
}

void MenuExes(const QString& Programa, QString& ParametroAdicional, qint32& IdProceso) {
    IdProceso = 0;
    QString linea;
    QString ruta;
    Steps::run(
        {
            // 1. An extra parameter with a blank keeps only what follows it.
            [&] {
                const qsizetype blanco = ParametroAdicional.indexOf(QLatin1Char(' '));
                if (blanco >= 0) ParametroAdicional = ParametroAdicional.mid(blanco + 1);
            },
            // 2. The outgoing line.
            [&] {
                Db::ConexionBD& conexion = gConexion();
                linea = LineaParametros(conexion.Servidor(), conexion.BaseDatos(), conexion.Usuario(), conexion.Clave(),
                                        ParametroAdicional, gUsuarioLogeado, gIdCaja);
            },
            // 3 and 4. Start the program itself (no shell) with the line as its argument.
            [&] {
                ruta = RutaPrograma(Programa);
                qint64 pid = 0;
                if (!QProcess::startDetached(ruta, {linea}, QString(), &pid))
                    throw AppError(AppError::FileNotFound, QStringLiteral("No se pudo iniciar el programa ") + ruta);
                IdProceso = qint32(pid);
            },
            // 5. Nothing started.
            [&] {
                if (IdProceso == 0)
                    Ui::MsgBox(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"),
                               Ui::vbCritical | Ui::vbOKOnly, QStringLiteral("Atención"));
            },
        },
        ReportaConManejaError(kRutina));
}

}  // namespace ModGlobal
