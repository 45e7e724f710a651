// A line is stored in the unit and depot it shows when F5 is pressed, or not
// at all: the report is stored in each article's own unit (no quantity is
// converted between units) and from the header's depot. Another unit or
// depot typed on a line is refused where it is typed; a line that arrives in
// another unit (a work order's) is refused by name at F5, its cell made
// current; lines left in another depot when the header's changed are moved
// to it by one question. Typed into the shown window with the depot column
// hidden and shown and the accounting entries on and off, down to the stored
// rows.
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <vector>

#include "common/regional.h"
#include "filas_consulta.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "parte_por_teclado.h"
#include "platform/ui/frame.h"
#include "platform/ui/status_bar.h"
#include "ventana_fixture.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Ajustes {
    const char* nombre;
    bool conDeposito;  // the settings show the line's depot ("Dep.")
    bool asientos;     // AsientosXStock
};
void PrintTo(const Ajustes& a, std::ostream* os) { *os << a.nombre; }

const Ajustes kAjustes[] = {
    {"SinDeposito_SinAsientos", false, false},
    {"SinDeposito_ConAsientos", false, true},
    {"ConDeposito_SinAsientos", true, false},
    {"ConDeposito_ConAsientos", true, true},
};

class UnidadDepositoTest : public VentanaTest, public ::testing::WithParamInterface<Ajustes> {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        base().ajuste(QStringLiteral("PideDepositoEnCptes"),
                      GetParam().conDeposito ? QStringLiteral("SI") : QStringLiteral("NO"));
        base().ajuste(QStringLiteral("AsientosXStock"),
                      GetParam().asientos ? QStringLiteral("SI") : QStringLiteral("NO"));
    }

    FrmMvFermiat& enLineas() {
        FrmMvFermiat& w = abre();
        EXPECT_EQ(w.MSFlexGrid2->isColumnHidden(6), !GetParam().conDeposito);
        ParteTeclado::Cabecera(w);
        return w;
    }

    // What a save writes: movement rows, audit rows, the book's counter and
    // the accounting entry lines.
    QStringList escrito() {
        Db::ConexionBD& c = base().conexion();
        return filasConsulta(c, QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK")) +
               filasConsulta(c, QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEAcciones")) +
               filasConsulta(c, QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")) +
               filasConsulta(c, QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS"));
    }
    static QString numero(FrmMvFermiat& w) { return campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA"); }
    // The stored report's rows: article, unit, depot, quantity.
    QStringList guardado(const QString& id) {
        return filasConsulta(
            base().conexion(),
            QStringLiteral("SELECT IdArticulo, IdUnidad, IdDeposito, Cantidad FROM V_MV_STOCK WHERE TC "
                           "= 'PE' AND IdComprobante = '") +
                id + QStringLiteral("' ORDER BY ID"));
    }
    // The report stored with its audit row, and its entry as the setting asks.
    void grabaSinAviso(FrmMvFermiat& w, const QString& id, const QStringList& filas) {
        dialogos->clear();
        ParteTeclado::Graba(w);
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        EXPECT_EQ(guardado(id), filas);
        EXPECT_EQ(base()
                      .valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEAcciones WHERE TC = 'PE' AND "
                                            "IdComprobante = '") +
                             id + u'\'')
                      .toInt(),
                  1);
        EXPECT_EQ(base().valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = 'PE' AND NUMERO = '") +
                               id.mid(4, 8) + u'\'')
                          .toInt() > 0,
                  GetParam().asientos);
    }
    // F5 refused with one box: the text, the cell made current, nothing written.
    void rechazada(FrmMvFermiat& w, const QString& aviso, int columna, const QStringList& antes) {
        dialogos->clear();
        dialogos->answer(Ui::vbOK);
        ParteTeclado::Graba(w);
        EXPECT_EQ(dialogos->texts(), QStringList({aviso}));
        EXPECT_EQ(w.MSFlexGrid2->Row(), 1);
        EXPECT_EQ(w.MSFlexGrid2->Col(), columna);
        EXPECT_EQ(escrito(), antes);
    }
};

const QString kAvisoCaja = QStringLiteral(
    "La línea 1 (4711) está en la unidad CJ, pero el parte se graba en la unidad del artículo, UN, y la cantidad "
    "no se convierte: informe la unidad UN y la cantidad en UN.");

// "CJ" typed in the "UD" of 4711 is refused where it is typed: the cell keeps
// UN, the editor keeps "CJ" selected, and whichever way the storekeeper goes
// on (UN typed over it, or the unit emptied, which chooses none) F5 stores
// 1 UN.
TEST_P(UnidadDepositoTest, AUnitOtherThanTheArticlesIsRefusedWhereItIsTyped) {
    const struct {
        const char* nombre;
        Qt::Key tecla;  // typed over the selected "CJ"
        const char* texto;
        const char* linea;
    } arreglos[] = {{"la unidad tipeada", Qt::Key_unknown, "UN", "4711|UN|1|1"},
                    {"la unidad vaciada", Qt::Key_Backspace, "", "4711||1|1"}};
    for (const auto& a : arreglos) {
        SCOPED_TRACE(a.nombre);
        FrmMvFermiat& w = enLineas();
        const QStringList antes = escrito();
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711")));
        dialogos->answer(Ui::vbOK);
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 5, QStringLiteral("CJ")));
        ASSERT_EQ(dialogos->texts(), QStringList({kAvisoCaja}));
        ASSERT_FALSE(w.txtEdit2->isHidden());
        EXPECT_EQ(w.txtEdit2->selectedText(), QStringLiteral("CJ"));
        EXPECT_EQ(w.MSFlexGrid2->Col(), 5);
        EXPECT_EQ(filas(w, {0, 5}), QStringList({"4711|UN"}));
        // The window as the storekeeper finds it once the box is closed.
        const QString carpeta = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
        QDir().mkpath(carpeta);
        EXPECT_TRUE(w.grab().save(
            carpeta +
            QStringLiteral("/FrmMvFermiat_unidad_rechazada_%1.png").arg(QString::fromLatin1(GetParam().nombre))));

        dialogos->clear();
        if (a.tecla != Qt::Key_unknown) QTest::keyClick(w.txtEdit2, a.tecla);
        QTest::keyClicks(w.txtEdit2, QString::fromLatin1(a.texto));
        QTest::keyClick(w.txtEdit2, Qt::Key_Return);
        ASSERT_TRUE(w.txtEdit2->isHidden());
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1")));
        EXPECT_EQ(filas(w, {0, 5, 6, 7}), QStringList({QString::fromLatin1(a.linea)}));
        EXPECT_EQ(escrito(), antes);
        ASSERT_NO_FATAL_FAILURE(grabaSinAviso(w, numero(w), {"4711|UN|1|-1"}));
        FrmMvFermiat::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The article's own unit in other letters, and a unit cell emptied, choose
// nothing else: the save stores the article's unit without a word.
TEST_P(UnidadDepositoTest, TheArticlesUnitInSmallLettersOrABlankUnitIsStoredAsTheArticlesUnit) {
    for (const char* unidad : {"un", ""}) {
        SCOPED_TRACE(unidad);
        FrmMvFermiat& w = enLineas();
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711")));
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        if (*unidad) {
            ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 5, QString::fromLatin1(unidad)));
        } else {
            // A key opens the editor, Backspace empties it, Enter leaves it.
            QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 5).center());
            QTest::keyClicks(&g, QStringLiteral("X"));
            ASSERT_FALSE(w.txtEdit2->isHidden());
            QTest::keyClick(w.txtEdit2, Qt::Key_Backspace);
            QTest::keyClick(w.txtEdit2, Qt::Key_Return);
        }
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("2")));
        ASSERT_EQ(filas(w, {0, 5, 7}), QStringList({QStringLiteral("4711|%1|2").arg(QString::fromLatin1(unidad))}));
        ASSERT_NO_FATAL_FAILURE(grabaSinAviso(w, numero(w), {"4711|UN|1|-2"}));
        FrmMvFermiat::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// With "Dep." shown, depot 2 typed on a line of a report from depot 1 is
