#pragma once

#include <QtGlobal>
#include <vector>

#include "common/moneda.h"

// One charge the user chose in the real-charges dialog, with the amount to apply.
struct CargoAAplicar {
    qint16 Id = 0;
    Moneda Importe;
};

// The charges of the last acceptance of the real-charges dialog, in list
// order, followed by one record (0, 0) that ends them. Only an acceptance
// rebuilds it; the window that opened the dialog reads it when it closes.
extern std::vector<CargoAAplicar> gCargosAAplicar;
