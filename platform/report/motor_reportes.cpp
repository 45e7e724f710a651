#include "platform/report/motor_reportes.h"

#include <memory>

namespace {
std::unique_ptr<MotorReportes>& motor() {
    static std::unique_ptr<MotorReportes> instancia;
    return instancia;
}
}  // namespace

MotorReportes& gMotorReportes() {
    if (!motor()) motor() = std::make_unique<MotorReportes>();
    return *motor();
}

void LiberaMotorReportes() { motor().reset(); }