// refused where it is typed, and so is a quantity the Enter walk put into
// the depot ("1O", mistyped too): the line keeps depot 1, and the keys the
// box asks for go on to the quantity. F5 stores the line from depot 1.
TEST_P(UnidadDepositoTest, ADepotOtherThanTheHeadersIsRefusedWhereItIsTyped) {
    if (!GetParam().conDeposito) GTEST_SKIP() << "the depot column does not show: no depot is typed on a line";
    const struct {
        const char* codigo;
        const char* deposito;
        const char* unidad;
    } casos[] = {{"4711", "2", "UN"}, {"12345", "1O", "KG"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.deposito);
        FrmMvFermiat& w = enLineas();
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 0).center());
        // Each key where the focus is: the first opens the editor, which takes the next.
        auto teclea = [](const QString& texto) {
            for (const QChar ch : texto) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        };
        teclea(QString::fromLatin1(c.codigo));
        for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(g.Col(), 6);
        teclea(QString::fromLatin1(c.deposito));
        dialogos->answer(Ui::vbOK);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(dialogos->texts(),
                  QStringList({QStringLiteral("La línea 1 (%1) está en el depósito %2, pero el parte se graba en el "
                                              "depósito de la cabecera, 1: informe el depósito 1 en la línea (lo que "
                                              "sale de otro depósito va en otro parte).")
                                   .arg(QString::fromLatin1(c.codigo), QString::fromLatin1(c.deposito))}));
        ASSERT_FALSE(w.txtEdit2->isHidden());
        EXPECT_EQ(w.txtEdit2->selectedText(), QString::fromLatin1(c.deposito));
        EXPECT_EQ(g.TextMatrix(1, 6), QStringLiteral("1"));

        dialogos->clear();
        teclea(QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(g.Col(), 7);
        teclea(QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(filas(w, {0, 5, 6, 7}),
                  QStringList({QStringLiteral("%1|%2|1|3").arg(QString::fromLatin1(c.codigo), QString::fromLatin1(c.unidad))}));
        ASSERT_NO_FATAL_FAILURE(
            grabaSinAviso(w, numero(w), {QStringLiteral("%1|%2|1|-3").arg(QString::fromLatin1(c.codigo),
                                                                          QString::fromLatin1(c.unidad))}));
        FrmMvFermiat::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The header's depot changed from 1 to 2 after three lines were typed (the
// save refused the date and opened the header again), the drill's serial
// number chosen in depot 1. With "Dep." shown, F5 names the three lines in
// one question: "No" stops the save on the first line's depot, "Sí" moves
// them all to depot 2. Hidden, the lines move without a word. Either way the
// drill's serial number is chosen again in depot 2, which holds no drill:
// its dialog says so and offers the blank row, and the report is stored
// from depot 2.
TEST_P(UnidadDepositoTest, LinesLeftInAnotherDepotMoveToTheHeadersWithOneQuestion) {
    const bool conDeposito = GetParam().conDeposito;
    for (const bool acepta : conDeposito ? std::vector<bool>{false, true} : std::vector<bool>{true}) {
        SCOPED_TRACE(acepta ? "Sí" : "No");
        FrmMvFermiat& w = abre();
        auto tipeaCaja = [](FrmMvFermiat& v, const char* dataField, const QString& texto) {
            Ui::TextBox* b = v.Campo(QString::fromLatin1(dataField));
            QTest::mouseClick(b, Qt::LeftButton);
            b->selectAll();
            QTest::keyClick(b, Qt::Key_Backspace);
            QTest::keyClicks(b, texto);
        };
        // The date typed wrong and left with the mouse, which checks nothing.
        tipeaCaja(w, "FECHA", QStringLiteral("31/02/2026"));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711")));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1")));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 2, 0, QStringLiteral("CABLE-2.5")));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 2, 7, QStringLiteral("10")));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 3, 0, QStringLiteral("TALADRO-650")));
        // Its first serial number taken: 1 on its row, Enter, F2.
        dialogos->modal([](QWidget& v) {
            auto& d = dynamic_cast<FrmCargaLotesySeries&>(v);
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            d.MSFlexGrid1->setFocus();
            QTest::keyClicks(d.MSFlexGrid1, QStringLiteral("1"));
            QTest::keyClick(d.TxtEdit, Qt::Key_Return);
            QTest::keyClick(d.MSFlexGrid1, Qt::Key_F2);
        });
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 3, 7, QStringLiteral("1")));
        ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        ASSERT_FALSE(w.MSFlexGrid2->TextMatrix(3, 21).isEmpty());
        // The window back in front once the dialog is gone, as the desktop brings it.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const QStringList antes = escrito();
        dialogos->answer(Ui::vbOK);
        ParteTeclado::Graba(w);
        ASSERT_EQ(dialogos->texts(), QStringList({"La Fecha Ingresada no es válida!!!"}));
        ASSERT_TRUE(w.FrmDatos->isEnabled());

        // The depot changed to 2 and left with Enter, the date mended.
        dialogos->clear();
        tipeaCaja(w, "IdDeposito", QStringLiteral("2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        tipeaCaja(w, "FECHA", QDate::currentDate().toString(Regional::FormatoFechaCorta()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        ASSERT_FALSE(w.FrmDatos->isEnabled());
        EXPECT_EQ(filas(w, {0, 6, 7}), QStringList({"4711|1|1", "CABLE-2.5|1|10", "TALADRO-650|1|1"}));

        const QString id = numero(w);
        QString avisoDelDialogo;
        if (conDeposito) dialogos->answer(acepta ? Ui::vbYes : Ui::vbNo);
        if (acepta) {
            // The drill's dialog, in depot 2: the blank row takes its 1.
            dialogos->modal([&](QWidget& v) {
                auto& d = dynamic_cast<FrmCargaLotesySeries&>(v);
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                avisoDelDialogo = d.lblSinStock->isVisible() ? d.lblSinStock->text() : QString();
                Ui::FlexGrid& g = *d.MSFlexGrid1;
                g.setFocus();
                ASSERT_EQ(g.Rows(), 2);
                ASSERT_EQ(g.Row(), 1);
                ASSERT_EQ(g.Col(), 3);
                QTest::keyClicks(&g, QStringLiteral("1"));
                QTest::keyClick(d.TxtEdit, Qt::Key_Return);
                QTest::keyClick(&g, Qt::Key_F2);
            });
        }
        ParteTeclado::Graba(w);
        if (conDeposito) {
            ASSERT_EQ(dialogos->texts(),
                      QStringList({"Las líneas 1 (4711, depósito 1), 2 (CABLE-2.5, depósito 1) y 3 (TALADRO-650, "
                                   "depósito 1) no están en el depósito de la cabecera, 2, que es en el que se graba "
                                   "el parte.\n¿Pasa esas líneas al depósito 2?"}));
            EXPECT_EQ(dialogos->boxes()[0].buttons, Ui::vbYesNo);
        } else {
            EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        }
        if (!acepta) {
            EXPECT_EQ(escrito(), antes);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            EXPECT_EQ(w.MSFlexGrid2->Row(), 1);
            EXPECT_EQ(w.MSFlexGrid2->Col(), 6);
            EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid2);
            EXPECT_EQ(filas(w, {0, 6}), QStringList({"4711|1", "CABLE-2.5|1", "TALADRO-650|1"}));
            FrmMvFermiat::libera();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            dialogos->clear();
            continue;
        }
        EXPECT_EQ(avisoDelDialogo, QStringLiteral("El depósito 2 no tiene stock de este artículo. Lo que informe en "
                                                  "la fila en blanco sale sin número de serie."));
        EXPECT_EQ(guardado(id), QStringList({"4711|UN|2|-1", "CABLE-2.5|MT|2|-10", "TALADRO-650|UN|2|-1"}));
    }
}

