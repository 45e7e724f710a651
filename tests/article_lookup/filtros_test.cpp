/*
 * Drives the article search window through its own controls and checks the query text it builds,
 * the codes its list shows and the message boxes it raises. The fixture loads four articles, AR,
 * T10, T12 and TU, and the expected lists are drawn from those. A test opens the window with an
 * empty price list, shows it, and then fills fields, presses keys or clicks. The cases of a table
 * share one window, so each pass first resets the state it depends on.
 */
#include <QRadioButton>

#include "article_lookup/lista_articulos.h"
#include "consulta_fixture.h"
#include "platform/ui/frame.h"
#include "platform/ui/keys.h"
#include "support/clics.h"

namespace {

class Filtros : public ConsultaTest {
protected:
    void SetUp() override {
        ConsultaTest::SetUp();
        contenido_ = TestDatabase::Empty;
        // The expected lists rest on details of these rows: AR has no rubro, so a NULL category
        // selects it alone; T10 is the one article with a supplier; and "10" occurs in the
        // descriptions of AR, T10 and TU but starts none of them.
        base().script(QStringLiteral(
            "INSERT INTO V_TA_RUBROS VALUES ('   1', 'Bulonería');"
            "INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('P1', 'O''Brien Hnos');"
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, idrubro, CUENTAPROVEEDOR, CodigoArtProveedor) VALUES"
            " ('T10', 'Tornillo de 10 mm', '   1', 'P1', 'OB-10'), ('T12', 'Tornillo de 12 mm', '   1', NULL, NULL),"
            " ('TU', 'Tuerca 10', '   1', NULL, NULL), ('AR', 'Arandela 10%', NULL, NULL, NULL);"));
    }

    // Opened without price list, so the query is the plain one.
    FrmConsArticulos& abreSinLista() {
        FrmConsArticulos& w = abre();
        escribe(w, "LISTA", QString());
        return w;
    }

    // The comparison is exact, so letter case and doubled blanks count. A condition brings its own
    // leading blank: " Descripcion like 'tor%'" gives "WHERE  Descripcion like 'tor%' and
    // suspendido = 0 ". Without a condition the text has a lower-case "where".
    static QString consultaCon(const QString& where) {
        return where.isEmpty() ? QStringLiteral("SELECT TOP 1000 * FROM VT_RubroTipoArtDesc  where  suspendido = 0 ")
                               : QStringLiteral("SELECT TOP 1000 * FROM VT_RubroTipoArtDesc  WHERE ") + where +
                                     QStringLiteral(" and  suspendido = 0 ");
    }

    // Button 0 searches from the start of the text ('tor%'), button 1 anywhere in it ('%tor%').
    static void modo(FrmConsArticulos& w, bool contiene) {
        w.OptSearch(0).setChecked(!contiene);
        w.OptSearch(1).setChecked(contiene);
    }
};

