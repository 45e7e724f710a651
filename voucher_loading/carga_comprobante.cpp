/*
 * Loads a stored voucher into the task, article and other-concept grids and hands back its header
 * recordset. AsignarDatosComprobante packs its arguments into Parametros and runs a Cargador,
 * whose ejecuta reads the settings, has preparaConsultas open the queries, runs the three stages
 * and closes the recordsets it does not return. Steps run through t, which lets the user abort,
 * retry or ignore a failure; leaving throws Abandono, caught in ejecuta. preparaConsultas comes
 * before the stages because it builds the shared table prefix and condition and opens the
 * recordsets.
 */
#include "voucher_loading/carga_comprobante.h"

#include <QCoreApplication>

#include "common/busca_articulo.h"
#include "common/conversiones.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/programas_suite.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "numbering/ast.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "voucher_class/cls_cmn_cptes.h"

namespace CargaComprobante {

QString ProgramaSoloRemitos() { return QStringLiteral("VentasRemitos"); }
QString ProgramaEntregasPendientes() { return QStringLiteral("EntregasPendientes"); }
QString ProgramaPedidosAFacturas() { return QStringLiteral("FacturaPedidos"); }
bool EsPrograma(const QString& nombre) { return ModGlobal::EsProgramaDe({nombre}); }

// Wraps one small step at a time, so that the user's answer concerns that step alone. A step
// passed over leaves its variables as they were, so later steps must cope with their initial
// values. When Steps::run reports that the user left, the exception unwinds through every nested
// call at once.
void Cargador::t(const std::function<void()>& paso) {
    const bool siguio = Steps::run({paso}, [](const AppError& error) {
        return Utilidades::MuestraError(error, Ui::vbAbortRetryIgnore | Ui::vbCritical,
                                        QStringLiteral("AsignarDatosPresupuesto"));
    });
    if (!siguio) throw Abandono{};
}

QVariant Cargador::campo(const Db::RecordsetPtr& rs, const char* nombre) {
    return Utilidades::ValorCampo(Utilidades::Abierto(rs).Fields(QLatin1String(nombre)));
}
QString Cargador::texto(const Db::RecordsetPtr& rs, const char* nombre) {
    return Utilidades::ValorCampoTexto(campo(rs, nombre)).trimmed();
}
// Gives a Moneda, so that prices are compared and multiplied in the money type; numero gives a
// plain double for factors such as a rate or a quantity.
Moneda Cargador::importe(const Db::RecordsetPtr& rs, const char* nombre) {
    return Utilidades::ValorNumerico(campo(rs, nombre));
}
double Cargador::numero(const Db::RecordsetPtr& rs, const char* nombre) {
    return Utilidades::ValorMoneda(campo(rs, nombre));
}
// Reads the field directly instead of through campo, so that the test sees the null the recordset
// holds.
bool Cargador::esNulo(const Db::RecordsetPtr& rs, const char* nombre) {
    return Utilidades::Abierto(rs).Fields(QLatin1String(nombre)).isNull();
}
// Null counts as false and a number other than 0 as true, so -1 and 1 mean the same.
bool Cargador::verdadero(const Db::RecordsetPtr& rs, const char* nombre) {
    const QVariant v = Utilidades::Abierto(rs).Fields(QLatin1String(nombre));
    return !v.isNull() && Utilidades::ValorMoneda(v) != 0;
}

// The row being filled is always the grid's last one, worked out again on each call: once a row is
// added, celda and leeCelda move on to it.
int Cargador::filaArticulo() const { return p.grillaArticulos->Rows() - 1; }
void Cargador::celda(int col, const QString& valor) { p.grillaArticulos->setTextMatrix(filaArticulo(), col, valor); }
QString Cargador::leeCelda(int col) const { return p.grillaArticulos->TextMatrix(filaArticulo(), col); }

Db::RecordsetPtr Cargador::ejecuta() {
    Db::ConexionBD& cn = gConexion();
    try {
        t([&] { preciosFinales = igual(ModGlobal::Cfg(QStringLiteral("PreciosFinales")), "SI"); });
        t([&] { descargaStockRemitos = igual(ModGlobal::Cfg(QStringLiteral("DescargaStockRemitos")), "SI"); });
        // Has to be read before preparaConsultas, which overwrites the caller's IdRepartoRM with
        // the header's IdReparto when the type is not of the purchases system.
        t([&] { signoOpuesto = *p.IdRepartoRM == -98; });

        // The printed line limit of the target voucher; the workstation of
        // the printer settings does not matter here.
        Db::RecordsetPtr rsImpresion;
        t([&] {
            cn.AbreRecordset(QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC=") +
                                 literal(p.CpteDestino) + QStringLiteral(" AND LETRA=") + literal(*p.LetraDestino) +
                                 QStringLiteral(" ORDER BY ID"),
                             rsImpresion);
        });
        t([&] {
            Db::Recordset& rs = Utilidades::Abierto(rsImpresion);
            // Without a settings row the limit becomes 9999; with one, its number is taken through
            // AEntero16.
            limiteLineas = rs.Eof()
                               ? qint16(9999)
                               : Numeros::AEntero16(Utilidades::ValorNumerico(
                                                        Utilidades::ValorCampo(rs.Fields(QStringLiteral("CantLineas"))))
                                                        .toDouble());
        });
        t([&] { cn.CierraRecordset(rsImpresion); });
        t([&] {
            entregaParcialRemito =
                ModGlobal::TextoABooleano(ModGlobal::Cfg(QStringLiteral("EntregaParcialRemito")), true);
        });

        preparaConsultas();

        etapaTareas();
        etapaLineas();
        etapaOtrosConceptos();

        // The header recordset is left open on purpose, since it is the return value that the
        // caller goes on reading.
        t([&] { cn.CierraRecordset(rsTareas); });
        t([&] { cn.CierraRecordset(rsLineas); });
        t([&] { cn.CierraRecordset(rsOtros); });
        rsArticulo.reset();
        return rsCabecera;
    } catch (const Abandono&) {
        // Null tells AsignarDatosComprobante that the load was abandoned. Nothing here takes back
        // what the stages had already written into the grids.
        return nullptr;
    }
}

void Cargador::preparaConsultas() {
    Db::ConexionBD& cn = gConexion();
    const QString tipo = literal(Utilidades::FormateaCodigo(p.TC.trimmed(), 4));
    t([&] {
        // The prefix selects the family of tables: a sale reads V_MV_CPTE, V_MV_CPTETAREAS and so
        // on, a purchase the same names with C_. A purchase is identified by type, number and
        // supplier account, a sale by type, number and IdComplemento.
        prefijo = p.Compras ? QStringLiteral("C_") : QStringLiteral("V_");
        if (p.Compras)
            condicion = QStringLiteral(" WHERE TC = ") + tipo + QStringLiteral(" AND IDCOMPROBANTE = ") +
                        literal(p.SucNroLetra.trimmed()) + QStringLiteral(" AND CUENTA = ") + literal(p.Proveedor);
        else
            condicion = QStringLiteral(" WHERE TC = ") + tipo + QStringLiteral(" AND IDCOMPROBANTE = ") +
                        literal(p.SucNroLetra.trimmed()) + QStringLiteral(" AND IdComplemento = ") +
                        Db::ConexionBD::FormateaLiteral(p.IdComplemento, QStringLiteral("@"));
    });
    const QString orden = QStringLiteral(" ORDER BY ID ");

    // Must run after the prefix and condition are built, which it uses, and before the lines are
    // opened below, so that rsLineas already reads the corrected taxes and prices.
    if (p.SucNroLetra.left(4) == QLatin1String("9999") && igual(p.TC, "NP")) corrigeImpuestos();

    t([&] {
        // Differs from p.Compras: that flag chooses the tables, while this one comes from the
        // type's own SISTEMA and decides whether IdRepartoRM is loaded at the end.
        sistemaCompras =
            igual(Utilidades::ValorCampoTexto(cn.BuscaValor(QStringLiteral("V_TA_CPTE"), p.TC,
                                                            QStringLiteral("SISTEMA"), QStringLiteral("Codigo"), 8)),
                  "COMPRAS");
    });
    t([&] {
        cn.AbreRecordset(QStringLiteral("SELECT * FROM ") + prefijo + QStringLiteral("MV_CPTE  ") + condicion + orden,
                         rsCabecera);
    });
    t([&] {
        // WhrTareas is joined as it stands between the condition and the ORDER BY, so it must be
        // empty or continue the WHERE, for instance with a leading AND.
        cn.AbreRecordset(QStringLiteral("SELECT * FROM ") + prefijo + QStringLiteral("MV_CPTETAREAS  ") + condicion +
                             p.WhrTareas + orden,
                         rsTareas);
    });

    // Prepared orders are invoiced in pallet order; otherwise by code when
    // the setting asks for it, else as entered.
    QString preparadas, porCodigo;
    t([&] { preparadas = ModGlobal::Cfg(QStringLiteral("FacturaNPPreparadas")); });
    t([&] { porCodigo = ModGlobal::Cfg(QStringLiteral("OrdenaPorCodigo")); });
    const bool esNP = igual(p.TC, "NP");
    // FC counts as an invoice from whatever source type, FP just when the source is NP.
    const bool aFactura = igual(p.CpteDestino, "FC") || (igual(p.CpteDestino, "FP") && esNP);
    QString final;
    // FacturaNPPreparadas wins over OrdenaPorCodigo: with both set to SI, a type other than NP is
    // still read by ID. An NP going to an invoice is also filtered: a line with Cantidad 10,
    // Cantidadpreparada 8 and something to invoice passes, one with Cantidadpreparada 12 is
    // dropped. An NP going elsewhere keeps its lines and is just sorted by pallet.
    if (igual(preparadas, "SI"))
        final = esNP ? (aFactura ? QStringLiteral(" AND ((Cantidad >= Cantidadpreparada AND CANTIDADAFACTURAR  > 0 )) "
                                                  "ORDER BY PALLETS ")
                                 : QStringLiteral(" ORDER BY  PALLETS "))
                     : orden;
    else if (igual(porCodigo, "SI"))
        final = QStringLiteral(" ORDER BY IDARTICULO ");
    else
        final = orden;
    if (aFactura) {
        t([&] {
            // LetraDestino points to the caller's string, so the default letter reaches the caller
            // too.
            if (p.LetraDestino->isEmpty()) *p.LetraDestino = QStringLiteral("A");
        });
    }
    t([&] {
        cn.AbreRecordset(
            QStringLiteral("SELECT * FROM ") + prefijo + QStringLiteral("MV_CPTEINSUMOS  ") + condicion + final,
            rsLineas);
    });
    t([&] {
        cn.AbreRecordset(QStringLiteral("SELECT * FROM ") + prefijo + QStringLiteral("MV_CPTE_Observ  ") + condicion +
                             QStringLiteral(" AND TIPO_OBS ='OC' ") + orden,
                         rsOtros);
    });
    t([&] {
        // Written through the pointer, so the caller receives the voucher's IdReparto; for the
        // purchases system its value is left untouched.
        if (!sistemaCompras)
            *p.IdRepartoRM = Numeros::AEntero16(Utilidades::ValorMoneda(campo(rsCabecera, "IdReparto")));
    });
}

// Walks the voucher's lines and updates the stored rows in two independent ways: it fills in a
// missing Impuestos from the article master, and it adds VAT to prices that still equal their net
// amount. The changes go straight to the database, so they last beyond this load.
void Cargador::corrigeImpuestos() {
    Db::ConexionBD& cn = gConexion();
    Db::RecordsetPtr cabecera, lineas;
    t([&] {
        cn.AbreRecordset(QStringLiteral("SELECT * FROM ") + prefijo + QStringLiteral("MV_CPTE  ") + condicion +
                             QStringLiteral(" ORDER BY ID "),
                         cabecera);
    });
    t([&] { Utilidades::Abierto(cabecera).MoveFirst(); });
    t([&] {
        cn.AbreRecordset(QStringLiteral("SELECT * FROM ") + prefijo + QStringLiteral("MV_CPTEINSUMOS  ") + condicion,
                         lineas);
    });
    const QString titulo = QCoreApplication::applicationName();
    // An UPDATE that fails is told and the next line goes on.
    auto actualiza = [&](const QString& sql) {
        // A message appears when the connection lists an error, and its first entry is the one
        // shown.
        if (!cn.Ejecuta(sql) && cn.Conexion().errors().Count() > 0)
            Ui::MsgBox(cn.Conexion().errors().Item(0).Description, Ui::vbOKOnly, titulo);
    };
    bool fin = false;
    t([&] { fin = Utilidades::Abierto(lineas).Eof(); });
    while (!fin) {
        // Declared inside the loop so that each line starts without an article: if the look-up
        // fails and is passed over, the tax step below finds false and does nothing.
        bool encontrado = false;
        Db::RecordsetPtr maestro;
        t([&] {
            // Just the result and maestro are used afterwards; the other variables exist to fill
            // the parameters of BuscaArticulo.
            QString codigo = Utilidades::FormateaCodigo(texto(lineas, "IdArticulo"), 25);
            bool codigoBarra = false;
            QString desc, unidad, lote;
            double cantidad = 0;
            Moneda monto;
            int modo = 0;
            encontrado = ModGlobal::BuscaArticulo(codigo, maestro, true, codigoBarra, desc, QString(), unidad,
                                                  QString(), cantidad, monto, lote, QString(), modo);
        });
        t([&] {
            // Both conditions matter: the article must carry a positive amount and the line none,
            // so an amount already on the line is never replaced and a second load changes nothing
            // here.
            if (encontrado && importe(maestro, "Impuestos") > Moneda() && importe(lineas, "Impuestos") == Moneda())
                actualiza(
                    QStringLiteral("update v_mv_cpteinsumos set impuestos = ") +
                    Db::ConexionBD::FormateaLiteral(importe(maestro, "Impuestos").toDouble(), QStringLiteral("@")) +
                    QStringLiteral(" where id = ") +
                    Db::ConexionBD::FormateaLiteral(campo(lineas, "id"), QStringLiteral("@")));
        });
        t([&] {
            // The returns in this step leave the lambda, not the loop, so a line that needs no new
            // price still reaches MoveNext.
            if (!preciosFinales || verdadero(lineas, "Exento")) return;
            if (ast::ObtieneLetraComprobante(ModGlobal::Cfg(QStringLiteral("CONDIVA")),
                                             Utilidades::ValorCampoTexto(campo(cabecera, "CondicionIva"))) !=
                QLatin1String("A"))
                return;
            // Equal amounts mean that VAT has not been added yet. The test also keeps it from
            // being added twice: after 100 has become 121, the next load finds 121 against 100 and
            // returns.
            if (importe(lineas, "Importe") != importe(lineas, "Importe_S_IVA")) return;
            // For a net price of 100, a rate of 21 and a quantity of 3, the price becomes 100 *
            // 1.21 = 121 and the total 121 * 3 = 363.
            const Moneda precio =
                importe(lineas, "Importe_S_IVA") * Moneda::DesdeDouble(1 + numero(lineas, "AlicIVA") / 100);
            const Moneda total = precio * Moneda::DesdeDouble(numero(lineas, "Cantidad"));
            actualiza(QStringLiteral("update v_mv_cpteinsumos set IMPORTE = ") +
                      Db::ConexionBD::FormateaLiteral(precio.toDouble(), QStringLiteral("@")) +
                      QStringLiteral(", TOTAL = ") +
                      Db::ConexionBD::FormateaLiteral(total.toDouble(), QStringLiteral("@")) +
                      QStringLiteral(" where id = ") +
                      Db::ConexionBD::FormateaLiteral(campo(lineas, "id"), QStringLiteral("@")));
        });
        // Advancing is a step of its own, so a line whose look-up or update was passed over does
        // not hold the loop in place.
        t([&] { Utilidades::Abierto(lineas).MoveNext(); });
        t([&] { fin = Utilidades::Abierto(lineas).Eof(); });
    }
    t([&] { cn.CierraRecordset(lineas); });
    t([&] { cn.CierraRecordset(cabecera); });
}

}  // namespace CargaComprobante

