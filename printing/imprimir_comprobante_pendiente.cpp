#include "printing/imprimir_comprobante.h"

// Stand-in until voucher printing is built: the call is accepted and nothing
// is printed. The printing module replaces this file.
void ModGlobal::ImprimirComprobante(QString&, QString&, QString&, QString&, QStringList&, QString&, QStringList&,
                                    qint16&, bool&, QString&, QString&, bool&, bool&) {}
