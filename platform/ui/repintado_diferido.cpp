#include "platform/ui/repintado_diferido.h"

#include <QApplication>
#include <QEvent>

namespace Ui {

RepintadoDiferido::RepintadoDiferido() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) ventanas_.append(w);
    qApp->installEventFilter(this);
}

// A widget asks to repaint once until that request is handled, so the one
// held back is made again (as the widget makes it): without it the window
// would never repaint.
RepintadoDiferido::~RepintadoDiferido() {
    qApp->removeEventFilter(this);
    for (const QPointer<QWidget>& w : pendientes_)
        if (w) QCoreApplication::postEvent(w, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

bool RepintadoDiferido::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::UpdateRequest || !objeto->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(objeto);
    if (!ventanas_.contains(widget->window())) return false;
    if (!pendientes_.contains(widget)) pendientes_.append(widget);
    return true;
}

}  // namespace Ui
