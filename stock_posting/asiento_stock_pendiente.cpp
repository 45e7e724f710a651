#include "platform/error.h"
#include "voucher_class/cls_cmn_cptes.h"

// Stand-in until the accounting entries of stock movements are built: with
// the setting AsientosXStock other than "SI" there is no entry to write, as
// the real routine answers too. With the setting on, a save must not commit
// its stock without its entry, so the posting is refused with a clear error
// (the posting reports it and rolls back). The accounting replaces this file.
QString ClsCmnCptes::GeneraAsientoStock(Ui::FlexGrid&, QString&, const QString&, const QString&, const QString&,
                                        const QString&, const QString&, bool&, qint16&, qint32&, qint16&) {
    if (!generaAsientos()) return QString();
    throw AppError(AppError::InternalError,
                   QStringLiteral("Los asientos contables de stock (AsientosXStock = SI) no están disponibles en esta "
                                  "versión: no se puede grabar el movimiento sin su asiento."));
}
