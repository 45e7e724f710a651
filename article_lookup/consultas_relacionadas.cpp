// The "Consulta" command (F5), which helps fill the field being edited from
// a pick list of its table or runs the filter search, and the buttons that
// start the suite's stock-card and article-master programs for an article.
#include <QPushButton>

#include "article_lookup/frm_cons_articulos.h"
#include "common/def_qconsulta.h"
#include "common/globals.h"
#include "common/globals_visor.h"
#include "common/menu_exes.h"
#include "common/utilidades.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/list_view.h"
#include "platform/ui/text_box.h"

namespace {

// The Tag of the description filter box: a marker that names no table, so
// F5 there lists the articles by description.
const QString kMarcaDescripcion = QStringLiteral("DescripcionArticulo");

// The filter boxes, by DataField: text in any of them turns F5 in a search
// field into the filter search.
const char* const kFiltros[] = {"DescripcionArticulo", "Codigo",          "DescripcionRubro",  "DescripcionTipo",
                                "DescripcionFamilia",  "NombreProveedor", "CodigoArtProveedor"};

bool esIgual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Shows the pick list of a view or a statement and returns the key column of
// the chosen row ("" when the list was closed without a choice). Without a
// title of its own the list is titled after what it reads.
QString eligeDe(const QString& campoClave, const QString& origen, bool familias = false,
                const QString& titulo = QString()) {
    Visor::VisorConsultas& visor = gVisorConsultas();
    visor.setCampoClave(campoClave);
    visor.Muestra(origen, nullptr, QString(), QString(), QString(), QString(), familias ? -1 : 0, titulo);
    return visor.Seleccion();
}

// The suite's table look-up of a table, listing only the rows the condition
// keeps; the key of the chosen row.
QString consultaTabla(const QString& tabla, const QString& condicion) {
    QString t = tabla, descripcion, clave, extra;
    Def_QConsulta::ConsultaTabla(t, descripcion, clave, extra, true, condicion);
    return clave;
}

}  // namespace

const QString FrmConsArticulos::ProgramaFichaStock = QStringLiteral("FichaStock");
const QString FrmConsArticulos::ProgramaMaestroArticulos = QStringLiteral("MaestroArticulos");

void FrmConsArticulos::conectaConsultas() {
    connect(CmdConsultar, &QPushButton::clicked, this,
            [this] { sinCaida(QStringLiteral("CmdConsultar_Click"), [this] { CmdConsultar_Click(); }); });
    connect(CmdFichaStock, &QPushButton::clicked, this,
            [this] { sinCaida(QStringLiteral("CmdFichaStock_Click"), [this] { CmdFichaStock_Click(); }); });
    connect(CmdMaestroart, &QPushButton::clicked, this,
            [this] { sinCaida(QStringLiteral("CmdMaestroart_Click"), [this] { CmdMaestroart_Click(); }); });
    connect(CmdExpExcel, &QPushButton::clicked, this,
            [this] { sinCaida(QStringLiteral("CmdExpExcel_Click"), [this] { CmdExpExcel_Click(); }); });
}

void FrmConsArticulos::sinCaida(const QString& evento, const std::function<void()>& accion) {
    try {
        accion();
    } catch (const AppError& e) {
        Utilidades::MuestraError(e, Ui::vbOKOnly | Ui::vbCritical, evento);
    } catch (const std::exception& e) {
        Utilidades::MuestraError(AppError::from(e), Ui::vbOKOnly | Ui::vbCritical, evento);
    }
}

