#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace Stock {

// What the stored movement rows of one voucher take out of stock, read once:
// for each article, depot, unit, lot and serial number, the quantity its
// rows issue (a row that adds stock counts against it; annulled rows count
// nothing), in the order the voucher took them.
//
// A voucher on screen that replaces a stored one may take again what the
// stored one took: its lot and serial dialog and its lines' stock count it
// as available, and its save compares what it takes with what the stored
// one took. This is the one reader of that, for all of them.
class TomadoComprobante {
public:
    // One lot and serial number of an article in a depot; codes trimmed.
    struct Entrada {
        QString articulo, deposito, unidad, lote, serie;
        double cantidad = 0;    // in the rows' own unit, as lot balances count
        double cantidadUd = 0;  // in the article's base unit
    };
    // What the voucher takes of one lot and serial number of an article.
    struct LoteSerie {
        QString lote, serie;
        double cantidad = 0;
    };

    // The voucher's own rows (type, number, complement 0) as the main
    // connection sees them now, inside its transaction too. A voucher never
    // stored takes nothing. A failed read raises.
    static TomadoComprobante Lee(const QString& tc, const QString& idComprobante);
    // The component vouchers an earlier save of a voucher wrote for its
    // kits: the "PE" rows that name it as their origin and a kit in
    // ControladoPor. Their numbers come in `numeros`, in the order written.
    static TomadoComprobante LeeInsumosDe(const QString& tcOrigen, const QString& idOrigen, QStringList* numeros);

    bool vacio() const { return entradas_.isEmpty(); }
    // Every article, depot, unit, lot and serial number it takes, in order.
    const QVector<Entrada>& entradas() const { return entradas_; }

    // What it takes of a lot (every serial number, unit and position), or
    // of a serial number (every lot), of the article in the depot.
    double deLote(const QString& articulo, const QString& deposito, const QString& lote) const;
    double deSerie(const QString& articulo, const QString& deposito, const QString& serie) const;
    // What it takes of the balance Stock::ControlStock reads for a line
    // (a blank depot: every depot).
    double deSaldo(const QString& deposito, const QString& articulo, const QString& unidad) const;
    // Its lots and serial numbers of the article in the depot, the units
    // added together, in the order it took them.
    QVector<LoteSerie> delArticulo(const QString& articulo, const QString& deposito) const;

private:
    // The rows of the condition, added up as Lee describes.
    static TomadoComprobante leeDonde(const QString& condicion, QStringList* numeros);
    // What it takes of the article in the depot under one lot or serial number.
    double deClave(const QString& articulo, const QString& deposito, QString Entrada::*campo,
                   const QString& clave) const;

    QVector<Entrada> entradas_;
};

}  // namespace Stock
