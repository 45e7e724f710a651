// Saved selections: a basket kept under a name as a model voucher of type
// "@@@@" (one header row and one row per line), loaded again by its name, and
// emptying the basket.

#include <algorithm>
#include <cmath>
#include <limits>

#include "article_basket/borrador_lineas.h"
#include "article_lookup/frm_cons_articulos.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/script_runner.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "voucher_class/cls_cmn_cptes.h"

using namespace BorradorLineas;

namespace {

const QString kCabecera = QStringLiteral("V_CPTES_MODELO_CAB");
const QString kDetalle = QStringLiteral("V_CPTES_MODELO_DET");

// A selection's id as the model tables hold it: a 16-bit number.
qint16 idSeleccion(const QVariant& valor) { return Numeros::AEntero16(Utilidades::ValorMoneda(valor)); }

const QString kTipoSeleccion = QStringLiteral("TCDefault = '@@@@'");

}  // namespace

const QString FrmConsArticulos::ConsultaSelecciones =
    QStringLiteral("select nombre,detalle from v_cptes_modelo_cab where ") + kTipoSeleccion +
    QStringLiteral(" order by nombre");

bool FrmConsArticulos::BuscaSeleccion(const QString& Nombre, Db::RecordsetPtr& rs) {
    // An empty key would make the look-up list every selection.
    const QString nombre = Nombre.trimmed();
    if (nombre.isEmpty()) {
        gConexion().CierraRecordset(rs);
        return false;
    }
    // The name is looked for as it is stored: whatever it says, its
    // apostrophes and the word NULL included.
    gConexion().AbreRecordset(QStringLiteral("SELECT * FROM v_cpteS_modelo_cab WHERE Nombre = ") +
                                  ModGlobal::LiteralTexto(nombre) + QStringLiteral(" AND (") + kTipoSeleccion + u')',
                              rs);
    return !rs->Eof();
}

QStringList FrmConsArticulos::lineasPropias() const {
    QStringList lineas;
    const Ui::FlexGrid& g = *MSFlexGrid2;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const QString codigo = g.TextMatrix(r, ColArticulo).trimmed();
        if (codigo.isEmpty() || recibidas_.contains(g.RowData(r))) continue;
        // A quantity is compared as the number it reads as.
        const Numeros::CantidadTecleada cantidad = Numeros::LeeCantidadTecleada(g.TextMatrix(r, ColCantidad));
        lineas << codigo.toUpper() + u'|' + g.TextMatrix(r, ColUnidad).trimmed().toUpper() + u'|' +
                      (cantidad.esNumero ? QString::number(cantidad.valor, 'g', 15)
                                         : g.TextMatrix(r, ColCantidad).trimmed());
    }
    return lineas;
}

void FrmConsArticulos::CmdGuardaBorrador_Click() { ActualizarDatos(); }

