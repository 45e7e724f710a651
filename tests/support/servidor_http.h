#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// A small HTTP server of a test's own on 127.0.0.1 (a free port), answering
// GET requests from a table of paths on a thread of its own, so a caller
// that blocks while it fetches still gets its answer. A path not in the
// table answers 404. It serves one connection at a time and stops with the
// object.
class ServidorHttp {
public:
    struct Respuesta {
        int estado = 200;
        QByteArray cuerpo;
        QByteArray tipo = "image/png";
        // Extra header lines, each ending "\r\n" (a redirect's Location).
        QByteArray cabeceras;
        // Accepts the request and never answers (until the client hangs up).
        bool callado = false;
        // Sends this many bytes of body; with sinLargo no Content-Length is
        // announced and the body runs until the client hangs up.
        qint64 bytesSinFin = 0;
        bool sinLargo = false;
    };

    ServidorHttp() {
        escucha_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int uno = 1;
        ::setsockopt(escucha_, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        dir.sin_port = 0;
        ::bind(escucha_, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
        ::listen(escucha_, 8);
        socklen_t largo = sizeof dir;
        ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&dir), &largo);
        puerto_ = ntohs(dir.sin_port);
        hilo_ = std::thread([this] { atiende(); });
    }
    ~ServidorHttp() {
        fin_ = true;
        hilo_.join();
        ::close(escucha_);
    }
    ServidorHttp(const ServidorHttp&) = delete;
    ServidorHttp& operator=(const ServidorHttp&) = delete;

    QString base() const { return QStringLiteral("http://127.0.0.1:") + QString::number(puerto_); }

    void responde(const QString& ruta, const Respuesta& r) {
        std::lock_guard<std::mutex> l(m_);
        tabla_.insert(ruta, r);
    }
    void responde(const QString& ruta, const QByteArray& cuerpo) {
        Respuesta r;
        r.cuerpo = cuerpo;
        responde(ruta, r);
    }
    // The request paths received, in order.
    QStringList pedidos() const {
        std::lock_guard<std::mutex> l(m_);
        return pedidos_;
    }

private:
    bool espera(int fd, short eventos) {
        pollfd p{fd, eventos, 0};
        return ::poll(&p, 1, 50) > 0;
    }

    void atiende() {
        while (!fin_) {
            if (!espera(escucha_, POLLIN)) continue;
            const int c = ::accept(escucha_, nullptr, nullptr);
            if (c < 0) continue;
            conversa(c);
            ::close(c);
        }
    }

    void conversa(int c) {
        QByteArray pedido;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pedido.contains("\r\n\r\n") && !fin_ && std::chrono::steady_clock::now() < limite) {
            if (!espera(c, POLLIN)) continue;
            char buf[4096];
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            pedido.append(buf, n);
        }
        const QList<QByteArray> linea = pedido.left(pedido.indexOf("\r\n")).split(' ');
        if (linea.size() < 2) return;
        const QString ruta = QString::fromLatin1(linea.at(1));
        Respuesta r;
        {
            std::lock_guard<std::mutex> l(m_);
            pedidos_ << ruta;
            Respuesta noEsta;
            noEsta.estado = 404;
            noEsta.cuerpo = "no existe";
            noEsta.tipo = "text/plain";
            r = tabla_.value(ruta, noEsta);
        }
        if (r.callado) {
            // Silent until the client gives up and hangs up.
            while (!fin_) {
                char b;
                if (espera(c, POLLIN) && ::recv(c, &b, 1, 0) <= 0) return;
            }
            return;
        }
        QByteArray cabecera = "HTTP/1.1 " + QByteArray::number(r.estado) + " X\r\nContent-Type: " + r.tipo +
                              "\r\nConnection: close\r\n" + r.cabeceras;
        const qint64 largo = r.bytesSinFin > 0 ? r.bytesSinFin : r.cuerpo.size();
        if (!r.sinLargo) cabecera += "Content-Length: " + QByteArray::number(largo) + "\r\n";
        cabecera += "\r\n";
        if (!envia(c, cabecera)) return;
        if (r.bytesSinFin == 0) {
            envia(c, r.cuerpo);
            return;
        }
        const QByteArray bloque(64 * 1024, 'x');
        for (qint64 enviados = 0; enviados < r.bytesSinFin && !fin_; enviados += bloque.size())
            if (!envia(c, bloque)) return;
    }

    static bool envia(int c, const QByteArray& datos) {
        qint64 hecho = 0;
        while (hecho < datos.size()) {
            const ssize_t n = ::send(c, datos.constData() + hecho, size_t(datos.size() - hecho), MSG_NOSIGNAL);
            if (n <= 0) return false;
            hecho += n;
        }
        return true;
    }

    int escucha_ = -1;
    quint16 puerto_ = 0;
    std::atomic<bool> fin_{false};
    std::thread hilo_;
    mutable std::mutex m_;
    QHash<QString, Respuesta> tabla_;
    QStringList pedidos_;
};
