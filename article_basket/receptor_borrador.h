#pragma once

#include <QList>
#include <QSet>
#include <QString>

// What the basket hands back to the window it was filled from: its lines,
// each named by the window's line it came from, and the window's lines it
// no longer holds.
struct DevolucionBorrador {
    // What the basket changed of a line it received since it last followed
    // the window's line: nothing (the window keeps its line as it stands),
    // the quantity, or the article.
    enum class Cambio { Ninguno, Cantidad, Articulo };
    struct Linea {
        QString articulo;
        // In the unit the window keeps the line in (the article's own unit
        // for a line it types anew), whatever unit the basket counted it in.
        QString cantidad;
        // The window's number of the line it came from; 0 for a line new to
        // the window (added in the basket, or left by a report that is gone).
        int origen = 0;
        Cambio cambio = Cambio::Ninguno;
    };
    // The basket's lines that have an article code, in the basket's order.
    QList<Linea> lineas;
    // The window's lines the basket received and no longer holds.
    QList<int> quitadas;

    // Whether handing it back would change nothing in the window.
    bool sinEfecto() const {
        if (!quitadas.isEmpty()) return false;
        for (const Linea& l : lineas)
            if (l.origen == 0 || l.cambio != Cambio::Ninguno) return false;
        return true;
    }
};

// The window the lookup's basket is filled from and handed back to (the
// consumption report): it gives its lines and takes the basket's. The
// window numbers each line it gives and keeps that number with the line
// while the line stays, wherever it moves; the basket keeps, with each of
// its lines, the number of the line it came from. The basket knows nothing
// else of the window.
class ReceptorBorrador {
public:
    // One line of the window: article code, unit and quantity as the
    // window's cells hold them, and the window's number of the line.
    struct Linea {
        QString articulo;
        QString unidad;
        QString cantidad;
        int origen = 0;
    };

    // Give me yours: the window's lines that have an article code, in
    // order. A line that holds one of the numbers the basket knows keeps
    // it; every other line is numbered afresh (the numbers given before and
    // unknown to the basket are void).
    virtual QList<Linea> LineasParaBorrador(const QSet<int>& conocidas) = 0;
    // The numbered lines that still have an article code, as they stand
    // now; nothing in the window moves.
    virtual QList<Linea> LineasNumeradas() const = 0;
    // Whether the window takes the basket's lines now. When it does not, it
    // has told the user why, and the lookup stays open with its basket.
    virtual bool AceptaBorrador() = 0;
    // Take these: the basket's lines (StuffBorrador::Devolucion) go into the
    // window.
    virtual void TomaBorrador() = 0;

protected:
    ~ReceptorBorrador() = default;
};
