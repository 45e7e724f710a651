#pragma once

#include <QString>
#include <QWidget>

namespace Ui {

// A window's control of type T by its name (the object name, compared without
// regard to case), or nullptr when the window has none: routines that serve
// every window skip what a window lacks.
template <class T>
T* BuscaControl(const QWidget* window, const QString& name) {
    if (!window) return nullptr;
    for (T* control : window->template findChildren<T*>())
        if (control->objectName().compare(name, Qt::CaseInsensitive) == 0) return control;
    return nullptr;
}

}  // namespace Ui
