#pragma once

#include <QList>
#include <QString>

// The window the lookup's basket is filled from and handed back to (the
// consumption report): it gives its lines and takes the basket's. The
// basket knows nothing else of it.
class ReceptorBorrador {
public:
    // One line as it travels into the basket: article code, unit and
    // quantity, as the window's cells hold them, and the line's place among
    // those given (from 1), which the basket keeps with the line so the
    // window knows it again when it comes back.
    struct Linea {
        QString articulo;
        QString unidad;
        QString cantidad;
        int origen = 0;
    };

    // Give me yours: the window's lines that have an article code, in order.
    virtual QList<Linea> LineasParaBorrador() = 0;
    // Whether the window takes the basket's lines now. When it does not, it
    // has told the user why, and the lookup stays open with its basket.
    virtual bool AceptaBorrador() = 0;
    // Take these: the basket's lines replace the window's.
    virtual void TomaBorrador() = 0;

protected:
    ~ReceptorBorrador() = default;
};
