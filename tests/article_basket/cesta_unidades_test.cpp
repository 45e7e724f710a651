// A basket line counted in another unit of its article: handed back, the
// report takes its quantity in the unit it stores, converted through the
// article's equivalences (a box of lamps holds 12); a unit without an
// equivalence holds the basket until the storekeeper counts the line in
// another. Saved selections and purchase requests keep the unit chosen.
// Driven on the shown windows by clicks and keys, down to the stored rows.
#include <QApplication>
#include <QTest>

#include "article_lookup/frm_cons_articulos.h"
#include "common/regional.h"
#include "consumption_report/filas_consulta.h"
#include "consumption_report/parte_por_teclado.h"
#include "parte_consulta_fixture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text_box.h"
#include "support/teclado.h"

namespace {

class CestaUnidades : public ParteConsultaTest {
protected:
    // A click on a basket cell and the text typed over it, then Enter.
    static void cambia(FrmConsArticulos& c, int fila, int columna, const QString& texto) {
        celda(c, fila, columna);
        teclea(texto);
        tecla(Qt::Key_Return);
    }
    // The report's stored rows as article|unit|quantity.
    QStringList guardado() {
        return filasConsulta(base().conexion(),
                             QStringLiteral("SELECT TRIM(IdArticulo), TRIM(IdUnidad), Cantidad FROM V_MV_STOCK WHERE "
                                            "TC = 'PE' AND IdComprobante = '000100000001X' ORDER BY ID"));
    }
};

// LAMP-LED-9W typed into the basket, its unit changed to CJ and its
// quantity typed in boxes: the report shows and stores the lamps, under a
// point and a comma region, whole boxes and a box and a half.
TEST_F(CestaUnidades, ABoxLineComesBackInTheArticlesOwnUnit) {
    const struct {
        bool coma;
        const char* cajas;
        const char* enParte;
        const char* guardada;
    } casos[] = {
        {false, "2", "24", "-24"},
        {true, "2", "24", "-24"},
        {false, "2.5", "30", "-30"},
        {true, "2,5", "30", "-30"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.cajas) + (caso.coma ? " comma" : " point"));
        Regional::Fijacion region(caso.coma ? Regional::Ajustes::ComaDecimal() : Regional::Ajustes::PuntoDecimal());
        reinicia();
        FrmMvFermiat& w = abre();
        ParteTeclado::Cabecera(w);
        FrmConsArticulos& c = borrador(w);
        agrega(c, QStringLiteral("LAMP-LED-9W"), QString::fromLatin1(caso.cajas));
        cambia(c, 1, 5, QStringLiteral("CJ"));
        sinAvisos();
        ASSERT_EQ(lineasDe(*c.MSFlexGrid2, {0, 5, 7}),
                  QStringList{QStringLiteral("LAMP-LED-9W|CJ|") + QString::fromLatin1(caso.cajas)});
        acepta(c, true);
        sinAvisos();
        EXPECT_EQ(filas(w, {0, 5, 7}), QStringList{QStringLiteral("LAMP-LED-9W|UN|") + caso.enParte});
        graba(w);
        sinAvisos();
        EXPECT_EQ(guardado(), QStringList{QStringLiteral("LAMP-LED-9W|UN|") + caso.guardada});
    }
}

// A line the report handed over (LAMP-LED-9W 24 UN) counted again in the
// basket as 1 box comes back to its own row as 12 lamps; a line the basket
// holds in a unit the article has no equivalence for (KG) is refused at F2
// with a text naming it, the report keeps its lines as they were, and the
// keyboard waits on the refused unit: UN typed over it, F2 hands the basket
// back and F5 stores both lines.
TEST_F(CestaUnidades, AUnitWithoutEquivalenceHoldsTheBasket) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("LAMP-LED-9W"));
    ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("24"));
    sinAvisos();
    ASSERT_EQ(filas(w, {0, 5, 7}), QStringList{"LAMP-LED-9W|UN|24"});

    FrmConsArticulos& c = borrador(w);
    cambia(c, 1, 5, QStringLiteral("CJ"));
    cambia(c, 1, 7, QStringLiteral("1"));
    agrega(c, QStringLiteral("4711"), QStringLiteral("3"));
    cambia(c, 2, 5, QStringLiteral("KG"));
    sinAvisos();
    ASSERT_EQ(lineasDe(*c.MSFlexGrid2, {0, 5, 7}), QStringList({"LAMP-LED-9W|CJ|1", "4711|KG|3"}));

    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_F2);
    unAviso(
        "La línea 2 del borrador (4711) está en KG, y el artículo no tiene equivalencia entre KG y UN, la unidad en "
        "que el parte la graba: cambie su unidad a UN e informe la cantidad en UN, o cargue la equivalencia del "
        "artículo.\n\nNo se pasó nada al parte.");
    ASSERT_TRUE(FrmConsArticulos::existe());
    EXPECT_EQ(filas(w, {0, 5, 7}), QStringList{"LAMP-LED-9W|UN|24"});
    Ui::FlexGrid& cesta = *c.MSFlexGrid2;
    EXPECT_EQ(QApplication::focusWidget(), &cesta);
    EXPECT_EQ(cesta.Row(), 2);
    EXPECT_EQ(cesta.Col(), 5);

    teclea(QStringLiteral("UN"));
    tecla(Qt::Key_Return);
    sinAvisos();
    ASSERT_EQ(lineasDe(cesta, {0, 5, 7}), QStringList({"LAMP-LED-9W|CJ|1", "4711|UN|3"}));
    acepta(c, true);
    sinAvisos();
    EXPECT_EQ(filas(w, {0, 5, 7}), QStringList({"LAMP-LED-9W|UN|12", "4711|UN|3"}));
    graba(w);
    sinAvisos();
    EXPECT_EQ(guardado(), QStringList({"LAMP-LED-9W|UN|-12", "4711|UN|-3"}));
}

