#pragma once

#include "platform/error.h"

#include <functional>

// The number of the AppError a call raises, 0 when it raises none.
inline long errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}
