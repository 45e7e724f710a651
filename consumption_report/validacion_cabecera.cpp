// The rules of the report's header boxes (date, number, depot, technician,
// stock reason) and the keys of those boxes.

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/regional.h"
#include "common/utilidades.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "numbering/ast.h"
#include "numbering/clave_comprobante.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "stock_posting/tomado_comprobante.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/grilla_parte.h"

namespace {

bool esIgual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Whether a data name has a rule below, worked out once for each of the few
// data names the window's boxes and columns have: a save asks it of every
// cell of its lines, whose columns have none.
bool tieneRegla(const QString& dato) {
    static QHash<QString, bool> vistos;
    auto it = vistos.constFind(dato);
    if (it == vistos.cend()) {
        bool regla = false;
        for (const char* nombre : {"FECHA", "SUCURSAL", "NUMERO", "LETRA", "IdTecnico", "IdDeposito", "IdMotivoStock"})
            regla = regla || esIgual(dato, nombre);
        it = vistos.insert(dato, regla);
    }
    return *it;
}

QString literal(const QString& valor) { return Db::ConexionBD::FormateaLiteral(valor, QStringLiteral("'")); }

// The code tables of the header: a code fits its column of 4 characters, and
// a typed "1" is the stored "   1".
bool buscaCodigo(const char* vista, const char* campoClave, const QString& codigo, const char* campoDescripcion,
                 QString& descripcion) {
    if (codigo.size() > 4) return false;
    Db::RecordsetPtr rs;
    const bool hay = gConexion().BuscaRegistro(QString::fromLatin1(vista), Utilidades::FormateaCodigo(codigo, 4),
                                               QString::fromLatin1(campoClave), rs, 8);
    if (hay) descripcion = Utilidades::ValorCampoTexto(rs->Fields(QString::fromLatin1(campoDescripcion))).trimmed();
    gConexion().CierraRecordset(rs);
    return hay;
}

// Whether consumption reports are stored under the branch.
bool hayPartesEnSucursal(qint64 sucursal) {
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(QStringLiteral("SELECT TOP 1 ID FROM V_MV_STOCK WHERE TC = ") +
                                  literal(Utilidades::FormateaCodigo(QStringLiteral("PE"), 4)) +
                                  QStringLiteral(" AND IDCOMPROBANTE >= ") + literal(ast::Clave::Sucursal(sucursal)) +
                                  QStringLiteral(" AND IDCOMPROBANTE < ") + literal(ast::Clave::Sucursal(sucursal + 1)),
                              rs);
    const bool hay = !rs->Eof();
    gConexion().CierraRecordset(rs);
    return hay;
}

QString sinTalonario(qint64 sucursal) {
    return QStringLiteral("La sucursal ") + ast::Clave::Sucursal(sucursal) +
           QStringLiteral(" no corresponde a ningún talonario del comprobante PE.");
}

}  // namespace

void FrmMvFermiat::MuestraDescripcion(QLabel* Etiqueta, const QString& Texto) {
    Etiqueta->setText(Texto);
    Etiqueta->setToolTip(Texto == u"..." ? QString() : Texto);
}

bool FrmMvFermiat::cabeceraConRegla(const QString& dato) { return tieneRegla(dato); }

