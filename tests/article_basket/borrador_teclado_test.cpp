// The basket and the quantity panel used from the keyboard and the mouse on
// the shown window: the panel over an empty list, capitals typed where text
// is typed, typed quantities with a point or a comma, saved selections beside
// a model voucher of another type, and lines kept aside under a comma region.
#include <QScrollBar>
#include <QTabBar>
#include <cstring>
#include <functional>

#include "borrador_fixture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/twips.h"
#include "support/teclado.h"

namespace {

class BorradorTeclado : public BorradorTest {
protected:
    // The window shown on its basket tab, the focus on the basket's cell.
    static void alBorrador(FrmConsArticulos& w, int fila = 1, int columna = 0) {
        // A list load's progress window may have taken the activation, and
        // without a window manager nothing gives it back.
        muestra(w);
        QTabBar* pestanas = w.SSTab2->tabBar();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
        ASSERT_EQ(w.SSTab2->currentIndex(), 1);
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(fila, columna).center());
        ASSERT_EQ(QApplication::focusWidget(), &g);
        ASSERT_EQ(g.Row(), fila);
        ASSERT_EQ(g.Col(), columna);
    }
    static void enCaja(Ui::TextBox* caja) {
        QTest::mouseClick(caja, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), caja);
    }
    // The list loaded with the master's articles and one of them selected by a click.
    static Ui::ListItem eligeEnLista(FrmConsArticulos& w, const QString& codigo) {
        escribe(w, "LISTA", QString());
        cargaCategoria(w, QString());
        // The progress window took the activation; without a window manager
        // nothing gives it back.
        muestra(w);
        Ui::ListItem it = item(w, codigo);
        QRect r = w.ListView1->visualItemRect(it.item());
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, r.center());
        return it;
    }
    int filas(const QString& sql) { return base().valor(sql).toInt(); }
};

// Enter on an empty list opens the panel with nothing chosen; Enter there
// closes it again, adds nothing and the window goes on.
TEST_F(BorradorTeclado, ThePanelOverAnEmptyListClosesWithoutALine) {
    FrmConsArticulos& w = abre();
    muestra(w);
    w.ListView1->ListItems().Clear();
    QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    tecla(Qt::Key_Return);
    ASSERT_FALSE(w.FrmCantidad->isHidden());
    ASSERT_EQ(QApplication::focusWidget(), w.TxtCantidad);
    tecla(Qt::Key_Return);
    EXPECT_TRUE(w.FrmCantidad->isHidden());
    EXPECT_TRUE(lineas(w, {0}).isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.ListView1);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(" / ").toStdString();
}