void ClsCmnCptes::AsignarDatosComprobante(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                                          Ui::FlexGrid& MSFlexGrid1, Ui::FlexGrid& MSFlexGrid2,
                                          Ui::FlexGrid& MSFlexGrid3, bool Inicializar,
                                          std::shared_ptr<Db::Recordset>* LrcsCpte, bool Compras,
                                          const QString& Proveedor, qint16& IdRepartoRM, bool ConvertirMoneda,
                                          const QString& WhrTareas, const QString& CpteDestino, QString& LetraDestino) {
    Q_UNUSED(Inicializar);  // the loader never clears a grid
    CargaComprobante::Parametros p;
    p.TC = TC;
    p.SucNroLetra = SucNroLetra;
    p.IdComplemento = IdComplemento;
    p.grillaTareas = &MSFlexGrid1;
    p.grillaArticulos = &MSFlexGrid2;
    p.grillaOtros = &MSFlexGrid3;
    p.Compras = Compras;
    p.Proveedor = Proveedor;
    // This and LetraDestino are passed as pointers because the loader both reads them and writes
    // them back to the caller.
    p.IdRepartoRM = &IdRepartoRM;
    p.ConvertirMoneda = ConvertirMoneda;
    p.WhrTareas = WhrTareas;
    p.CpteDestino = CpteDestino;
    p.LetraDestino = &LetraDestino;
    CargaComprobante::Cargador cargador(*this, p);
    Db::RecordsetPtr cabecera = cargador.ejecuta();
    // The caller's recordset is replaced just when a header came back, so an abandoned load leaves
    // the earlier one in place; a null LrcsCpte means the caller does not want it.
    if (cabecera && LrcsCpte) *LrcsCpte = cabecera;
}
