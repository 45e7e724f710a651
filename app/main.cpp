#include <QApplication>
#include <QMainWindow>
#include <cstdio>
#include <cstdlib>

#include "common/globals.h"
#include "common/inicia_sistema.h"
#include "common/oculta_clave.h"
#include "common/window_setup.h"
#include "platform/ui/espera_bloqueo.h"

namespace {

constexpr const char* kSinPantalla =
    "Fermiat is a desktop program: run it in a graphical session, or under Xvfb (xvfb-run -a).";

// A desktop program needs a display; say so plainly instead of letting the
// toolkit abort with its own message.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// A display that is named but cannot be reached makes the toolkit give up
// while the application is created; say why in plain words and leave with
// the same code as without a display, instead of aborting.
void sinPantallaAlCrear(QtMsgType tipo, const QMessageLogContext&, const QString& mensaje) {
    if (tipo != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(mensaje));
        return;
    }
    std::fprintf(stderr, "fermiat: the display \"%s\" cannot be opened. %s\n", qgetenv("DISPLAY").constData(),
                 kSinPantalla);
    std::_Exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (!hasDisplay()) {
        std::fprintf(stderr, "fermiat: no display found (DISPLAY is not set). %s\n", kSinPantalla);
        return 2;
    }
    const QtMessageHandler anterior = qInstallMessageHandler(sinPantallaAlCrear);
    QApplication app(argc, argv);
    qInstallMessageHandler(anterior);
    QApplication::setApplicationName(QStringLiteral("Fermiat"));
    // The status bar shows it as "V." major.minor.revision.
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));

    // A statement that waits for another workstation says so, with a way out.
    Ui::InstalaAvisoEspera();

    // The suite starts the program with its parameter line as the arguments.
    // Without the main connection there is nothing to show: the process ends
    // at once, with no window and no box, saying why on standard error.
    QString cadenaConexion;
    if (!ModGlobal::IniciaSistema(false, QString(), cadenaConexion, 3)) {
        const QString motivo = ModGlobal::OcultaClaves(gConexion().ErrorConexion());
        std::fprintf(stderr, "fermiat: no se pudo abrir la base de datos: %s\n", qUtf8Printable(motivo));
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Fermiat"));
    window.resize(800, 600);
    ModGlobal::ConfiguraFormulario(window);
    window.show();
    return app.exec();
}
