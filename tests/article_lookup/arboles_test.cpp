#include "consulta_fixture.h"
#include "support/clics.h"

namespace {

using Arboles = ConsultaTest;

// The nodes of a tree as "key=text" under their parent, depth first.
QString nodos(Ui::TreeView& arbol) {
    QStringList out;
    std::function<void(QTreeWidgetItem*, int)> visita = [&](QTreeWidgetItem* it, int nivel) {
        const Ui::TreeNode n(&arbol, it);
        out << QString(nivel * 2, u' ') + n.Key() + u'=' + n.Text();
        for (int i = 0; i < it->childCount(); ++i) visita(it->child(i), nivel + 1);
    };
    for (int i = 0; i < arbol.topLevelItemCount(); ++i) visita(arbol.topLevelItem(i), 0);
    return out.join(u'\n');
}

TEST_F(Arboles, DemoCategoriesAndFamilies) {
    FrmConsArticulos& w = abre();
    EXPECT_EQ(
        nodos(*w.TreeView1),
        (QStringList{"D|=(Todos)", "  D|1|=1-Repuestos", "    D|1|1|=1-Servicio técnico", "  D|2|=2-Material eléctrico",
                     "    D|2|1|=1-Servicio técnico", "    D|2|2|=2-Comercial", "  D|3|=3-Lubricantes",
                     "    D|3|1|=1-Servicio técnico", "  D|4|=4-Herramientas", "    D|4|2|=2-Comercial"}
             .join(u'\n')));
    EXPECT_EQ(nodos(*w.TreeView2), (QStringList{"A=(Todas)", "  A01=01 - Mantenimiento", "    A0101=0101 - Filtros",
                                                "    A0102=0102 - Lubricación", "  A02=02 - Instalaciones",
                                                "    A0201=0201 - Electricidad", "  A03=03 - Equipamiento"}
                                        .join(u'\n')));
    EXPECT_EQ(w.TreeView1->Nodes().Item(QStringLiteral("D|2|")).Image(), 1);
    EXPECT_EQ(w.TreeView1->Nodes().Item(QStringLiteral("D|2|2|")).Image(), 2);
    EXPECT_EQ(w.TreeView2->LineStyle(), 1);
}

// Missing codes, blank codes, descriptions and the order of family ids.
TEST_F(Arboles, EdgeRows) {
    contenido_ = TestDatabase::Empty;
    base().script(QStringLiteral(
        "INSERT INTO V_TA_RUBROS VALUES ('  12', 'Bulones');"
        "INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('   7', NULL), ('   5', 'Acme');"
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, idrubro, idTipo) VALUES"
        " ('A', NULL, NULL), ('B', '', '   5'), ('C', '  ', NULL), ('D', '  12', '   7'), ('E', '  12', NULL),"
        " ('F', '   1', '   5'), ('G', '   2', '   5');"
        "INSERT INTO V_TA_FAMILIAS VALUES ('1', 'Uno'), ('10', 'Diez'), ('2', 'Dos'), ('', 'Vacía');"));
    FrmConsArticulos& w = abre();
    // Null, empty and blank rubros make one node; a brand without
    // description ends with its hyphen; brand 5 stands under both rubros.
    EXPECT_EQ(nodos(*w.TreeView1),
              (QStringList{"D|=(Todos)", "  D|NULL|=(Sin Rubro Asociado)", "    D|NULL|NULL|=(Sin Marca Asociada)",
                           "    D|NULL|5|=5-Acme", "  D|1|=1-", "    D|1|5|=5-Acme", "  D|2|=2-", "    D|2|5|=5-Acme",
                           "  D|12|=12-Bulones", "    D|12|NULL|=(Sin Marca Asociada)", "    D|12|7|=7-"}
                   .join(u'\n')));
    // 10 under 1 by the length of its key, 2 back beside 1.
    EXPECT_EQ(nodos(*w.TreeView2), (QStringList{"A=(Todas)", "  ANULL=(Sin Familia Asociada)", "  A1=1 - Uno",
                                                "    A10=10 - Diez", "  A2=2 - Dos"}
                                        .join(u'\n')));
}

TEST_F(Arboles, EmptyTables) {
    contenido_ = TestDatabase::Empty;
    FrmConsArticulos& w = abre();
    EXPECT_EQ(w.TreeView1->Nodes().Count(), 0);
    EXPECT_EQ(nodos(*w.TreeView2), "A=(Todas)");
}

TEST_F(Arboles, KeyDecoding) {
    const struct {
        const char* clave;
        const char* partes;  // rubro|tipo|familia|proveedor
    } casos[] = {
        {"D|", "|||"},
        {"D|12|", "12|||"},
        {"D|12|7|", "12|7||"},
        {"D|12|7|120|", "12|7||120"},
        {"D|NULL|NULL|", "NULL|NULL||"},
    };
    for (const auto& c : casos) {
        QString r = "x", t = "x", f = "x", p = "x";
        FrmConsArticulos::ExtraeRubroTipoProveedor(QString::fromLatin1(c.clave), r, t, f, p);
        EXPECT_EQ(QStringList({r, t, f, p}).join(u'|'), QString::fromLatin1(c.partes)) << c.clave;
    }
}

TEST_F(Arboles, ClicksLoadTheList) {
    FrmConsArticulos& w = abre();
    muestra(w);
    Clics::EnItem(*w.TreeView1, w.TreeView1->Nodes().Item(QStringLiteral("D|3|1|")).item());
    QStringList lista = codigos(w);
    lista.sort();
    EXPECT_EQ(lista, (QStringList{"12345", "ACEITE-15W40", "SELLADOR-300"}));
    EXPECT_EQ(w.focusWidget(), w.ListView1);

    Clics::EnItem(*w.TreeView2, w.TreeView2->Nodes().Item(QStringLiteral("A01")).item());
    EXPECT_EQ(codigos(w).size(), 6);  // 01, 0101 and 0102

    Clics::EnItem(*w.TreeView1, w.TreeView1->Nodes().Item(QStringLiteral("D|")).item());
    EXPECT_EQ(codigos(w).size(), base().valor("SELECT COUNT(*) FROM V_MA_ARTICULOS WHERE suspendido = 0").toInt());

    // The category root never stays collapsed; the family root may. Left
    // collapses the current node, as in any tree.
    Ui::TreeNode todos = w.TreeView1->Nodes().Item(QStringLiteral("D|"));
    ASSERT_TRUE(todos.Expanded());
    w.TreeView1->setFocus();
    w.TreeView1->setCurrentItem(todos.item());
    QTest::keyClick(w.TreeView1, Qt::Key_Left);
    EXPECT_TRUE(todos.Expanded());
    Ui::TreeNode todas = w.TreeView2->Nodes().Item(QStringLiteral("A"));
    ASSERT_TRUE(todas.Expanded());
    w.TreeView2->setFocus();
    w.TreeView2->setCurrentItem(todas.item());
    QTest::keyClick(w.TreeView2, Qt::Key_Left);
    EXPECT_FALSE(todas.Expanded());
}

}  // namespace
