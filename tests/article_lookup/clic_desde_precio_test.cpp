// A click straight from a price box of the shown lookup, delivered as the
// window system delivers it: leaving the box runs the last load again, and
// the click that left it still does what it was aimed at, once, after the
// load: the search runs with the filters on screen, and the article clicked
// shows its own detail and stock.
#include <QTest>
#include <ostream>

#include "common/dll_display.h"
#include "consulta_fixture.h"
#include "support/clic_en_cola.h"

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class ClicDesdePrecio : public ConsultaTest {
protected:
    // The lookup shown with the articles whose description holds "Filtro",
    // searched by a click on "[F5] Buscar >>>".
    FrmConsArticulos& conFiltros() {
        FrmConsArticulos& w = abre();
        muestra(w);
        QTest::mouseClick(w.Campo("DescripcionArticulo"), Qt::LeftButton);
        QTest::keyClicks(w.Campo("DescripcionArticulo"), QStringLiteral("Filtro"));
        QTest::mouseClick(w.CmdBuscar, Qt::LeftButton);
        EXPECT_EQ(codigos(w), QStringList({"4711", "4712"}));
        return w;
    }
    // Into the price box by a click, and, when asked, its own value typed again.
    static void entraEnPrecio(FrmConsArticulos& w, const char* dataField, bool tipea) {
        muestra(w);
        Ui::TextBox* caja = w.Campo(QString::fromLatin1(dataField));
        QTest::mouseClick(caja, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), caja);
        if (!tipea) return;
        const QString valor = caja->text();
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(caja, valor);
    }
    // The stock each depot row of the detail shows, as "depot|stock".
    static QStringList depositos(FrmConsArticulos& w) {
        QStringList out;
        for (int r = 1; r < w.MSFlexGrid3->Rows(); ++r)
            if (!w.MSFlexGrid3->TextMatrix(r, 1).isEmpty())
                out << w.MSFlexGrid3->TextMatrix(r, 1) + u'|' + w.MSFlexGrid3->TextMatrix(r, 2);
        return out;
    }
};

const char* const kCajasPrecio[] = {"CLASE", "LISTA", "CVENTA"};

TEST_F(ClicDesdePrecio, OneClickOnBuscarSearchesWithTheFiltersOnScreen) {
    FrmConsArticulos& w = conFiltros();
    for (const char* caja : kCajasPrecio) {
        for (bool tipea : {false, true}) {
            SCOPED_TRACE(std::string(caja) + (tipea ? ", typed" : ", only entered"));
            // The next search's filter, already on screen.
            const bool aire = codigos(w).size() != 1;
            w.Campo("DescripcionArticulo")->setText(aire ? QStringLiteral("aire") : QStringLiteral("Filtro"));
            entraEnPrecio(w, caja, tipea);
            ClicEnCola::En(w.CmdBuscar, w.CmdBuscar->rect().center());
            EXPECT_EQ(codigos(w), aire ? QStringList{"4712"} : QStringList({"4711", "4712"}));
            EXPECT_EQ(gDisplay().VentanaCargada(), nullptr);
            EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        }
    }
}

// "&Cerrar" clicked once from a price box closes the lookup opened from the
// report, after the list has loaded again.
TEST_F(ClicDesdePrecio, OneClickOnCerrarClosesTheLookup) {
    for (const char* caja : kCajasPrecio) {
        SCOPED_TRACE(caja);
        FrmConsArticulos& w = conFiltros();
        entraEnPrecio(w, caja, false);
        ClicEnCola::En(w.CmdCancelar, w.CmdCancelar->rect().center());
        EXPECT_FALSE(w.isVisible());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(FrmConsArticulos::existe());
        EXPECT_EQ(gDisplay().VentanaCargada(), nullptr);
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    }
}

TEST_F(ClicDesdePrecio, OneClickOnAnArticleShowsItsOwnDetailAndStock) {
    FrmConsArticulos& w = conFiltros();
    // The air filter's detail as a click straight on it shows it: its stock
    // in the central depot.
    const auto clicEn = [&w](const char* codigo) {
        QTreeWidgetItem* fila = item(w, QString::fromLatin1(codigo)).item();
        ASSERT_NE(fila, nullptr);
        w.ListView1->scrollToItem(fila);
        QTest::mouseClick(w.ListView1->viewport(), Qt::LeftButton, {}, w.ListView1->visualItemRect(fila).center());
    };
    clicEn("4712");
    const QStringList stock4712 = depositos(w);
    ASSERT_TRUE(stock4712.value(0).startsWith(QStringLiteral("1-"))) << stock4712.join(u',').toStdString();
    ASSERT_FALSE(stock4712.value(0).endsWith(QStringLiteral("|0")));
    for (const char* caja : kCajasPrecio) {
        for (bool tipea : {false, true}) {
            SCOPED_TRACE(std::string(caja) + (tipea ? ", typed" : ", only entered"));
            // The other article first, so that the detail on screen is not
            // already the one clicked.
            clicEn("4711");
            ASSERT_EQ(w.TxtOculto->Text(), "4711");
            ASSERT_NE(depositos(w), stock4712);

            entraEnPrecio(w, caja, tipea);
            QTreeWidgetItem* fila = item(w, QStringLiteral("4712")).item();
            ASSERT_NE(fila, nullptr);
            ClicEnCola::En(w.ListView1->viewport(), w.ListView1->visualItemRect(fila).center());
            EXPECT_EQ(codigos(w), QStringList({"4711", "4712"}));
            EXPECT_EQ(w.ListView1->SelectedItem().Text(), "4712");
            EXPECT_EQ(w.TxtOculto->Text(), "4712");
            EXPECT_EQ(depositos(w), stock4712);
            EXPECT_TRUE(w.LblSimilares->text().startsWith(QStringLiteral("Articulos Similares a 4712 | ")))
                << w.LblSimilares->text().toStdString();
        }
    }
}

}  // namespace
