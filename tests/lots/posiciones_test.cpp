/*
 * Runs the positions and lots dialog on balances inserted by SQL and compares its grid, its
 * message boxes and the lists it hands back. The usual path is to insert balances, open the dialog
 * through the fixture, which sets the inputs and then calls CargaDatos, change quantities, and
 * accept. Answers to message boxes have to be queued before the action that raises them, because
 * the box is answered inside that call. One test goes through ClsCmnCptes::PidePosicionLote
 * instead, and the last one checks a picture of the dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <memory>

#include "common/globals.h"
#include "common/numeros.h"
#include "common/regional.h"
#include "lots/frm_lote_y_posicion.h"
#include "lots/ventana_mostrada.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "support/captura.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "voucher_class/cls_cmn_cptes.h"

// The positions dialog against a company database built from the schema:
// positions P1 (entry order 1), P2 (2) and P3 (3) of depot '   1'; each test
// adds the balances it needs.

namespace {

const QString kAviso = QStringLiteral("Aviso al Operador");
const QString kAvisoExcl = QStringLiteral("Aviso al Operador!!!");
// The trailing blank belongs to the expected text, since messages are compared whole.
const QString kMenorInfo = QStringLiteral("La suma de cantidades informadas es Menor a la cantidad solicitada ");
const QString kSupera = QStringLiteral(
    "La suma de las cantidades Informadas, supera a la solicitada en el Formulario de Carga de Datos\r\n¿Desea "
    "Ajustar la Cantidad Solicitada en el Formulario?");
const QString kEsMenor = QStringLiteral(
    "La suma de las cantidades Informadas, Es Menor a la solicitada en el Formulario de Carga de Datos\r\n¿Desea "
    "Ajustar la Cantidad Solicitada en el Formulario?");

// A grid row as the test reads it: position, lot, available, quantity.
struct Fila {
    QString posicion, lote, disponible, cantidad;
    bool operator==(const Fila&) const = default;
};
// Found by GoogleTest when a comparison fails, so that the rows are printed as readable text.
std::ostream& operator<<(std::ostream& os, const Fila& f) {
    return os << qPrintable(f.posicion + u'/' + f.lote + u' ' + f.disponible + u' ' + f.cantidad);
}

// A balance record: position (empty: none), lot, base unit, balance.
struct Saldo {
    QString posicion, lote, unidad;
    double saldo;
};

// What the dialog is asked to distinguish; abre turns it into the pair EsPosicion and EsLote, both
// true for PosicionYLote.
enum Modo { PosicionYLote, SoloPosicion, SoloLote };

// Gives each test its own database and a region with a decimal point. The helpers insert records,
// open the dialog and read or write its grid.
class Posiciones : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db_->conectaPrincipal());
        // The depot code is stored padded to four characters, while the dialog is given plain "1",
        // so the tests also depend on the dialog matching the two forms.
        db_->exec(QStringLiteral("INSERT INTO ma_posiciones (iddeposito, idposicion, ordeningreso) VALUES "
                                 "('   1', 'P1', 1), ('   1', 'P2', 2), ('   1', 'P3', 3)"));
    }
    void TearDown() override {
        // The shared connection is closed while the database it uses still exists; the reverse
        // order would leave it pointing at a destroyed one.
        gConexion().Desconecta();
        db_.reset();
    }

    // Texts go into the SQL as they come, so a quote must already be doubled by the caller, as the
    // test with the apostrophe does. The balance is formatted with a decimal point whatever the
    // region, because a plain QString placeholder ignores the locale.
    void saldos(const QVector<Saldo>& filas, const QString& articulo = QStringLiteral("ART")) {
        for (const Saldo& s : filas)
            db_->exec(QStringLiteral("INSERT INTO AC_SALDOSLAYOUT (iddeposito, idarticulo, idposicion, nrolote, "
                                     "idunidadbase, saldo) VALUES ('   1', '%1', %2, %3, '%4', %5)")
                          .arg(articulo, s.posicion.isEmpty() ? QStringLiteral("NULL") : u'\'' + s.posicion + u'\'',
                               s.lote.isEmpty() ? QStringLiteral("NULL") : u'\'' + s.lote + u'\'', s.unidad)
                          .arg(s.saldo));
    }
    // Applies to article ART only. A coefficient of 12 from UN to CJ means that 12 UN make one CJ.
    void equivalencia(const QString& de, const QString& a, double coeficiente) {
        db_->exec(QStringLiteral("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES "
                                 "('ART', '%1', '%2', %3)")
                      .arg(de, a)
                      .arg(coeficiente));
    }

    // Sets the inputs before CargaDatos, which reads them, and returns the dialog loaded but not
    // shown. Tests that depend on focus or visibility have to show it themselves.
    std::unique_ptr<FrmLoteyPosicion> abre(double cantidad, Modo modo = PosicionYLote,
                                           const QString& posicionesAnt = QString(),
                                           const QString& lotesAnt = QString(), const QString& unidad = "UN") {
        auto d = std::make_unique<FrmLoteyPosicion>();
        d->Cantidad1 = cantidad;
        d->EsPosicion = modo != SoloLote;
        d->EsLote = modo != SoloPosicion;
        d->IUNIDAD = unidad;
        d->Articulo = QStringLiteral("ART");
        d->Deposito = QStringLiteral("1");
        d->PosicionesAnteriores = posicionesAnt;
        d->LotesAnteriores = lotesAnt;
        // Either earlier list is enough to make the load restore that choice; with both empty it
        // proposes quantities for the request.
        d->EsConsultaDePosicionLote = !posicionesAnt.isEmpty() || !lotesAnt.isEmpty();
        d->CargaDatos();
        return d;
    }

    // Reads from row 1, below the headings, and leaves out column 2, the unit.
    static QVector<Fila> filas(FrmLoteyPosicion& d) {
        QVector<Fila> r;
        const Ui::FlexGrid& g = *d.MSFlexGrid1;
        for (int f = 1; f < g.Rows(); ++f)
            r.append({g.TextMatrix(f, 0), g.TextMatrix(f, 1), g.TextMatrix(f, 3), g.TextMatrix(f, 4)});
        return r;
    }
    // A key pressed on the grid's current cell: a character opens the editor
    // with it, Space opens it on the cell's text.
    static void teclaEnGrilla(FrmLoteyPosicion& d, char tecla) {
        d.MSFlexGrid1->setFocus();
        QTest::keyClick(d.MSFlexGrid1, tecla);
        // Checked only for Space. The assertion leaves just this helper, not the calling test, so
        // the test goes on after a failure.
        if (tecla == ' ') {
            ASSERT_TRUE(d.TxtEdit->isVisible());
        }
    }
    // Writes the cells directly, past the editor and its check of the available balance. Values
    // are taken in row order from row 1, and rows beyond the list keep what they had.
    static void cantidades(FrmLoteyPosicion& d, const QStringList& valores) {
        for (int f = 1; f <= valores.size(); ++f) d.MSFlexGrid1->setTextMatrix(f, 4, valores[f - 1]);
    }

    std::unique_ptr<TestDatabase> db_;
    // Fixes the decimal point for the whole test, whatever the machine's settings; tests that need
    // a comma set their own on top for a shorter time.
    Regional::Fijacion region_{Regional::Ajustes::PuntoDecimal()};
};

// Holds 12 units in all: 5 and 4 in positions and 3 in the depot without one. The requests 7, 11
// and 15 therefore end in the second position, in the depot and beyond the stock.
const QVector<Saldo> kDosPosicionesYDeposito = {
    {"P1", "L1", "UN", 5}, {"P2", "L1", "UN", 4}, {"", "", "UN", 3}};
const QString kDeposito = QStringLiteral("DEPOSITO 1");

struct CasoPropuesta {
    const char* nombre;
    QVector<Saldo> saldos;
    double pedido;
    Modo modo;
    QVector<Fila> esperado;
};

// The request is shared out from the top row down, each row giving at most its balance. For 7 that
// is 5 and then 2; for 15 all rows are used up and 3 remain unproposed.
TEST_F(Posiciones, CargaYPropuesta) {
    // Rows are ordered by lot first and entry order second, with the depot row last even when it
    // holds 0. By position alone, two lots of P1 remain two rows. By lot alone, balances are added
    // across positions: L2 gives 6 + 4 - 8 = 2, and L3, with 2 - 2 = 0, gets no row.
    const CasoPropuesta casos[] = {
        {"pedido 7", kDosPosicionesYDeposito, 7, PosicionYLote,
         {{"P1", "L1", "5", "5"}, {"P2", "L1", "4", "2"}, {kDeposito, "", "3", "0"}}},
        {"pedido 11 llega al deposito", kDosPosicionesYDeposito, 11, PosicionYLote,
         {{"P1", "L1", "5", "5"}, {"P2", "L1", "4", "4"}, {kDeposito, "", "3", "2"}}},
        {"pedido 15 no alcanza", kDosPosicionesYDeposito, 15, PosicionYLote,
         {{"P1", "L1", "5", "5"}, {"P2", "L1", "4", "4"}, {kDeposito, "", "3", "3"}}},
        {"el lote antes que el orden de ingreso", {{"P1", "L2", "UN", 3}, {"P2", "L1", "UN", 3}}, 4, PosicionYLote,
         {{"P2", "L1", "3", "3"}, {"P1", "L2", "3", "1"}}},
        {"una sola fila nunca mas que su saldo", {{"P1", "L1", "UN", 2}}, 5, PosicionYLote,
         {{"P1", "L1", "2", "2"}}},
        {"sin saldos", {}, 7, PosicionYLote, {}},
        {"solo el deposito", {{"", "", "UN", 10}}, 7, PosicionYLote, {{kDeposito, "", "10", "7"}}},
        {"deposito en cero sigue como fila", {{"P1", "L1", "UN", 5}, {"", "", "UN", 0}}, 7, PosicionYLote,
         {{"P1", "L1", "5", "5"}, {kDeposito, "", "0", "0"}}},
        {"posicion de otro deposito o desconocida", {{"P9", "L1", "UN", 5}, {"P1", "L1", "UN", 5}}, 2, PosicionYLote,
         {{"P1", "L1", "5", "2"}}},
        {"solo posiciones: una fila por lote", {{"P1", "L1", "UN", 2}, {"P1", "L2", "UN", 3}}, 4, SoloPosicion,
         {{"P1", "", "2", "2"}, {"P1", "", "3", "2"}}},
        {"solo lotes: un renglon por lote con o sin posicion",
         {{"P1", "L2", "UN", 2}, {"P2", "L2", "UN", 3}, {"", "L1", "UN", 1}}, 4, SoloLote,
         {{"", "L1", "1", "1"}, {"", "L2", "5", "3"}}},
        {"solo lotes: lo que queda del lote entre posiciones y sin posicion",
         {{"P1", "L2", "UN", 6}, {"P2", "L2", "UN", 4}, {"", "L2", "UN", -8}, {"P1", "L3", "UN", 2},
          {"", "L3", "UN", -2}},
         4, SoloLote, {{"", "L2", "2", "2"}}},
    };
    for (const auto& c : casos) {
        // Empties the table before each case; otherwise the balances of earlier cases would add to
        // this one.
        db_->exec(QStringLiteral("DELETE FROM AC_SALDOSLAYOUT"));
        saldos(c.saldos);
        auto d = abre(c.pedido, c.modo);
        EXPECT_EQ(filas(*d), c.esperado) << c.nombre;
        // The cursor ends on the last row. Without balances that is row 0, the heading.
        EXPECT_EQ(d->MSFlexGrid1->Row(), d->MSFlexGrid1->Rows() - 1) << c.nombre;
        EXPECT_EQ(d->MSFlexGrid1->Col(), 4) << c.nombre;
    }
    // Covers the whole table of cases: a request larger than the stock, or no stock at all, loads
    // without a message.
    EXPECT_TRUE(scriptedDialogs().boxes().empty());
}

TEST_F(Posiciones, CaptionYColumnasPorModo) {
    saldos(kDosPosicionesYDeposito);
    const struct {
        Modo modo;
        const char* titulo;
        bool loteVisible;
    } casos[] = {
        {PosicionYLote, "Posiciones y Lotes (Deposito: 1)", true},
        {SoloPosicion, "Posiciones (Deposito: 1)", false},
        {SoloLote, "Números de Lote (Deposito: 1)", true},
    };
    for (const auto& c : casos) {
        auto d = abre(1, c.modo);
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.titulo));
        // A hidden column has width 0, so the lot column is still there in the mode by position
        // and the column numbers don't shift.
        EXPECT_EQ(d->MSFlexGrid1->ColWidth(1) > 0, c.loteVisible) << c.titulo;
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(0, 4), "CANT.");
    }
}

// Every balance is 24 UN and the line asks in CJ. The equivalence is used in whichever direction
// it is stored: 24 / 12 = 2 for UN to CJ, 24 x 12 = 288 for CJ to UN. Without an equivalence the
// balance is taken unchanged.
TEST_F(Posiciones, ConversionDeUnidades) {
    const struct {
        const char* nombre;
        QString de, a;
        double coeficiente;  // 0 with `de` empty: no equivalence row
        QString disponible;
    } casos[] = {
        {"UN a CJ", "UN", "CJ", 12, "2"},
        {"guardada al reves", "CJ", "UN", 12, "288"},
        {"sin equivalencia", "", "", 0, "24"},
    };
    for (const auto& c : casos) {
        db_->exec(QStringLiteral("DELETE FROM S_TA_EQUIV"));
        db_->exec(QStringLiteral("DELETE FROM AC_SALDOSLAYOUT"));
        if (!c.de.isEmpty()) equivalencia(c.de, c.a, c.coeficiente);
        saldos({{"P1", "L1", "UN", 24}, {"", "", "UN", 24}});
        auto d = abre(1, PosicionYLote, {}, {}, QStringLiteral("CJ"));
        const auto f = filas(*d);
        ASSERT_EQ(f.size(), 2) << c.nombre;
        EXPECT_EQ(f[0].disponible, c.disponible) << c.nombre;
        // The depot row is in the line's unit too.
        EXPECT_EQ(f[1].disponible, c.disponible) << c.nombre;
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(2, 2), "CJ") << c.nombre;
    }
}

// The first balance is already in CJ and needs no conversion, so its row is loaded. The second is
// in UN and meets the coefficient 0, which ends the load before quantities are proposed or the
// depot row is added.
TEST_F(Posiciones, CoeficienteCeroTerminaLaCargaConMensaje) {
    equivalencia("UN", "CJ", 0);
    saldos({{"P1", "L1", "CJ", 5}, {"P2", "L1", "UN", 24}, {"", "", "CJ", 3}});
    scriptedDialogs().answer(Ui::vbOK);
    auto d = abre(4, PosicionYLote, {}, {}, QStringLiteral("CJ"));
    ASSERT_EQ(scriptedDialogs().boxes().size(), 1u);
    EXPECT_TRUE(scriptedDialogs().boxes()[0].text.contains("coeficiente 0"));
    EXPECT_EQ(scriptedDialogs().boxes()[0].title, kAviso);
    // The row before stays, unproposed; no depot row.
    const auto f = filas(*d);
    ASSERT_GE(f.size(), 1);
    EXPECT_EQ(f[0], (Fila{"P1", "L1", "5", "0"}));
    // -1 stands for no depot row.
    EXPECT_EQ(d->FilaDeposito(), -1);
}

struct CasoAnterior {
    const char* nombre;
    QVector<Saldo> saldos;
    Modo modo;
    // Parallel lists: the first item pairs position and quantity around "*", and the lot at the
    // same place in the second list completes it.
    QString posiciones, lotes;
    QStringList cantidades;
};

// An earlier choice is matched to the rows by position and lot, by position alone or by lot alone,
// according to the mode. An item whose row no longer exists is dropped, not moved to another row.
TEST_F(Posiciones, ReponeElecciónAnterior) {
    // An item with no position, "*2", goes to the depot row. In the case with fewer lots than
    // positions, P1*1 finds L1 and is restored, while P2*2 has no lot beside it and stops there,
    // leaving 1, 0, 0.
    const CasoAnterior casos[] = {
        {"P2 con L1", kDosPosicionesYDeposito, PosicionYLote, "|P2*3|", "|L1|", {"0", "3", "0"}},
        {"P2 ya sin saldo", {{"P1", "L1", "UN", 5}, {"", "", "UN", 3}}, PosicionYLote, "|P2*3|", "|L1|", {"0", "0"}},
        {"sin posicion va al deposito", kDosPosicionesYDeposito, PosicionYLote, "|*2|", "||", {"0", "0", "2"}},
        {"sin deposito el item sin posicion se descarta", {{"P1", "L1", "UN", 5}}, PosicionYLote, "|*2|", "||",
         {"0"}},
        {"lote distinto no coincide", kDosPosicionesYDeposito, PosicionYLote, "|P1*1|", "|L9|", {"0", "0", "0"}},
        {"menos lotes que posiciones corta la reposicion", kDosPosicionesYDeposito, PosicionYLote, "|P1*1|P2*2|",
         "|L1|", {"1", "0", "0"}},
        {"solo posiciones: primera fila de la posicion",
         {{"P1", "L1", "UN", 2}, {"P1", "L2", "UN", 3}}, SoloPosicion, "|P1*2.5|", "", {"2.5", "0"}},
        {"solo lotes por lote", {{"P1", "L1", "UN", 2}, {"P1", "L2", "UN", 3}}, SoloLote, "|*1|", "|L2|",
         {"0", "1"}},
    };
    for (const auto& c : casos) {
        db_->exec(QStringLiteral("DELETE FROM AC_SALDOSLAYOUT"));
        saldos(c.saldos);
        // The request of 7 would be proposed as 5, 2 and 0 on the usual balances, so zeros in the
        // result also show that nothing was proposed on top of the restored choice.
        auto d = abre(7, c.modo, c.posiciones, c.lotes);
        QStringList obtenidas;
        for (const Fila& f : filas(*d)) obtenidas.append(f.cantidad);
        EXPECT_EQ(obtenidas, c.cantidades) << c.nombre;
    }
}

struct CasoAceptar {
    const char* nombre;
    Modo modo;
    // Goes into MostrarForm. With a sum that is too small, true asks whether to lower the request,
    // and false only informs and keeps the dialog open.
    bool mostrar;
    QStringList cantidades;  // for the rows P1/L1, P2/L1 and the depot row
    std::vector<int> respuestas;
    QStringList mensajes;
    bool acepta;
    QString posiciones, lotes;
    // The request after accepting: the new sum when the operator agrees to adjust it, otherwise
    // still 7.
    double cantidadFinal;
};

// The sum of the cells is compared with the request of 7. An equal sum is accepted silently; a
// larger one asks first, and a No brings a second message and leaves the dialog open with empty
// lists.
TEST_F(Posiciones, Aceptacion) {
    saldos(kDosPosicionesYDeposito);
    // The final 7 is the request passed to abre below; both have to change together.
    const QString kDebe = QStringLiteral("Debe Ajustar la suma de las cantidades a :7");
    // The depot row is written with an empty position and an empty lot, so 5 and 2 give
    // "|P1*5|*2|" and "|L1||". Cells with "0" or nothing are left out, while "0.0" is kept and
    // written as P2*0. When all are left out and the adjustment is agreed, both lists are a single
    // bar.
    const CasoAceptar casos[] = {
        {"las cantidades coinciden", PosicionYLote, false, {"5", "2", "0"}, {}, {}, true, "|P1*5|P2*2|", "|L1|L1|", 7},
        {"con el deposito", PosicionYLote, false, {"5", "0", "2"}, {}, {}, true, "|P1*5|*2|", "|L1||", 7},
        {"solo posiciones", SoloPosicion, false, {"5", "2", "0"}, {}, {}, true, "|P1*5|P2*2|", "", 7},
        {"exceso, si", PosicionYLote, false, {"5", "4", "0"}, {Ui::vbYes}, {kSupera}, true, "|P1*5|P2*4|",
         "|L1|L1|", 9},
        {"exceso, no", PosicionYLote, false, {"5", "4", "0"}, {Ui::vbNo, Ui::vbOK}, {kSupera, kDebe}, false, "", "",
         7},
        {"falta sin formulario", PosicionYLote, false, {"5", "0", "0"}, {Ui::vbOK}, {kMenorInfo}, false, "", "", 7},
        {"falta con formulario, si", PosicionYLote, true, {"5", "0", "0"}, {Ui::vbYes}, {kEsMenor}, true, "|P1*5|",
         "|L1|", 5},
        {"todo cero, si", PosicionYLote, true, {"0", "", "0"}, {Ui::vbYes}, {kEsMenor}, true, "|", "|", 0},
        {"falta con formulario, no", PosicionYLote, true, {"5", "0", "0"}, {Ui::vbNo, Ui::vbOK}, {kEsMenor, kDebe},
         false, "", "", 7},
        {"0.0 participa", PosicionYLote, false, {"7", "0.0", "0"}, {}, {}, true, "|P1*7|P2*0|", "|L1|L1|", 7},
    };
    for (const auto& c : casos) {
        scriptedDialogs().clear();
        auto d = abre(7, c.modo);
        d->MostrarForm = c.mostrar;
        // The dialog has to be visible before accepting, because closing is how the test tells
        // acceptance from refusal.
        d->show();
        cantidades(*d, c.cantidades);
        for (int r : c.respuestas) scriptedDialogs().answer(r);
        acepta(*d);
        EXPECT_EQ(scriptedDialogs().texts(), c.mensajes) << c.nombre;
        EXPECT_EQ(d->isVisible(), !c.acepta) << c.nombre;
        EXPECT_EQ(d->Posiciones, c.posiciones) << c.nombre;
        EXPECT_EQ(d->Lotes, c.lotes) << c.nombre;
        EXPECT_EQ(d->Cantidad1, c.cantidadFinal) << c.nombre;
    }
}

// Types into the row of P1, which has 2.5 available: 2.5 is accepted because it equals the limit,
// and 2.6 and 3 are refused. Text that isn't a number, or has too many digits, gets its own
// message instead of the one about availability.
TEST_F(Posiciones, ValidacionDeLoTecleado) {
    saldos({{"P1", "L1", "UN", 2.5}, {"P2", "L1", "UN", 4}});
    const struct {
        const char* nombre;
        bool coma;
        QString texto;
        QString mensaje;  // empty: accepted
    } casos[] = {
        {"negativo", false, "-1", "La Cantidad no puede ser Menor a Cero"},
        {"mas que el disponible", false, "3", "No hay disponible para esa posicion"},
        {"fraccion con punto", false, "2.5", ""},
        {"fraccion con coma regional", true, "2,5", ""},
        {"mas que el disponible con coma", true, "2,6", "No hay disponible para esa posicion"},
        // Either key is the decimal separator in either region, never a thousands group.
        {"fraccion con punto en region coma", true, "2.5", ""},
        {"fraccion con coma en region punto", false, "2,5", ""},
        {"mas que el disponible con punto en region coma", true, "2.6", "No hay disponible para esa posicion"},
        {"texto que no es un numero", false, "1-2", "\"1-2\" no es una cantidad válida."},
        {"letra tras una cifra", false, "1O", "\"1O\" no es una cantidad válida."},
        {"treinta cifras", false, "123456789012345678901234567890", Numeros::TextoCantidadExcesiva()},
    };
    for (const auto& c : casos) {
        scriptedDialogs().clear();
        // Declared before the dialog and so destroyed after it: the comma region holds for as long
        // as the dialog exists. For cases with a point it stays empty and the fixture's region
        // applies.
        std::unique_ptr<Regional::Fijacion> coma;
        if (c.coma) coma = std::make_unique<Regional::Fijacion>(Regional::Ajustes::ComaDecimal());
        auto d = abre(1);
        muestra(*d);
        d->MSFlexGrid1->setRow(1);
        d->MSFlexGrid1->setCol(4);
        // Pasted rather than typed: the key filter would turn a point into
        // the regional separator before the check could see it.
        teclaEnGrilla(*d, ' ');
        QApplication::clipboard()->setText(c.texto);
        // Selects the text that Space opened, so that the paste replaces it instead of adding to
        // it.
        QTest::keyClick(d->TxtEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d->TxtEdit, Qt::Key_V, Qt::ControlModifier);
        // Makes sure that the pasted text arrived unaltered; otherwise the case would test another
        // input.
        ASSERT_EQ(d->TxtEdit->text(), c.texto) << c.nombre;
        // Queued only where a message is expected, before Enter raises it.
        if (!c.mensaje.isEmpty()) scriptedDialogs().answer(Ui::vbOK);
        QTest::keyClick(d->TxtEdit, Qt::Key_Return);
        EXPECT_EQ(d->ErrorEnCampo, !c.mensaje.isEmpty()) << c.nombre;
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(scriptedDialogs().texts(), QStringList{c.mensaje}) << c.nombre;
            EXPECT_EQ(scriptedDialogs().boxes()[0].title, kAviso);
            EXPECT_EQ(scriptedDialogs().boxes()[0].icon, int(Ui::vbCritical));
        }
    }
}

// The cells follow the region and the returned lists don't: 2,5 in the grid becomes 2.5 in the
// list. The request of 3 is shared as 2.5 and 0.5.
TEST_F(Posiciones, ComaRegionalEnCeldasYPuntoEnLasListas) {
    // Replaces the fixture's decimal point until the end of this test, and is set before the
    // dialog loads because the cell texts are written during the load.
    Regional::Fijacion coma(Regional::Ajustes::ComaDecimal());
    saldos({{"P1", "L1", "UN", 2.5}, {"P2", "L1", "UN", 4}});
    auto d = abre(3);
    // The proposal reads the row as holding two and a half units.
    EXPECT_EQ(filas(*d), (QVector<Fila>{{"P1", "L1", "2,5", "2,5"}, {"P2", "L1", "4", "0,5"}}));
    acepta(*d);
    EXPECT_EQ(d->Posiciones, "|P1*2.5|P2*0.5|");
    // An earlier choice with a decimal point comes back in the regional form.
    auto otra = abre(3, PosicionYLote, "|P1*1.5|", "|L1|");
    EXPECT_EQ(otra->MSFlexGrid1->TextMatrix(1, 4), "1,5");
}

TEST_F(Posiciones, TextoPendienteEnElEditorCuenta) {
    saldos(kDosPosicionesYDeposito);
    // Left pending in the editor and accepted: counted as if confirmed.
    auto d = abre(7);
    muestra(*d);
    // Leaves 5 in the cells, so the sum reaches 7 only if the 2 still in the editor is counted.
    cantidades(*d, {"5", "0", "0"});
    d->MSFlexGrid1->setRow(2);
    d->MSFlexGrid1->setCol(4);
    teclaEnGrilla(*d, '2');
    ASSERT_TRUE(d->TxtEdit->isVisible());
    acepta(*d);
    EXPECT_TRUE(scriptedDialogs().boxes().empty());
    EXPECT_EQ(d->Posiciones, "|P1*5|P2*2|");

    // Left by moving to another cell: checked, and refused when too much.
    auto e = abre(7);
    muestra(*e);
    e->MSFlexGrid1->setRow(2);
    e->MSFlexGrid1->setCol(4);
    teclaEnGrilla(*e, '9');
    // Has to be queued before the row changes, because that change itself checks the pending 9
    // against the 4 available and raises the message.
    scriptedDialogs().answer(Ui::vbOK);
    e->MSFlexGrid1->setRow(1);
    EXPECT_EQ(scriptedDialogs().texts(), QStringList{"No hay disponible para esa posicion"});
    // The cell keeps the proposed 2; the refused text never reaches it.
    EXPECT_EQ(e->MSFlexGrid1->TextMatrix(2, 4), "2");
    // The pending events run first, and only then is the editor looked for on its old cell.
    QCoreApplication::processEvents();
    // The refused text waits in the editor, back on its cell.
    EXPECT_TRUE(e->TxtEdit->isVisible());
    EXPECT_EQ(e->TxtEdit->text(), "9");
    EXPECT_EQ(e->MSFlexGrid1->Row(), 2);
}

// Follows the editor through the three rows, starting from the proposal 5, 2, 0. Enter stores the
// text and goes down one row in the same column.
TEST_F(Posiciones, TeclasDelEditor) {
    saldos(kDosPosicionesYDeposito);
    auto d = abre(7);
    muestra(*d);
    Ui::FlexGrid& g = *d->MSFlexGrid1;
    g.setRow(1);
    g.setCol(4);
    teclaEnGrilla(*d, '3');
    QTest::keyClick(d->TxtEdit, Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, 4), "3");
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 4);
    // Down moves to the next row, in the column typed in (the first columns
    // are the row's headings).
    teclaEnGrilla(*d, ' ');
    QTest::keyClick(d->TxtEdit, Qt::Key_Down);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 4);
    // Enter on the last row hands the focus to Aceptar.
    teclaEnGrilla(*d, ' ');
    QTest::keyClick(d->TxtEdit, Qt::Key_Return);
    // There is no row below the depot row, so the cursor stays on it.
    EXPECT_EQ(g.Row(), 3);
    // Esc drops the text.
    teclaEnGrilla(*d, '1');
    QTest::keyClick(d->TxtEdit, Qt::Key_Escape);
    EXPECT_FALSE(d->TxtEdit->isVisible());
    // The cell still has its proposed 0, not the 1 that was typed.
    EXPECT_EQ(g.TextMatrix(3, 4), "0");
}

// The five rows come in the order P1, P2 and P3 with L1, then P1 with L2, then the depot. Buttons
// 1 and 2 work on the rows below the current one.
TEST_F(Posiciones, BarraDeHerramientas) {
    saldos({{"P1", "L1", "UN", 5}, {"P2", "L1", "UN", 5}, {"P3", "L1", "UN", 5}, {"P1", "L2", "UN", 5}},
           QStringLiteral("ART"));
    saldos({{"", "", "UN", 5}});
    auto d = abre(7);
    Ui::FlexGrid& g = *d->MSFlexGrid1;
    ASSERT_EQ(g.Rows(), 6);
    cantidades(*d, {"1", "1", "2", "1", "1"});
    g.setRow(3);
    g.setCol(4);
    // Copies the current quantity, the 2 of row 3, into rows 4 and 5.
    pulsaBarra(*d, 1);
    EXPECT_EQ(g.TextMatrix(4, 4), "2");
    EXPECT_EQ(g.TextMatrix(5, 4), "2");
    // Sets rows 4 and 5 to 0 while the current row keeps its 2.
    pulsaBarra(*d, 2);
    EXPECT_EQ(g.TextMatrix(3, 4), "2");
    EXPECT_EQ(g.TextMatrix(4, 4), "0");
    EXPECT_EQ(g.TextMatrix(5, 4), "0");
    g.setCol(3);
    pulsaBarra(*d, 2);  // only on the quantity column
    EXPECT_EQ(g.TextMatrix(2, 4), "1");
    // Discards the edits and proposes the 7 again, 5 and 2 from the top, with the cursor back on
    // the last row as after a load.
    pulsaBarra(*d, 3);
    QStringList obtenidas;
    for (const Fila& f : filas(*d)) obtenidas.append(f.cantidad);
    EXPECT_EQ(obtenidas, (QStringList{"5", "2", "0", "0", "0"}));
    EXPECT_EQ(g.Row(), 5);
    EXPECT_EQ(g.Col(), 4);
}

TEST_F(Posiciones, AbridorPidePosicionLote) {
    saldos(kDosPosicionesYDeposito);
    ClsCmnCptes cls;
    // Filled with other texts so that empty results prove the call cleared them.
    QString posiciones = "x", lotes = "y";
    // Nothing asked: no dialog, empty lists.
    cls.PidePosicionLote("ART", "UN", 0, "1", "|P1*1|", "|L1|", posiciones, lotes, true, true);
    EXPECT_TRUE(posiciones.isEmpty());
    EXPECT_TRUE(lotes.isEmpty());

    // Cancelled: empty lists.
    scriptedDialogs().modal([](QWidget& w) {
        // The cast isn't checked at run time, so it depends on this call opening no other dialog.
        auto& d = static_cast<FrmLoteyPosicion&>(w);
        EXPECT_EQ(d.lblArticulo->text(), "ART");
        cancela(d);
    });
    cls.PidePosicionLote("ART", "UN", 7, "1", "", "", posiciones, lotes, true, true);
    EXPECT_TRUE(posiciones.isEmpty());
    EXPECT_TRUE(lotes.isEmpty());

    // An earlier choice is put back, not proposed, and accepted as it stands.
    scriptedDialogs().modal([](QWidget& w) {
        auto& d = static_cast<FrmLoteyPosicion&>(w);
        EXPECT_TRUE(d.EsConsultaDePosicionLote);
        EXPECT_EQ(d.MSFlexGrid1->TextMatrix(2, 4), "3");
        // Brings the sum to the request, 4 + 3 = 7, so accepting asks nothing. The lists come back
        // in grid order, with P1 ahead of the restored P2.
        d.MSFlexGrid1->setTextMatrix(1, 4, "4");
        acepta(d);
    });
    cls.PidePosicionLote("ART", "UN", 7, "1", "|P2*3|", "|L1|", posiciones, lotes, true, true);
    EXPECT_EQ(posiciones, "|P1*4|P2*3|");
    EXPECT_EQ(lotes, "|L1|L1|");
}

// Codes that contain quotes have to be matched as plain text, both when they exist in the table
// and when they don't.
TEST_F(Posiciones, CodigosConApostrofeNoRompenLaConsulta) {
    saldos({{"P1", "L1", "UN", 5}}, QStringLiteral("O''BRIEN"));
    auto d = std::make_unique<FrmLoteyPosicion>();
    d->Cantidad1 = 2;
    d->EsPosicion = d->EsLote = true;
    d->IUNIDAD = "UN";
    d->Articulo = "O'BRIEN";
    d->Deposito = "1' OR '1'='1";
    d->CargaDatos();
    // The whole text is taken as one depot code that no balance has, so only the heading row is
    // left.
    EXPECT_EQ(d->MSFlexGrid1->Rows(), 1);
    d->Deposito = "1";
    // Loads the same dialog a second time: the rows are built afresh from the new depot, and 2 of
    // the 5 available are proposed.
    d->CargaDatos();
    EXPECT_EQ(filas(*d), (QVector<Fila>{{"P1", "L1", "5", "2"}}));
}

// The dialog as the storekeeper sees it: the article's caption and every
// other text whole, nothing left unpainted, and each proposed row drawn on
// the grid. FERMIAT_SCREENSHOTS names a folder to keep the picture in.
TEST_F(Posiciones, CapturaDePantalla) {
    saldos(kDosPosicionesYDeposito);
    auto d = abre(7);
    // Set by hand because abre doesn't fill the caption; the accents and the longer text also put
    // the check for cut-off texts to use.
    d->lblArticulo->setText(QStringLiteral("ART - Lámpara LED 9 W"));
    d->show();
    QCoreApplication::processEvents();
    const QImage imagen = d->grab().toImage();
    // With the variable unset or empty the picture is still checked but not saved.
    const QString carpeta = qEnvironmentVariable("FERMIAT_SCREENSHOTS");
    if (!carpeta.isEmpty()) {
        EXPECT_TRUE(imagen.save(QDir(carpeta).filePath("frm_lote_y_posicion.png")));
    }
    // Holds at a device pixel ratio of 1; on a scaled screen the grabbed picture has more pixels
    // than the dialog's size.
    EXPECT_EQ(imagen.size(), d->size());
    // The findings are joined into one text and compared with nothing, so a failure prints the
    // list of them.
    EXPECT_EQ(Captura::textosCortados(*d).join(u'\n').toStdString(), "");
    EXPECT_EQ(Captura::AreasNegras(*d, imagen).join(u'\n').toStdString(), "");
    Ui::FlexGrid& g = *d->MSFlexGrid1;
    ASSERT_EQ(g.Rows(), 4);
    // Cell rectangles are relative to the grid's viewport and the picture to the dialog, so they
    // are shifted by this origin.
    const QPoint origen = g.viewport()->mapTo(d.get(), QPoint(0, 0));
    for (int f = 1; f < g.Rows(); ++f) {
        // Position and available quantity have text in each of these rows, whereas the lot of the
        // depot row is empty and would count as undrawn.
        for (int c : {0, 3}) {
            const QRect celda = g.cellRect(f, c);
            ASSERT_FALSE(celda.isEmpty()) << f << "," << c;
            // One pixel is taken off each side so that the grid lines alone can't pass for drawn
            // text.
            EXPECT_TRUE(Captura::Dibujado(imagen, celda.translated(origen).adjusted(1, 1, -1, -1)))
                << "row " << f << " col " << c << " \"" << g.TextMatrix(f, c).toStdString() << "\"";
        }
    }
}
}  // namespace
