#include <QApplication>
#include <QMainWindow>
#include <cstdio>
#include <cstdlib>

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

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Fermiat"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