// Esc cancels the quantity panel as its "Cancelar" does, from its boxes or
// its buttons; a sort or a new load of the list closes it too. Nothing is
// added or marked, and the next opening is for the article then chosen.
TEST_F(BorradorTeclado, EscASortOrALoadClosesThePanel) {
    const struct {
        const char* como;
        std::function<void(FrmConsArticulos&)> cierra;
        bool alaLista;  // the focus goes back to the list
    } casos[] = {
        {"Esc in the quantity", [](FrmConsArticulos&) { tecla(Qt::Key_Escape); }, true},
        {"Esc in the unit",
         [](FrmConsArticulos& w) {
             enCaja(w.TxtUnidad);
             tecla(Qt::Key_Escape);
         },
         true},
        {"Esc on Aceptar",
         [](FrmConsArticulos& w) {
             tecla(Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), w.CmdAceptarCantidad);
             tecla(Qt::Key_Escape);
         },
         true},
        {"a sort", [](FrmConsArticulos& w) { Clics::EnEncabezado(*w.ListView1, 1); }, false},
        {"a load", [](FrmConsArticulos& w) { pulsa(w, "CmdBuscar"); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        FrmConsArticulos& w = abre();
        muestra(w);
        Ui::ListItem cable = eligeEnLista(w, QStringLiteral("B2"));
        tecla(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), w.TxtCantidad);
        teclea(QStringLiteral("7"));
        c.cierra(w);
        EXPECT_TRUE(w.FrmCantidad->isHidden());
        if (c.alaLista) {
            EXPECT_EQ(QApplication::focusWidget(), w.ListView1);
        }
        EXPECT_TRUE(lineas(w, {0}).isEmpty());
        if (!c.alaLista) cable = item(w, QStringLiteral("B2"));
        EXPECT_FALSE(cable.item()->font(0).bold());

        // Opened again, on another article: its own description and a
        // quantity of 1, which accepted adds that article.
        muestra(w);
        Ui::ListItem filtro = item(w, QStringLiteral("4711"));
        Clics::EnItem(*w.ListView1, filtro.item());
        tecla(Qt::Key_Return);
        ASSERT_FALSE(w.FrmCantidad->isHidden());
        EXPECT_EQ(w.TxtCantidad->text(), QStringLiteral("1"));
        EXPECT_EQ(w.LblDescripcion->text().trimmed(), QStringLiteral("Filtro"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(lineas(w, {0, 7}), QStringList{QStringLiteral("4711|1")});
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(" / ").toStdString();
        FrmConsArticulos::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The panel shows the article it will add however the list reached it:
// clicked, then Down and Down and Enter; typed into the quick search and
// Enter. Each accepted line is that article, in its own unit.
TEST_F(BorradorTeclado, ThePanelShowsTheArticleItAdds) {
    base().exec(
        QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, suspendido) VALUES "
                       "('C3', 'Cinta aisladora', 'MT', 0)"));
    FrmConsArticulos& w = abre();
    muestra(w);
    eligeEnLista(w, QStringLiteral("4711"));
    const QStringList orden = codigos(w);
    ASSERT_GE(orden.size(), 3);
    const int desde = int(orden.indexOf(QStringLiteral("4711")));
    ASSERT_GE(desde, 0);
    ASSERT_LT(desde + 2, orden.size());
    ASSERT_EQ(w.LblDescripcion->text().trimmed(), "Filtro");
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.TxtCantidad);
    const QString elegido = orden[desde + 2];
    const QString descripcion = base()
                                    .valor(QStringLiteral("SELECT TRIM(DESCRIPCION) FROM V_MA_ARTICULOS WHERE "
                                                          "TRIM(IDARTICULO) = '") +
                                           elegido + u'\'')
                                    .toString();
    const QString unidad = base()
                               .valor(QStringLiteral("SELECT TRIM(COALESCE(UD_STOCK, IDUNIDAD)) FROM "
                                                     "V_MA_ARTICULOS WHERE TRIM(IDARTICULO) = '") +
                                      elegido + u'\'')
                               .toString();
    EXPECT_EQ(w.LblDescripcion->text().trimmed(), descripcion);
    EXPECT_EQ(w.TxtUnidad->text(), unidad);
    teclea(QStringLiteral("3"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(lineas(w, {0, 5, 7}), QStringList{elegido + u'|' + unidad + QStringLiteral("|3")});

    // The quick search: "b" typed in the list, Enter, Enter on the article found.
    QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {},
                      w.ListView1->visualItemRect(item(w, QStringLiteral("4711")).item()).center());
    ASSERT_EQ(w.LblDescripcion->text().trimmed(), "Filtro");
    teclea(QStringLiteral("b"));
    ASSERT_EQ(QApplication::focusWidget(), w.TxtBusqueda);
    tecla(Qt::Key_Return);
    // (The load's progress window took the activation.)
    muestra(w);
    ASSERT_EQ(QApplication::focusWidget(), w.ListView1);
    ASSERT_EQ(codigos(w), QStringList{"B2"});
    tecla(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.TxtCantidad);
    EXPECT_EQ(w.LblDescripcion->text().trimmed(), "Cable");
    EXPECT_EQ(w.TxtUnidad->text(), "RL");
    tecla(Qt::Key_Return);
    EXPECT_EQ(lineas(w, {0, 5, 7}).last(), "B2|RL|1");
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(" / ").toStdString();
}

// The line the panel adds takes the unit the panel showed, wherever the
// basket's cursor was: moving it to the last line shows that line's article
// on the way.
TEST_F(BorradorTeclado, ThePanelsLineKeepsItsUnitWhateverLineTheBasketIsOn) {
    FrmConsArticulos& w = abre();
    alBorrador(w);
    // Two lines by keys; the second's quantity is left as it came, so the
    // last row holds an article.
    teclea(QStringLiteral("4711"));
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    teclea(QStringLiteral("B2"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(lineas(w, {0, 5, 7}), (QStringList{"4711|UN|1", "B2|RL|1"}));
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    ASSERT_EQ(g.Rows(), 3);
    // Back on the first line's code, then 4711 once more from the list.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 0).center());
    ASSERT_EQ(g.Row(), 1);
    eligeEnLista(w, QStringLiteral("4711"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.TxtCantidad);
    ASSERT_EQ(w.TxtUnidad->text(), "UN");
    teclea(QStringLiteral("3"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(lineas(w, {0, 5, 7}), (QStringList{"4711|UN|1", "B2|RL|1", "4711|UN|3"}));
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(" / ").toStdString();
}

// A quantity the basket refuses, left with Enter or with F2, stays in its
// editor selected: the digits typed next replace it.
TEST_F(BorradorTeclado, ARefusedQuantityIsTypedOver) {
    const struct {
        Qt::Key deja;
        const char* tecleado;
        const char* aviso;
    } casos[] = {
        {Qt::Key_Return, "1234567890", "La cantidad informada es demasiado grande: no puede superar 999999999."},
        {Qt::Key_F2, "1234567890", "La cantidad informada es demasiado grande: no puede superar 999999999."},
        {Qt::Key_F2, "abc", "La cantidad debe ser mayor o igual a cero"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tecleado) + (c.deja == Qt::Key_F2 ? " F2" : " Enter"));
        FrmConsArticulos& w = abre();
        alBorrador(w);
        teclea(QStringLiteral("4711"));
        tecla(Qt::Key_Return);
        ASSERT_EQ(w.MSFlexGrid2->Col(), 7);
        teclea(QString::fromLatin1(c.tecleado));
        dialogos->answer(Ui::vbOK);
        tecla(c.deja);
        EXPECT_EQ(dialogos->texts(), QStringList{QString::fromUtf8(c.aviso)});
        dialogos->clear();
        ASSERT_EQ(QApplication::focusWidget(), w.txtEdit2);
        teclea(QStringLiteral("5"));
        tecla(Qt::Key_Return);
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(" / ").toStdString();
        EXPECT_EQ(lineas(w, {0, 7}), QStringList{"4711|5"});
        FrmConsArticulos::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Shift+letter types a capital in the basket, its cell editor, the
// selection's name and notes and the quantity panel; elsewhere it still
// jumps to its filter box.
TEST_F(BorradorTeclado, CapitalsStayWhereTheyAreTyped) {
    FrmConsArticulos& w = abre();
    muestra(w);
    alBorrador(w);
    teclea(QStringLiteral("LAMP"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtEdit2);
    EXPECT_EQ(w.txtEdit2->text(), "LAMP");
    tecla(Qt::Key_Escape);

    // A code typed in capitals becomes its line.
    alBorrador(w);
    teclea(QStringLiteral("B2"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(lineas(w, {0, 1}), QStringList{"B2|Cable"});

    Ui::TextBox* nombre = w.Campo(QStringLiteral("NOMBRE"));
    enCaja(nombre);
    teclea(QStringLiteral("Pedido semanal ADFMNPR"));
    EXPECT_EQ(nombre->text(), "Pedido semanal ADFMNPR");
    EXPECT_EQ(QApplication::focusWidget(), nombre);
    Ui::TextBox* notas = w.Campo(QStringLiteral("DETALLE"));
    enCaja(notas);
    teclea(QStringLiteral("Para Ana"));
    EXPECT_EQ(notas->text(), "Para Ana");

    // In a filter box the jump stays.
    Ui::TextBox* descripcion = w.Campo(QStringLiteral("DescripcionArticulo"));
    enCaja(descripcion);
    tecla(Qt::Key_M, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.Campo(QStringLiteral("DescripcionTipo")));
}

// A quantity typed into the panel with a point or a comma means the same
// under either region; the list's mark stands under "Cantidad seleccionada"
// and the last-cost date keeps its text. One with two separators is no
// number: refused, it adds no line.
TEST_F(BorradorTeclado, ThePanelReadsTypedQuantities) {
    base().exec(QStringLiteral("UPDATE V_MA_ARTICULOS SET fhultimocosto = '2026-03-02 00:00:00'"));
    const struct {
        bool coma;
        const char* tecleado;
        const char* linea;  // nullptr: refused
    } casos[] = {
        {true, "0.75", "0,75"},
        {true, "0,75", "0,75"},
        {true, "1.5.7", nullptr},
        {false, "0.75", "0.75"},
        {false, "0,75", "0.75"},
        {false, "1.2.3", nullptr},
        {true, "123456789012345678901234567890", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tecleado) + (c.coma ? " comma" : " point"));
        Regional::Fijacion region(c.coma ? Regional::Ajustes::ComaDecimal() : Regional::Ajustes::PuntoDecimal());
        FrmConsArticulos& w = abre();
        muestra(w);
        Ui::ListItem it = eligeEnLista(w, QStringLiteral("B2"));
        const QString fecha = it.SubItems(9);
        ASSERT_FALSE(fecha.isEmpty());
        tecla(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), w.TxtCantidad);
        teclea(QString::fromLatin1(c.tecleado));
        if (!c.linea) {
            dialogos->clear();
            dialogos->answer(Ui::vbOK);
            tecla(Qt::Key_Return);
            const bool larga = std::strlen(c.tecleado) > 9;
            EXPECT_EQ(dialogos->texts(),
                      QStringList({larga ? "La cantidad informada es demasiado grande: no puede superar 999999999."
                                         : "La cantidad debe ser mayor o igual a cero"}));
            EXPECT_EQ(w.TxtCantidad->selectedText(), w.TxtCantidad->text());
            EXPECT_FALSE(w.TxtCantidad->text().isEmpty());
            EXPECT_TRUE(lineas(w, {0, 7}).isEmpty());
            EXPECT_TRUE(it.SubItems(8).trimmed().isEmpty());
            FrmConsArticulos::libera();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        tecla(Qt::Key_Return);
        EXPECT_EQ(lineas(w, {0, 7}), QStringList{QStringLiteral("B2|") + QString::fromLatin1(c.linea)});
        EXPECT_EQ(w.ListView1->ColumnHeaders().Text(9).trimmed(), "Cantidad seleccionada");
        EXPECT_EQ(it.SubItems(8), QString::fromLatin1(c.linea));
        EXPECT_EQ(it.SubItems(9), fecha);
        FrmConsArticulos::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A saved selection never touches a model voucher of another type that
// bears the same name: the name is not loaded, the save adds a selection of
// its own and the model keeps its lines; the list of selections leaves it out.
TEST_F(BorradorTeclado, SelectionsLeaveForeignModelsAlone) {
    base().script(
        QStringLiteral("INSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo, nombre, DETALLE, TCDefault) VALUES"
                       " (7, 'Pedido semanal', 'Factura tipo', 'FC');"
                       "INSERT INTO V_CPTES_MODELO_DET (IdCpteModelo, IdArticulo, Cantidad, IdUnidad) VALUES"
                       " (7, 'B2', 4, 'RL'), (7, 'S4', 1, 'UN');"));
    FrmConsArticulos& w = abre();
    muestra(w);
    alBorrador(w);
    teclea(QStringLiteral("4711"));
    tecla(Qt::Key_Return);
    Ui::TextBox* nombre = w.Campo(QStringLiteral("NOMBRE"));
    enCaja(nombre);
    teclea(QStringLiteral("Pedido semanal"));
    // Leaving the name checks it: the model of type FC is not a selection.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(lineas(w, {0}), QStringList{"4711"});
    EXPECT_EQ(campo(w, "DETALLE"), "");
    QTest::mouseClick(w.CmdGuardaBorrador, Qt::LeftButton);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(" / ").toStdString();
    EXPECT_EQ(filas("SELECT COUNT(*) FROM V_CPTES_MODELO_DET WHERE IdCpteModelo = 7"), 2);
    EXPECT_EQ(
        base().valor("SELECT TCDefault || '|' || DETALLE FROM V_CPTES_MODELO_CAB WHERE IdCpteModelo = 7").toString(),
        "FC|Factura tipo");
    EXPECT_EQ(filas("SELECT COUNT(*) FROM V_CPTES_MODELO_CAB WHERE nombre = 'Pedido semanal' AND TCDefault = '@@@@'"),
              1);
    EXPECT_EQ(filas("SELECT COUNT(*) FROM V_CPTES_MODELO_DET d JOIN V_CPTES_MODELO_CAB c"
                    " ON c.IdCpteModelo = d.IdCpteModelo WHERE c.TCDefault = '@@@@'"),
              1);

    // Saved again, the selection replaces itself and nothing else.
    QTest::mouseClick(w.CmdGuardaBorrador, Qt::LeftButton);
    EXPECT_EQ(filas("SELECT COUNT(*) FROM V_CPTES_MODELO_CAB"), 2);
    EXPECT_EQ(filas("SELECT COUNT(*) FROM V_CPTES_MODELO_DET"), 3);
    EXPECT_TRUE(FrmConsArticulos::ConsultaSelecciones.contains(QStringLiteral("TCDefault = '@@@@'")));
}

// Lines kept aside while a selection loads come back with their own
// quantities under a comma region.
TEST_F(BorradorTeclado, KeptQuantitiesKeepTheirComma) {
    Regional::Fijacion region(Regional::Ajustes::ComaDecimal());
    FrmConsArticulos& w = abre();
    inserta(w, QStringLiteral("4711"), QStringLiteral("1,5"));
    inserta(w, QStringLiteral("B2"), QStringLiteral("3"));
    w.ObtieneArt(*w.MSFlexGrid2, true);
    w.InicializaGrids();
    w.ObtieneArt(*w.MSFlexGrid2, false);
    EXPECT_EQ(lineas(w, {0, 7}), QStringList({"4711|1,5", "B2|3"}));
}

// A database failure while a box or the basket's editor handles Enter is
// shown and the window goes on with what it holds: the basket keeps its
// lines and takes the next code once the table is back.
TEST_F(BorradorTeclado, ADatabaseFailureOnEnterIsShownAndTheWindowGoesOn) {
    FrmConsArticulos& w = abre();
    muestra(w);
    alBorrador(w);
    teclea(QStringLiteral("4711"));
    for (int i = 0; i < 3; ++i) tecla(Qt::Key_Return);
    ASSERT_EQ(lineas(w, {0}), QStringList{"4711"});
    ASSERT_EQ(w.MSFlexGrid2->Rows(), 3);

    base().exec(QStringLiteral("ALTER TABLE V_MA_PRECIOSCAB RENAME TO PRECIOSCAB_FUERA"));
    Ui::TextBox* lista = w.Campo(QStringLiteral("LISTA"));
    enCaja(lista);
    lista->selectAll();
    teclea(QStringLiteral("2"));
    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_Return);
    EXPECT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_TRUE(dialogos->texts().join(u' ').contains(QStringLiteral("PRECIOSCAB"), Qt::CaseInsensitive))
        << dialogos->texts().join(" / ").toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(lista->text(), "2");
    base().exec(QStringLiteral("ALTER TABLE PRECIOSCAB_FUERA RENAME TO V_MA_PRECIOSCAB"));
    dialogos->clear();
    // Leaving a price box shows the article list again.
    QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));

    base().exec(QStringLiteral("ALTER TABLE V_MA_ARTICULOS RENAME TO ARTICULOS_FUERA"));
    alBorrador(w, 2, 0);
    teclea(QStringLiteral("B2"));
    // The failure, then the code's refusal.
    dialogos->answers({Ui::vbOK, Ui::vbOK});
    tecla(Qt::Key_Return);
    EXPECT_TRUE(dialogos->texts().value(0).contains(QStringLiteral("V_MA_ARTICULOS")))
        << dialogos->texts().join(" / ").toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(lineas(w, {0}).value(0), "4711");
    base().exec(QStringLiteral("ALTER TABLE ARTICULOS_FUERA RENAME TO V_MA_ARTICULOS"));
    dialogos->clear();

    // Back to work: the code typed again becomes its line.
    alBorrador(w, 2, 0);
    teclea(QStringLiteral("B2"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(lineas(w, {0}), QStringList({"4711", "B2"}));
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(" / ").toStdString();
}

// At the design size and at a larger one the basket's lines typed by keys
// show whole: the last one stands inside the grid's view, above its
// horizontal scroll bar, and the name and notes stay below the grid.
TEST_F(BorradorTeclado, TheBasketsLastRowShowsWhole) {
    for (int i = 1; i <= 12; ++i)
        base().exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, Costo, USASERIE,"
                                   " Exento, suspendido) VALUES ('L%1', 'Linea %1', 'UN', 1, 0, 0, 0)")
                        .arg(i));
    FrmConsArticulos& w = abre();
    muestra(w);
    const QSize tamanos[] = {{Ui::TwipsToPixels(10560), Ui::TwipsToPixels(7770)}, {1400, 900}};
    for (const QSize& tamano : tamanos) {
        SCOPED_TRACE(std::to_string(tamano.width()) + "x" + std::to_string(tamano.height()));
        w.setWindowState(Qt::WindowNoState);
        w.resize(tamano);
        QApplication::processEvents();
        ASSERT_EQ(w.size(), tamano);
        w.MSFlexGrid2->setRows(2);
        w.MSFlexGrid2->setTextMatrix(1, 0, QString());
        for (int i = 1; i <= 12; ++i) {
            alBorrador(w, w.MSFlexGrid2->Rows() - 1, 0);
            teclea(QStringLiteral("L%1").arg(i));
            for (int k = 0; k < 3; ++k) tecla(Qt::Key_Return);
        }
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(" / ").toStdString();
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        ASSERT_EQ(lineas(w, {0}).size(), 12);
        const QString captura = qEnvironmentVariable("FERMIAT_CAPTURA");
        if (!captura.isEmpty()) w.grab().save(captura + QString::number(tamano.width()) + ".png");
        const int ultima = g.Rows() - 1;
        const QRect fila = g.cellRect(ultima, 0);
        ASSERT_FALSE(fila.isEmpty());
        EXPECT_TRUE(g.viewport()->rect().contains(fila)) << fila.bottom() << " > " << g.viewport()->height();
        const QScrollBar* barra = g.horizontalScrollBar();
        if (barra->isVisible()) {
            const QPoint abajo = g.viewport()->mapTo(&w, fila.bottomLeft());
            EXPECT_LT(abajo.y(), barra->mapTo(&w, QPoint(0, 0)).y());
        }
        // Scrolled back to the first line, every row in view shows whole.
        alBorrador(w, ultima, 0);
        for (int i = 0; i < ultima; ++i) tecla(Qt::Key_Up);
        ASSERT_EQ(g.Row(), 1);
        for (int r = 1; r <= ultima; ++r) {
            const QRect enVista = g.cellRect(r, 0);
            if (!enVista.isEmpty()) {
                EXPECT_TRUE(g.viewport()->rect().contains(enVista))
                    << "row " << r << " " << enVista.bottom() << " > " << g.viewport()->height();
            }
        }
        if (!captura.isEmpty()) w.grab().save(captura + QString::number(tamano.width()) + "-arriba.png");
        // The grid itself lies whole inside its page, above the name.
        QWidget* pagina = g.parentWidget();
        EXPECT_TRUE(pagina->rect().contains(g.geometry()));
        EXPECT_LE(g.geometry().bottom(), w.Campo(QStringLiteral("NOMBRE"))->geometry().top());
    }
}

}  // namespace
