#pragma once

#include <QString>
#include <QWidget>

#include "common/moneda.h"
#include "platform/serial/puerto_serie.h"

// The hidden window that holds the process's one serial-port control of the
// order printers. It is created on the first ticket that found an order
// printer, is never shown, and lives until the process ends.
class FrmMvVentas : public QWidget {
public:
    static FrmMvVentas& instancia();
    // Whether the window has been created.
    static bool Existe();

    PuertoSerie& MSComm1() { return MSComm1_; }

    // Communication events of the port are read and ignored.
    void MSComm1_OnComm();

    // Operations of the sales window that the order tickets never call; they
    // do nothing.
    void AgregoRegargo(Moneda cualquierimporte);
    void AnulacionCompleta(const QString& tc, const QString& Sucursal, const QString& numero, const QString& letra);

private:
    FrmMvVentas();
    PuertoSerie MSComm1_;
};
