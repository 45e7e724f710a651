// A line is stored in the unit and depot it shows when F5 is pressed, or not
// at all: the report is stored in each article's own unit (no quantity is
// converted between units) and from the header's depot, so a line whose unit
// or shown depot the storekeeper changed is refused by name, its cell made
// current, and nothing is written until the cell says what will be stored.
// Typed into the shown window with the depot column hidden and shown and the
// accounting entries on and off, down to the stored rows.
#include <QDate>
#include <QDir>
#include <QTest>

#include "common/regional.h"
#include "filas_consulta.h"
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

// 4711 with "CJ" typed in "UD" and 1 in "Cant." shows 1 CJ: F5 refuses it
// and stores nothing, whichever way the storekeeper then mends it (the unit
// typed, or the code typed again, which puts the article's unit back in
// sight) the next F5 stores exactly 1 UN.
TEST_P(UnidadDepositoTest, AUnitChosenOnALineIsRefusedUntilTheLineShowsTheArticlesUnit) {
    const struct {
        const char* nombre;
        int columna;
        const char* texto;
    } arreglos[] = {{"la unidad tipeada", 5, "UN"}, {"el código tipeado otra vez", 0, "4711"}};
    for (const auto& a : arreglos) {
        SCOPED_TRACE(a.nombre);
        FrmMvFermiat& w = enLineas();
        const QStringList antes = escrito();
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711")));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 5, QStringLiteral("CJ")));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1")));
        ASSERT_EQ(filas(w, {0, 5, 6, 7}), QStringList({"4711|CJ|1|1"}));
        ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();

        ASSERT_NO_FATAL_FAILURE(rechazada(w, kAvisoCaja, 5, antes));
        // The line still shows what it held: nothing was put back unseen.
        EXPECT_EQ(filas(w, {0, 5, 6, 7}), QStringList({"4711|CJ|1|1"}));
        // The window as the storekeeper finds it once the box is closed.
        const QString carpeta = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
        QDir().mkpath(carpeta);
        EXPECT_TRUE(w.grab().save(
            carpeta +
            QStringLiteral("/FrmMvFermiat_unidad_rechazada_%1.png").arg(QString::fromLatin1(GetParam().nombre))));

        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, a.columna, QString::fromLatin1(a.texto)));
        EXPECT_EQ(filas(w, {0, 5, 6, 7}), QStringList({"4711|UN|1|1"}));
        const QString id = numero(w);
        ASSERT_NO_FATAL_FAILURE(grabaSinAviso(w, id, {"4711|UN|1|-1"}));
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
// refused the same way until the line shows depot 1 again.
TEST_P(UnidadDepositoTest, ADepotTypedOnALineIsRefusedUntilTheLineShowsTheHeadersDepot) {
    if (!GetParam().conDeposito) GTEST_SKIP() << "the depot column does not show: no depot is typed on a line";
    const struct {
        const char* nombre;
        int columna;
        const char* texto;
    } arreglos[] = {{"el depósito tipeado", 6, "1"}, {"el código tipeado otra vez", 0, "4711"}};
    for (const auto& a : arreglos) {
        SCOPED_TRACE(a.nombre);
        FrmMvFermiat& w = enLineas();
        const QStringList antes = escrito();
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711")));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 6, QStringLiteral("2")));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1")));
        ASSERT_EQ(filas(w, {0, 5, 6, 7}), QStringList({"4711|UN|2|1"}));

        ASSERT_NO_FATAL_FAILURE(rechazada(
            w,
            QStringLiteral("La línea 1 (4711) está en el depósito 2, pero el parte se graba en el depósito de la "
                           "cabecera, 1: informe el depósito 1 en la línea (lo que sale de otro depósito va en otro "
                           "parte)."),
            6, antes));
        EXPECT_EQ(filas(w, {0, 5, 6, 7}), QStringList({"4711|UN|2|1"}));

        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, a.columna, QString::fromLatin1(a.texto)));
        EXPECT_EQ(filas(w, {0, 5, 6, 7}), QStringList({"4711|UN|1|1"}));
        ASSERT_NO_FATAL_FAILURE(grabaSinAviso(w, numero(w), {"4711|UN|1|-1"}));
        FrmMvFermiat::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// With "Dep." shown the Enter walk stops on the depot: a quantity typed
// there ("1O", mistyped too) is the line's depot, and the save refuses it
// rather than store the line from the header's depot with its quantity 1.
TEST_P(UnidadDepositoTest, AQuantityTheEnterWalkPutInTheDepotIsRefusedNotStoredFromTheHeader) {
    if (!GetParam().conDeposito) GTEST_SKIP() << "the depot column does not show: the Enter walk passes it by";
    FrmMvFermiat& w = enLineas();
    const QStringList antes = escrito();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 0).center());
    QTest::keyClicks(&g, QStringLiteral("1"));
    ASSERT_FALSE(w.txtEdit2->isHidden());
    QTest::keyClicks(w.txtEdit2, QStringLiteral("2345"));
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(g.Col(), 6);
    // Each key where the focus is: the first opens the editor, which takes the next.
    for (const QChar c : QStringLiteral("1O")) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    ASSERT_EQ(filas(w, {0, 5, 6, 7}), QStringList({"12345|KG|1O|1"}));

    ASSERT_NO_FATAL_FAILURE(rechazada(
        w,
        QStringLiteral("La línea 1 (12345) está en el depósito 1O, pero el parte se graba en el depósito de la "
                       "cabecera, 1: informe el depósito 1 en la línea (lo que sale de otro depósito va en otro "
                       "parte)."),
        6, antes));
}

