#include <gtest/gtest.h>

#include <QStringList>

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
    qint16 posicion;
    QString item;
};

TEST(ListasLotes, ExtraeSerieLote) {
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
    bool sinConsolidar;
    qint32 cuenta;
};

TEST(ListasLotes, Cuenta_Series_Lotes) {
    const CasoCuenta casos[] = {
        {"claves repetidas", "|L1" + Y + "|L2" + Y + "|L1" + Y + "|", "", false, 2},
        {"repetidas sin consolidar", "|L1" + Y + "|L2" + Y + "|L1" + Y + "|", "", true, 3},
        {"pares distintos", "|5|5|", "|L1|L2|", false, 2},
        {"cuenta simple", "|5|5|", "|L1|L2|", true, 2},
        {"la segunda en lugar de la primera", "", "|L1|L1|L2|", false, 2},
        {"ambas vacias", "", "", false, 0},
        {"ambas vacias sin consolidar", "", "", true, 0},
        {"mayusculas y minusculas", "|a|A|", "", false, 1},
        {"items en blanco no cuentan", "| | |", "", false, 0},
    };
    ClsCmnCptes cls;
    for (const auto& c : casos)
        EXPECT_EQ(cls.Cuenta_Series_Lotes(c.primera, c.segunda, c.sinConsolidar), c.cuenta) << c.nombre;
}

}  // namespace
