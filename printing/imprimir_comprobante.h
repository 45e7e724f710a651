#pragma once

#include <QString>
#include <QStringList>

namespace ModGlobal {

// Prints or previews one voucher through the report engine, choosing report
// file, printer, copies and destination from the print settings of the
// voucher type, letter and workstation. Reports its own failures.
void ImprimirComprobante(QString& TC, QString& IdComprobante, QString& IdComplemento, QString& Reporte,
                         QStringList& CamposOrden, QString& FormulaSeleccion, QStringList& FormulasAdicionales,
                         qint16& Destino, bool& SinFiltroComprobante, QString& Fecha, QString& Formulario,
                         bool& EsContable, bool& UnaCopia);

}  // namespace ModGlobal