void FrmConsArticulos::ActualizarDatos() {
    // A quantity or code still open in its editor is what the storekeeper
    // sees in the line: it is taken first, as moving the cursor takes it,
    // and a value the cell refuses (told there) stops the save.
    if (!txtEdit2->isHidden()) {
        const int fila = MSFlexGrid2->Row(), columna = MSFlexGrid2->Col();
        const bool rechazada = columna == ColCantidad && !rechazoCantidad(*txtEdit2).isEmpty();
        ErrorValidacion = false;
        confirmaEditor(fila, columna);
        if (rechazada || ErrorValidacion) return;
    }
    ErrorValidacion = false;
    Ui::TextBox* nombre = Campo(QStringLiteral("NOMBRE"));
    Ui::TextBox* detalle = Campo(QStringLiteral("detalle"));
    if (nombre->text().trimmed().isEmpty()) {
        Ui::MsgBox(QStringLiteral("Debe asignarle un nombre para poder grabar"), Ui::vbInformation,
                   QStringLiteral("Aviso al operador"));
        return;
    }
    const Steps::Reporter base = Utilidades::ReportaCon(QStringLiteral("ACTUALIZAR DATOS"));
    const Steps::Reporter reporta = [this, &base](const AppError& e) {
        ErrorValidacion = true;
        return base(e);
    };
    Db::RecordsetPtr rs;
    bool reemplaza = false;
    qint16 id = 0;
    QString guardado;
    QStringList script;
    Ui::FlexGrid& g = *MSFlexGrid2;
    // The name and the notes are stored as typed: their apostrophes kept and
    // the word NULL a text, so that the name finds its selection again.
    const QString textoNombre = nombre->text().trimmed();
    const QString textoDetalle = detalle->text().trimmed();
    const bool sigue = Steps::run(
        {
            [&] { reemplaza = BuscaSeleccion(textoNombre, rs); },
            [&] {
                if (!reemplaza) return;
                id = idSeleccion(rs->Fields(QStringLiteral("IdCpteModelo")));
                guardado =
                    Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs->Fields(QStringLiteral("nombre")))).trimmed();
            },
            [&] { gConexion().CierraRecordset(rs); },
        },
        reporta);
    if (!sigue) return;
    // Names are one when they differ only in case: a selection spelt so is
    // replaced only when the storekeeper says so.
    if (reemplaza && guardado != textoNombre &&
        Ui::MsgBox(QStringLiteral("Ya hay una selección guardada con el nombre \"%1\": es el mismo nombre, porque "
                                  "no se distinguen mayúsculas de minúsculas.\n\n¿La reemplaza con este borrador, "
                                  "guardado como \"%2\"?")
                       .arg(guardado, textoNombre),
                   Ui::vbYesNo | Ui::vbQuestion | Ui::vbDefaultButton2,
                   QStringLiteral("Aviso al operador")) != Ui::vbYes) {
        Steps::runSkipping({[&] { nombre->setFocus(); }, [&] { nombre->selectAll(); }});
        return;
    }
    Steps::run(
        {
            [&] { script = QStringList{QString()}; },
            [&] {
                // A name already saved is replaced as a whole, under its own id.
                if (!reemplaza) return;
                script << QStringLiteral("DELETE V_CPTES_MODELO_CAB WHERE IdCpteModelo = ") + QString::number(id);
                script << QStringLiteral("DELETE V_CPTES_MODELO_DET WHERE IdCpteModelo = ") + QString::number(id);
            },
            [&] {
                if (reemplaza) return;
                const qint16 mayor = idSeleccion(gConexion().MaximoValor(kCabecera, QStringLiteral("IDCPTEMODELO")));
                if (mayor == std::numeric_limits<qint16>::max()) throw AppError(6, QStringLiteral("Overflow"));
                id = qint16(mayor + 1);
            },
            [&] {
                const QString clave = QString::number(id);
                ModGlobal::AgregaCampo(QStringLiteral("IdCpteModelo"), clave, QStringLiteral("@"), true);
                ModGlobal::gCamposPendientes.Agrega() = {QStringLiteral("nombre"),
                                                         ModGlobal::LiteralTexto(textoNombre)};
                ModGlobal::gCamposPendientes.Agrega() = {QStringLiteral("DETALLE"),
                                                         ModGlobal::LiteralTexto(textoDetalle)};
                ModGlobal::AgregaCampo(QStringLiteral("TCDefault"), QStringLiteral("@@@@"), QStringLiteral("'"), false);
                ModGlobal::AgregaCampo(QStringLiteral("DepositoOrigen"), QString(), QStringLiteral("'"), false);
                ModGlobal::AgregaCampo(QStringLiteral("DepositoDestino"), QString(), QStringLiteral("'"), false);
                ModGlobal::AgregaCampo(QStringLiteral("IdMotivoStock"), QString(), QStringLiteral("'"), false);
                ModGlobal::AgregaCampo(QStringLiteral("AnclarAlMenu"), QStringLiteral("0"), QStringLiteral("'"), false);
                ModGlobal::ArmaSentencia(ModGlobal::gCamposPendientes, script, kCabecera, false);
            },
            [&] {
                const QString clave = QString::number(id);
                for (int r = 1; r < g.Rows(); ++r) {
                    const QString codigo = g.TextMatrix(r, ColArticulo);
                    if (codigo.isEmpty()) continue;
                    ModGlobal::AgregaCampo(QStringLiteral("IdCpteModelo"), clave, QStringLiteral("@"), true);
                    ModGlobal::AgregaCampo(QStringLiteral("IdArticulo"),
                                           Utilidades::FormateaCodigo(codigo.trimmed(), 25), QStringLiteral("'"),
                                           false);
                    ModGlobal::AgregaCampo(QStringLiteral("Cantidad"), g.TextMatrix(r, ColCantidad).trimmed(),
                                           QStringLiteral("@"), false);
                    ModGlobal::AgregaCampo(QStringLiteral("IdUnidad"),
                                           Utilidades::FormateaCodigo(g.TextMatrix(r, ColUnidad).trimmed(), 4),
                                           QStringLiteral("'"), false);
                    ModGlobal::ArmaSentencia(ModGlobal::gCamposPendientes, script, kDetalle, false);
                }
            },
            [&] {
                // One transaction: a refused batch is rolled back whole, its
                // error row kept and its errors shown.
                bool hayError = false;
                long nativo = 0;
                QString ejecutado, texto;
                ModGlobal::GActualizarDatoScript(script, hayError, nativo, false, false, ejecutado, texto, true);
                if (hayError) {
                    ErrorValidacion = true;
                    return;
                }
                ModGlobal::ConfirmaTransacciones();
                // The basket's own lines are kept under the name now, and so
                // are the report's lines it holds.
                propiasGuardadas_ = lineasPropias();
                QSet<int>& recibidas = recibidasEnSeleccion_[id];
                recibidas.clear();
                for (int r = g.FixedRows(); r < g.Rows(); ++r)
                    if (!g.TextMatrix(r, ColArticulo).isEmpty() && recibidas_.contains(g.RowData(r)))
                        recibidas.insert(g.RowData(r));
            },
        },
        reporta);
}

