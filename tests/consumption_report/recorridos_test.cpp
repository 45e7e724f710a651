// Where the storekeeper's keys land in the item grid, typed into the shown
// window on a C and a Spanish (Argentina) desktop: the Enter walk from a code
// to its quantity, with the depot column hidden and shown, ends on a cell
// that shows and stores what was typed, and goes on to the next line's code;
// keys typed ahead land where they would typed one at a time; a key on a
// cell that takes none says why; a save that is refused leaves the keyboard
// on the cell it names; and Alt+letter types nothing into a box.
#include <QDir>
#include <QLocale>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <memory>

#include "common/regiones.h"
#include "filas_consulta.h"
#include "parte_por_teclado.h"
#include "platform/ui/status_bar.h"
#include "support/teclas_en_cola.h"
#include "ventana_en_region.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Caso {
    const char* nombre;
    const char* localeC;
    const char* localeQt;
    bool conDeposito;  // whether the settings show the line's depot
};

const Caso kCasos[] = {
    {"C_SinDeposito", "C.UTF-8", "C", false},
    {"C_ConDeposito", "C.UTF-8", "C", true},
    {"es_AR_SinDeposito", "es_AR.UTF-8", "es_AR", false},
    {"es_AR_ConDeposito", "es_AR.UTF-8", "es_AR", true},
};

class RecorridosTest : public VentanaEnRegionTest, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override {
        VentanaEnRegionTest::SetUp();
        const Caso& c = GetParam();
        enRegion(c.nombre, c.localeC, c.localeQt);
        base().ajuste(QStringLiteral("PideDepositoEnCptes"),
                      c.conDeposito ? QStringLiteral("SI") : QStringLiteral("NO"));
    }

    // The shown report with its header typed and the search clicked.
    FrmMvFermiat& enLineas() {
        FrmMvFermiat& w = abre();
        EXPECT_EQ(w.MSFlexGrid2->isColumnHidden(6), !GetParam().conDeposito);
        ParteTeclado::Cabecera(w);
        return w;
    }

    // A key where the focus is, and the cell it leaves current: a cell that
    // shows, with the editor (when open) over it.
    static void pulsa(FrmMvFermiat& w, Qt::Key k) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, k);
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        ASSERT_FALSE(g.isColumnHidden(g.Col())) << "column " << g.Col();
        if (!w.txtEdit2->isHidden()) {
            EXPECT_GT(w.txtEdit2->width(), 0);
        }
    }
    // Each key where the focus is then: the first one on the grid opens the
    // editor, which takes the rest.
    static void teclea(const QString& texto) {
        for (const QChar c : texto) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }

    // The rows the report stored: article, depot, quantity.
    QStringList guardado(FrmMvFermiat&, const QString& id) {
        return filasConsulta(base().conexion(),
                             QStringLiteral("SELECT IdArticulo, IdDeposito, Cantidad FROM V_MV_STOCK WHERE TC = 'PE' "
                                            "AND IdComprobante = '") +
                                 id + QStringLiteral("' ORDER BY ID"));
    }
};

// 4711, Enter, Enter, Enter reaches the quantity whether or not the depot
// shows (it takes two more Enters to pass a depot that shows); "3", Enter
// and F5 then store an issue of 3 from the header's depot.
TEST_P(RecorridosTest, TheEnterWalkFromACodeReachesItsQuantityAndTheSaveStoresIt) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 0).center());
    teclea(QStringLiteral("4711"));
    ASSERT_FALSE(w.txtEdit2->isHidden());

    pulsa(w, Qt::Key_Return);
    EXPECT_EQ(g.Col(), 5);
    pulsa(w, Qt::Key_Return);
    ASSERT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("UN"));
    pulsa(w, Qt::Key_Return);
    if (GetParam().conDeposito) {
        // The depot shows: Enter stops on it, and its editor holds the header's.
        EXPECT_EQ(g.Col(), 6);
        pulsa(w, Qt::Key_Return);
        EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("1"));
        pulsa(w, Qt::Key_Return);
    }
    ASSERT_EQ(g.Col(), 7);
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_TRUE(w.StatusBar1->Panels().Item(QStringLiteral("STOCK")).Text().startsWith(QStringLiteral("Stock: ")));
    EXPECT_NE(w.StatusBar1->Panels().Item(QStringLiteral("STOCK")).Text(), QStringLiteral("Stock: 0"));

    teclea(QStringLiteral("3"));
    ASSERT_FALSE(w.txtEdit2->isHidden());
    pulsa(w, Qt::Key_Return);
    EXPECT_EQ(filas(w, {0, 5, 6, 7}), QStringList({"4711|UN|1|3"}));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 0);

    const QString id = campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA");
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(guardado(w, id), QStringList({"4711|1|-3"}));
}

