#include "common/conversiones.h"
#include "common/dll_display.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "stock_posting/corrida_stock.h"
#include "stock_posting/literales_stock.h"
#include "voucher_class/cls_cmn_cptes.h"

// The posting run: the article grid of a voucher becomes its stock movement
// rows, one per pass, grid row and lot/serial entry. A transfer posts two
// passes (out of the depot, into the destination), and so does a production
// order (products in, materials out). The run opens no transaction: it
// writes inside the caller's, and any failure leaves HayError set so that
// the caller rolls everything back.

using namespace LiteralesStock;

namespace {

const QString Marcador = QStringLiteral("ELDELGRID");
constexpr QChar Separador = QChar(255);

// The run leaves on the reporter's answer.
struct Salida {};

// A lot taken from a key: the text without a trailing character 255 (a
// lot-only key), fitted again.
QString sinSeparadorFinal(const QString& lote) {
    QString t = lote.trimmed();
    if (t.endsWith(Separador)) t.chop(1);
    return Utilidades::FormateaCodigo(t.trimmed(), 25);
}

// Splits a key "lot, 255, serial" into its lot and serial; a key without the
// character leaves both as they are.
void divide(const QString& clave, QString& lote, QString& serie) {
    const qsizetype i = clave.indexOf(Separador);
    if (i < 0) return;
    lote = clave.left(i);
    serie = clave.mid(i + 1);
}

}  // namespace

int CorridaStock::reporta(const AppError& error) {
    if (a.MuestraCartel) gDisplay().CartelCerrar();
    const int respuesta = gConexion().RegistraError(error, QStringLiteral("ActualizaStock"));
    if (respuesta == Steps::AnswerIgnore) huboErrorIgnorado = true;
    return respuesta;
}

QString CorridaStock::asientoDeFila(qint32 soloRegistro, bool& sinAsiento) {
    // A company that keeps no entries writes none (as the routine answers),
    // without the copies below for every movement row.
    if (!cls.generaAsientos()) {
        sinAsiento = false;
        return QString();
    }
    // The callee may change what it is handed: it gets copies.
    QString motivo = a.IdMotivoStock;
    QString tc = a.TC, suc = a.SucNroLetra.mid(0, 4), nro = a.SucNroLetra.mid(4, 8), letra = a.SucNroLetra.mid(12, 1);
    bool esDebito = true;
    qint16 secuencia = 1;
    return cls.GeneraAsientoStock(grilla, motivo, tc, suc, nro, letra, a.fecha, esDebito, TipoMov, soloRegistro,
                                  secuencia, sinAsiento);
}

bool CorridaStock::asientosDeLaFila(bool asiento, QString& asientos) {
    // The row's accounting statements go in the same batch, the first time
    // the row is written.
    if (!asiento || filasAsentadas.contains(fila)) return true;
    bool sinAsiento = false;
    asientos = asientoDeFila(fila, sinAsiento);
    if (sinAsiento) {
        if (a.MuestraCartel) gDisplay().CartelCerrar();
        a.HayError = true;
        return false;
    }
    filasAsentadas.insert(fila);
    return true;
}

bool CorridaStock::resultado(Db::ConexionBD& conexion) {
    cede();
    Db::Errors& errores = conexion.Conexion().errors();
    if (errores.Count() == 0) return true;
    if (a.MuestraCartel) gDisplay().CartelCerrar();
    Ui::MsgBox(errores.Item(0).Description, Ui::vbCritical | Ui::vbOKOnly, QStringLiteral("Aviso al operador"));
    a.HayError = true;
    return false;
}

bool CorridaStock::escribe(const QString& sentencia, bool asiento) {
    if (a.GeneraSentenciaSQL) {
        a.SqlTemp += u'\r' + sentencia;
        return true;
    }
    QString asientos;
    if (!asientosDeLaFila(asiento, asientos)) return false;
    Db::ConexionBD& conexion = gConexion();
    conexion.Ejecuta(asiento ? sentencia + QStringLiteral("\r\n ") + asientos : sentencia);
    return resultado(conexion);
}

