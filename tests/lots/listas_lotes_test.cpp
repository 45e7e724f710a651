/*
 * Table-driven checks of the bar-separated text lists, run on a plain ClsCmnCptes object and on
 * the free function Lotes::SumaCantidades, with no database or dialog scripted. A case is a row of
 * inputs and expected output, and its name is streamed into the failure message. The readers don't
 * agree on irregular lists, and the cases fix those differences: "A1" without bars is one item for
 * DescomponeSerieLote and ExtraeSerieLote, but yields nothing from StrSerieLote.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "lots/clave_lote_serie.h"
#include "platform/error.h"
#include "support/scripted_dialogs.h"
#include "voucher_class/cls_cmn_cptes.h"

// The pipe lists of lots and serial numbers that stock posting reads. The
// character 255 joins a key's lot and serial number.

namespace {

const QString Y = QString(QChar(255));

struct CasoDescompone {
    const char* nombre;
    QString lista;
    QStringList elementos;
};

// The result carries one empty element after the last item, so its size is the item count plus
// one: "|A|B|" gives three elements. Items are trimmed, and an empty item between bars keeps its
// place.
TEST(ListasLotes, DescomponeSerieLote) {
    const CasoDescompone casos[] = {
        {"vacia", "", {""}},
        {"sin barras", "A1", {"A1", ""}},
        {"forma escrita", "|A|B|", {"A", "B", ""}},
        {"sin barra final", "|A|B", {"A", "B", ""}},
        {"item vacio entre barras", "|A||B|", {"A", "", "B", ""}},
        {"items recortados", "  | a | b |  ", {"a", "b", ""}},
    };
    ClsCmnCptes cls;
    for (const auto& c : casos) {
        QStringList arreglo;
        cls.DescomponeSerieLote(c.lista, arreglo);
        EXPECT_EQ(arreglo, c.elementos) << c.nombre;
    }
}

struct CasoExtrae {
    const char* nombre;
    QString lista;
    // Counts from 1; 0 and positions past the end give an empty text instead of an error.
    qint16 posicion;
    QString item;
};

TEST(ListasLotes, ExtraeSerieLote) {
    // Unlike DescomponeSerieLote, this reader neither trims nor accepts a last item without its
    // closing bar: position 2 of "|A|B" is empty.
    const CasoExtrae casos[] = {
        {"segundo", "|A|B|", 2, "B"},
        {"mas alla del final", "|A|B|", 3, ""},
        {"posicion cero", "|A|B|", 0, ""},
        {"sin barras", "A1", 1, "A1"},
        {"ultimo sin barra", "|A|B", 2, ""},
        {"sin recortar", "| A |B|", 1, " A "},
        {"clave con 255", "|L1" + Y + "S1|L2" + Y + "S2|", 2, "L2" + Y + "S2"},
        {"vacia", "", 1, ""},
    };
    ClsCmnCptes cls;
    for (const auto& c : casos) EXPECT_EQ(cls.ExtraeSerieLote(c.lista, c.posicion), c.item) << c.nombre;
}

struct CasoCuenta {
    const char* nombre;
    QString primera;
    QString segunda;
    // True counts repeated items again; false counts distinct ones, ignoring case.
    bool sinConsolidar;
    qint32 cuenta;
};

TEST(ListasLotes, Cuenta_Series_Lotes) {
    // With both lists filled, the items are compared as pairs: 5/L1 and 5/L2 are two although 5
    // repeats. When the first list is empty the second is counted alone, so "|L1|L1|L2|" gives 2.
    const CasoCuenta casos[] = {
        {"claves repetidas", "|L1" + Y + "|L2" + Y + "|L1" + Y + "|", "", false, 2},
        {"repetidas sin consolidar", "|L1" + Y + "|L2" + Y + "|L1" + Y + "|", "", true, 3},
        {"pares distintos", "|5|5|", "|L1|L2|", false, 2},
        {"cuenta simple", "|5|5|", "|L1|L2|", true, 2},
        {"la segunda en lugar de la primera", "", "|L1|L1|L2|", false, 2},
        {"ambas vacias", "", "", false, 0},
        {"ambas vacias sin consolidar", "", "", true, 0},
        {"ambas en blanco", "   ", " ", true, 0},
        {"una barra sola", "|", " ", false, 0},
        {"mayusculas y minusculas", "|a|A|", "", false, 1},
        {"items en blanco no cuentan", "| | |", "", false, 0},
    };
    ClsCmnCptes cls;
    for (const auto& c : casos)
        EXPECT_EQ(cls.Cuenta_Series_Lotes(c.primera, c.segunda, c.sinConsolidar), c.cuenta) << c.nombre;
}

// A space goes before each item kept, the first one included, and the first spelling wins: "a"
// stays and "A" is dropped as its repeat.
TEST(ListasLotes, StrSerieLote) {
    const struct {
        const char* nombre;
        QString lista;
        QString texto;
    } casos[] = {
        {"repetidos sin mayusculas", "|a|A| |b|", " a b"},
        {"sin barras", "A1", ""},
        {"vacia", "", ""},
        {"orden de la lista", "|A1|B7|a1|", " A1 B7"},
    };
    ClsCmnCptes cls;
    for (const auto& c : casos) EXPECT_EQ(cls.StrSerieLote(c.lista), c.texto) << c.nombre;
}

TEST(ListasLotes, CantidadYBusqueda) {
    ClsCmnCptes cls;
    const struct {
        const char* nombre;
        QString lista;
        qint32 cantidad;
    } cantidades[] = {{"vacia", "", 0}, {"item vacio", "|A||B|", 3}, {"sin barras", "A", 1}};
    // The empty item counts here, so "|A||B|" is 3.
    for (const auto& c : cantidades) EXPECT_EQ(cls.Cantidad_Series_Lotes(c.lista), c.cantidad) << c.nombre;

    // A missing item returns the item count plus one, here 3 for two items, while a list without
    // bars returns 0. A result above 0 is therefore no proof that the item was found.
    const struct {
        const char* nombre;
        QString lista;
        QString buscado;
        qint32 posicion;
    } busquedas[] = {
        {"recortado y sin mayusculas", "|a|b|", " B ", 2},
        {"ausente", "|a|b|", "c", 3},
        {"sin barras", "a", "a", 0},
        {"vacia", "", "a", 0},
        {"ultimo sin barra", "|a|b", "b", 2},
        {"clave con 255", "|L1" + Y + "|L2" + Y + "|", "l2" + Y, 2},
    };
    for (const auto& c : busquedas) EXPECT_EQ(cls.Busca_Lotes_Series(c.lista, c.buscado), c.posicion) << c.nombre;
}

TEST(ListasLotes, InsertaCHR255YExtraeConValor) {
    ClsCmnCptes cls;
    EXPECT_EQ(cls.InsertaCHR255("|L1|L2|"), "|L1" + Y + "|L2" + Y + "|");
    EXPECT_EQ(cls.InsertaCHR255(""), "|");
    EXPECT_EQ(cls.InsertaCHR255("|"), "|");

    QString valores = "|0|0|3|", lotes = "|L1" + Y + "|L2" + Y + "|L3" + Y + "|";
    // The first value above 0 is the third, so the third lot is returned. The call also rewrites
    // its lots argument, removing the character 255 from the keys.
    EXPECT_EQ(cls.ExtraeSerieLoteConValor(valores, lotes), "L3");
    EXPECT_EQ(lotes, "|L1|L2|L3|");
    // A "-" stands for no quantity, and with no value above 0 the result is empty.
    valores = "|0|-|";
    EXPECT_EQ(cls.ExtraeSerieLoteConValor(valores, lotes), "");
    // A value above 0 with no lot beside it is an error for the caller.
    valores = "|0|0|0|0|5|";
    EXPECT_THROW(cls.ExtraeSerieLoteConValor(valores, lotes), AppError);
}

// The text is cut at "*" without trimming, so "A1 * 5" keeps the blank on both halves. The three
// lists run in parallel and are refilled by each call.
TEST(ListasLotes, DescomponePosicionCantidadLote) {
    ClsCmnCptes cls;
    QStringList posiciones, cantidades, lotes;
    cls.DescomponePosicionCantidadLote("|A1 * 5|B2*3|", "|L1|L2|", posiciones, cantidades, lotes);
    EXPECT_EQ(posiciones, (QStringList{"A1 ", "B2", ""}));
    EXPECT_EQ(cantidades, (QStringList{" 5", "3", ""}));
    EXPECT_EQ(lotes, (QStringList{"L1", "L2", ""}));
    // Lenient where the written form is not kept: a last item without its
    // bar is read, an item without "*" is a position without quantity.
    cls.DescomponePosicionCantidadLote("|A1*5|B2", "", posiciones, cantidades, lotes);
    EXPECT_EQ(posiciones, (QStringList{"A1", "B2", ""}));
    EXPECT_EQ(cantidades, (QStringList{"5", "", ""}));
    EXPECT_EQ(lotes, QStringList{""});
    // Without any bar the whole text is dropped, not read as one item.
    cls.DescomponePosicionCantidadLote("A1*5", "", posiciones, cantidades, lotes);
    EXPECT_EQ(posiciones, QStringList{""});
}

// The "-" adds nothing: 5 + 0 + 2 + 0 = 7.
TEST(ListasLotes, SumaCantidades) {
    EXPECT_EQ(Lotes::SumaCantidades("|5|-|2|0|"), 7);
    EXPECT_EQ(Lotes::SumaCantidades(""), 0);
}

}  // namespace
