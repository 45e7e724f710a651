#include "common/maneja_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>

#include "common/oculta_clave.h"
#include "common/utilidades.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/ui/dialogs.h"

namespace ModGlobal {

namespace {

// An environment variable by its name as the system's documents write it;
// the upper-case spelling serves when that one is not set.
QString variableEntorno(const char* nombre) {
    if (qEnvironmentVariableIsSet(nombre)) return qEnvironmentVariable(nombre);
    return qEnvironmentVariable(QByteArray(nombre).toUpper().constData());
}

QString palabraRespuesta(int respuesta) {
    switch (respuesta) {
        case Ui::vbRetry:
            return QStringLiteral("Reintentar");
        case Ui::vbIgnore:
            return QStringLiteral("Ignorar");
        case Ui::vbAbort:
            return QStringLiteral("Abortar");
        case Ui::vbCancel:
            return QStringLiteral("Cancelar");
        case Ui::vbYes:
            return QStringLiteral("Sí");
        case Ui::vbNo:
            return QStringLiteral("No");
        default:
            return QString();
    }
}

// What the log says of a box kept while a write transaction was open: a
// question no one was asked (the routine left, as the hold answers it), or a
// notice the user reads once the transaction ends.
QString palabraRetenida(int botones) {
    return Ui::buttonsOf(botones) == Ui::vbOKOnly
               ? QStringLiteral(" Retenido : se muestra al operador al terminar la transacción")
               : QStringLiteral(" Retenido : no se preguntó al operador (transacción abierta); la rutina se abandonó");
}

// Opens the log for appending without following a link planted in its
// place; the log is readable by this user only. A log that another user
// made (in a shared temporary folder) is not written: they could read it.
int abreLog(const QString& ruta) {
    const int fd =
        ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw AppError(AppError::PathNotFound, QStringLiteral("No se puede abrir el registro de errores"));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        ((info.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)) {
        ::close(fd);
        throw AppError(AppError::PermissionDenied, QStringLiteral("El registro de errores no es de este usuario"));
    }
    return fd;
}

void escribe(int fd, const QByteArray& bytes) {
    qsizetype escritos = 0;
    while (escritos < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + escritos, size_t(bytes.size() - escritos));
        if (n <= 0) throw AppError(AppError::PermissionDenied, QStringLiteral("No se puede escribir el registro"));
        escritos += n;
    }
}

// One line of the log: date, time, the routine and the message.
QString lineaLog(const QString& Rutina, const QString& mensaje) {
    const QDateTime ahora = QDateTime::currentDateTime();
    return ahora.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') + ahora.toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral(" Rutina: ") + (Rutina.isEmpty() ? QString() : QStringLiteral("- ") + Rutina) +
           QStringLiteral(" Mensaje ") + mensaje;
}

}  // namespace

QString CarpetaLogErrores() {
    QString carpeta;
    if (!variableEntorno("temp").isEmpty()) carpeta = variableEntorno("tmp");
    carpeta = carpeta.trimmed();
    if (carpeta.isEmpty()) carpeta = DatosEquipo::CarpetaTemporal();
    return Utilidades::AgregaBarra(carpeta);
}

QString RutaLogErrores() {
    const QString carpeta = CarpetaLogErrores();
    return carpeta.isEmpty() ? QString() : carpeta + QStringLiteral("QVERR.LOG");
}

int ManejaError(const AppError& error, int Botones, const QString& Rutina) {
    int fd = -1;
    int respuesta = 0;
    QString mensaje, titulo;
    auto cierra = [&fd] {
        if (fd >= 0) ::close(fd);
        fd = -1;
    };
    // 1. The log; 2. the message and the title.
    Steps::runSkipping({
        [&] {
            const QString ruta = RutaLogErrores();
            if (ruta.isEmpty()) throw AppError(AppError::PathNotFound, QStringLiteral("Sin carpeta temporal"));
            fd = abreLog(ruta);
        },
        [&] {
            mensaje = QString(QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.number()) +
                              QStringLiteral(") ") + OcultaClaves(error.description()))
                          .trimmed();
            titulo = error.source() + (Rutina.isEmpty() ? QString() : QStringLiteral(" - ") + Rutina) +
                     QStringLiteral(" Aviso al operador!!! - 2 ");
        },
    });
    // 3. No error: no box, no line.
    if (error.number() == 0) {
        cierra();
        return 0;
    }
    // While a write transaction is open the box is kept and shown once it
    // ends; the answer it gives meanwhile is the hold's, never the user's,
    // and the log says so.
    const bool retenida = Ui::AvisosRetenidos::Activos();
    Steps::runSkipping({
        // 4. The box.
        [&] { respuesta = Ui::MsgBox(mensaje, Botones, titulo); },
        // 5. The line.
        [&] {
            if (fd < 0) return;
            const QString linea =
                lineaLog(Rutina, mensaje) +
                (retenida ? palabraRetenida(Botones) : QStringLiteral(" Respondió : ") + palabraRespuesta(respuesta)) +
                QStringLiteral("\r\n");
            escribe(fd, linea.toUtf8());
        },
    });
    // 6.
    cierra();
    return respuesta;
}

void AnotaEnLog(const QString& Rutina, const QString& Mensaje) {
    int fd = -1;
    Steps::runSkipping({
        [&] {
            const QString ruta = RutaLogErrores();
            if (ruta.isEmpty()) throw AppError(AppError::PathNotFound, QStringLiteral("Sin carpeta temporal"));
            fd = abreLog(ruta);
        },
        [&] { escribe(fd, (lineaLog(Rutina, OcultaClaves(Mensaje)) + QStringLiteral("\r\n")).toUtf8()); },
    });
    if (fd >= 0) ::close(fd);
}

Steps::Reporter ReportaConManejaError(const QString& Rutina, int Botones) {
    return [Rutina, Botones](const AppError& e) { return ManejaError(e, Botones, Rutina); };
}

}  // namespace ModGlobal