bool CorridaStock::escribe(const Db::SentenciaConValores& sentencia, bool asiento) {
    if (a.GeneraSentenciaSQL) return escribe(sentencia.texto(), asiento);
    QString asientos;
    if (!asientosDeLaFila(asiento, asientos)) return false;
    Db::ConexionBD& conexion = gConexion();
    // With accounting statements the batch runs as one text, as ever; a
    // movement alone goes with its values apart.
    if (asientos.trimmed().isEmpty())
        conexion.Ejecuta(sentencia);
    else
        conexion.Ejecuta(sentencia.texto() + QStringLiteral("\r\n ") + asientos);
    return resultado(conexion);
}

bool ClsCmnCptes::TieneSPNL(const QString& Tcp, const QString& IdCptep) {
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(QStringLiteral("Select * from v_mv_stock where tc = 'spnl' and tc_origen = ") %
                                  texto(Tcp) % QStringLiteral(" and idcomprobante_origen = ") % texto(IdCptep),
                              rs);
    const bool tiene = !rs->Eof();
    gConexion().CierraRecordset(rs);
    return tiene;
}

namespace {

class Corrida : public CorridaStock {
public:
    using CorridaStock::CorridaStock;

    void ejecuta();

private:
    // Read in place: every caller copies what it keeps.
    const QString& celda(int columna) const { return grilla.textoCelda(fila, columna); }

    // One step of the run under its error trap; false when the run must stop
    // (a failed statement, or an answer that leaves).
    void paso(const std::function<void()>& accion) {
        if (!Steps::run({accion}, [this](const AppError& e) { return reporta(e); })) throw Salida{};
    }

    bool prepara();
    bool filaTomada() const;
    bool posteaFila();
    void llenaEntradaIngreso(bool& saltada);
    void llenaEntradaEgreso(bool& saltada);
    bool hayOtraEntrada() const;
    void eligeTipoMov();

