/*
 * Prints one voucher by carrying its data in an EstadoImpresion through a fixed chain of steps.
 * Accounting vouchers leave early, with their entries printed instead. For the others, company,
 * letter, printer, copies and report file are settled first, then the destination sends the job to
 * an order ticket, to the report copies or to neither. Later steps override values set by earlier
 * ones, the copy count above all, so their order matters. An Abandono ends the job quietly:
 * nothing after it runs and the caller gets no sign of it.
 */
#include "printing/imprimir_comprobante.h"

#include "common/globals.h"
#include "common/maneja_error.h"
#include "common/numeros.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/report/motor_reportes.h"
#include "printing/estado_impresion.h"
#include "printing/imprime_en_comandera.h"

namespace ModGlobal {

using namespace Impresion;

namespace {

// Created empty on first use; while it is empty, ImprimeTicket uses the built-in order printer.
ImpresoraTickets& impresoraTickets() {
    static ImpresoraTickets impresora;
    return impresora;
}

// Ignores case but not spaces, so a value with a trailing blank does not match.
bool Es(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

bool EnLista(const QString& valor, std::initializer_list<const char*> lista) {
    for (const char* v : lista)
        if (Es(valor, v)) return true;
    return false;
}

// True when the voucher type has a row for that system. The system name goes into the condition
// exactly as written, so pass only fixed words such as "STOCK"; the type goes through L.
bool TieneSistema(const QString& tc, const char* sistema) {
    Db::RecordsetPtr rs;
    return gConexion().BuscaRegistro(QStringLiteral("V_TA_CPTE"), QString(), QStringLiteral("CODIGO"), rs, 8,
                                     QStringLiteral("CODIGO=") + L(tc) + QStringLiteral(" AND SISTEMA='") +
                                         QLatin1String(sistema) + QLatin1Char('\''));
}

// The order ticket of the voucher: kitchen and bar orders are tickets of
// their "PE" voucher.
void ImprimeTicket(const EstadoImpresion& e) {
    // "PECO" becomes "PE" with cocina set, "PEBA" and "PEBR" become "PE" with barra set. Any other
    // type starting with "PE", such as "PEC", becomes "PE" with neither flag and so gets the
    // priced ticket. These tests are case-sensitive.
    QString tc = e.TC;
    bool cocina = false, barra = false;
    if (e.TC.left(2) == QLatin1String("PE")) {
        tc = QStringLiteral("PE");
        cocina = e.TC == QLatin1String("PECO");
        barra = e.TC == QLatin1String("PEBA") || e.TC == QLatin1String("PEBR");
    }
    const ImpresoraTickets& propia = impresoraTickets();
    if (propia)
        propia(tc, e.IdComprobante, e.DestinoDefault, cocina, barra);
    else
        ModImprimeEnComandera::ImprimeEnComandera(tc, e.IdComprobante, e.DestinoDefault, cocina, barra);
}

}  // namespace

// An empty function brings the built-in order printer back.
void setImpresoraTickets(ImpresoraTickets impresora) { impresoraTickets() = std::move(impresora); }

void ImprimirComprobante(QString& TC, QString& IdComprobante, QString& IdComplemento, QString& Reporte,
                         QStringList& CamposOrden, QString& FormulaSeleccion, QStringList& FormulasAdicionales,
                         qint16& Destino, bool& SinFiltroComprobante, QString& Fecha, QString& Formulario,
                         bool& EsContable, bool& UnaCopia) {
    AvisosDeArchivos avisos;
    EstadoImpresion e(CamposOrden, FormulaSeleccion, Destino, EsContable,
                      Pasos(ReportaConManejaError(QStringLiteral("ImprimirComprobante"))));
    e.TC = TC;
    e.IdComprobante = IdComprobante;
    e.IdComplemento = IdComplemento;
    e.Reporte = Reporte;
    e.ReportePedido = Reporte;
    e.FormulasAdicionales = FormulasAdicionales;
    e.SinFiltroComprobante = SinFiltroComprobante;
    e.Fecha = Fecha;
    e.Formulario = Formulario;
    e.UnaCopia = UnaCopia;
    MotorReportes& motor = gMotorReportes();
    try {
        // The flag is only ever raised: a true from the caller stays true whatever the table says.
        // NCPE and RN count as accounting even without a CONTABLE row.
        e.paso([&] {
            if (TieneSistema(TC, "CONTABLE") || EnLista(TC, {"NCPE", "RN"})) EsContable = true;
        });
        e.paso([&] { e.TipoDeStock = TieneSistema(TC, "STOCK"); });

        // Accounting vouchers print their entries instead.
        if (EsContable) {
            e.paso([&] {
                ImprimeAsientosComprobante(TC, IdComprobante, Fecha,
                                           Es(Formulario, "Asientos con Centro de Costo"));
            });
            return;
        }

        // The company of the header: the voucher's business unit where the type has one.
        QString unidad;
        // The unit stays empty for types not listed here and for a voucher without a row, and the
        // company lookup below then receives that empty text.
        if (EnLista(TC, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC", "CB", "CBFP",
                         "CBCT", "OPG", "PG", "REC"}))
            e.paso([&] {
                Db::RecordsetPtr rs;
                gConexion().AbreRecordset(QStringLiteral("Select UNegocio from v_mv_cpte WHERE TC = ") + L(TC) +
                                              QStringLiteral(" AND IDCOMPROBANTE = ") + L(IdComprobante),
                                          rs);
                unidad = rs->Eof() ? QString() : Utilidades::ValorCampoTexto(rs->Fields(0));
                gConexion().CierraRecordset(rs);
            });
        e.paso([&] { ObtieneRazonSocialCuit(unidad, e.RazonSocial, e.Cuit); });

        FormulasEncabezado(e);

        // The id holds four characters of branch, eight of number and one of letter:
        // "000100001234B" gives "B". A shorter id gives an empty letter.
        e.Letra = IdComprobante.mid(12, 1);
        // PEC shares the print settings of PE; other types are looked up under their own code.
        e.paso([&] {
            QString usuario;
            ObtieneImpresoraComprobante(TC == QLatin1String("PEC") ? QStringLiteral("PE") : TC, e.Letra, e.Impresora,
                                        e.CantCopias, e.CantLineas, e.DestinoDefault, usuario);
        });
        // An electronic voucher takes its copies from copias_efactura instead of the printer
        // settings, so this has to follow the step above. A setting that reads as 0 gives one
        // copy.
        e.paso([&] {
            Db::RecordsetPtr rs;
            if (gConexion().BuscaRegistro(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), QString(), QStringLiteral("TC"), rs, 8,
                                          QStringLiteral(" TC=") + L(TC) + QStringLiteral(" AND IDCOMPROBANTE=") +
                                              L(IdComprobante))) {
                e.CantCopias = Numeros::AEntero16(Numeros::Val(Cfg(QStringLiteral("copias_efactura"))));
                if (e.CantCopias == 0) e.CantCopias = 1;
                e.EsElectronico = true;
            }
        });
        // Comes after both sources of the copy count so that the caller's single copy wins.
        if (UnaCopia) e.CantCopias = 1;

