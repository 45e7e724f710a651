#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <vector>

#include "platform/error.h"

namespace Ui {

// A control array: controls of one name told apart by their index, as a
// window's header boxes `txtFields(i)`. Indexes need not be contiguous. An
// index without a control raises error 340; `item` answers nullptr instead.
template <class T>
class ControlArray {
public:
    ControlArray() = default;
    explicit ControlArray(QString name) : name_(std::move(name)) {}

    const QString& Name() const { return name_; }
    void Add(int index, T* control) { controls_[index] = control; }

    T& operator()(int index) const {
        T* control = item(index);
        if (!control) throw AppError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        return *control;
    }
    T* item(int index) const {
        auto it = controls_.find(index);
        return it == controls_.end() ? nullptr : it->second.data();
    }

    int Count() const { return int(controls_.size()); }
    int LBound() const { return controls_.empty() ? 0 : controls_.begin()->first; }
    int UBound() const { return controls_.empty() ? -1 : controls_.rbegin()->first; }
    // The indexes in ascending order.
    std::vector<int> indexes() const {
        std::vector<int> out;
        for (const auto& [index, control] : controls_)
            if (control) out.push_back(index);
        return out;
    }
    // The index of the first control, in index order, that `test` accepts;
    // -1 when none does.
    template <class Test>
    int indexWhere(Test test) const {
        for (const auto& [index, control] : controls_)
            if (control && test(*control)) return index;
        return -1;
    }
    // The controls in index order.
    std::vector<T*> controls() const {
        std::vector<T*> out;
        for (const auto& [index, control] : controls_)
            if (control) out.push_back(control.data());
        return out;
    }

private:
    QString name_;
    std::map<int, QPointer<T>> controls_;
};

// The control array of a window by its name (compared without regard to
// case), from the controls of type T whose object name it is and whose
// `Index` property gives their place.
template <class T>
ControlArray<T> ArregloDeControles(const QWidget* window, const QString& name) {
    ControlArray<T> array(name);
    if (!window) return array;
    for (T* control : window->template findChildren<T*>()) {
        if (control->objectName().compare(name, Qt::CaseInsensitive) != 0) continue;
        const QVariant index = control->property("Index");
        array.Add(index.isValid() ? index.toInt() : 0, control);
    }
    return array;
}

}  // namespace Ui
