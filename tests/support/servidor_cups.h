#pragma once

#include "support/temp_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A CUPS server of the test's own: its configuration, spool and logs in a
// temporary folder, listening on a free loopback port, with one raw queue
// whose backend stores each job's PDF in a folder. Stopped at the end, and
// the process left as it was found: the variable CUPS_SERVER as before, and
// the CUPS library made to read it again.
class ServidorCups {
public:
    ServidorCups()
        : servidorAnterior_(qgetenv("CUPS_SERVER")), habiaServidor_(qEnvironmentVariableIsSet("CUPS_SERVER")) {
        const QString raiz = carpeta_.path();
        for (const char* d : {"spool", "tmp", "cache", "state", "log", "ppd", "salida", "bin/backend"})
            QDir(raiz).mkpath(QLatin1String(d));
        for (const char* d : {"daemon", "filter", "cgi-bin", "monitor", "notifier", "driver"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(d), raiz + QStringLiteral("/bin/") + QLatin1String(d));
        escribe(QStringLiteral("bin/backend/pdfsalida"),
                "#!/bin/sh\n"
                "if [ $# -eq 0 ]; then echo 'file pdfsalida \"Unknown\" \"PDF\"'; exit 0; fi\n"
                "dir=\"${DEVICE_URI#pdfsalida:}\"\n"
                "if [ $# -ge 6 ]; then cat \"$6\" > \"$dir/trabajo-$1.pdf\"; else cat > \"$dir/trabajo-$1.pdf\"; fi\n",
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        puerto_ = PuertoLibre();
        escribe(QStringLiteral("cupsd.conf"),
                QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                               "<Location />\n Order allow,deny\n Allow all\n</Location>\n"
                               "<Policy default>\n <Limit All>\n  Order deny,allow\n  Allow all\n </Limit>\n</Policy>\n")
                    .arg(puerto_)
                    .toUtf8());
        escribe(QStringLiteral("cups-files.conf"),
                QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                               "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                               "DataDir /usr/share/cups\nServerBin %1/bin\n")
                    .arg(raiz)
                    .toUtf8());
        const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
        if (!QFileInfo(cupsd).isExecutable()) {
            error_ = QStringLiteral("no está instalado cupsd (scripts/install-deps instala cups-daemon)");
            return;
        }
        servidor_.setProcessChannelMode(QProcess::MergedChannels);
        servidor_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), raiz + QStringLiteral("/cupsd.conf"),
                                QStringLiteral("-s"), raiz + QStringLiteral("/cups-files.conf")});
        if (!servidor_.waitForStarted(5000)) {
            error_ = QStringLiteral("cupsd no arrancó: ") + servidor_.errorString();
            return;
        }
        qputenv("CUPS_SERVER", direccion().toUtf8());
        OlvidaServidor();
        // The queue can be created once the scheduler answers.
        QElapsedTimer reloj;
        reloj.start();
        QString salida;
        while (reloj.elapsed() < 15000) {
            if (servidor_.state() != QProcess::Running) {
                error_ = QStringLiteral("cupsd terminó: ") + QString::fromUtf8(servidor_.readAll()) + log();
                return;
            }
            if (ejecuta(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("FermiatPDF"), QStringLiteral("-E"),
                                                     QStringLiteral("-v"), QStringLiteral("pdfsalida:") + carpetaSalida(),
                                                     QStringLiteral("-m"), QStringLiteral("raw")},
                        salida))
                return;
            QThread::msleep(200);
        }
        error_ = QStringLiteral("no se pudo crear la cola de impresión: ") + salida + log();
    }

    ~ServidorCups() {
        if (habiaServidor_)
            qputenv("CUPS_SERVER", servidorAnterior_);
        else
            qunsetenv("CUPS_SERVER");
        OlvidaServidor();
        if (servidor_.state() == QProcess::Running) {
            servidor_.terminate();
            if (!servidor_.waitForFinished(5000)) servidor_.kill();
            servidor_.waitForFinished(2000);
        }
    }

    QString error() const { return error_; }
    QString direccion() const { return QStringLiteral("127.0.0.1:") + QString::number(puerto_); }
    QString carpetaSalida() const { return carpeta_.file(QStringLiteral("salida")); }
    QString log() const {
        QFile f(carpeta_.file(QStringLiteral("log/error_log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The PDFs the queue stored, once `cuantos` of them are complete.
    QStringList espera(int cuantos) const {
        QElapsedTimer reloj;
        reloj.start();
        QStringList trabajos;
        while (reloj.elapsed() < 30000) {
            trabajos.clear();
            for (const QFileInfo& f : QDir(carpetaSalida()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name)) {
                QFile pdf(f.filePath());
                if (pdf.open(QIODevice::ReadOnly) && pdf.readAll().trimmed().endsWith("%%EOF")) trabajos << f.filePath();
            }
            if (trabajos.size() >= cuantos) break;
            QThread::msleep(200);
        }
        return trabajos;
    }

private:
    // The CUPS library reads CUPS_SERVER once and keeps that server, its port
    // and its open connection for the rest of the process: the printer list
    // Qt asks it for would still come from a server already stopped. Setting
    // no server makes it read the variable again on its next call. Only a
    // library already loaded (by Qt's print support) holds anything to forget.
    static void OlvidaServidor() {
        void* cups = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
        if (!cups) return;
        using FijaServidor = void (*)(const char*);
        if (auto fija = reinterpret_cast<FijaServidor>(::dlsym(cups, "cupsSetServer"))) fija(nullptr);
        ::dlclose(cups);
    }

    static int PuertoLibre() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof a;
        int puerto = 0;
        if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) == 0)
            puerto = ntohs(a.sin_port);
        if (s >= 0) ::close(s);
        return puerto;
    }

    void escribe(const QString& nombre, const QByteArray& texto,
                 QFile::Permissions permisos = QFile::ReadOwner | QFile::WriteOwner) const {
        QFile f(carpeta_.file(nombre));
        if (f.open(QIODevice::WriteOnly)) f.write(texto);
        f.close();
        f.setPermissions(permisos);
    }

    bool ejecuta(const QString& programa, const QStringList& args, QString& salida) const {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(programa, args);
        const bool ok = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        salida = QString::fromUtf8(p.readAll());
        return ok;
    }

    const QByteArray servidorAnterior_;
    const bool habiaServidor_;
    TempFolder carpeta_;
    QProcess servidor_;
    int puerto_ = 0;
    QString error_;
};
