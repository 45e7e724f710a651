#pragma once

#include <QString>
#include <QStringList>

#include "printing/impresion.h"
#include "printing/impresion_interna.h"

namespace ModGlobal::Impresion {

// The working state of one voucher print: the caller's arguments (the in/out
// ones by reference), what the steps choose and the state of the copies.
struct EstadoImpresion {
    EstadoImpresion(QStringList& camposOrden, QString& formulaSeleccion, qint16& destino, bool& esContable, Pasos pasos)
        : CamposOrden(camposOrden), FormulaSeleccion(formulaSeleccion), Destino(destino), EsContable(esContable),
          paso(std::move(pasos)) {}

    QString TC;
    QString IdComprobante;
    QString IdComplemento;
    // The report file of the last lookup; it starts as the name the caller
    // asked for, which ReportePedido keeps.
    QString Reporte;
    QString ReportePedido;
    QStringList& CamposOrden;
    QString& FormulaSeleccion;
    QStringList FormulasAdicionales;
    qint16& Destino;
    bool SinFiltroComprobante = false;
    QString Fecha;
    QString Formulario;
    bool& EsContable;
    bool UnaCopia = false;

    ArchivosReporte Archivos;
    // The header formulas; always ending with one empty entry.
    QStringList Formulas{QString()};
    bool TipoDeStock = false;
    bool EsElectronico = false;
    QString RazonSocial;
    QString Cuit;
    QString Letra;
    QString Impresora;
    qint16 CantCopias = 0;
    qint16 CantLineas = 0;
    QString DestinoDefault;
    // Address, locality, postal code and telephone formulas of the third-party prints.
    QStringList Direcciones;

    qint16 NroArchivo = 0;
    QString UltimoArchivo;
    QString Copia;

    Pasos paso;

    // Writes a formula into the last entry and opens a new empty one.
    void AgregaFormula(const QString& formula) {
        Formulas.last() = formula;
        Formulas << QString();
    }
};

// The header formulas of the company and the caller's own.
void FormulasEncabezado(EstadoImpresion& e);
// The report files, sort field and selection of the voucher's type, and the
// payment footer of invoices.
void ReporteDelTipo(EstadoImpresion& e);
// The copies of the voucher, or the one file the caller named.
void ImprimeCopias(EstadoImpresion& e);

}  // namespace ModGlobal::Impresion