QString FrmMvFermiat::validaCabecera(const QString& dato, Ui::TextBox& campo) {
    // Orden, Complemento, the search boxes, the remarks and the cells without
    // a rule of their own pass as they are.
    if (!tieneRegla(dato)) return {};
    const QString texto = textoDe(campo).trimmed();
    QString descripcion;

    if (esIgual(dato, "FECHA")) {
        // A date as the workstation writes dates; the save stores it through the same reading.
        return ModGlobal::EsFecha(texto) ? QString() : QStringLiteral("La Fecha Ingresada no es válida!!!");
    }
    // The branch and the number are plain digits, shown zero-filled; what
    // reads as no part of a voucher key (a sign, a dash, a point, a letter,
    // zero) is refused here, where it was typed.
    if (esIgual(dato, "SUCURSAL")) {
        const std::optional<qint64> sucursal = ast::Clave::ParteNumerica(texto, 9999);
        if (!sucursal) return ast::Clave::RechazoSucursal(texto);
        ponTexto(campo, ast::Clave::Sucursal(*sucursal));
        // A branch no book issues names no report, unless reports are stored
        // under it: those may be corrected.
        if (!ast::SucursalDeTalonario(QStringLiteral("PE"), *sucursal) && !hayPartesEnSucursal(*sucursal))
            return sinTalonario(*sucursal);
        return {};
    }
    if (esIgual(dato, "NUMERO")) {
        const std::optional<qint64> numero = ast::Clave::ParteNumerica(texto, ast::Clave::NumeroMaximo);
        if (!numero) return ast::Clave::RechazoNumero(texto);
        ponTexto(campo, ast::Clave::Numero8(*numero));
        return {};
    }
    if (esIgual(dato, "LETRA")) return validaNumeroParte();
    if (esIgual(dato, "IdTecnico")) {
        if (texto.isEmpty()) return {};
        if (!buscaCodigo("V_TA_Tecnicos", "IdTecnico", texto, "Nombre", descripcion))
            return QStringLiteral("El Codigo Informada no Existe!!!");
        MuestraDescripcion(LblTecnico, descripcion);
        return {};
    }
    if (esIgual(dato, "IdDeposito")) {
        if (!buscaCodigo("V_TA_Deposito", "IdDeposito", texto, "Descripcion", descripcion)) {
            MuestraDescripcion(LblDescDeposito, QStringLiteral("..."));
            return QStringLiteral("El Deposito Informado es Inexistente");
        }
        MuestraDescripcion(LblDescDeposito, descripcion);
        return {};
    }
    if (esIgual(dato, "IdMotivoStock")) {
        if (texto.isEmpty()) return QStringLiteral("Debe Informar el Motivo de Stock");
        if (!buscaCodigo("V_TA_MotivoStock", "IdMotivoStock", texto, "Descripcion", descripcion)) {
            MuestraDescripcion(lblMotivoStock, QStringLiteral("..."));
            return QStringLiteral("El Motivo de Stock es Inexistente");
        }
        MuestraDescripcion(lblMotivoStock, descripcion);
        return {};
    }
    return {};
}

ast::Clave::NumeroLeido FrmMvFermiat::numeroLeido() const {
    auto texto = [this](const char* dataField) {
        const Ui::TextBox* box = Campo(QString::fromLatin1(dataField));
        return box ? box->text() : QString();
    };
    return ast::Clave::LeeNumero(texto("SUCURSAL"), texto("NUMERO"), texto("LETRA"));
}

QString FrmMvFermiat::numeroDeCabecera() const { return numeroLeido().clave; }

bool FrmMvFermiat::esNumeroPropuesto(const QString& clave) const {
    return !numeroTipeado_ && !numeroPropuesto_.isEmpty() && clave == numeroPropuesto_;
}

