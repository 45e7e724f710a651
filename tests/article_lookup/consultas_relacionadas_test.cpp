#include <QLineEdit>
#include <QTabWidget>

#include "common/carpeta_programa.h"
#include "common/globals_visor.h"
#include "consulta_fixture.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/ui/keys.h"
#include "platform/visor/dialogo_seleccion.h"
#include "support/programa_eco.h"

namespace {

// The lookup over a small company of its own: two articles, rubros, a brand,
// families, suppliers, price lists of each kind and sale conditions.
class Consultas : public ConsultaTest {
protected:
    void SetUp() override {
        ConsultaTest::SetUp();
        contenido_ = TestDatabase::Empty;
        base().script(QStringLiteral(
            "INSERT INTO V_TA_RUBROS VALUES ('   1', 'Bulonería'), ('   2', 'Electricidad');"
            "INSERT INTO V_TA_TIPOARTICULO VALUES ('   1', 'Acme');"
            "INSERT INTO V_TA_FAMILIAS VALUES ('01', 'Mantenimiento'), ('0101', 'Filtros');"
            "INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('P1', 'O''Brien Hnos'), ('P2', 'Ferretería "
            "Sur');"
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, idrubro) VALUES"
            " ('T10', 'Tornillo de 10 mm', '   1'), ('T12', 'Tornillo de 12 mm', '   1');"
            "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES"
            " ('   1', 'Lista general', NULL), ('   2', 'Venta mostrador', 'V'), ('   3', 'Compra Acme', 'C');"
            "INSERT INTO V_TA_Cpra_Vta VALUES ('   1', 'Contado', 0, NULL), ('   2', 'Cuenta corriente', 5, 'V'),"
            " ('   4', 'Pago a proveedores', 0, 'C');"
            // The saved selections, as far as their pick list reads them,
            // beside a model voucher of another type that is no selection.
            "DELETE FROM V_CPTES_MODELO_CAB;"
            "INSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo, NOMBRE, DETALLE, TCDefault) VALUES"
            " (1, 'Taller', 'Pedido semanal', '@@@@'), (2, 'Obra', NULL, '@@@@'), (3, 'Factura', 'Tipo', 'FC');"));
    }

    // Makes a box the field being edited: the user brings its page to the
    // front and clicks into it. Leaving a price box reloads the list, which
    // brings the list's page back: then the user goes back to the box.
    static void edita(FrmConsArticulos& w, const char* dataField) {
        Ui::TextBox* box = w.Campo(QString::fromLatin1(dataField));
        ASSERT_NE(box, nullptr) << dataField;
        for (int vez = 0; vez < 2 && QApplication::focusWidget() != box; ++vez) {
            for (QWidget* hijo = box; hijo && hijo != &w; hijo = hijo->parentWidget()) {
                QWidget* pila = hijo->parentWidget();
                auto* pestanas = qobject_cast<QTabWidget*>(pila ? pila->parentWidget() : nullptr);
                if (pestanas && pestanas->indexOf(hijo) >= 0) pestanas->setCurrentWidget(hijo);
            }
            muestra(w);
            QTest::mouseClick(box, Qt::LeftButton);
        }
        ASSERT_EQ(QApplication::focusWidget(), box) << dataField;
    }
    // F5, the look-up's key, on whatever has the focus.
    static void pulsaF5(FrmConsArticulos& w) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : &w, Qt::Key_F5);
    }
    static void vaciaFiltros(FrmConsArticulos& w) {
        for (const char* f : {"DescripcionArticulo", "Codigo", "DescripcionRubro", "DescripcionTipo",
                              "DescripcionFamilia", "NombreProveedor", "CodigoArtProveedor"})
            escribe(w, f, QString());
    }

    // The next pick list: its rows are recorded (each row's texts joined
    // by "|"), then the first row holding `busca` is chosen, or the list is
    // closed without a choice when `busca` is empty.
    void elige(const QString& busca) {
        filas.clear();
        dialogos->modal([this, busca](QWidget& w) {
            auto* d = qobject_cast<Visor::DialogoSeleccion*>(&w);
            ASSERT_NE(d, nullptr);
            for (int f = 0; f < d->FilasVisibles(); ++f) {
                QStringList textos;
                for (int c = 0; c < 2; ++c) textos << d->Texto(f, c).trimmed();
                filas << textos.join(u'|');
            }
            auto* buscar = w.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
            if (busca.isEmpty()) {
                QTest::keyClick(buscar, Qt::Key_Escape);
                return;
            }
            QTest::keyClicks(buscar, busca);
            QTest::keyClick(buscar, Qt::Key_Return);
        });
    }

    QStringList filas;
};