// Three lines typed one after another by keys alone: a code, Enter through
// its unit (and its depot when it shows), its quantity, and Enter goes on to
// the next line's code, so the next code typed opens its editor there. F5
// stores the three lines as typed.
TEST_P(RecorridosTest, LinesTypedOneAfterAnotherAreAllStored) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 0).center());
    const struct {
        const char* codigo;
        const char* cantidad;
        const char* unidad;
    } lineas[] = {{"4711", "3", "UN"}, {"4712", "2", "UN"}, {"CABLE-2.5", "15", "MT"}};
    for (const auto& l : lineas) {
        SCOPED_TRACE(l.codigo);
        const int fila = int(&l - lineas) + 1;
        ASSERT_EQ(g.Row(), fila);
        ASSERT_EQ(g.Col(), 0);
        teclea(QString::fromLatin1(l.codigo));
        ASSERT_FALSE(w.txtEdit2->isHidden());
        // Enter leaves the code, opens the unit, leaves it (and the depot).
        const int enters = GetParam().conDeposito ? 5 : 3;
        for (int i = 0; i < enters; ++i) pulsa(w, Qt::Key_Return);
        ASSERT_EQ(g.Col(), 7);
        teclea(QString::fromLatin1(l.cantidad));
        pulsa(w, Qt::Key_Return);
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    }
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(filas(w, {0, 5, 7}), QStringList({"4711|UN|3", "4712|UN|2", "CABLE-2.5|MT|15"}));

    const QString id = campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA");
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(guardado(w, id), QStringList({"4711|1|-3", "4712|1|-2", "CABLE-2.5|1|-15"}));
}

// A key on a cell that takes none is not lost without a word: it beeps, and
// the status bar says why (a quantity before its code, the description, a
// column the report does not store, a work order's code).
TEST_P(RecorridosTest, AKeyOnACellThatTakesNoneSaysWhy) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    const struct {
        int columna;
        const char* porQue;
    } casos[] = {{1, "La descripción la completa el código del artículo."},
                 {97, "Esa columna no se guarda con el parte."},
                 {7, "Informe primero el código del artículo de la línea."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columna);
        g.setFocus();
        g.setRow(1);
        g.setCol(c.columna);
        teclea(QStringLiteral("5"));
        EXPECT_TRUE(w.txtEdit2->isHidden());
        EXPECT_EQ(w.StatusBar1->Panels().Item(1).Text(), QString::fromUtf8(c.porQue));
    }
    // A ticked order's line keeps its code: Enter on its quantity goes on to
    // the next line's code, where a key says why it takes none.
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::MarcaOrden(w, QStringLiteral("OT  000100000101X 0")));
    pulsa(w, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &g);
    while (g.Row() > 1) pulsa(w, Qt::Key_Up);
    while (g.Col() != 7) pulsa(w, Qt::Key_Right);
    teclea(QStringLiteral("2"));
    pulsa(w, Qt::Key_Return);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 0);
    teclea(QStringLiteral("4"));
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.StatusBar1->Panels().Item(1).Text(),
              QStringLiteral("Línea de la orden de trabajo OT 000100000101X 0: su código no se cambia."));
    EXPECT_EQ(filas(w, {0, 7}).value(0), QStringLiteral("4711|2"));
    // The window as the storekeeper finds it: the last reason whole on the bar.
    const QString carpeta = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
    QDir().mkpath(carpeta);
    EXPECT_TRUE(w.grab().save(carpeta + QStringLiteral("/FrmMvFermiat_celda_cerrada_%1.png")
                                            .arg(QString::fromLatin1(GetParam().nombre))));
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
}

// A save refused for a report without quantities, pressed with the keyboard
// in "Observaciones": the first line's quantity becomes current, in view and
// with the keyboard, so the quantity typed next goes there (not into the
// remarks) and the next F5 stores it.
TEST_P(RecorridosTest, ARefusedSaveLeavesTheKeyboardOnTheCellItNames) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("0")));
    Ui::TextBox* observaciones = w.Campo(QStringLiteral("ControladoPor"));
    QTest::mouseClick(observaciones, Qt::LeftButton);
    teclea(QStringLiteral("Entrega"));
    // The grid scrolled to its last column meanwhile.
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());

    dialogos->answer(Ui::vbOK);
    ParteTeclado::Graba(w);
    ASSERT_EQ(dialogos->texts(), QStringList({"El parte no tiene renglones con cantidad para grabar."}));
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 7);
    EXPECT_FALSE(g.cellRect(1, 7).isEmpty());
    EXPECT_TRUE(g.viewport()->rect().contains(g.cellRect(1, 7)));
    EXPECT_EQ(QApplication::focusWidget(), &g);

    dialogos->clear();
    teclea(QStringLiteral("7"));
    ASSERT_FALSE(w.txtEdit2->isHidden());
    pulsa(w, Qt::Key_Return);
    EXPECT_EQ(observaciones->text(), QStringLiteral("Entrega"));
    const QString id = campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA");
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(guardado(w, id), QStringList({"4711|1|-7"}));
}

