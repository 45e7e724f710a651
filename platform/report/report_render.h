#pragma once

#include "platform/report/report_layout.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QPainter;
class QPagedPaintDevice;

namespace Db {
class ConexionBD;
}

// Composing a report: the rows of its data, laid out in sections on pages
// (page breaks, repeated page headers and footers, groups, sums), then
// painted on any device: a PDF file, a printer, a preview image.
namespace Reportes {

// One thing drawn on a page, in millimetres from the paper's corner.
struct Trazo {
    enum Tipo { Texto, Linea, Recuadro, Imagen };
    Tipo tipo = Texto;
    QRectF rect;
    QLineF linea;
    QString texto;
    Fuente fuente;
    Qt::Alignment alineacion = Qt::AlignLeft;
    QColor color;  // of a text; invalid: black
    bool ajusta = false;
    bool crecio = false;  // a wrapped text taller than its item
    double grosor = 0.2;
    QColor relleno;
    QImage imagen;
};

struct PaginaCompuesta {
    QVector<Trazo> trazos;
};

struct Documento {
    QString titulo;
    double ancho = 210, alto = 297;  // mm
    QVector<PaginaCompuesta> paginas;
};

// What one report call asks for.
struct Pedido {
    QString seleccion;
    QStringList orden;
    QVector<QPair<QString, QString>> formulas;  // the values in force
    QStringList subinformes;                    // sub-reports the call names
    QString carpeta;                            // report folder (images, sub-reports)
};

// Reads the layout's rows through the connection (read-only statements, the
// selection's values as bound literals) and lays them out. Raises AppError
// for a bad selection or sort field and for a failing statement.
Documento Compone(Db::ConexionBD& conexion, const Diseno& diseno, const Pedido& pedido);

// The layout's rows for a selection and a sort list, one value per declared
// field, in the order of the groups, the call's sort list and the layout's sort.
QVector<QVector<QVariant>> LeeFilas(Db::ConexionBD& conexion, const Diseno& diseno, const QString& seleccion,
                                    const QStringList& orden, const QString& condicionExtra = QString());

// Paints one page with `pxPorMm` device units per millimetre.
void PintaPagina(QPainter& p, const PaginaCompuesta& pagina, double pxPorMm);
// Paints every page on a paged device (a PDF writer or a printer whose page
// size the caller has set to the document's); one page after another.
void PintaDocumento(const Documento& doc, QPagedPaintDevice& destino);
// Writes the document as a PDF file. Raises AppError 75 when it cannot.
void GuardaPdf(const Documento& doc, const QString& archivo);
// One page as an image at `dpi` dots per inch, on white paper.
QImage ImagenPagina(const Documento& doc, int pagina, double dpi);

// The width in millimetres of one line of text in the font, measured as the
// pages are laid out.
double AnchoTexto(const QString& texto, const Fuente& fuente);

// A value as the report prints it: numbers with the regional decimal
// separator and the format's decimals ("0", "0.00", "#,##0.00"), dates by
// a Qt date pattern ("dd/MM/yyyy"), anything else as text.
QString TextoValor(const QVariant& valor, const QString& formato);

}  // namespace Reportes
