#include "voucher_class/cls_cmn_cptes.h"

// Stand-in until the lot/serial dialog is built: no dialog opens, and a line
// keeps the lots and serial numbers it already had, with its quantity as
// asked. The dialog's own request replaces this file.
void ClsCmnCptes::PideSerieLote_Salidas(Ui::FlexGrid&, const QString&, const QString&, double& Cantidad,
                                        const QString& SeriesLoteAnt, const QString& CantidadANT,
                                        QString& SeriesLoteNvo, QString& CantidadesNvo, bool, bool, bool, QString&,
                                        bool) {
    if (Cantidad == 0) return;
    SeriesLoteNvo = SeriesLoteAnt;
    CantidadesNvo = CantidadANT;
}