// Keys typed ahead, as a scanner or a fast typist gives them: every key of
// fifty lines and F5 is waiting before the first is handled, and each goes
// where the focus is when it is handled. Each lands where it would land
// typed one at a time, and F5 stores exactly what was typed.
TEST_P(RecorridosTest, FiftyLinesTypedWithoutAPauseAreStoredAsTyped) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 0).center());
    const QString id = campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA");

    // A code, Enter (on to the unit), Enter (its editor), Enter (on past
    // the depot, which takes two more when it shows), the quantity, Enter.
    const QString enters = GetParam().conDeposito ? QStringLiteral("\r\r\r\r\r") : QStringLiteral("\r\r\r");
    const struct {
        const char* codigo;
        const char* cantidad;  // as typed, a point for the decimals
        const char* guardada;  // as stored
    } articulos[] = {{"4711", "3", "-3"},
                     {"4712", "12", "-12"},
                     {"CABLE-2.5", "2.5", "-2.5"},
                     {"LAMP-LED-9W", "1", "-1"},
                     {"12345", "0.25", "-0.25"}};
    QStringList esperado;
    for (int i = 0; i < 50; ++i) {
        const auto& a = articulos[i % std::size(articulos)];
        TeclasEnCola::EncolaTexto(QString::fromLatin1(a.codigo) + enters + QString::fromLatin1(a.cantidad) + u'\r');
        esperado << QString::fromLatin1(a.codigo) + QStringLiteral("|1|") + QString::fromLatin1(a.guardada);
    }
    TeclasEnCola::Encola(Qt::Key_F5);
    TeclasEnCola::Entrega();

    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(guardado(w, id).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
}

// A quantity typed and left open on an early line, the grid scrolled down
// with the mouse wheel, then a click on the empty row after the last line:
// the click lands on the row under the pointer (not on one the view shows
// once the open quantity is taken), the quantity is kept, and the line typed
// there is stored beside the others as typed.
TEST_P(RecorridosTest, AClickAfterScrollingLandsOnTheRowUnderThePointer) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 0).center());
    const QString id = campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA");
    const QString enters = GetParam().conDeposito ? QStringLiteral("\r\r\r\r\r") : QStringLiteral("\r\r\r");
    constexpr int kLineas = 30;
    QStringList esperado;
    for (int i = 1; i <= kLineas; ++i) {
        TeclasEnCola::EncolaTexto(QStringLiteral("4711") + enters + QString::number(i) + u'\r');
        esperado << QStringLiteral("4711|1|-%1").arg(i);
    }
    TeclasEnCola::Entrega();
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    const int vacia = kLineas + 1;
    ASSERT_EQ(g.Row(), vacia);

    // The second line's quantity typed over, left open.
    QScrollBar* barra = g.verticalScrollBar();
    barra->setValue(0);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(2, 7).center());
    ASSERT_EQ(g.Row(), 2);
    teclea(QStringLiteral("9"));
    ASSERT_FALSE(w.txtEdit2->isHidden());
    esperado[1] = QStringLiteral("4711|1|-9");

    // The mouse wheel turned down over the grid, notch by notch, until the
    // empty row shows; the keyboard stays in the open quantity.
    for (int i = 0; i < 40 && g.cellRect(vacia, 0).isEmpty(); ++i) {
        const QPointF centro = QRectF(g.viewport()->rect()).center();
        QWheelEvent rueda(centro, g.viewport()->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(g.viewport(), &rueda);
    }
    ASSERT_FALSE(g.cellRect(vacia, 0).isEmpty());
    ASSERT_EQ(QApplication::focusWidget(), w.txtEdit2);
    ASSERT_TRUE(g.cellRect(2, 7).isEmpty());
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(vacia, 0).center());
    EXPECT_EQ(g.Row(), vacia);
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(filas(w, {0, 7}).value(1), QStringLiteral("4711|9"));

    teclea(QStringLiteral("4712"));
    for (int i = 0; i < (GetParam().conDeposito ? 5 : 3); ++i) pulsa(w, Qt::Key_Return);
    ASSERT_EQ(g.Col(), 7);
    teclea(QStringLiteral("2"));
    pulsa(w, Qt::Key_Return);
    esperado << QStringLiteral("4712|1|-2");
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(guardado(w, id).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
}

// Alt+B while "Buscar" is disabled presses nothing, and types nothing into
// the box that has the focus.
TEST_P(RecorridosTest, AltBWithBuscarDisabledTypesNothing) {
    FrmMvFermiat& w = abre();
    // "A Partir de la Fecha" and "Entregado a:".
    for (const char* dataField : {"FechaDesde", "IdTecnico"}) {
        SCOPED_TRACE(dataField);
        Ui::TextBox* box = w.Campo(QString::fromLatin1(dataField));
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(w.CmdBuscar->isEnabled());
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), box);
        const QString antes = box->text();
        altB();
        QTest::keyClick(box, Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(box->text(), antes);
        // The box still takes what it takes.
        QTest::keyClicks(box, QStringLiteral("1"));
        EXPECT_EQ(box->text(), antes + u'1');
        QTest::keyClick(box, Qt::Key_Backspace);
    }
    EXPECT_FALSE(w.MSFlexGrid2->isEnabled());
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Escritorios, RecorridosTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
