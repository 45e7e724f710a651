#include "stock_posting/corrida_stock.h"

// Stand-in for the kit step until the component voucher is built: the kit
// article itself is posted like any other article by the passes, and its
// components are not moved yet. The component voucher replaces this file.
void PasoInsumos(CorridaStock&) {}