TEST_F(Filtros, ConditionOfTheFilterFields) {
    const struct {
        const char* nombre;
        bool contiene;
        // Fields are written in this order, which the query need not follow: in the two-field case
        // DescripcionRubro is typed first, yet its condition comes second.
        std::vector<std::pair<const char*, const char*>> campos;
        const char* where;
        QStringList codigos;
    } casos[] = {
        {"nada", true, {}, "", {"AR", "T10", "T12", "TU"}},
        {"contiene", true, {{"DescripcionArticulo", "tornillo"}}, " Descripcion like '%tornillo%'", {"T10", "T12"}},
        {"comienza", false, {{"DescripcionArticulo", "tor"}}, " Descripcion like 'tor%'", {"T10", "T12"}},
        {"comienza sin coincidencia", false, {{"DescripcionArticulo", "10"}}, " Descripcion like '10%'", {}},
        {"dos campos en orden",
         true,
         {{"DescripcionRubro", "bulo"}, {"DescripcionArticulo", "10"}},
         " Descripcion like '%10%' AND  DescrRubros like '%bulo%'",
         {"T10", "TU"}},
        {"blancos internos", true, {{"DescripcionArticulo", " de 10 "}}, " Descripcion like '%de 10%'", {"T10"}},
        {"solo blancos", true, {{"DescripcionArticulo", "   "}}, "", {"AR", "T10", "T12", "TU"}},
        {"codigo", true, {{"Codigo", "t1"}}, " VT_RubroTipoArtDesc.IdArticulo like '%t1%'", {"T10", "T12"}},
        {"proveedor con apostrofo",
         true,
         {{"NombreProveedor", "o'brien"}},
         " NombreProveedor like '%o''brien%'",
         {"T10"}},
        {"codigo del proveedor", false, {{"CodigoArtProveedor", "OB"}}, " CodigoArtProveedor like 'OB%'", {"T10"}},
        {"comodin", true, {{"DescripcionArticulo", "de_1"}}, " Descripcion like '%de_1%'", {"T10", "T12"}},
        {"texto que cierra el literal",
         true,
         {{"DescripcionArticulo", "x' OR '1'='1"}},
         " Descripcion like '%x'' OR ''1''=''1%'",
         {}},
    };
    FrmConsArticulos& w = abreSinLista();
    muestra(w);
    for (const auto& c : casos) {
        // A search leaves the fields filled, so all seven are emptied here; otherwise "tornillo"
        // from one case would narrow the next.
        for (const char* df : {"Codigo", "DescripcionArticulo", "DescripcionRubro", "DescripcionTipo",
                               "DescripcionFamilia", "NombreProveedor", "CodigoArtProveedor"})
            escribe(w, df, QString());
        for (const auto& [df, texto] : c.campos) escribe(w, df, QString::fromUtf8(texto));
        modo(w, c.contiene);
        pulsa(w, "CmdBuscar");
        // Outer blanks are dropped and inner ones kept: " de 10 " searches '%de 10%'. An
        // apostrophe is doubled, so "x' OR '1'='1" stays one literal and matches nothing. The
        // underscore passes through as a wildcard, so "de_1" finds both "de 10" and "de 12".
        EXPECT_EQ(w.ultimaConsulta(), consultaCon(QString::fromUtf8(c.where))) << c.nombre;
        QStringList lista = codigos(w);
        lista.sort();
        EXPECT_EQ(lista, c.codigos) << c.nombre;
        // A search clears no field.
        for (const auto& [df, texto] : c.campos) EXPECT_EQ(campo(w, df), QString::fromUtf8(texto)) << c.nombre;
    }
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(Filtros, PriceClassIsNormalisedFirst) {
    // The leading number is kept and the rest dropped: "2a" gives 2, "1,5" gives 1, and text
    // without a number gives 0. Blanks inside are skipped, so "1 2" becomes 12. Among these cases
    // 5 is the highest class accepted; 5.5, 6 and 12 are refused.
    const struct {
        const char* texto;
        const char* normal;
        bool busca;
    } casos[] = {{"3", "3", true}, {" 4 ", "4", true},    {"2a", "2", true},  {"1,5", "1", true},
                 {"", "0", true},  {"abc", "0", true},    {"-2", "-2", true}, {"1 2", "12", false},
                 {"5", "5", true}, {"5.5", "5.5", false}, {"6", "6", false}};
    FrmConsArticulos& w = abreSinLista();
    muestra(w);
    for (const auto& c : casos) {
        double valor = 0;
        EXPECT_EQ(ListaArticulos::ClaseNormalizada(QString::fromLatin1(c.texto), valor), c.normal) << c.texto;

        // A search with the class: a refused class shows the message and
        // leaves the list as it was.
        escribe(w, "CLASE", "1");
        // The list is cut down to AR as a marker: an accepted search refills it with four rows, a
        // refused one leaves AR. The class goes back to 1 beforehand so that this load does not
        // run with a refused value from the case before.
        cargaCategoria(w, "NULL");
        ASSERT_EQ(codigos(w), QStringList{"AR"});
        escribe(w, "CLASE", QString::fromLatin1(c.texto));
        dialogos->clear();
        if (!c.busca) dialogos->answer(Ui::vbOK);
        pulsa(w, "CmdBuscar");
        // The field is rewritten even when the class is refused: "1 2" then reads "12".
        EXPECT_EQ(campo(w, "CLASE"), c.normal) << c.texto;
        if (c.busca) {
            EXPECT_EQ(codigos(w).size(), 4) << c.texto;
            EXPECT_TRUE(dialogos->boxes().empty()) << c.texto;
        } else {
            EXPECT_EQ(codigos(w), QStringList{"AR"}) << c.texto;
            ASSERT_EQ(dialogos->boxes().size(), 1u) << c.texto;
            EXPECT_EQ(dialogos->boxes()[0].text, "Clase de Precio incorrecta!");
            EXPECT_EQ(dialogos->boxes()[0].buttons, Ui::vbOKOnly);
        }
    }

    // A fractional class passes, and names a price column that no query
    // returns: the load reports it and stops.
    escribe(w, "CLASE", "1.50");
    dialogos->clear();
    dialogos->answer(3);
    pulsa(w, "CmdBuscar");
    EXPECT_EQ(campo(w, "CLASE"), "1.5");
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_TRUE(dialogos->boxes()[0].title.contains("CargarArticulos")) << dialogos->boxes()[0].title.toStdString();
}

TEST_F(Filtros, QuickSearch) {
    FrmConsArticulos& w = abreSinLista();
    muestra(w);
    // When searching anywhere in the text each inner blank turns into %, so two blanks give %%.
    // When searching from the start the blank stays literal, and 'tor 10%' finds nothing.
    const struct {
        const char* texto;
        bool contiene;
        const char* where;
        QStringList codigos;
    } casos[] = {
        {"tor 10", true, " Descripcion like '%tor%10%'", {"T10"}},
        {"tor  10", true, " Descripcion like '%tor%%10%'", {"T10"}},
        {"tor 10", false, " Descripcion like 'tor 10%'", {}},
        {" tue ", false, " Descripcion like 'tue%'", {"TU"}},
        {"10%", true, " Descripcion like '%10%%'", {"AR", "T10", "TU"}},
    };
    for (const auto& c : casos) {
        modo(w, c.contiene);
        w.FrmBuscar->show();
        w.TxtBusqueda->setText(QString::fromLatin1(c.texto));
        QTest::keyClick(w.TxtBusqueda, Qt::Key_Return);
        EXPECT_EQ(w.ultimaConsulta(), consultaCon(QString::fromLatin1(c.where))) << c.texto;
        QStringList lista = codigos(w);
        lista.sort();
        EXPECT_EQ(lista, c.codigos) << c.texto;
        EXPECT_FALSE(w.FrmBuscar->isVisible());
        EXPECT_EQ(w.focusWidget(), w.ListView1);
    }

    // Blanks only: nothing is searched, the frame hides.
    const QString antes = w.ultimaConsulta();
    w.FrmBuscar->show();
    w.TxtBusqueda->setText("   ");
    // Had a blank search run, the query would have no condition and so differ from the last one,
    // which looked for "10%".
    pulsa(w, "CmdAceptarBusqueda");
    EXPECT_EQ(w.ultimaConsulta(), antes);
    EXPECT_FALSE(w.FrmBuscar->isVisible());

    // "X" hides without searching; other keys are typed.
    w.FrmBuscar->show();
    w.TxtBusqueda->setText("tuer");
    QTest::keyClick(w.TxtBusqueda, Qt::Key_X);
    EXPECT_EQ(w.TxtBusqueda->Text(), "tuerx");
    pulsa(w, "CmdCerrarBusqueda");
    EXPECT_FALSE(w.FrmBuscar->isVisible());
    EXPECT_EQ(w.ultimaConsulta(), antes);
}

// Typing in the list opens the quick search with what was typed.
TEST_F(Filtros, TypingInTheListOpensTheQuickSearch) {
    FrmConsArticulos& w = abreSinLista();
    muestra(w);
    // The letter arrives as a capital, unlike one typed into the box itself. Of the two digits
    // tried, 5 opens the frame and 0 does not.
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers shift;
        const char* texto;  // nullptr: the frame stays hidden
    } casos[] = {{Qt::Key_M, Qt::NoModifier, "M"},          {Qt::Key_5, Qt::NoModifier, "5"},
                 {Qt::Key_0, Qt::NoModifier, nullptr},      {Qt::Key_M, Qt::ShiftModifier, nullptr},
                 {Qt::Key_Return, Qt::NoModifier, nullptr}, {Qt::Key_Down, Qt::NoModifier, nullptr}};
    for (const auto& c : casos) {
        w.FrmBuscar->hide();
        // The old text shows that the key pressed replaces it instead of being added to it.
        w.TxtBusqueda->setText("previo");
        w.ListView1->setFocus();
        QTest::keyClick(w.ListView1, c.tecla, c.shift);
        EXPECT_EQ(w.FrmBuscar->isVisible(), c.texto != nullptr) << c.tecla;
        if (!c.texto) continue;
        EXPECT_EQ(w.TxtBusqueda->Text(), c.texto);
        // The caret stands after the first character, so the next key continues the word.
        EXPECT_EQ(w.TxtBusqueda->SelStart(), 1);
        EXPECT_EQ(QApplication::focusWidget(), w.TxtBusqueda);
    }
    // While the frame shows, typing in the list changes nothing.
    w.FrmBuscar->show();
    w.TxtBusqueda->setText("5");
    w.ListView1->setFocus();
    QTest::keyClick(w.ListView1, Qt::Key_Q);
    EXPECT_EQ(w.TxtBusqueda->Text(), "5");
}

TEST_F(Filtros, HeaderClicksSortTheList) {
    FrmConsArticulos& w = abreSinLista();
    cargaCategoria(w, QString());
    muestra(w);
    // The direction turns before the sort, so the first click on a fresh list sorts it descending
    // and the second ascending.
    Clics::EnEncabezado(*w.ListView1, 0);
    EXPECT_EQ(codigos(w), (QStringList{"TU", "T12", "T10", "AR"}));
    Clics::EnEncabezado(*w.ListView1, 0);
    EXPECT_EQ(codigos(w), (QStringList{"AR", "T10", "T12", "TU"}));
    // Another column starts from the direction left by the last click.
    Clics::EnEncabezado(*w.ListView1, 1);
    EXPECT_EQ(codigos(w), (QStringList{"TU", "T12", "T10", "AR"}));
}

}  // namespace