// A line whose article's unit changed in the master after it was typed (to
// boxes, at another workstation) is refused by name in the middle of a
// longer report:
// while its box is up, the status bar shows the last line whose article
// passed (the refused line's did not) and the hidden editor holds the
// refused line's code, as a check of every cell in turn leaves them; once
// the box is closed the bar shows the line the save stopped on, and the
// keyboard is on its unit. The lines after it are left as they were, and
// nothing is written.
TEST_P(UnidadDepositoTest, ALineRefusedInTheMiddleLeavesTheBarAndTheEditorAsTheCheckLeftThem) {
    FrmMvFermiat& w = enLineas();
    const QStringList antes = escrito();
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 2, 0, QStringLiteral("4712")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 2, 7, QStringLiteral("2")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 3, 0, QStringLiteral("LAMP-LED-9W")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 3, 7, QStringLiteral("3")));
    const QStringList lineas = filas(w, {0, 1, 5, 7});
    ASSERT_EQ(lineas, QStringList({"4711|Filtro de aceite|UN|1", "4712|Filtro de aire|UN|2",
                                   "LAMP-LED-9W|Lámpara LED 9 W|UN|3"}));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    base().exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET IDUNIDAD = 'CJ' WHERE IDARTICULO = '                     4712'"));

    QString barraEnAviso, editorEnAviso;
    dialogos->clear();
    dialogos->onBox([&] {
        barraEnAviso = w.StatusBar1->Panels().Item(1).Text();
        editorEnAviso = w.txtEdit2->text();
    });
    dialogos->answer(Ui::vbOK);
    ParteTeclado::Graba(w);
    ASSERT_EQ(dialogos->texts(),
              QStringList({"La línea 2 (4712) está en la unidad UN, pero el parte se graba en la unidad del "
                           "artículo, CJ, y la cantidad no se convierte: informe la unidad CJ y la cantidad en CJ."}));
    EXPECT_EQ(barraEnAviso, QStringLiteral("4711 - Filtro de aceite"));
    EXPECT_EQ(editorEnAviso, QStringLiteral("4712"));
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("4712"));
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.MSFlexGrid2->Row(), 2);
    EXPECT_EQ(w.MSFlexGrid2->Col(), 5);
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid2);
    EXPECT_EQ(w.StatusBar1->Panels().Item(1).Text(), QStringLiteral("4712 - Filtro de aire"));
    EXPECT_EQ(filas(w, {0, 1, 5, 7}), lineas);
    EXPECT_EQ(escrito(), antes);
}

INSTANTIATE_TEST_SUITE_P(Ajustes, UnidadDepositoTest, ::testing::ValuesIn(kAjustes),
                         [](const ::testing::TestParamInfo<Ajustes>& i) { return std::string(i.param.nombre); });

}  // namespace