void FrmConsArticulos::AsignarDatos2() {
    Ui::TextBox* nombre = Campo(QStringLiteral("NOMBRE"));
    Db::RecordsetPtr rs;
    bool encontrado = false;
    bool conLineas = false;
    qint16 id = 0;
    Ui::FlexGrid& g = *MSFlexGrid2;
    // A pick from the list has set the basket's lines aside and brings them
    // back itself. A name typed sets aside the lines the window handed over,
    // which are still the window's lines: emptied with the rest, they would
    // be taken out of the window when the basket is handed back.
    const bool apartadasPorLista = !ListaArticulos.isEmpty();
    bool apartadas = false, vaciada = false;
    Steps::run(
        {
            [&] { encontrado = BuscaSeleccion(nombre->text(), rs); },
            [&] {
                if (!encontrado || apartadasPorLista) return;
                apartaLineas(g, true);
                apartadas = true;
            },
            [&] {
                if (encontrado) AyudaFormulario::LlenaCampos(txtFields, *rs);
            },
            [&] {
                if (encontrado) id = idSeleccion(rs->Fields(QStringLiteral("IdCpteModelo")));
            },
            [&] { gConexion().CierraRecordset(rs); },
            [&] {
                if (!encontrado) return;
                InicializaGrids();
                vaciada = true;
            },
            [&] {
                if (!encontrado) return;
                gConexion().AbreRecordset(
                    QStringLiteral("select * from v_cptes_modelo_det where idcptemodelo = ") + QString::number(id), rs);
                conLineas = !rs->Eof();
            },
            [&] {
                if (!conLineas) return;
                bool primera = true;
                for (; !rs->Eof(); rs->MoveNext()) {
                    if (!primera) g.setRows(g.Rows() + 1);
                    primera = false;
                    const int fila = g.Rows() - 1;
                    g.setRow(fila);
                    const QString codigo =
                        Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs->Fields(QStringLiteral("IdArticulo"))))
                            .trimmed();
                    g.setTextMatrix(fila, ColArticulo, codigo);
                    // Each line is checked as if its code had been typed into
                    // the basket: the editor takes the code column's settings
                    // first, so that the length of the column last edited (a
                    // unit's four) does not cut the code.
                    ControlActivo = txtEdit2;
                    Clase().TextPropiedades(*txtEdit2, ColArticulo);
                    txtEdit2->setText(codigo);
                    CampoValida(*txtEdit2);
                    g.setTextMatrix(fila, ColUnidad,
                                    Utilidades::ValorCampoTexto(
                                        Utilidades::ValorCampo(rs->Fields(QStringLiteral("IdUnidad"))))
                                        .trimmed());
                    g.setTextMatrix(fila, ColCantidad,
                                    Numeros::TextoPorDefecto(std::abs(
                                        Utilidades::ValorMoneda(rs->Fields(QStringLiteral("Cantidad"))))));
                }
            },
            // A selection saved from this basket while it held the report's
            // lines holds them too: such a line is the report's line, not a
            // second one that would issue it twice.
            [&] {
                if (vaciada && apartadas) tomaApartadasIguales(g, recibidasEnSeleccion_.value(id));
            },
            // What the selection brought is saved; the lines set aside that
            // come back below are not.
            [&] {
                if (vaciada) propiasGuardadas_ = lineasPropias();
            },
            [&] { gConexion().CierraRecordset(rs); },
        },
        Utilidades::ReportaCon(QStringLiteral("Asignar Datos")));
    // Also after a failed load: the lines set aside never stay out of the
    // basket, nor come back into a basket that still holds them.
    if (!vaciada)
        descartaApartadas();
    else if (apartadas)
        ObtieneArt(g, false);
}

void FrmConsArticulos::CmdVaciar_Click() {
    QString pregunta = QStringLiteral("Esta seguro de vaciar los datos de la pantalla actual?");
    // Lines the report handed over that leave the basket leave the report
    // too when the basket is accepted: the storekeeper is told before.
    const QHash<int, int> recibidas = filasRecibidas();
    if (std::any_of(recibidas.cbegin(), recibidas.cend(),
                    [this](int fila) { return !MSFlexGrid2->TextMatrix(fila, ColArticulo).trimmed().isEmpty(); }))
        pregunta += QStringLiteral(
            "\n\nLos renglones que vinieron del parte también se quitarán del parte al "
            "aceptar el borrador.");
    if (Ui::MsgBox(pregunta, Ui::vbYesNo, QStringLiteral("Aviso al Operador!!!")) != Ui::vbYes) return;
    InicializaGrids();
    Campo(QStringLiteral("NOMBRE"))->setText(QString());
    Campo(QStringLiteral("DETALLE"))->setText(QString());
}
