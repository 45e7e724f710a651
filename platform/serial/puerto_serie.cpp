/*
 * Drives a serial line through POSIX termios calls. The descriptor fd_ is the whole state:
 * negative means closed, and setPortOpen uses it to decide whether abre or cierra has anything to
 * do. Output needs an open port and blocks until the bytes are accepted, while closing waits for
 * them to drain.
 */
#include "platform/serial/puerto_serie.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/error.h"

namespace {

AppError falla(long numero, const QString& que, const QString& dispositivo, int codigo) {
    return AppError(numero, QStringLiteral("%1 %2 (errno %3)").arg(que, dispositivo).arg(codigo),
                    QStringLiteral("PuertoSerie"));
}

}  // namespace

// Closes directly instead of through cierra, which can throw; an exception leaving a destructor
// would end the program.
PuertoSerie::~PuertoSerie() {
    if (fd_ >= 0) ::close(fd_);
}

void PuertoSerie::setPortOpen(bool abierto) {
    if (abierto && fd_ < 0) abre();
    if (!abierto && fd_ >= 0) cierra();
}

void PuertoSerie::abre() {
    const QByteArray ruta = QFile::encodeName(dispositivo_);
    // Without O_NONBLOCK the open of a port whose carrier line is down would
    // wait for it; once CLOCAL is set the descriptor goes back to blocking, so
    // a write returns when the port has taken the bytes.
    const int fd = ruta.isEmpty() ? -1 : ::open(ruta.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw falla(DispositivoNoDisponible, QStringLiteral("No se puede abrir el puerto"), dispositivo_,
                    ruta.isEmpty() ? ENOENT : errno);
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        // Saved first, because close may overwrite errno.
        const int codigo = errno;
        ::close(fd);
        throw falla(DispositivoNoDisponible, QStringLiteral("No es un puerto serie"), dispositivo_, codigo);
    }
    ::cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CREAD enables the receiver, and CLOCAL makes the line ignore the carrier signal.
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, B9600);
    ::cfsetospeed(&t, B9600);
    const int flags = ::fcntl(fd, F_GETFL);
    if (::tcsetattr(fd, TCSANOW, &t) != 0 || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int codigo = errno;
        ::close(fd);
        throw falla(DispositivoNoDisponible, QStringLiteral("No se puede preparar el puerto"), dispositivo_, codigo);
    }
    // Stored only once the setup has succeeded, so a failed opening leaves the object closed and
    // able to try again.
    fd_ = fd;
}

void PuertoSerie::Output(const QByteArray& datos) {
    if (fd_ < 0) throw falla(ErrorEntradaSalida, QStringLiteral("El puerto no está abierto"), dispositivo_, EBADF);
    qsizetype enviados = 0;
    while (enviados < datos.size()) {
        // A write may take only part of the data; the loop goes on from the first unsent byte.
        const ssize_t n = ::write(fd_, datos.constData() + enviados, size_t(datos.size() - enviados));
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure, reported as EIO, or the loop could spin without progress.
        if (n <= 0)
            throw falla(ErrorEntradaSalida, QStringLiteral("No se puede escribir en el puerto"), dispositivo_,
                        n < 0 ? errno : EIO);
        enviados += n;
    }
}

void PuertoSerie::cierra() {
    int drenado;
    do {
        drenado = ::tcdrain(fd_);
    } while (drenado != 0 && errno == EINTR);
    const int codigo = errno;
    ::close(fd_);
    // Cleared before the throw, so that the destructor can't close the same number twice.
    fd_ = -1;
    if (drenado != 0)
        throw falla(ErrorEntradaSalida, QStringLiteral("No se pudo terminar de enviar al puerto"), dispositivo_,
                    codigo);
}
