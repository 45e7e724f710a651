#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>

namespace {

// A desktop program needs a display; say so plainly instead of letting the
// toolkit abort with its own message.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "fermiat: no display found (DISPLAY is not set). Fermiat is a desktop program: "
                     "run it in a graphical session, or under Xvfb (xvfb-run).\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fermiat"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Fermiat"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
