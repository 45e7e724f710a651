#include "common/aplicacion.h"

#include <QWidget>

#include "common/maneja_error.h"
#include "platform/ui/dialogs.h"

namespace {

// The routine the report names: the window whose handler failed and the
// control that received the event ("frmMvFermiat.txtFields").
QString rutinaDe(QObject* receiver) {
    if (!receiver) return QString();
    QString rutina = receiver->objectName();
    if (auto* control = qobject_cast<QWidget*>(receiver)) {
        const QWidget* ventana = control->window();
        if (ventana && ventana != control && !ventana->objectName().isEmpty())
            rutina = rutina.isEmpty() ? ventana->objectName() : ventana->objectName() + u'.' + rutina;
    }
    return rutina;
}

// Hands the failure to the error reporter; nothing it meets itself gets out.
void reporta(const AppError& error, QObject* receiver) noexcept {
    try {
        ModGlobal::ManejaError(error, Ui::vbOKOnly | Ui::vbCritical, rutinaDe(receiver));
    } catch (...) {
    }
}

}  // namespace

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {}

bool Aplicacion::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reporta(AppError::from(e), receiver);
    } catch (...) {
        reporta(AppError(AppError::InternalError, QStringLiteral("Error desconocido en el manejo de un evento")),
                receiver);
    }
    // The failed event counts as handled: it goes no further.
    return true;
}
