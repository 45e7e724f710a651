// What a report stores is what its window showed: a remark pasted in two
// lines shows and is stored as one, a code typed or pasted in small letters
// is stored as the article master spells it, and an edit left open on a
// line when a ticked work order goes stays over its own line, so F5 stores
// what the grid shows. Typed into the shown window on a C and a Spanish
// (Argentina) desktop, down to the stored rows.
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTest>

#include "filas_consulta.h"
#include "parte_por_teclado.h"
#include "ventana_en_region.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class LoQueSeVeTest : public VentanaEnEscritorioTest {
protected:
    static QString numero(FrmMvFermiat& w) { return campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA"); }
    // The stored rows: article as stored, remarks, quantity.
    QStringList guardado(const QString& id) {
        return filasConsulta(base().conexion(),
                             QStringLiteral("SELECT IdArticulo, ControladoPor, Cantidad FROM V_MV_STOCK WHERE TC = "
                                            "'PE' AND IdComprobante = '") +
                                 id + QStringLiteral("' ORDER BY ID"));
    }
    // Each key where the focus is.
    static void teclea(const QString& texto) {
        for (const QChar c : texto) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
    static void pega(const QString& texto) {
        QGuiApplication::clipboard()->setText(texto);
        tecla(Qt::Key_V, Qt::ControlModifier);
    }
};

// The code typed or pasted in small letters, with the line break a copied
// cell brings; the remark pasted in two lines. Each shows on one line, the
// code as the master spells it once checked, and is stored as shown.
TEST_P(LoQueSeVeTest, PastedLineBreaksAndSmallLettersAreStoredAsShown) {
    for (const bool pegado : {false, true}) {
        SCOPED_TRACE(pegado ? "pegado" : "tipeado");
        FrmMvFermiat& w = abre();
        ParteTeclado::Cabecera(w);
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 0).center());
        if (pegado) {
            // A key opens the editor; it is emptied and the copied cell pasted.
            teclea(QStringLiteral("x"));
            tecla(Qt::Key_Backspace);
            pega(QStringLiteral("lamp-led-9w\r\n"));
            EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("lamp-led-9w "));
        } else {
            teclea(QStringLiteral("lamp-led-9w"));
        }
        tecla(Qt::Key_Return);
        EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("LAMP-LED-9W"));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
        teclea(QStringLiteral("2"));
        tecla(Qt::Key_Return);

        Ui::TextBox* observaciones = w.Campo(QStringLiteral("ControladoPor"));
        QTest::mouseClick(observaciones, Qt::LeftButton);
        pega(QStringLiteral("Entrega\nurgente"));
        EXPECT_EQ(observaciones->text(), QStringLiteral("Entrega urgente"));
        EXPECT_EQ(observaciones->displayText(), QStringLiteral("Entrega urgente"));

        const QString id = numero(w);
        ParteTeclado::Graba(w);
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        EXPECT_EQ(guardado(id), QStringList({"LAMP-LED-9W|Entrega urgente|-2"}));
        FrmMvFermiat::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A remark that reads as the word null, in any case, is the storekeeper's
// text like any other: stored on every row as typed, not as an empty value.
TEST_P(LoQueSeVeTest, ARemarkThatReadsNullIsStoredAsTyped) {
    for (const QString observacion : {QStringLiteral("null"), QStringLiteral("NULL")}) {
        SCOPED_TRACE(observacion.toStdString());
        FrmMvFermiat& w = abre();
        ParteTeclado::Cabecera(w);
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 0).center());
        for (const auto& [codigo, cantidad] : {std::pair{"4711", "2"}, std::pair{"4712", "1"}}) {
            teclea(QString::fromLatin1(codigo));
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Return);
            teclea(QString::fromLatin1(cantidad));
            tecla(Qt::Key_Return);
        }
        QTest::mouseClick(w.Campo(QStringLiteral("ControladoPor")), Qt::LeftButton);
        teclea(observacion);
        const QString id = numero(w);
        ParteTeclado::Graba(w);
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        EXPECT_EQ(guardado(id), QStringList({"4711|" + observacion + "|-2", "4712|" + observacion + "|-1"}));
        FrmMvFermiat::libera();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// 4711 typed into the row after a ticked order's lines, left open while the
// order is unticked: the order's lines go, and the editor goes with its line,
// now the first one, over that line's code. Enter takes it there, and F5
// stores it.
TEST_P(LoQueSeVeTest, AnEditLeftOpenWhenAnOrderIsUntickedStaysOverItsLine) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    const QString orden = QStringLiteral("OT  000100000101X 0");
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::MarcaOrden(w, orden));
    ASSERT_EQ(filas(w, {0}), QStringList({"4711", "ACEITE-15W40", "SELLADOR-300"}));
    // From the list into the grid, down to the empty row after the lines.
    tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &g);
    while (g.Row() < g.Rows() - 1) tecla(Qt::Key_Down);
    tecla(Qt::Key_Home);
    ASSERT_EQ(g.Col(), 0);
    teclea(QStringLiteral("4711"));
    ASSERT_FALSE(w.txtEdit2->isHidden());

    // A click on the order in the list, and Space unticks it.
    Ui::ListView& lista = *w.lvwDB;
    QTreeWidgetItem* item = lista.ListItems().Item(orden).item();
    const int x = lista.header()->sectionViewportPosition(0) + lista.columnWidth(0) * 3 / 4;
    QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, QPoint(x, lista.visualItemRect(item).center().y()));
    ASSERT_EQ(QApplication::focusWidget(), &lista);
    tecla(Qt::Key_Space);
    ASSERT_FALSE(lista.ListItems().Item(orden).Checked());
    EXPECT_TRUE(filas(w, {0}).isEmpty());
    ASSERT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("4711"));
    EXPECT_EQ(g.Row(), 1);
    // Over its line's code, inside the grid.
    const QRect celda(g.viewport()->mapTo(&w, g.cellRect(1, 0).topLeft()), g.cellRect(1, 0).size());
    EXPECT_EQ(w.txtEdit2->geometry().topLeft(), celda.topLeft());
    EXPECT_TRUE(g.geometry().contains(w.txtEdit2->geometry()));

    // Back in the grid, the edit goes into its line.
    tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &g);
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"4711|1"}));
    const QString id = numero(w);
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(guardado(id), QStringList({"4711||-1"}));
}

INSTANTIATE_TEST_SUITE_P(Escritorios, LoQueSeVeTest, ::testing::ValuesIn(kEscritorios),
                         [](const ::testing::TestParamInfo<Escritorio>& i) { return std::string(i.param.nombre); });

}  // namespace