// The header's depot changed after the lines were typed (the save refused
// the date and opened the header again): with "Dep." shown the lines still
// show depot 1 and are refused until they show depot 2; with it hidden the
// lines show no depot of their own and are stored from the header's.
TEST_P(UnidadDepositoTest, AHeaderDepotChangedAfterTheLinesStoresNoLineFromAnotherDepotThanItShows) {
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
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Linea(w, QStringLiteral("4711"), QStringLiteral("1")));
    const QStringList antes = escrito();
    dialogos->answer(Ui::vbOK);
    ParteTeclado::Graba(w);
    ASSERT_EQ(dialogos->texts(), QStringList({"La Fecha Ingresada no es válida!!!"}));
    ASSERT_TRUE(w.FrmDatos->isEnabled());

    // The depot changed to 2 and left with Enter, the date mended.
    dialogos->clear();
    tipeaCaja(w, "IdDeposito", QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    tipeaCaja(w, "FECHA", QDate::currentDate().toString(Regional::FormatoFechaCorta()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    ASSERT_FALSE(w.FrmDatos->isEnabled());
    EXPECT_EQ(filas(w, {0, 6, 7}), QStringList({"4711|1|1"}));

    const QString id = numero(w);
    if (GetParam().conDeposito) {
        ASSERT_NO_FATAL_FAILURE(rechazada(
            w,
            QStringLiteral("La línea 1 (4711) está en el depósito 1, pero el parte se graba en el depósito de la "
                           "cabecera, 2: informe el depósito 2 en la línea (lo que sale de otro depósito va en otro "
                           "parte)."),
            6, antes));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 6, QStringLiteral("2")));
    }
    ASSERT_NO_FATAL_FAILURE(grabaSinAviso(w, id, {"4711|UN|2|-1"}));
}

// A line refused in the middle of a longer report: while its box is up,
// the status bar shows the last line whose article passed (the refused
// line's did not) and the hidden editor holds the refused line's code, as
// a check of every cell in turn leaves them; once the box is closed the bar
// shows the line the save stopped on. The lines after it are left as they
// were, and nothing is written.
TEST_P(UnidadDepositoTest, ALineRefusedInTheMiddleLeavesTheBarAndTheEditorAsTheCheckLeftThem) {
    FrmMvFermiat& w = enLineas();
    const QStringList antes = escrito();
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 2, 0, QStringLiteral("4712")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 2, 5, QStringLiteral("CJ")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 2, 7, QStringLiteral("2")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 3, 0, QStringLiteral("LAMP-LED-9W")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 3, 7, QStringLiteral("3")));
    const QStringList lineas = filas(w, {0, 1, 5, 7});
    ASSERT_EQ(lineas, QStringList({"4711|Filtro de aceite|UN|1", "4712|Filtro de aire|CJ|2",
                                   "LAMP-LED-9W|Lámpara LED 9 W|UN|3"}));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();

    QString barraEnAviso, editorEnAviso;
    dialogos->clear();
    dialogos->onBox([&] {
        barraEnAviso = w.StatusBar1->Panels().Item(1).Text();
        editorEnAviso = w.txtEdit2->text();
    });
    dialogos->answer(Ui::vbOK);
    ParteTeclado::Graba(w);
    ASSERT_EQ(dialogos->texts(),
              QStringList({"La línea 2 (4712) está en la unidad CJ, pero el parte se graba en la unidad del "
                           "artículo, UN, y la cantidad no se convierte: informe la unidad UN y la cantidad en UN."}));
    EXPECT_EQ(barraEnAviso, QStringLiteral("4711 - Filtro de aceite"));
    EXPECT_EQ(editorEnAviso, QStringLiteral("4712"));
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("4712"));
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.MSFlexGrid2->Row(), 2);
    EXPECT_EQ(w.MSFlexGrid2->Col(), 5);
    EXPECT_EQ(w.StatusBar1->Panels().Item(1).Text(), QStringLiteral("4712 - Filtro de aire"));
    EXPECT_EQ(filas(w, {0, 1, 5, 7}), lineas);
    EXPECT_EQ(escrito(), antes);
}

INSTANTIATE_TEST_SUITE_P(Ajustes, UnidadDepositoTest, ::testing::ValuesIn(kAjustes),
                         [](const ::testing::TestParamInfo<Ajustes>& i) { return std::string(i.param.nombre); });

}  // namespace
