// The rules of the report's header boxes (date, number, depot, technician,
// stock reason) and the keys of those boxes.

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/regional.h"
#include "common/utilidades.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "numbering/clave_comprobante.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "stock_posting/tomado_comprobante.h"
#include "voucher_class/cls_cmn_cptes.h"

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

// A whole number zero-filled to at least `ancho` digits, its sign in front.
QString conCeros(qint64 numero, int ancho) {
    const QString digitos = QString::number(numero < 0 ? -numero : numero).rightJustified(ancho, u'0');
    return numero < 0 ? u'-' + digitos : digitos;
}

// The number a whole text is, written with a point or with the region's
// decimal separator; false when the text is anything else.
bool leeNumero(const QString& texto, double& numero) {
    QString t = texto;
    t.replace(Regional::SeparadorDecimal(), u'.');
    bool ok = false;
    numero = t.toDouble(&ok);
    return ok && std::isfinite(numero);
}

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

}  // namespace

void FrmMvFermiat::MuestraDescripcion(QLabel* Etiqueta, const QString& Texto) {
    Etiqueta->setText(Texto);
    Etiqueta->setToolTip(Texto == u"..." ? QString() : Texto);
}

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
    if (esIgual(dato, "SUCURSAL") || esIgual(dato, "NUMERO")) {
        double numero = 0;
        if (!texto.isEmpty() && leeNumero(texto, numero))
            ponTexto(campo, conCeros(std::llround(numero), esIgual(dato, "SUCURSAL") ? 4 : 8));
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

QString FrmMvFermiat::numeroDeCabecera() const {
    auto texto = [this](const char* dataField) {
        const Ui::TextBox* box = Campo(QString::fromLatin1(dataField));
        return box ? box->text() : QString();
    };
    return QString(conCeros(Utilidades::ValorEntero(texto("SUCURSAL")), 4) +
                   conCeros(Utilidades::ValorEntero(texto("NUMERO")), 8) + texto("LETRA").trimmed())
        .trimmed();
}

// The report number tells a new report from a stored one: the stored rows
// of that number become the form recordset, which a save replaces.
QString FrmMvFermiat::validaNumeroParte() {
    // Only a letter a book can issue names a report: any other is refused
    // here, before a save could store the report under it.
    const QString numero = numeroDeCabecera();
    // Another number, even one refused below, ends the stored header the
    // boxes were given: typed back later, that report's header comes again.
    if (!validandoParaGrabar_ && numero.compare(cabeceraCargada_, Qt::CaseInsensitive) != 0) cabeceraCargada_.clear();
    const Ui::TextBox* letra = Campo(QStringLiteral("LETRA"));
    if (!ast::Clave::Letra(letra ? letra->text() : QString()))
        return QStringLiteral("La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M");
    // Until the look-up has answered, the window replaces no stored report.
    Modifica = false;
    Clase().ComprobanteReemplazado.reset();
    // The number the window proposed stays a new report's: another
    // workstation that has saved under it since is no report to replace
    // (the save then takes the next free number).
    if (!numeroPropuesto_.isEmpty() && numero.compare(numeroPropuesto_, Qt::CaseInsensitive) == 0) {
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
    if (!validandoParaGrabar_ && numero.compare(cabeceraCargada_, Qt::CaseInsensitive) != 0) {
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

// What the replace question says of the stored report: its date and how
// many lines it holds. A line issued from several lots or serial numbers is
// stored as consecutive rows of one article, depot, unit and work-order line,
// and counts once.
void FrmMvFermiat::leeGuardado() {
    struct Fila {
        double secuencia;
        QString clave;
    };
    std::vector<Fila> filas;
    fechaGuardada_ = QDate();
    auto texto = [this](const char* campo) {
        return Utilidades::ValorCampoTexto(RsFormulario->Fields(QString::fromLatin1(campo))).trimmed().toCaseFolded();
    };
    for (RsFormulario->MoveFirst(); !RsFormulario->Eof(); RsFormulario->MoveNext()) {
        if (!fechaGuardada_.isValid())
            fechaGuardada_ = RsFormulario->Fields(QStringLiteral("Fecha")).toDateTime().date();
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
