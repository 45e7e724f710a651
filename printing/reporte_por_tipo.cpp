/*
 * Settles the report a voucher's type prints on, the rows it selects and the formulas it shows,
 * all written into the caller's EstadoImpresion. FormulasEncabezado adds the company's header
 * formulas; ReporteDelTipo finds the type in a table of families and runs that entry through a
 * Familias helper, whose nr asks NombreReporte for the files. FormulasEncabezado and several
 * families test Reporte as a report name, and nr replaces it with a file, so those tests have to
 * come first.
 */
#include "common/globals.h"
#include "common/numeros.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/report/motor_reportes.h"
#include "printing/estado_impresion.h"

#include <functional>
#include <vector>

namespace ModGlobal::Impresion {

namespace {

bool Es(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The texts a family builds its selection and report from.
struct Textos {
    QString Id;  // the trimmed voucher id
    QString T4;  // the type fitted to 4
    QString TL;  // the voucher's report name: type, "-", letter
    QString K;   // this workstation as the reports' auxiliary view keeps it
    QString G;   // the workstation key
};

class Familias {
public:
    Familias(EstadoImpresion& e) : e_(e) {
        t_.Id = e.IdComprobante.trimmed();
        t_.T4 = Utilidades::FormateaCodigo(e.TC, 4);
        t_.TL = e.TC + QLatin1Char('-') + e.Letra;
        t_.K = DatosEquipo::NombreEquipo() + QLatin1Char('|') + DatosEquipo::UsuarioWindows();
        t_.G = gClaveEquipo;
    }

    // A condition joined to the selection.
    void agrega(const QString& condicion) {
        // The joining word is left out while nothing is selected yet. No parentheses are added, so
        // a condition containing OR has to bring its own.
        e_.FormulaSeleccion += (e_.FormulaSeleccion.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ")) + condicion;
    }
    // A condition on the voucher itself, left out when the caller selects the whole type.
    void agregaDelComprobante(const QString& condicion) {
        if (!e_.SinFiltroComprobante) agrega(condicion);
    }
    void reemplaza(const QString& seleccion) { e_.FormulaSeleccion = seleccion; }
    // Sets the first sort field and leaves later ones alone. The empty entry goes in first because
    // index 0 must exist before it is assigned.
    void orden(const QString& campo) {
        if (e_.CamposOrden.isEmpty()) e_.CamposOrden << QString();
        e_.CamposOrden[0] = campo;
    }
    // The report files of a name.
    void nr(const QString& nombre, const QString& equipo = QString(), const QString& id = QString()) {
        // Overwrites Reporte, so the name the caller asked for is gone afterwards. The first
        // family in the table is the one that passes an id, which NombreReporte uses for the RM-R
        // layout and to find an electronic voucher.
        e_.Reporte = NombreReporte(nombre, equipo, &e_.Archivos, id);
    }
    bool reporteEs(std::initializer_list<const char*> nombres) const {
        for (const char* n : nombres)
            if (e_.Reporte == QLatin1String(n)) return true;
        return false;
    }
    // Whether the caller asked for a withholding certificate. It must be asked before nr, after
    // which Reporte no longer holds the bare name.
    bool retencion() const { return reporteEs({"RETIGAN", "RETIBR", "RETIVA", "RETSUSS"}); }

    EstadoImpresion& e_;
    Textos t_;
};

// One table entry: the voucher types it serves and what is done for them. The function receives
// the helper as an argument and captures nothing, so one static table can serve every call.
struct Familia {
    QStringList tipos;
    std::function<void(Familias&)> aplica;
};

const std::vector<Familia>& TablaFamilias() {
    // Built on the first call and kept. The search stops at the first entry that lists the type,
    // so a type added to two entries would use the earlier one.
    static const std::vector<Familia> tabla = {
        {{"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC", "REC"},
         [](Familias& f) {
             const Textos& t = f.t_;
             f.agrega(QStringLiteral(" {V_MV_CPTE.TC} = '") + t.T4 + QLatin1Char('\''));
             // Id, complement and auxiliary-view user go together: selecting the whole type drops
             // all three. IdComplemento stands without quotes, so it has to hold the text of a
             // number.
             f.agregaDelComprobante(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + t.Id +
                                    QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + f.e_.IdComplemento +
                                    QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + t.K + QLatin1Char('\''));
             const bool segunda = f.e_.Reporte.trimmed() == QLatin1String("OT2");
             f.nr(t.TL, QString(), t.Id);
             // The second layout of a work order: the same file with "2" before its extension.
             if (segunda) {
                 // "OT-X.rpt" loses its last four characters and becomes "OT-X2.rpt", which counts
                 // on the files ending in a four-character extension.
                 const auto dos = [](const QString& archivo) -> QString { return archivo.left(archivo.length() - 4) + QStringLiteral("2.rpt"); };
                 f.e_.Reporte = dos(f.e_.Reporte);
                 for (QString& a : f.e_.Archivos) a = dos(a);
             }
         }},
        {{"OP"},
         [](Familias& f) {
             f.agrega(QStringLiteral(" {V_MV_CPTE.TC} = '") + f.t_.T4 + QLatin1Char('\''));
             f.agregaDelComprobante(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + f.t_.Id + QStringLiteral("' "));
             f.orden(QStringLiteral("+{V_Mv_CpteInsumos.Id}"));
             f.nr(f.t_.TL);
         }},
        {{"PE"},
         [](Familias& f) {
             f.orden(QString());
             f.nr(QStringLiteral("FermiatPE"));
         }},
        {{"IR"},
         [](Familias& f) {
             f.agrega(QStringLiteral(" {V_MV_STOCK.TC} = 'IR'"));
             f.agregaDelComprobante(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + f.t_.Id + QStringLiteral("' "));
             f.orden(QString());
             f.nr(QStringLiteral("IR-OC"));
         }},
        {{"PEC"},
         [](Familias& f) {
             // The condition names type PE, so the code is written out instead of taken from TC.
             // The id applies even when the whole type is selected, since agrega does not look at
             // SinFiltroComprobante. The next three entries build the same selection for other
             // layouts.
             f.agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + f.t_.Id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'PE'"));
             f.nr(QStringLiteral("COMANDA"));
             // The order copy goes to the printer when that is its configured place.
             MotorReportes& motor = gMotorReportes();
             if (Es(f.e_.DestinoDefault, "Impresora")) {
                 f.e_.Destino = qint16(MotorReportes::DestinoImpresora);
                 motor.setDestino(MotorReportes::DestinoImpresora);
             } else {
                 motor.setDestino(MotorReportes::DestinoPantalla);
             }
         }},
        {{"PECO"},
         [](Familias& f) {
             f.agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + f.t_.Id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'PE'"));
             f.nr(QStringLiteral("COMANDA_COCINA"));
         }},
        {{"PEBA"},
         [](Familias& f) {
             f.agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + f.t_.Id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'PE'"));
             f.nr(QStringLiteral("COMANDA_BAR"));
         }},
        {{"PEBR"},
         [](Familias& f) {
             f.agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + f.t_.Id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'PE'"));
             f.nr(QStringLiteral("COMANDA_BAR2"));
         }},
        {{"T3"},
         [](Familias& f) {
             // When the whole type is selected, the caller's selection stays as it came; otherwise
             // it is replaced by one on type OT.
             if (!f.e_.SinFiltroComprobante)
                 f.reemplaza(QStringLiteral("({v_mv_cpte.tc} = 'OT') and (") + QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") +
                             f.t_.Id + QStringLiteral("' ") + QStringLiteral(")"));
             // A filled workstation key makes NombreReporte look up the plain name, skipping the
             // row kept for this machine and user.
             f.nr(QStringLiteral("RP_MV_3ros"), f.t_.G);
         }},
        {{"LQ"},
         [](Familias& f) {
             f.reemplaza(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + f.t_.Id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'OT'"));
             f.nr(QStringLiteral("RP_Liq_Com"), f.t_.G);
         }},
        {{"STK5", "STK7"},
         [](Familias& f) {
             if (!f.reporteEs({"STK5CLIENTE"})) f.nr(f.t_.TL);
         }},
        {{"OPG"},
         [](Familias& f) {
             f.reemplaza(QStringLiteral("{V_MV_CPTE.TC} = '") + f.t_.T4 + QLatin1Char('\''));
             // Tested before nr, while Reporte still holds the caller's name. Any other OPG print
             // resolves no file here and keeps Reporte as it came.
             if (f.retencion()) {
                 // A withholding certificate of the payment.
                 f.nr(f.t_.TL);
                 f.agregaDelComprobante(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + f.t_.Id + QLatin1Char('\'') +
                                        QStringLiteral(" and {AUX_MV_CPTE.USUARIO} = '") + f.t_.G + QLatin1Char('\''));
             } else {
                 f.agregaDelComprobante(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + f.t_.Id + QLatin1Char('\''));
             }
         }},
        {{"PG", "PGFP"},
         [](Familias& f) {
             if (f.retencion()) {
                 // Certificates select auxiliary rows under the workstation key, where the other
                 // prints of these types read V_MV_CPTE.
                 f.reemplaza(QStringLiteral("{AUX_MV_CPTE.TC} = '") + f.t_.T4 + QLatin1Char('\''));
                 f.agrega(QStringLiteral("{AUX_MV_CPTE.USUARIO} = '") + f.t_.G + QLatin1Char('\''));
                 f.agregaDelComprobante(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + f.t_.Id +
                                        QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + f.e_.IdComplemento);
                 // Without a row of its own this name falls back on OPG-X or PG-X in
                 // NombreReporte, whose test for "LiqOpg" ignores case.
                 f.nr(QStringLiteral("LiqOPG"));
             } else {
                 f.reemplaza(QStringLiteral("{V_MV_CPTE.TC} = '") + f.t_.T4 + QLatin1Char('\''));
                 f.agregaDelComprobante(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + f.t_.Id + QLatin1Char('\''));
                 // The argument refers to Reporte itself. That works because nr assigns the result
                 // after NombreReporte has returned, so the name is intact during the search.
                 f.nr(f.e_.Reporte);
             }
         }},
        {{"CB", "CBCT", "CBFP"},
         [](Familias& f) {
             f.agrega(QStringLiteral(" {AUX_MV_CPTE.TC} = '") + f.t_.T4 + QLatin1Char('\''));
             f.agrega(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + f.t_.Id +
                      QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + f.e_.IdComplemento);
             f.agrega(QStringLiteral(" {AUX_MV_CPTE.USUARIO} = '") + f.t_.G + QLatin1Char('\''));
             // Replaces the whole sort list with one empty entry, where orden would keep the later
             // fields.
             f.e_.CamposOrden = QStringList{QString()};
             f.nr(f.t_.TL);
         }},
        {{"AutOt"},
         [](Familias& f) {
             f.agrega(QStringLiteral(" {V_MV_CPTE.TC} = '") + Utilidades::FormateaCodigo(QStringLiteral("OT"), 4) + QLatin1Char('\''));
             f.agregaDelComprobante(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + f.t_.Id +
                                    QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + f.e_.IdComplemento +
                                    QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + f.t_.K + QLatin1Char('\''));
             f.orden(QStringLiteral("+{Aux_Mv_Cpte.ID}"));
             f.nr(QStringLiteral("AutOT"));
             // Every copy prints on the main file, whatever files NombreReporte had given them.
             f.e_.Archivos.fill(f.e_.Reporte);
         }},
        {{"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"},
         [](Familias& f) {
             f.nr(f.t_.TL);
             // The type is compared trimmed here, not fitted to 4 as in the V_MV_CPTE families
             // that use T4.
             f.agrega(QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '") + f.t_.Id + QStringLiteral("' AND {C_MV_CPTE.TC} = '") +
                      f.e_.TC.trimmed() + QLatin1Char('\''));
         }},
    };
    return tabla;
}

}  // namespace

// Adds the company's name, address and tax formulas, then the caller's own. Stock types get none
// of them, the additional ones included.
void FormulasEncabezado(EstadoImpresion& e) {
    if (e.TipoDeStock) return;
    QString calle, numero, piso, departamento, localidad, cpostal, telefono;
    // Each setting is read in a step of its own, so a failure that is passed over leaves just that
    // text empty. "Sur", "120", "3" and "B" make Direccion = 'Sur 120  3 B'.
    e.paso([&] { calle = Cfg(QStringLiteral("CALLE")); });
    e.paso([&] { numero = Cfg(QStringLiteral("NUMERO")); });
    e.paso([&] { piso = Cfg(QStringLiteral("PISO")); });
    e.paso([&] { departamento = Cfg(QStringLiteral("Departamento")); });
    e.paso([&] { localidad = Cfg(QStringLiteral("LOCALIDAD")); });
    e.paso([&] { cpostal = Cfg(QStringLiteral("CPOSTAL")); });
    e.paso([&] { telefono = Cfg(QStringLiteral("TELEFONO")); });
    // Kept for the third-party and settlement prints.
    e.Direcciones = {
        QStringLiteral("Direccion = '") + calle + QLatin1Char(' ') + numero + QStringLiteral("  ") + piso + QLatin1Char(' ') +
            departamento + QLatin1Char('\''),
        QStringLiteral("Localidad= '") + localidad + QLatin1Char('\''),
        QStringLiteral("CodigoPostal= '") + cpostal + QLatin1Char('\''),
        QStringLiteral("Telefono= 'Telefono:") + telefono.trimmed() + QLatin1Char('\''),
    };
    if (e.TC != QLatin1String("IR")) {
        e.AgregaFormula(QStringLiteral("NombreEmpresa = '") + e.RazonSocial + QLatin1Char('\''));
        for (const QString& f : e.Direcciones) e.AgregaFormula(f);
    }
    // The tests need Reporte as a bare name; once ReporteDelTipo has put a file path there, none
    // of these names matches.
    const QString reporte = e.Reporte.trimmed();
    if (reporte != QLatin1String("STK5") && reporte != QLatin1String("STK7") && reporte != QLatin1String("RMC") &&
        reporte != QLatin1String("STK5CLIENTE") && e.TC != QLatin1String("T3") && e.TC != QLatin1String("IR")) {
        QString condicion;
        e.paso([&] {
            condicion = Utilidades::ValorCampoTexto(gConexion().BuscaValor(
                QStringLiteral("TA_CONDIVA"), Cfg(QStringLiteral("CONDIVA")), QStringLiteral("DESCRIPCION"), QStringLiteral("Codigo")));
        });
        e.AgregaFormula(QStringLiteral("Condicion IVA= 'IVA:") + condicion + QLatin1Char('\''));
        e.AgregaFormula(QStringLiteral("CUIT= 'CUIT:") + e.Cuit + QLatin1Char('\''));
    }
    for (const QString& f : e.FormulasAdicionales) e.AgregaFormula(f);
}

// Works in up to three parts on the same state: the stock selection, the type's family and the
// payment line. A stock type still goes through the family search, so if its type is listed that
// family works on top of the stock selection.
void ReporteDelTipo(EstadoImpresion& e) {
    Familias f(e);
    // Stock vouchers select their movement rows.
    if (e.TipoDeStock) {
        f.agrega(QStringLiteral(" {V_MV_STOCK.TC} = '") + e.TC + QLatin1Char('\''));
        f.agregaDelComprobante(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + f.t_.Id + QStringLiteral("' "));
        f.orden(QString());
        e.paso([&] { f.nr(QStringLiteral("STK5")); });
    }
    // The first family the type belongs to decides; other types keep what they have.
    const QString tipo = e.TC.trimmed();
    for (const Familia& familia : TablaFamilias()) {
        bool es = false;
        // Whole codes are compared without regard to case: "fc" finds the first family, while
        // "FCX" finds none.
        for (const QString& t : familia.tipos) es = es || Es(tipo, qPrintable(t));
        if (!es) continue;
        e.paso([&] { familia.aplica(f); });
        break;
    }
    // Invoices say how they were paid.
    if (e.TC == QLatin1String("FC") || e.TC == QLatin1String("FP")) {
        Moneda efectivo, tarjeta;
        QString descEfectivo, descTarjeta;
        // If this step fails and is passed over, the payment line is still added, with whatever
        // the amounts and texts hold by then.
        e.paso([&] { ObtieneMediosDePago(e.TC, e.IdComprobante, efectivo, tarjeta, descEfectivo, descTarjeta); });
        // The cash amount is written in every case, while a zero card amount is left out.
        e.AgregaFormula(QStringLiteral("PieDePagina = 'Su pago: ") + descEfectivo + QLatin1Char(' ') +
                        Numeros::TextoPorDefecto(efectivo) + QLatin1Char(' ') + descTarjeta + QLatin1Char(' ') +
                        (tarjeta == Moneda() ? QString() : Numeros::TextoPorDefecto(tarjeta)) + QLatin1Char('\''));
    }
}

}  // namespace ModGlobal::Impresion