TEST_F(Consultas, PickListsFillTheField) {
    FrmConsArticulos& w = abre();
    enum Modo { Stock, Ventas, Compras };
    const struct {
        const char* dataField;
        Modo modo;
        const char* busca;
        const char* sentencia;
        QStringList filas;  // "" any
        const char* texto;
    } casos[] = {
        {"Codigo", Stock, "12 mm", "select * from V_MA_ARTICULOS ", {}, "T12"},
        {"DescripcionArticulo", Stock, "10 mm", "select * from V_MA_ARTICULOS ", {}, "Tornillo de 10 mm"},
        // The family's description, not its id, goes into the filter.
        {"DescripcionFamilia",
         Stock,
         "filtros",
         "SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA",
         {"01|Mantenimiento", "0101|Filtros"},
         "Filtros"},
        {"NombreProveedor", Stock, "sur", "select * from vt_proveedores ", {}, "Ferretería Sur"},
        {"DescripcionRubro", Stock, "elec", "select * from V_TA_RUBROS ", {}, "Electricidad"},
        {"DescripcionTipo", Stock, "acme", "select * from V_ta_tipoarticulo ", {}, "Acme"},
        // Sale conditions: those for sales or for anything.
        {"CVENTA",
         Stock,
         "corriente",
         "select DESCRIPCION,IDCOND_CPRA_VTA from V_TA_Cpra_Vta  WHERE (HABILITADOPARA = 'V' OR HABILITADOPARA IS "
         "NULL)",
         {"Contado|1", "Cuenta corriente|2"},
         "   2"},
        // Price lists of the window's mode; all of them in the stock mode.
        {"LISTA",
         Stock,
         "mostrador",
         "SELECT NOMBRE,IDLISTA FROM V_MA_PRECIOSCAB ORDER BY NOMBRE",
         {"Compra Acme|3", "Lista general|1", "Venta mostrador|2"},
         "   2"},
        {"LISTA",
         Ventas,
         "mostrador",
         "SELECT NOMBRE,IDLISTA FROM V_MA_PRECIOSCAB WHERE (TIPOLISTA = 'V') ORDER BY NOMBRE",
         {"Venta mostrador|2"},
         "   2"},
        {"LISTA",
         Compras,
         "acme",
         "SELECT NOMBRE,IDLISTA FROM V_MA_PRECIOSCAB WHERE (TIPOLISTA = 'C') ORDER BY NOMBRE",
         {"Compra Acme|3"},
         "   3"},
        {"NOMBRE",
         Stock,
         "taller",
         "select nombre,detalle from v_cptes_modelo_cab where TCDefault = '@@@@' order by nombre",
         {"Obra|", "Taller|Pedido semanal"},
         "Taller"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.dataField) + " " + c.busca);
        vaciaFiltros(w);
        w.EsVentas = c.modo == Ventas;
        w.EsCompras = c.modo == Compras;
        w.EsStock = c.modo == Stock;
        edita(w, c.dataField);
        elige(QString::fromUtf8(c.busca));
        pulsaF5(w);
        EXPECT_EQ(dialogos->pendingAnswers(), 0);
        EXPECT_EQ(gVisorConsultas().Sentencia(), QString::fromUtf8(c.sentencia));
        if (!c.filas.isEmpty()) {
            EXPECT_EQ(filas, c.filas);
        }
        EXPECT_EQ(campo(w, c.dataField), QString::fromUtf8(c.texto));
    }
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(Consultas, FilledFiltersRunTheSearchInsteadOfAList) {
    FrmConsArticulos& w = abre();
    const struct {
        const char* campo;                           // the field being edited
        std::pair<const char*, const char*> filtro;  // a filter holding text
        bool busca;                                  // the search runs, no list
    } casos[] = {
        {"Codigo", {"DescripcionArticulo", "tornillo"}, true},
        {"DescripcionArticulo", {"DescripcionRubro", "bulo"}, true},
        {"DescripcionFamilia", {"Codigo", "T1"}, true},
        {"NombreProveedor", {"DescripcionArticulo", "x"}, true},
        {"DescripcionRubro", {"DescripcionTipo", "acme"}, true},
        // Blanks count as text.
        {"DescripcionTipo", {"CodigoArtProveedor", "  "}, true},
        // Outside the search fields the frame plays no part.
        {"CVENTA", {"DescripcionArticulo", "tornillo"}, false},
        {"LISTA", {"DescripcionArticulo", "tornillo"}, false},
        {"NOMBRE", {"DescripcionArticulo", "tornillo"}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        vaciaFiltros(w);
        escribe(w, c.filtro.first, QString::fromUtf8(c.filtro.second));
        // A list of the articles without a rubro, which a search replaces.
        cargaCategoria(w, QStringLiteral("NULL"));
        const QString consulta = w.ultimaConsulta();
        const QString antes = campo(w, c.campo);
        // The field's focus handler called, not the focus moved: on the user's
        // path the pick list takes the focus from a price box, and leaving one
        // reloads the list, so the last query could no longer tell whether
        // the search ran. F5 then asks, where the focus stays.
        w.txtFields_GotFocus(AyudaFormulario::IndiceCampo(QString::fromLatin1(c.campo), w.txtFields));
        if (!c.busca) elige(QString());
        pulsaF5(w);
        EXPECT_EQ(dialogos->pendingAnswers(), 0);
        EXPECT_EQ(w.ultimaConsulta() != consulta, c.busca);
        if (c.busca) {
            EXPECT_EQ(campo(w, c.campo), antes);
        }
    }
    // The search is the filter frame's: only the matching articles are listed.
    vaciaFiltros(w);
    escribe(w, "DescripcionArticulo", QStringLiteral("12 mm"));
    edita(w, "Codigo");
    pulsaF5(w);
    EXPECT_EQ(codigos(w), QStringList({"T12"}));
    EXPECT_TRUE(w.ultimaConsulta().contains("Descripcion like '%12 mm%'"));
}

TEST_F(Consultas, NoChoiceEmptiesTheFieldAndFieldsWithoutATableAreLeftAlone) {
    FrmConsArticulos& w = abre();
    // Before any field was edited there is nothing to fill.
    muestra(w);
    pulsaF5(w);
    // Closed without a choice: the field is emptied.
    for (const char* dataField : {"CVENTA", "LISTA", "NOMBRE"}) {
        SCOPED_TRACE(dataField);
        escribe(w, dataField, QStringLiteral("1"));
        edita(w, dataField);
        elige(QString());
        pulsaF5(w);
        EXPECT_EQ(dialogos->pendingAnswers(), 0);
        EXPECT_EQ(campo(w, dataField), "");
    }
    // No table behind the field: nothing opens and nothing changes.
    for (const char* dataField : {"CLASE", "DETALLE", "CodigoArtProveedor"}) {
        SCOPED_TRACE(dataField);
        vaciaFiltros(w);
        escribe(w, dataField, QStringLiteral("7"));
        edita(w, dataField);
        EXPECT_FALSE(w.CmdConsultar->isEnabled());
        pulsaF5(w);
        EXPECT_EQ(campo(w, dataField), "7");
    }
}

TEST_F(Consultas, AFailureIsShownAndTheWindowStays) {
    FrmConsArticulos& w = abre();
    base().script(QStringLiteral("DROP TABLE VT_PROVEEDORES;"));
    gConexion().Desconecta();
    gConexion().Conecta(false);
    vaciaFiltros(w);
    edita(w, "NombreProveedor");
    // F5 and the button: the look-up's failure is shown, nothing else happens.
    dialogos->answers({Ui::vbOK, Ui::vbOK});
    pulsaF5(w);
    w.CmdConsultar->setEnabled(true);
    w.CmdConsultar->click();
    ASSERT_EQ(dialogos->boxes().size(), 2u);
    EXPECT_TRUE(dialogos->boxes()[0].title.endsWith(" - Form_KeyDown"));
    EXPECT_TRUE(dialogos->boxes()[1].title.endsWith(" - CmdConsultar_Click"));
    for (const auto& caja : dialogos->boxes()) {
        EXPECT_EQ(caja.buttons, Ui::vbOKOnly);
        EXPECT_TRUE(caja.text.contains("VT_PROVEEDORES", Qt::CaseInsensitive)) << caja.text.toStdString();
    }
    EXPECT_TRUE(FrmConsArticulos::existe());
    EXPECT_EQ(campo(w, "NombreProveedor"), "");
}

TEST_F(Consultas, RelatedProgramsGetTheArticle) {
    const QString salida = base().folder() + QStringLiteral("/salida.txt");
    creaEco(ModGlobal::CarpetaPrograma() + QStringLiteral("/FichaStock"), salida);
    creaEco(ModGlobal::CarpetaPrograma() + QStringLiteral("/MaestroArticulos"), salida);
    FrmConsArticulos& w = abre();
    escribe(w, "LISTA", QString());
    cargaCategoria(w, QString());
    ASSERT_EQ(codigos(w), QStringList({"T10", "T12"}));

    enum Eleccion { Ninguna, Segundo };
    const struct {
        bool ficha;
        const char* detalle;  // TxtOculto
        Eleccion eleccion;
        const char* parametro;
    } casos[] = {
        {true, " T10 ", Segundo, "@IDARTICULO=T10"},  // the detail's article comes first
        {false, "T10", Ninguna, "@IdArticulo=T10"},
        {true, "", Segundo, "@IDARTICULO=T12"},   // else the list's selected one
        {false, "", Ninguna, "@IdArticulo=T10"},  // with none selected, the first
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.parametro);
        QFile::remove(salida);
        w.TxtOculto->setText(QString::fromLatin1(c.detalle));
        w.ListView1->clearSelection();
        w.ListView1->setCurrentItem(nullptr);
        if (c.eleccion == Segundo) w.ListView1->ListItems().Item(2).setSelected(true);
        (c.ficha ? w.CmdFichaStock : w.CmdMaestroart)->click();
        const QString linea = leeSalida(salida);
        EXPECT_TRUE(linea.startsWith(QStringLiteral("1\n ; @server=local; @dbname=demo;"))) << linea.toStdString();
        EXPECT_TRUE(linea.contains(QStringLiteral("; @ParametroAdicional=") + QString::fromLatin1(c.parametro) +
                                   QStringLiteral("; omra@ ;")))
            << linea.toStdString();
    }
    EXPECT_TRUE(dialogos->boxes().empty());

    // Nothing to start from: an empty list and no article in the detail.
    cargaCategoria(w, QStringLiteral("NINGUNO"));
    ASSERT_EQ(w.ListView1->ListItems().Count(), 0);
    w.TxtOculto->setText(QString());
    QFile::remove(salida);
    dialogos->answers({Ui::vbOK, Ui::vbOK});
    w.CmdFichaStock->click();
    w.CmdMaestroart->click();
    ASSERT_EQ(dialogos->boxes().size(), 2u);
    for (const auto& caja : dialogos->boxes()) {
        EXPECT_EQ(caja.text, "Cargue los articulos para continuar");
        EXPECT_EQ(caja.title, "Aviso al Operador");
        EXPECT_EQ(caja.style, Ui::vbCritical);
    }
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(salida));
}

}  // namespace