// Two lines without an equivalence are named in one box, the keyboard on
// the first of them.
TEST_F(CestaUnidades, LinesWithoutEquivalenceAreNamedTogether) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    FrmConsArticulos& c = borrador(w);
    agrega(c, QStringLiteral("4711"), QStringLiteral("1"));
    agrega(c, QStringLiteral("LAMP-LED-9W"), QStringLiteral("2"));
    agrega(c, QStringLiteral("CABLE-2.5"), QStringLiteral("3"));
    cambia(c, 2, 5, QStringLiteral("KG"));
    cambia(c, 3, 5, QStringLiteral("RL"));
    sinAvisos();
    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_F2);
    unAviso(
        "Estas líneas del borrador están en una unidad sin equivalencia con la unidad en que el parte las graba:\n"
        "\nLínea 2 (LAMP-LED-9W): está en KG, el parte la graba en UN.\nLínea 3 (CABLE-2.5): está en RL, el parte "
        "la graba en MT.\n\nCambie la unidad de cada una a la del parte e informe la cantidad en ella, o cargue la "
        "equivalencia del artículo.\n\nNo se pasó nada al parte.");
    ASSERT_TRUE(FrmConsArticulos::existe());
    EXPECT_TRUE(filas(w, {0}).isEmpty());
    EXPECT_EQ(c.MSFlexGrid2->Row(), 2);
    EXPECT_EQ(c.MSFlexGrid2->Col(), 5);
}

// The basket's box line saved as a selection and written as a purchase
// request keeps its unit and quantity as the storekeeper chose them; the
// selection typed by its name brings it back in boxes.
TEST_F(CestaUnidades, SelectionsAndPurchaseRequestsKeepTheUnitChosen) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    FrmConsArticulos& c = borrador(w);
    agrega(c, QStringLiteral("LAMP-LED-9W"), QStringLiteral("2"));
    cambia(c, 1, 5, QStringLiteral("CJ"));
    Ui::TextBox* nombre = c.Campo(QStringLiteral("NOMBRE"));
    QTest::mouseClick(nombre, Qt::LeftButton);
    teclea(QStringLiteral("Cajas de lamparas"));
    QTest::mouseClick(c.CmdGuardaBorrador, Qt::LeftButton);
    sinAvisos();
    EXPECT_EQ(filasConsulta(base().conexion(),
                            QStringLiteral("SELECT TRIM(d.IdArticulo), TRIM(d.IdUnidad), d.Cantidad FROM "
                                           "V_CPTES_MODELO_DET d JOIN V_CPTES_MODELO_CAB c ON c.IdCpteModelo = "
                                           "d.IdCpteModelo WHERE c.nombre = 'Cajas de lamparas'")),
              QStringList{"LAMP-LED-9W|CJ|2"});

    // (The demo company's invoice books are used up: the numbering says so
    // before the request takes its branch from the delivery notes.)
    dialogos->answers({Ui::vbOK, Ui::vbOK});
    QTest::mouseClick(c.CmdSolicitudCpra, Qt::LeftButton);
    ASSERT_FALSE(dialogos->texts().isEmpty());
    EXPECT_TRUE(dialogos->texts().last().startsWith("Se ha generado la Solicitud de Compra nro: "));
    dialogos->clear();
    EXPECT_EQ(filasConsulta(base().conexion(),
                            QStringLiteral("SELECT TRIM(IDARTICULO), TRIM(UNIMED), CANTIDAD FROM SOLICITUDCPRADET")),
              QStringList{"LAMP-LED-9W|CJ|2"});

    // Emptied and loaded again by its typed name, the line is in boxes (its
    // code whole, although a unit was the cell last edited).
    dialogos->answer(Ui::vbYes);
    QTest::mouseClick(c.CmdVaciar, Qt::LeftButton);
    dialogos->clear();
    QTest::mouseClick(nombre, Qt::LeftButton);
    teclea(QStringLiteral("Cajas de lamparas"));
    tecla(Qt::Key_Return);
    sinAvisos();
    EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 5, 7}), QStringList{"LAMP-LED-9W|CJ|2"});
    acepta(c, true);
    sinAvisos();
    EXPECT_EQ(filas(w, {0, 5, 7}), QStringList{"LAMP-LED-9W|UN|24"});
}

}  // namespace
