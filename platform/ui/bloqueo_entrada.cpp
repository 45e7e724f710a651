#include "platform/ui/bloqueo_entrada.h"

#include <QApplication>
#include <QEvent>

namespace Ui {

BloqueoEntrada::BloqueoEntrada(QWidget& ventana) : ventana_(&ventana) { qApp->installEventFilter(this); }

BloqueoEntrada::~BloqueoEntrada() { qApp->removeEventFilter(this); }

bool BloqueoEntrada::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
            break;
        default:
            return false;
    }
    if (!ventana_ || !objeto->isWidgetType()) return false;
    return static_cast<QWidget*>(objeto)->window() == ventana_;
}

}  // namespace Ui