// The report number tells a new report from a stored one: the stored rows
// of that number become the form recordset, which a save replaces.
QString FrmMvFermiat::validaNumeroParte() {
    const ast::Clave::NumeroLeido leido = numeroLeido();
    const QString& numero = leido.clave;
    // Another number, even one refused below, ends the stored header the
    // boxes were given: typed back later, that report's header comes again.
    if (!validandoParaGrabar_ && numero != cabeceraCargada_) cabeceraCargada_.clear();
    // The letter is shown as the key stores it.
    Ui::TextBox* letra = Campo(QStringLiteral("LETRA"));
    if (const std::optional<QString> l = ast::Clave::Letra(letra ? letra->text() : QString()))
        if (letra && letra->text() != *l) letra->setText(*l);
    // Until the look-up has answered, the window replaces no stored report.
    Modifica = false;
    Clase().ComprobanteReemplazado.reset();
    // Only a number that reads as a key names a report: any other is
    // refused here, before a save could store the report under it. The box
    // of the part that cannot be read takes the focus, to be put right.
    if (!leido.valido()) {
        const char* parte = leido.rechazada == ast::Clave::NumeroLeido::Parte::Sucursal ? "SUCURSAL"
                            : leido.rechazada == ast::Clave::NumeroLeido::Parte::Numero ? "NUMERO"
                                                                                        : "LETRA";
        if (Ui::TextBox* box = Campo(QString::fromLatin1(parte)); box && box != letra && !validandoParaGrabar_)
            box->setFocus();
        return leido.rechazo;
    }
    // The number the window proposed, untouched, stays a new report's:
    // another workstation that has saved under it since is no report to
    // replace (the save then takes the next free number). A number typed,
    // even the proposed one, names the report stored under it, whoever
    // stored it.
    if (esNumeroPropuesto(numero)) {
        Nuevo = true;
        cabeceraCargada_.clear();
        return {};
    }
    const QString donde = QStringLiteral(" WHERE IDCOMPROBANTE = ") + literal(numero) +
                          QStringLiteral(" AND IDCOMPLEMENTO = 0 AND TC = ") +
                          literal(Utilidades::FormateaCodigo(QStringLiteral("PE"), 4));
    const bool hay = gConexion().BuscaRegistro(QStringLiteral("V_MV_Stock"), QString(), QStringLiteral("IDCOMPROBANTE"),
                                               RsFormulario, 8, donde, false);
    if (!hay) {
        Nuevo = true;
        cabeceraCargada_.clear();
        // A new report takes its number from a book of its branch.
        const qint64 sucursal = ast::Clave::Numero(numero.left(4));
        if (!ast::SucursalDeTalonario(QStringLiteral("PE"), sucursal))
            return sinTalonario(sucursal) + QStringLiteral(" Un parte nuevo no puede numerarse en ella.");
        return {};
    }
    // A kit's components are stored as "PE" rows too, under a number of
    // their own and with the report they belong to as their origin: such a
    // number is no report, and saving over it would destroy them.
    for (RsFormulario->MoveFirst(); !RsFormulario->Eof(); RsFormulario->MoveNext()) {
        const QString tcOrigen = Utilidades::ValorCampoTexto(RsFormulario->Fields(QStringLiteral("TC_Origen")));
        if (tcOrigen.trimmed().compare(QLatin1String("PE"), Qt::CaseInsensitive) != 0) continue;
        const QString parte =
            Utilidades::ValorCampoTexto(RsFormulario->Fields(QStringLiteral("IdComprobante_Origen"))).trimmed();
        Nuevo = false;
        return QStringLiteral("El número ") + numero.left(4) + u'-' + numero.mid(4, 8) + u'-' + numero.mid(12) +
               QStringLiteral(" guarda los insumos de los kits del parte ") + parte.left(4) + u'-' + parte.mid(4, 8) +
               u'-' + parte.mid(12) + QStringLiteral(": no es un parte. Informe otro número.");
    }
    RsFormulario->MoveFirst();
    leeGuardado();
    // The stored report's header comes back with its number, once: what the
    // storekeeper changes there afterwards is what the correction stores.
    // The save's own check of the boxes changes none of them: the screen is
    // what is saved, and the replace question names a date that differs.
    if (!validandoParaGrabar_ && numero != cabeceraCargada_) {
        cargaCabecera();
        cabeceraCargada_ = numero;
    }
    RsFormulario->MoveFirst();
    // What the stored report took is stock its correction may take again.
    Clase().ComprobanteReemplazado =
        std::make_shared<const Stock::TomadoComprobante>(Stock::TomadoComprobante::Lee(QStringLiteral("PE"), numero));
    Modifica = true;
    Nuevo = false;
    Baja = false;
    if (Utilidades::ValorCampo(RsFormulario->Fields(QStringLiteral("Anulado")), false).toBool()) avisaAnulado(numero);
    return {};
}

QString FrmMvFermiat::vinculoOrden(const QString& tc, const QString& idComprobante, const QString& linea) {
    return tc.trimmed().toCaseFolded() + u'|' + idComprobante.trimmed().toCaseFolded() + u'|' +
           QString::number(qint64(GrillaParte::numeroCelda(linea)));
}

