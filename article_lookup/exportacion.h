#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace Ui {
class ListView;
}

// A list view copied into a new spreadsheet workbook, shown to the user with
// its print preview. It knows nothing of what the list holds: only its
// columns (caption, width, display position) and the texts of its items.
namespace ModExportarExcel {

// Columns this narrow (in twips) or narrower are hidden ones: not exported.
constexpr int AnchoMinimoExportado = 50;

// Exports the list: a caption band on row 1, the items from row 3, each
// exported column at the sheet column of its display position. With
// SoloMarcados only ticked items; ColumnaFecha1..3 (negative: none) are
// sheet columns shown as dates from the start. A failing step is skipped.
// An export asked for while another one runs is not started.
void ExportaAExcel(Ui::ListView& Lista, bool VistaPrevia, bool SoloMarcados, qint16 ColumnaFecha1, qint16 ColumnaFecha2,
                   qint16 ColumnaFecha3);

// A hidden spreadsheet application with a new workbook of CantidadHojas
// sheets (0 means 2, written back); its first sheet is the active one.
void CreaLibroExcel(qint16& CantidadHojas);

// The caption band on row 1 of the active sheet, over columns 1 to
// CantidadColumnas - 1, and the widths of columns 1 to CantidadColumnas - 2
// (twips / 90 characters; an empty slot hides its column). Slot 0 of the
// tables is not used.
void EncabezadoExcel(qint16 CantidadColumnas, const QStringList& Titulos, const QVector<qint32>& Anchos);

}  // namespace ModExportarExcel
