#pragma once

#include <QString>

// The members of the voucher look-up dialog (FrmConsComprobantes) that
// ClsCmnCptes::ConsultaComprobante sets before showing it and reads after it
// closed.
struct DatosConsultaComprobante {
    QString TC;
    QString filtro;
    QString NroComprobante;
    QString IdComplemento;
    QString Proveedor;
};

// Creates the voucher look-up dialog with these members, shows it modally
// and copies its members back when it has closed; the dialog is released
// afterwards, so every look-up starts with a fresh one.
void MuestraConsultaComprobantes(DatosConsultaComprobante& datos);