// What the replace question says of the stored report: its date, how many
// lines it holds, whether it is annulled and which work-order lines it
// issued. A line issued from several lots or serial numbers is stored as
// consecutive rows of one article, depot, unit and work-order line, and
// counts once.
void FrmMvFermiat::leeGuardado() {
    struct Fila {
        double secuencia;
        QString clave;
    };
    std::vector<Fila> filas;
    fechaGuardada_ = QDate();
    filasGuardadas_ = filasAnuladas_ = 0;
    vinculosGuardados_.clear();
    auto texto = [this](const char* campo) {
        return Utilidades::ValorCampoTexto(RsFormulario->Fields(QString::fromLatin1(campo))).trimmed().toCaseFolded();
    };
    for (RsFormulario->MoveFirst(); !RsFormulario->Eof(); RsFormulario->MoveNext()) {
        if (!fechaGuardada_.isValid())
            fechaGuardada_ = RsFormulario->Fields(QStringLiteral("Fecha")).toDateTime().date();
        ++filasGuardadas_;
        if (Utilidades::ValorCampo(RsFormulario->Fields(QStringLiteral("Anulado")), false).toBool()) ++filasAnuladas_;
        const QString tcOrigen = texto("Tc_Origen");
        const QString origen = texto("IdComprobante_Origen");
        if (!tcOrigen.isEmpty() && !origen.isEmpty()) {
            const QString id = origen.toUpper();
            QString orden = id.left(4) + u'-' + id.mid(4, 8) + u'-' + id.mid(12);
            if (tcOrigen.compare(QLatin1String("OT"), Qt::CaseInsensitive) != 0)
                orden = tcOrigen.toUpper() + u' ' + orden;
            vinculosGuardados_.emplace_back(vinculoOrden(tcOrigen, origen, texto("Id_Origen")), orden);
        }
        filas.push_back({Utilidades::ValorCampoNumero(RsFormulario->Fields(QStringLiteral("Secuencia"))),
                         QStringList{texto("IdArticulo"), texto("IdDeposito"), texto("IdUnidad"), texto("Tc_Origen"),
                                     texto("IdComprobante_Origen"), texto("Id_Origen")}
                             .join(u'|')});
    }
    std::stable_sort(filas.begin(), filas.end(),
                     [](const Fila& a, const Fila& b) { return a.secuencia < b.secuencia; });
    lineasGuardadas_ = 0;
    for (size_t i = 0; i < filas.size(); ++i)
        if (i == 0 || filas[i].clave != filas[i - 1].clave) ++lineasGuardadas_;
}

// The header of the stored report in the form recordset: its date, depot,
// stock reason, technician and remarks, with the names beside the codes.
void FrmMvFermiat::cargaCabecera() {
    RsFormulario->MoveFirst();
    auto valor = [this](const char* campo) {
        return Utilidades::ValorCampoTexto(RsFormulario->Fields(QString::fromLatin1(campo)));
    };
    auto pon = [this](const char* dataField, const QString& texto) {
        if (Ui::TextBox* box = Campo(QString::fromLatin1(dataField))) box->setText(texto);
    };
    const QDate fecha = RsFormulario->Fields(QStringLiteral("Fecha")).toDateTime().date();
    if (fecha.isValid()) pon("FECHA", Regional::TextoFechaCorta(fecha));
    pon("IdDeposito", valor("IdDeposito").trimmed());
    pon("IdMotivoStock", valor("IdMotivoStock").trimmed());
    pon("IdTecnico", valor("IdTecnico").trimmed());
    QString observaciones = valor("ControladoPor");
    while (observaciones.endsWith(u' ')) observaciones.chop(1);
    pon("ControladoPor", observaciones);
    // The names follow the codes, as when the codes are typed; a code the
    // tables no longer hold is refused when the report is saved.
    for (QLabel* l : {LblDescDeposito, lblMotivoStock, LblTecnico}) MuestraDescripcion(l, QStringLiteral("..."));
    for (const char* dataField : {"IdDeposito", "IdMotivoStock", "IdTecnico"})
        if (Ui::TextBox* box = Campo(QString::fromLatin1(dataField)))
            validaCabecera(QString::fromLatin1(dataField), *box);
}