void FrmConsArticulos::CmdConsultar_Click() {
    // Nothing to fill before any field has been edited.
    Ui::TextBox* campo = ControlActivo.data();
    if (!campo) return;

    // Blanks count as text: a filter holding only blanks fills the frame.
    QString filtros;
    for (const char* dataField : kFiltros)
        if (Ui::TextBox* box = Campo(QString::fromLatin1(dataField))) filtros += box->Text();
    const bool hayFiltros = !filtros.isEmpty();

    const QString tag = campo->Tag().trimmed();
    auto es = [&tag](const char* nombre) { return esIgual(tag, nombre); };
    const bool esDescripcion = tag.compare(kMarcaDescripcion, Qt::CaseInsensitive) == 0;

    // In a search field (the basket's code cell among them) a filled filter
    // frame means the user is searching: the search runs instead of a list.
    const bool campoDeBusqueda = esDescripcion || es("V_MA_ARTICULOS") || es("V_TA_FAMILIAS") || es("VT_PROVEEDORES") ||
                                 es("V_TA_RUBROS") || es("V_ta_tipoarticulo");
    if (campoDeBusqueda && hayFiltros) {
        CmdBuscar_Click();
        return;
    }

    QString resultado;

    if (es("V_CPTES_MODELO_CAB")) {
        resultado =
            eligeDe(QStringLiteral("nombre"), ConsultaSelecciones, false, QStringLiteral("Selecciones guardadas"));
        // The basket's lines are kept aside before the chosen selection is
        // loaded, and come back after it; a list closed without a choice
        // loads nothing and keeps nothing aside.
        if (!resultado.trimmed().isEmpty()) ObtieneArt(*MSFlexGrid2, true);
    } else if (esDescripcion) {
        resultado = eligeDe(QStringLiteral("Descripcion"), QStringLiteral("V_MA_ARTICULOS"));
    } else if (es("V_MA_ARTICULOS")) {
        resultado = eligeDe(QStringLiteral("IDARTICULO"), QStringLiteral("V_MA_ARTICULOS"));
    } else if (es("V_TA_FAMILIAS")) {
        const QString familia =
            eligeDe(QStringLiteral("IdFAmilia"),
                    QStringLiteral("SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA"), true);
        // The filter searches by description: the family's, not its id.
        resultado = gConexion()
                        .BuscaValor(QStringLiteral("v_ta_familias"), familia, QStringLiteral("Descripcion"),
                                    QStringLiteral("idfamilia"), 8, QString())
                        .toString();
    } else if (es("VT_PROVEEDORES")) {
        resultado = eligeDe(QStringLiteral("Razon_Social"), QStringLiteral("vt_proveedores"));
    } else if (es("V_TA_RUBROS") || es("V_ta_tipoarticulo")) {
        resultado = eligeDe(QStringLiteral("DESCRIPCION"), tag);
    } else if (es("V_TA_Cpra_Vta")) {
        // Only the conditions enabled for sales, or for anything.
        resultado = consultaTabla(tag, QStringLiteral(" WHERE (HABILITADOPARA = 'V' OR HABILITADOPARA IS NULL)"));
    } else if (es("V_MA_PRECIOSCAB")) {
        // The price lists of the window's mode; every list in the stock mode.
        QString sql;
        if (EsVentas)
            sql = QStringLiteral("SELECT NOMBRE,IDLISTA FROM V_MA_PRECIOSCAB WHERE (TIPOLISTA = 'V') ORDER BY NOMBRE");
        else if (EsCompras)
            sql = QStringLiteral("SELECT NOMBRE,IDLISTA FROM V_MA_PRECIOSCAB WHERE (TIPOLISTA = 'C') ORDER BY NOMBRE");
        else
            sql = QStringLiteral("SELECT NOMBRE,IDLISTA FROM V_MA_PRECIOSCAB ORDER BY NOMBRE");
        resultado = eligeDe(QStringLiteral("IDLISTA"), sql);
    } else if (!tag.isEmpty()) {
        // The basket's price-list, unit and depot cells.
        resultado = consultaTabla(tag, QString());
    } else {
        return;
    }

    // The chosen value (empty when none was chosen) goes through the field's
    // own Enter handling, which checks it and moves on.
    campo->setText(resultado);
    int enter = Ui::vbKeyReturn;
    if (esIgual(campo->Name(), "txtFields")) {
        txtFields_KeyDown(campo->Index(), enter, 0);
        ObtieneArt(*MSFlexGrid2, false);
    } else if (esIgual(campo->Name(), "txtEdit2")) {
        campo->setVisible(true);
        campo->setFocus();
        txtEdit2_KeyDown(enter, 0);
    }
}

// ---------------------------------------------------------------- related programs

void FrmConsArticulos::CmdFichaStock_Click() {
    abreProgramaRelacionado(ProgramaFichaStock, QStringLiteral("@IDARTICULO="));
}

void FrmConsArticulos::CmdMaestroart_Click() {
    abreProgramaRelacionado(ProgramaMaestroArticulos, QStringLiteral("@IdArticulo="));
}

void FrmConsArticulos::abreProgramaRelacionado(const QString& programa, const QString& clave) {
    QString articulo = TxtOculto->Text().trimmed();
    if (articulo.isEmpty()) {
        if (ListView1->ListItems().Count() == 0) {
            Ui::MsgBox(QStringLiteral("Cargue los articulos para continuar"), Ui::vbCritical,
                       QStringLiteral("Aviso al Operador"));
            return;
        }
        // A list without a selection stands on its first article.
        Ui::ListItem item = ListView1->SelectedItem();
        if (item.isNull()) item = ListView1->ListItems().Item(1);
        articulo = item.Text().trimmed();
    }
    QString parametro = clave + articulo;
    qint32 proceso = 0;
    ModGlobal::MenuExes(QStringLiteral("SHELL:") + programa, parametro, proceso);
}
