#pragma once

#include <QString>
#include <QVariant>

// The item grid of the consumption report as the window reads and writes it:
// the columns of the shared article layout it uses, and how its numbers and
// yes/no flags are written into cells and read back.
namespace GrillaParte {

enum Col : int {
    ColArticulo = 0,
    ColDescripcion = 1,
    ColUnidad = 5,
    ColDeposito = 6,
    ColCantidad = 7,
    ColImporte = 14,
    ColTotal = 15,
    ColSerie = 19,
    ColLote = 20,
    ColClavesLote = 21,
    ColCantidadesLote = 22,
    ColAplicable = 23,
    ColStock = 31,
    ColOrden = 34,
    ColLinea = 35,
};

// A cell read as the number the window or the user wrote into it: a number
// typed with a point or a comma as its decimal separator (the regional one
// in what the window writes); otherwise the leading number of the text in
// the regional form, 0 when there is none.
double numeroCelda(const QString& texto);
// A number as the window writes it into a cell (its regional default text).
QString textoNumero(double valor);
// A yes/no field of the article master as the grid keeps it: "-1" or "0".
QString textoBandera(const QVariant& valor);
// A cell's text without the blanks at its ends; most have none, and then
// the text is shared, not trimmed.
inline QString recortado(const QString& texto) {
    if (!texto.isEmpty() && (texto.front().isSpace() || texto.back().isSpace())) return texto.trimmed();
    return texto;
}
// Whether a cell holds nothing but blanks.
inline bool enBlanco(const QString& texto) { return QStringView(texto).trimmed().isEmpty(); }

}  // namespace GrillaParte