        ReporteDelTipo(e);

        e.paso([&] { motor.setFormulas(e.Formulas); });

        // Where the print goes: the configured place when the caller asks for
        // it; with no place configured the caller's choice on the engine stays.
        if (Destino == -1) {
            // A place that matches none of these, such as "Comandera :Bar", leaves Destino at -1
            // and the engine's current destination is taken below. Destino belongs to the caller,
            // who sees the resolved value.
            if (Es(e.DestinoDefault, "Pantalla") || Es(e.DestinoDefault, "Ninguno"))
                Destino = qint16(MotorReportes::DestinoPantalla);
            else if (Es(e.DestinoDefault, "Impresora"))
                Destino = qint16(MotorReportes::DestinoImpresora);
            else if (Es(e.DestinoDefault, "E-M@ail"))
                Destino = qint16(MotorReportes::DestinoCorreo);
        }
        if (Destino == -1) Destino = qint16(motor.Destino());
        e.paso([&] { motor.setDestino(Destino); });
        e.paso([&] { FijaImpresoraDelDestino(e.Impresora); });
        // Catches printer settings that hold 0 copies for a voucher that is not electronic.
        if (e.CantCopias == 0) e.CantCopias = 1;

        if (Es(e.DestinoDefault, "Selectivo") || Es(e.DestinoDefault, "Controlador Fiscal:")) {
            // Printed elsewhere.
        } else if (e.DestinoDefault.contains(QStringLiteral("Comandera"), Qt::CaseInsensitive)) {
            // The destination is matched by content because a printer name may follow the word;
            // ImprimeEnComandera strips "Comandera :" and looks up the rest.
            e.paso([&] { ImprimeTicket(e); });
        } else {
            ImprimeCopias(e);
        }
        // Runs after all three branches, even when nothing was printed here.
        e.paso([&] { motor.FinImpresion(30); });
    } catch (const Abandono&) {
    }
}

}  // namespace ModGlobal
