#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "jornada/maestro.h"

class BaseCruda;

// The walker's own record of a report: what it typed and what it saw, line
// by line and in the header, and the reports it has seen stored. From it and
// from its reading of the master, the orders and the kits' formulas the
// oracle builds every row a save must store, and compares it field by field
// with what the file holds.
namespace Jornada {

// One row of the lot or serial dialog as it showed when accepted.
struct LoteVisto {
    QString lote, serie;
    double cantidad = 0;
};

struct Linea {
    QString codigo;    // as typed (or as it came from an order, the basket or a stored report)
    QString unidad;    // the article's unit, or the one the line was typed in
    QString deposito;  // the "Dep." typed in the line; empty: the header's
    double cantidad = 0;
    // The quantity cell shows nothing (its text deleted and the cell left):
    // the save checks every line's code again, and that gives it 1.
    bool cantidadEnBlanco = false;
    // The work-order line it was ticked from.
    QString orden;  // the order's list key ("OT  000100000102X 0")
    qint64 idLinea = 0;
    // The lots or serial numbers chosen for it in the dialog.
    bool conLotes = false;
    QList<LoteVisto> lotes;
    int numero = 0;  // the walker's own number of the line, to follow it through the basket
};

struct Cabecera {
    QDate fecha;
    QString clave;  // branch, number and letter: "000100000003X"
    QString deposito, motivo, tecnico, observaciones;
};

struct Parte {
    Cabecera cab;
    QList<Linea> lineas;
    bool anulado = false;
};

// A report number as people read it: "0001-00000012-X".
inline QString numeroLegible(const QString& clave) {
    return clave.mid(0, 4) + u'-' + clave.mid(4, 8) + u'-' + clave.mid(12);
}

class Oraculo {
public:
    Oraculo(BaseCruda& base, const Maestro& maestro) : base_(base), maestro_(maestro) {}

    // The rows the report must store, as text: article as the master spells
    // it | quantity | unit | depot | lot | serial | origin type | origin voucher
    // | origin line | cost; sorted.
    QStringList filasEsperadas(const Parte& parte) const;
    // The rows stored under the key, in the same form.
    QStringList filasGuardadas(const QString& clave) const;
    // Every difference between what the report must store and what the file
    // holds under its key: its rows, its header's fields on every row, its
    // kits' components and its accounting entry (when entries are made).
    QStringList diferencias(const Parte& parte, bool asientos) const;
    // The report as the file holds it (a report the walker did not store:
    // the demo's, another workstation's), one line a stored row.
    Parte leeGuardado(const QString& clave) const;
    // The report as it is stored: one line a row (a line issued from several
    // lots is stored as a row for each).
    Parte comoGuardado(const Parte& parte) const;
    // Whether a line takes part in the save: a master article and a quantity.
    bool seGraba(const Linea& l) const;

private:
    QStringList diferenciasCabecera(const Parte& parte) const;
    QStringList diferenciasInsumos(const Parte& parte) const;
    QStringList diferenciasAsiento(const Parte& parte) const;

    BaseCruda& base_;
    const Maestro& maestro_;
};

}  // namespace Jornada