    int pasadas = 1;
    int signoComprobante = -1;
    // Whether the movement row just built was written.
    bool filaEscrita = true;
};

// The preparation of the run; false when it ends there.
bool Corrida::prepara() {
    // Every movement carries the user's business unit.
    if (gUnidadNegocio.trimmed().isEmpty()) {
        Ui::MsgBox(QStringLiteral("ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO") + QStringLiteral("\r\n") +
                       QStringLiteral("Verifique si el usuario tiene asignado una unidad de negocio"),
                   Ui::vbCritical | Ui::vbOKOnly, QStringLiteral("Atencion!"));
        a.HayError = true;
        return false;
    }
    paso([&] {
        cargaInsumosProduccion = ModGlobal::Cfg(QStringLiteral("CargaInsumosProduccion")) == u"SI";
        loteAutomaticoIng = ModGlobal::Cfg(QStringLiteral("AsignacionAutomaticaDeLoteING")) == u"SI";
        loteAutomaticoIngOP = ModGlobal::Cfg(QStringLiteral("AsignacionAutomaticaDeLoteINGOP")) == u"SI";
        confirmaUDEquiv = ModGlobal::Cfg(QStringLiteral("ConfirmaUDEquiv")) == u"SI";
    });
    TipoMov = 0;
    if (a.MuestraCartel) gDisplay().CartelInicio(QStringLiteral("Grabando Stock...."), false);
    esOP = igual(a.TC, QStringLiteral("OP"));
    paso([&] {
        if (esOP) tieneSPNL = cls.TieneSPNL(a.TC, a.SucNroLetra);
    });
    // The origin voucher: a literal, NULL, or taken from each row.
    const QString tcOrigen = ajusta(a.TcOrigen, 4);
    if (igual(tcOrigen.trimmed(), Marcador)) {
        tcOrigenDelGrid = true;
        a.TcOrigen = tcOrigen;
    } else {
        a.TcOrigen = tcOrigen.trimmed().isEmpty() ? QStringLiteral("NULL") : texto(tcOrigen);
    }
    if (igual(a.ComprobanteOrigen.trimmed(), Marcador))
        cpteOrigenDelGrid = true;
    else
        a.ComprobanteOrigen =
            a.ComprobanteOrigen.trimmed().isEmpty() ? QStringLiteral("NULL") : texto(a.ComprobanteOrigen);
    paso([&] {
        const QString irOb = ModGlobal::Cfg(QStringLiteral("IR_Oblig"));
        irOblig = !(irOb.trimmed().isEmpty() || irOb == u"NO");
    });
    // A purchase invoice or delivery note against a purchase order dates the
    // order's reception, inside the caller's transaction (in text mode, as
    // part of the text), and a failure counts like any other.
    if ((igual(a.TC.trimmed(), QStringLiteral("FCC")) || igual(a.TC.trimmed(), QStringLiteral("RMC"))) &&
        !tcOrigenDelGrid && igual(tcOrigen.trimmed(), QStringLiteral("OC")) && !irOblig) {
        const QString sentencia = QStringLiteral("UPDATE c_mv_cpte SET FechaRecepcion = ") % texto(a.fecha) %
                                  QStringLiteral(" WHERE TC = ") % a.TcOrigen %
                                  QStringLiteral(" AND IDCOMPROBANTE = ") % a.ComprobanteOrigen %
                                  QStringLiteral(" AND FechaRecepcion IS NULL");
        if (!escribe(sentencia, false)) return false;
    }
    // The sign; a failed read of the voucher type is an error of the run,
    // never a guessed sign.
    paso([&] {
        signoComprobante =
            a.SignoRemota != 0 ? a.SignoRemota : cls.ObtieneSignoComprobante(a.TC, false, /*ErroresAlLlamador=*/true);
    });
    if (signoComprobante == 0) signoComprobante = -1;
    signo = signoComprobante;
    // A consumption report only ever takes from stock.
    if (igual(a.TC.trimmed(), QStringLiteral("PE")) && signo == 1) {
        if (a.MuestraCartel) gDisplay().CartelCerrar();
        Ui::MsgBox(QStringLiteral("El tipo de comprobante PE figura como ingreso de stock en la tabla de comprobantes "
                                  "(columna ES). Un parte de consumo sólo puede descontar stock: no se grabó ningún "
                                  "movimiento. Corrija el tipo de comprobante PE."),
                   Ui::vbCritical | Ui::vbOKOnly, QStringLiteral("Aviso al operador"));
        a.HayError = true;
        return false;
    }
    paso([&] {
        if (signo == 1 && (loteAutomaticoIng || (esOP && loteAutomaticoIngOP)))
            a.LoteFijo = cls.ObtieneLoteAutomatico();
    });
    cede();
    paso([&] {
        esCompras =
            Utilidades::ValorCampoTexto(gConexion().BuscaValor(QStringLiteral("V_TA_CPTE"), a.TC,
                                                               QStringLiteral("SISTEMA"), QStringLiteral("Codigo")))
                .trimmed()
                .compare(QStringLiteral("COMPRAS"), Qt::CaseInsensitive) == 0;
    });
    // The depot, reason and destination as literals, made once here.
    paso([&] {
        if (igual(a.IdDeposito.trimmed(), Marcador)) return;
        a.IdDeposito = a.IdDeposito.trimmed().isEmpty()
                           ? texto(Utilidades::FormateaCodigo(ModGlobal::Cfg(QStringLiteral("DepositoDefault")), 4))
                           : texto(ajusta(a.IdDeposito, 4));
    });
    paso([&] {
        if (igual(a.IdMotivoStock.trimmed(), Marcador)) {
            motivoDelGrid = true;
            return;
        }
        QString motivo = a.IdMotivoStock;
        motivo.remove(u'\'');
        if (motivo.isEmpty()) motivo = ModGlobal::Cfg(QStringLiteral("MotivoStockDefault"));
        a.IdMotivoStock =
            motivo.trimmed().isEmpty() ? QStringLiteral("NULL") : texto(Utilidades::FormateaCodigo(motivo, 4));
    });
    a.IdDepositoDestino =
        a.IdDepositoDestino.trimmed().isEmpty() ? QStringLiteral("NULL") : texto(ajusta(a.IdDepositoDestino, 4));
    // A voucher saved again replaces its entry: the lines of its earlier save
    // go first, in the same transaction, and the save draws its own number.
    if (!a.GeneraSentenciaSQL && cls.generaAsientos()) {
        cls.NuevoAsientoStock();
        const QString sentencia = QStringLiteral("DELETE FROM MV_ASIENTOS WHERE TC = ") % texto(ajusta(a.TC, 4)) %
                                  QStringLiteral(" AND SUCURSAL = ") % texto(a.SucNroLetra.mid(0, 4)) %
                                  QStringLiteral(" AND NUMERO = ") % texto(a.SucNroLetra.mid(4, 8)) %
                                  QStringLiteral(" AND LETRA = ") % texto(a.SucNroLetra.mid(12, 1));
        if (!escribe(sentencia, false)) return false;
    }
    pasadas = (a.EsTransferencia || esOP) ? 2 : 1;
    if (esOP && tieneSPNL) pasadas = 1;
    Secuencia = a.SecuenciaFija > 0 ? a.SecuenciaFija : 0;
    if (esOP) {
        // A production order moves its materials out of its own depot and
        // numbers on after the rows its voucher already has.
        a.IdDepositoDestino = a.IdDeposito;
        paso([&] {
            Db::RecordsetPtr rs;
            gConexion().AbreRecordset(
                QStringLiteral("SELECT MAX(SECUENCIA) AS MAX_SECUENCIA FROM V_MV_STOCK WHERE TC = ") %
                    texto(ajusta(a.TC, 4)) % QStringLiteral(" AND IDCOMPROBANTE = ") % texto(a.SucNroLetra),
                rs);
            const float maximo = rs->Eof() ? 0.0f
                                           : float(Utilidades::ValorMoneda(Utilidades::ValorCampoTexto(
                                                 rs->Fields(QStringLiteral("MAX_SECUENCIA")))));
            Secuencia = maximo != 0 ? maximo + 1 : 0;
        });
    }
    return true;
}

// A row is posted when it names an article and has a quantity; in a
// production order the products go in pass 1 and the materials in pass 2.
bool Corrida::filaTomada() const {
    if (celda(0).isEmpty()) return false;
    if (Utilidades::ValorNumerico(celda(7)) == Moneda() && Utilidades::ValorNumerico(celda(63)) == Moneda())
        return false;
    if (esOP) return (celda(28) == u"-1") == (pasada == 1);
    return true;
}

void Corrida::llenaEntradaIngreso(bool& saltada) {
    const bool perecedero = ModGlobal::TextoABooleano(celda(46).isEmpty() ? QStringLiteral("0") : celda(46), true);
    loteEntrada = ajusta(cls.ExtraeSerieLote(celda(21), qint16(entrada)), 25);
    serieEntrada = ajusta(cls.ExtraeSerieLote(celda(22), qint16(entrada)), 25);
    if (perecedero) {
        loteEntrada = ajusta(celda(21), 25);
        if (loteEntrada.trimmed().isEmpty() && !a.LoteFijo.trimmed().isEmpty()) loteEntrada = ajusta(a.LoteFijo, 25);
        return;
    }
    if (ModGlobal::TextoABooleano(celda(61), true)) {
        const QString clave = cls.ExtraeSerieLote(celda(21), qint16(entrada));
        if (clave.trimmed().isEmpty()) return;
        divide(clave, loteEntrada, serieEntrada);
        loteEntrada = ajusta(loteEntrada, 25);
        serieEntrada.clear();
        cantEntrada = Utilidades::ValorMoneda(cls.ExtraeSerieLote(celda(22), qint16(entrada)));
        saltada = cantEntrada == 0;
        return;
    }
    if (!loteEntrada.trimmed().isEmpty() && loteEntrada.contains(Separador))
        loteEntrada = sinSeparadorFinal(loteEntrada);
    if (loteEntrada.trimmed().isEmpty() && !a.LoteFijo.trimmed().isEmpty()) loteEntrada = ajusta(a.LoteFijo, 25);
    if (ModGlobal::TextoABooleano(celda(19), true)) {
        const QString clave = cls.ExtraeSerieLote(a.EsTransferencia ? celda(21) : celda(22), qint16(entrada));
        if (clave.trimmed().isEmpty()) return;
        divide(clave, loteEntrada, serieEntrada);
        loteEntrada = ajusta(loteEntrada, 25);
        serieEntrada = ajusta(serieEntrada, 25);
        cantEntrada = a.EsTransferencia ? Utilidades::ValorMoneda(cls.ExtraeSerieLote(celda(22), qint16(entrada))) : 1;
        saltada = cantEntrada == 0;
    } else if (a.LoteFijo.isEmpty() && entrada > 1) {
        cantEntrada = Utilidades::ValorMoneda(cls.ExtraeSerieLote(celda(22), qint16(entrada)));
        saltada = cantEntrada == 0 && ModGlobal::TextoABooleano(celda(20), true);
    }
}

void Corrida::llenaEntradaEgreso(bool& saltada) {
    if (celda(61).trimmed().isEmpty()) grilla.setTextMatrix(fila, 61, QStringLiteral("0"));
    if (ModGlobal::TextoABooleano(celda(61), true)) {
        loteEntrada = ajusta(cls.ExtraeSerieLote(celda(21), qint16(entrada)), 25);
        if (!loteEntrada.trimmed().isEmpty()) loteEntrada = sinSeparadorFinal(loteEntrada);
        serieEntrada.clear();
        cantEntrada = Utilidades::ValorMoneda(cls.ExtraeSerieLote(celda(22), qint16(entrada)));
        saltada = cantEntrada == 0;
        return;
    }
    const QString clave = cls.ExtraeSerieLote(celda(21), qint16(entrada));
    if (clave.trimmed().isEmpty()) {
        // A row without keys posts its own quantity once; a blank item among
        // the keys posts nothing (it would repeat the entry before it).
        saltada = entrada > 1;
        return;
    }
    loteEntrada = clave;
    divide(clave, loteEntrada, serieEntrada);
    loteEntrada = ajusta(loteEntrada, 25);
    serieEntrada = ajusta(serieEntrada, 25);
    cantEntrada = Utilidades::ValorMoneda(cls.ExtraeSerieLote(celda(22), qint16(entrada)));
    saltada = cantEntrada == 0;
}

bool Corrida::hayOtraEntrada() const {
    if (cantEntradas <= 1) return false;
    if (signo == 1) {
        if (ModGlobal::TextoABooleano(celda(61), true) || ModGlobal::TextoABooleano(celda(19), true))
            return entrada < cantEntradas;
        return entrada < Utilidades::ValorNumerico(celda(7)).toDouble();
    }
    return entrada < cantEntradas;
}

// The movement rows of one grid row, one per entry; false when the run stops.
bool Corrida::posteaFila() {
    loteEntrada.clear();
    serieEntrada.clear();
    paso([&] {
        const bool talle = ModGlobal::TextoABooleano(celda(61), true);
        const bool serie = ModGlobal::TextoABooleano(celda(19), true);
        if (signo == 1) {
            if (talle || (serie && a.EsTransferencia))
                cantEntradas = cls.Cuenta_Series_Lotes(celda(21), QString(), false);
            else
                cantEntradas = cls.Cuenta_Series_Lotes(celda(22), celda(21), serie);
        } else {
            // Every key of an issued line posts its own quantity, also when the
            // same lot and serial come twice (in two positions).
            cantEntradas = cls.Cuenta_Series_Lotes(celda(21), QString(), true);
        }
    });
    for (entrada = 1;; ++entrada) {
        Secuencia += 1;
        cantEntrada = Numeros::ValorRegional(celda(7));  // as Utilidades::ValorMoneda reads a text
        cede();
        bool saltada = false;
        paso([&] {
            if (signo == 1)
                llenaEntradaIngreso(saltada);
            else
                llenaEntradaEgreso(saltada);
        });
        if (saltada) {
            Secuencia -= 1;
        } else {
            cede();
            // The products of a production order already received through
            // 'spnl' movements take no materials out.
            if (cantEntrada < 0 && esOP && tieneSPNL) return true;
            Db::SentenciaConValores sentencia;
            paso([&] { sentencia = ArmaMovimientoStock(*this); });
            cede();
            if (a.MuestraCartel) {
                bool cancelado = false;
                const QString articulo = celda(0).trimmed() + QStringLiteral("  ") + celda(1);
                const QString avance =
                    QString::number(fila) + QStringLiteral(" de ") + QString::number(grilla.Rows() - 1);
                gDisplay().CartelMostrar(cancelado, QVariant(QStringLiteral("Grabando Stock...")), QVariant(articulo),
                                         QVariant(avance));
            }
            if (!sentencia.forma.isEmpty()) {
                // (Two captures: the step is held without a copy on the heap.)
                filaEscrita = true;
                paso([this, &sentencia] { filaEscrita = escribe(sentencia, true); });
                if (!filaEscrita) return false;
                if (!a.ConLotesOSeries) a.ConLotesOSeries = !loteEntrada.trimmed().isEmpty() || !serieEntrada.trimmed().isEmpty();
            }
            // The next row's values take the room of these.
            valoresLibres = std::move(sentencia.valores);
        }
        if (!hayOtraEntrada()) return true;
    }
}

// The accounting-entry type of the whole voucher (text mode).
void Corrida::eligeTipoMov() {
    const QString origen = Utilidades::LimpiaTexto(a.TcOrigen);
    const QString tc = a.TC;
    if (igual(tc, QStringLiteral("IR")) && igual(origen, QStringLiteral("OC")))
        TipoMov = 5;
    else if (igual(tc, QStringLiteral("RMC")))
        TipoMov = 5;
    else if (igual(tc, QStringLiteral("IR")) && igual(origen, QStringLiteral("RM")))
        TipoMov = 4;
    else if (igual(tc, QStringLiteral("RM")) && enComodato)
        TipoMov = 2;
    else if (igual(tc, QStringLiteral("RM")) && igual(ModGlobal::Cfg(QStringLiteral("CuentaCtroDist")), cuentaA))
        TipoMov = 3;
    else if (igual(tc, QStringLiteral("RM")))
        TipoMov = 1;
    else
        TipoMov = 0;
}

void Corrida::ejecuta() {
    a.HayError = false;
    empiezaCesiones();
    try {
        if (!prepara()) return;
        for (pasada = 1; pasada <= pasadas; ++pasada) {
            if (esOP)
                signo = pasada == 1 ? 1 : -1;
            else if (a.EsTransferencia)
                signo = pasada == 1 ? -1 : 1;
            else
                signo = signoComprobante;
            const int filas = grilla.Rows();
            for (fila = 1; fila < filas; ++fila) {
                bool tomada = false;
                paso([&] { tomada = filaTomada(); });
                if (tomada && !posteaFila()) return;
            }
        }
        cede();
        PasoInsumos(*this);
        if (a.HayError) return;
        if (a.EsTransferencia) {
            pasada = 3;
            signo = -signo;
            PasoInsumos(*this);
            if (a.HayError) return;
        }
        if (a.MuestraCartel) gDisplay().CartelCerrar();
        if (a.GeneraSentenciaSQL) {
            bool sinAsiento = false;
            paso([&] {
                eligeTipoMov();
                a.SqlTemp += u'\r' + asientoDeFila(0, sinAsiento);
            });
            if (sinAsiento) {
                a.HayError = true;
                return;
            }
            cede();
        }
        a.HayError = huboErrorIgnorado;
    } catch (const Salida&) {
        a.HayError = true;
    }
}

}  // namespace

void ClsCmnCptes::ActualizaStock(Ui::FlexGrid& MSFlexGrid2, ArgumentosStock& Args) {
    Corrida corrida(*this, MSFlexGrid2, Args);
    corrida.ejecuta();
}