// The warning on the number of an annulled report names who annulled it, from
// the report's last audit row. It refuses nothing.
void FrmMvFermiat::avisaAnulado(const QString& numero) {
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(QStringLiteral("SELECT TOP 1 PC, Usuario, SYSTEMUSER, FECHAHORA FROM V_MV_cpteACCIONES "
                                             "WHERE IDCOMPROBANTE = ") +
                                  literal(numero) + QStringLiteral(" AND TC = ") + literal(QStringLiteral("PE")) +
                                  QStringLiteral(" ORDER BY ID DESC"),
                              rs);
    QString aviso = QStringLiteral("El Comprobante Fue Anulado Previamente ");
    if (!rs->Eof()) {
        auto valor = [&](const char* campo) {
            return Utilidades::ValorCampoTexto(rs->Fields(QString::fromLatin1(campo))).trimmed();
        };
        aviso = QStringLiteral("El Comprobante Fue Anulado Previamente en la Terminal ") + valor("PC") +
                QStringLiteral(" Por el Usuario de Red") + valor("Usuario") + QStringLiteral(" (") +
                valor("SYSTEMUSER") + QStringLiteral(")") + QStringLiteral(" el ") + valor("FECHAHORA");
    }
    gConexion().CierraRecordset(rs);
    Ui::MsgBox(aviso, Ui::vbOKOnly | Ui::vbCritical, QStringLiteral("Aviso al operador"));
}

// ---------------------------------------------------------------- header keys

void FrmMvFermiat::txtFields_GotFocus(int Index) { ControlActivo = txtFields.item(Index); }

void FrmMvFermiat::txtFields_KeyDown(int Index, int& KeyCode, int Shift) {
    if (!AyudaFormulario::EsTeclaNavegacion(KeyCode)) return;
    Ui::TextBox* box = txtFields.item(Index);
    if (!box) return;
    CampoValida(*box);
    if (HayError) {
        // A refused value keeps the focus, whichever key tried to leave it.
        KeyCode = 0;
        return;
    }
    if (box == campoReabierto_) {
        KeyCode = 0;
        cierraCabecera();
        return;
    }
    const int tecla = KeyCode;
    // Tab moves by itself; the other navigation keys move here.
    if (tecla == Ui::vbKeyTab) return;
    KeyCode = 0;
    AyudaFormulario::Navega(tecla, Shift, box);
}

void FrmMvFermiat::tabEnCabecera(int& KeyCode, int Shift) {
    // Tab moves the focus before the box sees the key: the window's key
    // preview hands it to the box's own key handler first.
    auto* box = qobject_cast<Ui::TextBox*>(QApplication::focusWidget());
    if (!box || txtFields.item(box->Index()) != box) return;
    txtFields_KeyDown(box->Index(), KeyCode, Shift);
}

void FrmMvFermiat::reabreCabecera(Ui::TextBox& campo) {
    // In header mode the box is reachable already.
    if (!MSFlexGrid2->isEnabled()) return;
    if (QWidget* marco = campo.parentWidget(); marco && marco != this) marco->setEnabled(true);
    campoReabierto_ = &campo;
    campo.setFocus();
}

void FrmMvFermiat::cierraCabecera() {
    Ui::TextBox* campo = campoReabierto_;
    campoReabierto_ = nullptr;
    if (!campo || !MSFlexGrid2->isEnabled()) return;
    if (QWidget* marco = campo->parentWidget(); marco && marco != this) marco->setEnabled(false);
    MSFlexGrid2->setFocus();
}

void FrmMvFermiat::txtFields_KeyPress(int Index, int& KeyAscii) {
    const Ui::TextBox* box = txtFields.item(Index);
    if (!box) return;
    // Remarks boxes take any character.
    if (box->DataField().trimmed().left(3).compare(QLatin1String("OBS"), Qt::CaseInsensitive) == 0) return;
    AyudaFormulario::FiltraTecla(*box, KeyAscii);
}
