#include "printing/frm_mv_ventas.h"

namespace {
FrmMvVentas*& unica() {
    static FrmMvVentas* ventana = nullptr;
    return ventana;
}
}  // namespace

FrmMvVentas::FrmMvVentas() { setObjectName(QStringLiteral("FrmMvVentas")); }

FrmMvVentas& FrmMvVentas::instancia() {
    // Kept for the whole run, like the port it holds; the process ends with it.
    if (!unica()) unica() = new FrmMvVentas;
    return *unica();
}

bool FrmMvVentas::Existe() { return unica() != nullptr; }

void FrmMvVentas::MSComm1_OnComm() { (void)MSComm1_.CommEvent(); }

void FrmMvVentas::AgregoRegargo(Moneda) {}

void FrmMvVentas::AnulacionCompleta(const QString&, const QString&, const QString&, const QString&) {}
