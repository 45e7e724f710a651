#pragma once

#include <QString>
#include <QVector>
#include <optional>

namespace Ui {
class FlexGrid;
}

// The stock module: balances, lots and components of articles, their units
// and the equivalences between them. Every look-up runs on the main
// connection, read-only; codes go into statements fitted to their widths
// (article, lot and serial 25, unit and depot 4) and through the database
// class's literal routine.
namespace Stock {

// A lot and the quantity taken from it, or a component of a kit article with
// its unit and its quantity per unit of the kit. Codes are kept fitted to
// their widths (25 and 4); an entry whose code is blank carries nothing.
struct LoteCantidad {
    QString Codigo;
    QString Unidad;
    double Cantidad = 0;
};

// The components that the posting run reads for one kit article at a time.
extern QVector<LoteCantidad> ArrInsumos;

// The balance of an article in one unit and one depot (a blank depot: all
// depots), or in base units per depot when the setting USA_STK_STOCK_UDKG is
// "SI". A blank article runs no query and leaves Stock as it was; no balance
// gives 0. Reports its errors as "ControlStock".
void ControlStock(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad, double& Stock);

// What ControlStock reads for one line: depot, article and unit.
struct ClaveSaldo {
    QString IdDeposito;
    QString IdArticulo;
    QString IdUnidad;
};
// The balance of every line as ControlStock gives it (0 for a blank article
// or a balance that could not be read), each different balance read once.
QVector<double> ControlStockLineas(const QVector<ClaveSaldo>& Lineas);

// The lots of an article that a depot holds, taken in lot order until they
// cover CantidadNecesaria, the shortfall on a blank lot. IdDeposito is the
// depot as an SQL literal (the quoted fitted code the posting prepares); the
// marker "ELDELGRID" answers false without a query and leaves Lotes alone.
bool ArticuloTieneLotes(const QString& IdArticulo, const QString& IdDeposito, QVector<LoteCantidad>& Lotes,
                        double CantidadNecesaria);
// The same, for a voucher that replaces a stored one: Retomables holds the
// lots (Codigo) the stored one took and what of each (Cantidad) it may still
// take again. Those lots are drawn from first, in that order, each up to
// what it may take again or its balance when that is more, below zero too;
// what is drawn from them is taken off Retomables.
bool ArticuloTieneLotes(const QString& IdArticulo, const QString& IdDeposito, QVector<LoteCantidad>& Lotes,
                        double CantidadNecesaria, QVector<LoteCantidad>& Retomables);

// Whether the article has components (V_MA_INSUMOS); unless SoloVerifica,
// Insumos receives them in the order the database returns them.
bool IdArticuloTieneInsumos(const QString& IdArticulo, QVector<LoteCantidad>& Insumos, bool SoloVerifica);

// The article's own unit, trimmed. An article missing from the master
// raises error 3021 naming it.
QString ObtieneUnidadArticulo(const QString& IdArticulo);

// Whether an equivalence between the base unit (the article's own unit when
// UnidadBase is empty; written back) and the sought unit exists. Operador "/"
// means base = sought / Coeficiente, "*" base = sought * Coeficiente.
bool IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& UnidadBuscada, QString& Operador,
                                  QString& UnidadBase, double& Coeficiente, bool& SinUnidad);

// The quantity, given in UnidadOrigen, in UnidadDestino, rounded to four
// decimals; 0 when no equivalence exists.
double ConvierteAUnidad(const QString& IdArticulo, QString& UnidadOrigen, double Cantidad,
                        const QString& UnidadDestino);
// The quantity, given in UnidadOrigen, in UnidadDestino, rounded to four
// decimals as ConvierteAUnidad rounds it; nothing when the two units differ
// and the article has no equivalence between them with a coefficient above 0.
std::optional<double> CantidadEnOtraUnidad(const QString& IdArticulo, const QString& UnidadOrigen, double Cantidad,
                                           const QString& UnidadDestino);
// The quantity, given in OtraUnidad, in UnidadBase, not rounded; unchanged
// when no equivalence exists.
double ConvierteDeUnidad(const QString& IdArticulo, QString& UnidadBase, double Cantidad, const QString& OtraUnidad);

// Recomputes the quantities in cubic metres, packages and kilograms
// (columns 62, 63 and 64) of the grid's current row.
void CalculaCantidadesM3BLKG(Ui::FlexGrid& Grilla);

// A free number for a voucher that the posting writes by itself (the
// component voucher of kit articles): the book's proposal, moved past the
// highest number of the type, branch and letter stored in V_MV_STOCK when
// the proposal is stored there already. It reserves nothing and advances no
// book. The arguments go to the numbering, which may rewrite them. Returns
// the IdComprobante (branch 4, number 8, letter), or an empty text when no
// usable number came out: the proposal failed, or the next number would not
// fit in eight digits. Reports its errors as "AsignarNumeroComprobante".
QString AsignarNumeroComprobante(QString& TC, QString& Sucursal, QString& Letra);

}  // namespace Stock

namespace ModGlobal {
// The text without NUL, character 255 and line feed, trimmed: how a
// fixed-width lot or code reads.
QString LimpiaTextoLote(const QString& valor);
// The customs control text and origin of a lot (stk_despachos); an output
// the dispatch does not fill keeps the caller's value.
void ObtieneDespachoLote(const QString& NroLote, QString& ControladoPor, QString& IdOrigen);
}  // namespace ModGlobal
