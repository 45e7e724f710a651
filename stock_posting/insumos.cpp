#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>

#include "common/busca_articulo.h"
#include "common/conversiones.h"
#include "common/dll_display.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "numbering/ast.h"
#include "numbering/clave_comprobante.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "stock_posting/corrida_stock.h"
#include "stock_posting/literales_stock.h"
#include "stock_posting/stock.h"
#include "stock_posting/tomado_comprobante.h"

// The component voucher: after the passes, the components of every kit
// article of the grid leave stock (or enter it, with the voucher's sign) as
// the rows of a second voucher of type "PE", letter "X", whose rows name the
// posted voucher as their origin and the kit in ControladoPor. A kit whose
// components are given per hundred units first puts the kit article itself
// back, with the opposite sign. The rows go in the caller's transaction; the
// statement that advances the voucher's book goes into SqlTemp, for the
// caller to run with the rows (until it does, the rows stored under the
// number keep it apart).

using namespace LiteralesStock;

namespace {

const QString TipoInsumos = QStringLiteral("PE");
const QString SucursalInsumos = QStringLiteral("0001");
const QString LetraInsumos = QStringLiteral("X");
const QString Titulo = QStringLiteral("Aviso al operador");

// One row of the component voucher, before it becomes its statement.
struct FilaInsumo {
    QString articulo;  // fitted to 25
    QString descripcion;
    bool conLote = false;
    QString lote;    // fitted to 25
    QString unidad;  // a literal: the quoted unit or NULL
    QString campoCantidadUD = QStringLiteral("CantidadUd");
    double cantidadUD = 0;
    QString unidadBase;  // fitted to 4
    double coeficiente = 1;
    double cantidad = 0;
    Moneda costo;
};

// Takes `cantidad` off the front of a lot list: what earlier rows of the run
// already allocated from the same lots.
void descuentaTomado(QVector<Stock::LoteCantidad>& lotes, double cantidad) {
    while (cantidad > 0 && !lotes.isEmpty()) {
        Stock::LoteCantidad& primero = lotes.front();
        if (primero.Cantidad > cantidad) {
            primero.Cantidad -= cantidad;
            return;
        }
        cantidad -= primero.Cantidad;
        lotes.removeFirst();
    }
}

// The key of an article in a depot among what an earlier component voucher took.
QString claveRetomable(const QString& articulo, const QString& deposito) {
    return articulo.trimmed().toCaseFolded() + u'|' + deposito.trimmed().toCaseFolded();
}

// A depot code from the literal the run prepared ('   1' gives "   1").
QString sinComillas(const QString& literal) {
    const QString t = literal.trimmed();
    if (t.size() < 2 || !t.startsWith(u'\'') || !t.endsWith(u'\'')) return t;
    return t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

class PasoKits {
public:
    explicit PasoKits(CorridaStock& corrida) : c(corrida), a(corrida.a), g(corrida.grilla) {}

    void ejecuta();

private:
    // Read in place: every caller copies what it keeps.
    const QString& celda(int fila, int columna) const { return g.textoCelda(fila, columna); }

    // One step under the run's error trap; false when the run must stop.
    bool paso(const std::function<void()>& accion) {
        if (Steps::run({accion}, [this](const AppError& e) { return c.reporta(e); })) return true;
        a.HayError = true;
        return false;
    }
    // Stops the run with a message; nothing of it is kept (the caller rolls back).
    bool detiene(const QString& mensaje) {
        if (a.MuestraCartel) gDisplay().CartelCerrar();
        Ui::MsgBox(mensaje, Ui::vbCritical | Ui::vbOKOnly, Titulo);
        a.HayError = true;
        return false;
    }

    bool corresponde() const;
    bool borraAnteriores();
    bool kit(int fila);
    bool insumo(int fila, const Stock::LoteCantidad& registro);
    QString deposito(int fila) const;
    bool escribe(int fila, const FilaInsumo& f);
    bool numeraComprobante();

    CorridaStock& c;
    ClsCmnCptes::ArgumentosStock& a;
    Ui::FlexGrid& g;

    QString idComprobante;
    // The kit row at hand.
    QString codigoKit;
    QString unidadKit;
    double cantidadKit = 0;
    bool porCiento = false;
    QString cuentaKit;
    // Text mode: what this run already allocated from the lots of each
    // component and depot (in direct mode the balances already hold it).
    QHash<QString, double> tomado;
};

// Vouchers that never explode kits: production orders (and what they
// receive), stock adjustments, and companies whose production moves the
// components itself.
bool PasoKits::corresponde() const {
    const QString tc = a.TC.trimmed();
    if (c.esOP && c.tieneSPNL) return false;
    if (igual(tc, QStringLiteral("SPL"))) return false;
    if (igual(tc, QStringLiteral("AJP")) || igual(tc, QStringLiteral("AJN"))) return false;
    if (igual(ModGlobal::Cfg(QStringLiteral("DescargaInsumosProduccion")), QStringLiteral("SI"))) return false;
    if (igual(tc, QStringLiteral("OP"))) return false;
    return !c.cargaInsumosProduccion;
}

// A voucher saved again must not issue its components twice: the component
// voucher of its earlier save goes first. Its rows are the "PE" rows that
// name this voucher as their origin and a kit in ControladoPor.
bool PasoKits::borraAnteriores() {
    if (c.insumosAnterioresBorrados) return true;
    c.insumosAnterioresBorrados = true;
    // What they took is read before they go: a correction's kits take those
    // lots again first, up to what they took, as a corrected line does, and
    // its component voucher keeps its number. In text mode nothing goes yet.
    if (!a.GeneraSentenciaSQL && !paso([&] {
            c.insumosRetomables.clear();
            c.numerosInsumosAnteriores.clear();
            const Stock::TomadoComprobante antes =
                Stock::TomadoComprobante::LeeInsumosDe(a.TC, a.SucNroLetra, &c.numerosInsumosAnteriores);
            for (const Stock::TomadoComprobante::Entrada& e : antes.entradas()) {
                if (e.lote.isEmpty() || !e.serie.isEmpty() || e.cantidad <= 0) continue;
                QVector<Stock::LoteCantidad>& lotes = c.insumosRetomables[claveRetomable(e.articulo, e.deposito)];
                auto ya = std::find_if(lotes.begin(), lotes.end(),
                                       [&](const Stock::LoteCantidad& l) { return igual(l.Codigo.trimmed(), e.lote); });
                if (ya != lotes.end())
                    ya->Cantidad += e.cantidad;
                else
                    lotes.append({e.lote, QString(), e.cantidad});
            }
        }))
        return false;
    const QString sentencia =
        QStringLiteral("DELETE FROM V_MV_STOCK WHERE TC = ") % texto(ajusta(TipoInsumos, 4)) %
        QStringLiteral(" AND TC_Origen = ") % texto(a.TC) % QStringLiteral(" AND IdComprobante_Origen = ") %
        texto(a.SucNroLetra) % QStringLiteral(" AND ControladoPor IS NOT NULL AND ControladoPor <> '' AND NOT (TC = ") %
        texto(ajusta(a.TC, 4)) % QStringLiteral(" AND IdComprobante = ") % texto(a.SucNroLetra) % QStringLiteral(")");
    return c.escribe(sentencia, false);
}

// The depot of the rows of a kit: its grid row's, else the run's. A
// transfer's two runs put the components into the destination and take
// them out of the row's origin.
QString PasoKits::deposito(int fila) const {
    if (c.pasada == 3) return c.signo == 1 ? a.IdDepositoDestino : c.depositoFila.value(fila, a.IdDeposito);
    if (!celda(fila, 6).trimmed().isEmpty()) return texto(ajusta(celda(fila, 6), 4));
    if (igual(a.IdDeposito.trimmed(), QStringLiteral("ELDELGRID")) || esNull(a.IdDeposito) ||
        a.IdDeposito.trimmed().isEmpty())
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("La fila %1 no indica el depósito del movimiento de stock").arg(fila));
    return a.IdDeposito;
}

bool PasoKits::numeraComprobante() {
    // A voucher saved again writes its components under the number they had.
    while (!c.numerosInsumosAnteriores.isEmpty()) {
        const QString anterior = c.numerosInsumosAnteriores.takeFirst();
        if (anterior.size() == 13 && anterior.startsWith(SucursalInsumos) && igual(anterior.mid(12), LetraInsumos)) {
            idComprobante = anterior;
            return true;
        }
    }
    QString tc = TipoInsumos, sucursal = SucursalInsumos, letra = LetraInsumos;
    if (!paso([&] { idComprobante = Stock::AsignarNumeroComprobante(tc, sucursal, letra); })) return false;
    if (idComprobante.size() == 13) return true;
    idComprobante.clear();
    return detiene(QStringLiteral("No se pudo obtener un número libre para el comprobante de insumos de los "
                                  "artículos compuestos (%1, sucursal %2, letra %3): el talonario no propone "
                                  "ninguno o ya no quedan números de ocho cifras. No se grabó ningún movimiento.")
                       .arg(TipoInsumos, SucursalInsumos, LetraInsumos));
}

bool PasoKits::kit(int fila) {
    if (Utilidades::ValorNumerico(celda(fila, 7)) == Moneda() || celda(fila, 0).isEmpty()) return true;
    codigoKit = celda(fila, 0).trimmed();
    cantidadKit = Utilidades::ValorNumerico(celda(fila, 7)).toDouble();
    unidadKit = celda(fila, 5).trimmed();
    porCiento = !celda(fila, 68).isEmpty() && ModGlobal::TextoABooleano(celda(fila, 68).trimmed(), true);
    if (porCiento && Utilidades::ValorNumerico(celda(fila, 74)) > Moneda())
        cantidadKit = Utilidades::ValorNumerico(celda(fila, 74)).toDouble();

    // Articles made in production are not exploded.
    QString procedencia;
    std::optional<ArticuloCorrida> leido;
    const auto toma = [&](const ArticuloCorrida& art) {
        leido = art;
        procedencia = art.procedencia;
        cuentaKit = art.cuentaProveedor;
    };
    // The row's article as the run's read found it needs no step of its own:
    // nothing is read.
    const CorridaStock::MaestroDeFila* leida = c.maestroLeido ? c.maestroDeFila(fila) : nullptr;
    if (leida && leida->articulo) toma(*leida->articulo);
    if (!leido && !paso([&] {
            if (const ArticuloCorrida* art = c.articuloDeFila(fila, ajusta(codigoKit, 25))) {
                toma(*art);
                return;
            }
            Db::RecordsetPtr rs;
            gConexion().AbreRecordset(QStringLiteral("SELECT PROCEDENCIA, CUENTAPROVEEDOR FROM V_MA_ARTICULOS WHERE "
                                                     "IDARTICULO = ") %
                                          Codigo(codigoKit, 25),
                                      rs);
            procedencia = rs->Eof() ? QString() : Utilidades::ValorCampoTexto(rs->Fields(0)).trimmed();
            cuentaKit = rs->Eof() ? QString() : Utilidades::ValorCampoTexto(rs->Fields(1)).trimmed();
            gConexion().CierraRecordset(rs);
        }))
        return false;
    if (igual(procedencia, QStringLiteral("PRODUCCION"))) return true;
    bool tiene = false;
    // An article the run's read found without components leaves the list
    // empty, as reading its components would.
    if (leido && !leido->tieneInsumos)
        Stock::ArrInsumos.clear();
    else if (!paso([&] { tiene = Stock::IdArticuloTieneInsumos(codigoKit, Stock::ArrInsumos, false); }))
        return false;
    if (!tiene) return true;
    // One number serves every kit of the run.
    if (idComprobante.isEmpty() && !numeraComprobante()) return false;

    if (porCiento) {
        // The kit article itself comes back with the opposite sign: on an
        // issue its quantity re-enters stock while its components leave.
        FilaInsumo f;
        if (!paso([&] {
                const double s = c.signo;
                f.articulo = ajusta(codigoKit, 25);
                f.descripcion = celda(fila, 1).trimmed();
                f.unidad = texto(ajusta(celda(fila, 5), 4));
                if (ModGlobal::TextoABooleano(celda(fila, 76).trimmed(), true)) {
                    f.campoCantidadUD = QStringLiteral("CantidadUD");
                    f.cantidadUD = Utilidades::ValorNumerico(celda(fila, 74)).toDouble() * -s;
                    f.unidadBase = ajusta(celda(fila, 41), 4);
                } else if (c.confirmaUDEquiv) {
                    f.campoCantidadUD = QStringLiteral("CantidadUD");
                    f.cantidadUD = Utilidades::ValorNumerico(celda(fila, 10)).toDouble() * -s;
                    f.unidadBase = ajusta(celda(fila, 9), 4);
                } else {
                    f.cantidadUD = Utilidades::ValorNumerico(celda(fila, 7)).toDouble() * -s;
                    f.unidadBase = ajusta(celda(fila, 41), 4);
                }
                // The same coefficient as the kit's own movement row.
                f.coeficiente = coeficienteCelda(celda(fila, 8));
                f.cantidad = cantidadKit * -s;
                f.costo = Utilidades::ValorNumerico(celda(fila, 38));
                c.cuentaA = a.Cuenta.trimmed();
                if (igual(c.cuentaA, QStringLiteral("PorDefault")))
                    c.cuentaA = cuentaKit.isEmpty() ? QStringLiteral("NULL") : cuentaKit;
            }))
            return false;
        if (!escribe(fila, f)) return false;
    }
    const QVector<Stock::LoteCantidad> insumos = Stock::ArrInsumos;
    for (const Stock::LoteCantidad& registro : insumos)
        if (!insumo(fila, registro)) return false;
    return true;
}

// The rows of one component of the kit at hand: one, or one per lot entry
// when the depot holds lots of it.
bool PasoKits::insumo(int fila, const Stock::LoteCantidad& registro) {
    QString codigo = ModGlobal::LimpiaTextoLote(registro.Codigo);
    if (codigo.isEmpty()) return true;
    // "*" and a text: a component that is no article, only a description.
    QString textoLibre;
    const bool libre = codigo.size() > 1 && codigo.startsWith(u'*');
    if (libre) {
        textoLibre = codigo.mid(1);
        codigo = QStringLiteral("*");
    }
    const double q = cantidadKit * registro.Cantidad / (porCiento ? 100.0 : 1.0);
    if (!std::isfinite(q))
        return paso([&] {
            throw AppError(
                6, QStringLiteral("Desbordamiento: la cantidad del insumo %1 del artículo %2").arg(codigo, codigoKit));
        });

    FilaInsumo base;
    QString cuentaInsumo;
    if (libre) {
        base.descripcion = textoLibre;
    } else {
        // The component must be an article the user may use: the voucher
        // is refused whole rather than saved without it.
        bool existe = false;
        Db::RecordsetPtr rs;
        if (!paso([&] {
                bool buscarCodigoBarra = false;
                QString descripcion, unidadBase, lote;
                double cantidad = 0;
                Moneda importe;
                int aviso = 0;
                existe = ModGlobal::BuscaArticulo(codigo, rs, true, buscarCodigoBarra, descripcion, QString(),
                                                  unidadBase, QString(), cantidad, importe, lote, QString(), aviso);
                if (!existe) return;
                base.descripcion = Utilidades::QuitaCaracteres(
                    Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("DESCRIPCION"))).trimmed(),
                    QStringLiteral("'"));
                base.costo =
                    Utilidades::ValorNumerico(Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("Costo"))));
                cuentaInsumo = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("CUENTAPROVEEDOR"))).trimmed();
            }))
            return false;
        if (rs) gConexion().CierraRecordset(rs);
        if (!existe)
            return detiene(QStringLiteral("El insumo %1 del artículo %2 no existe en el maestro de artículos o no "
                                          "puede usarse. No se grabó ningún movimiento: corrija los insumos del "
                                          "artículo %2.")
                               .arg(ModGlobal::LimpiaTextoLote(registro.Codigo), codigoKit));
        codigo = codigo.trimmed();
    }

    // The component's unit, and its quantity in the kit row's unit.
    const QString unidadInsumo = ModGlobal::LimpiaTextoLote(registro.Unidad);
    QString operador;
    double coeficiente = 0;
    bool conEquivalencia = false;
    if (!libre && !igual(unidadInsumo, unidadKit) && !paso([&] {
            QString unidadBase = unidadInsumo;
            bool sinUnidad = false;
            conEquivalencia = Stock::IdArticuloTieneEquivalencias(Utilidades::FormateaCodigo(codigo, 25), unidadKit,
                                                                  operador, unidadBase, coeficiente, sinUnidad);
            if (conEquivalencia && operador == u"*" && coeficiente == 0)
                throw AppError(11, QStringLiteral("División por cero: la equivalencia de unidades del artículo %1 "
                                                  "tiene coeficiente 0")
                                       .arg(codigo));
        }))
        return false;
    base.articulo = Utilidades::FormateaCodigo(codigo, 25);
    base.unidad = unidadInsumo.isEmpty() ? QStringLiteral("NULL") : texto(Utilidades::FormateaCodigo(unidadInsumo, 4));
    base.unidadBase = ajusta(unidadKit, 4);
    // A row without an equivalence is in the kit's unit already: 1, never
    // a coefficient left over from another component.
    base.coeficiente = conEquivalencia ? coeficiente : 1;

    // The account of the rows: a per-hundred kit's own, else the component's.
    c.cuentaA = a.Cuenta.trimmed();
    if (igual(c.cuentaA, QStringLiteral("PorDefault"))) {
        const QString cuenta = porCiento ? cuentaKit : cuentaInsumo;
        c.cuentaA = cuenta.isEmpty() ? QStringLiteral("NULL") : cuenta;
    }

    // The lots the rows' depot holds, in lot order. In text mode nothing is
    // written yet, so what earlier kits of the run took is skipped here.
    QVector<Stock::LoteCantidad> lotes;
    bool conLotes = false;
    if (!paso([&] {
            const QString dep = deposito(fila);
            const QString clave = base.articulo + u'|' + dep;
            const double previo = a.GeneraSentenciaSQL && q > 0 ? tomado.value(clave) : 0;
            auto retomables = c.insumosRetomables.find(claveRetomable(codigo, sinComillas(dep)));
            if (c.signo < 0 && q > 0 && retomables != c.insumosRetomables.end())
                conLotes = Stock::ArticuloTieneLotes(codigo, dep, lotes, q, *retomables);
            else
                conLotes = Stock::ArticuloTieneLotes(codigo, dep, lotes, previo + q);
            if (conLotes && previo > 0) descuentaTomado(lotes, previo);
            if (a.GeneraSentenciaSQL && q > 0) tomado.insert(clave, previo + q);
        }))
        return false;

    const auto filaDe = [&](double e, const QString* lote) {
        FilaInsumo f = base;
        if (lote) {
            f.conLote = true;
            f.lote = Utilidades::FormateaCodigo(Utilidades::LimpiaCadenaFija(*lote), 25);
        }
        f.cantidad = e * c.signo;
        f.cantidadUD = e * c.signo;
        if (conEquivalencia) f.cantidadUD = operador == u"*" ? f.cantidadUD / coeficiente : f.cantidadUD * coeficiente;
        return f;
    };
    if (!conLotes) return escribe(fila, filaDe(q, nullptr));
    for (const Stock::LoteCantidad& entrada : lotes)
        if (!escribe(fila, filaDe(entrada.Cantidad, &entrada.Codigo))) return false;
    return true;
}

bool PasoKits::escribe(int fila, const FilaInsumo& f) {
    c.Secuencia += 1;
    QString sentencia;
    if (!paso([&] {
            if (c.tcOrigenDelGrid) {
                a.TcOrigen = celda(fila, 34).mid(0, 4).trimmed();
                a.TcOrigen.remove(u'\'');
            }
            QString motivo = c.motivoDelGrid ? celda(fila, 86) : a.IdMotivoStock;
            motivo.remove(u'\'');
            if (!c.motivoDelGrid) a.IdMotivoStock = motivo;
            Columnas col(QStringLiteral("TC"), texto(ajusta(TipoInsumos, 4)));
            col.agrega(QStringLiteral("IdComprobante"), texto(idComprobante));
            if (!c.esCompras) col.agrega(QStringLiteral("IdComplemento"), numeroDeTexto(a.IdComplemento));
            col.agrega(QStringLiteral("Secuencia"), Db::ConexionBD::FormateaLiteral(c.Secuencia, QStringLiteral("@")));
            col.agrega(QStringLiteral("Fecha"), texto(a.fecha));
            col.agrega(QStringLiteral("IdDeposito"), deposito(fila));
            col.agrega(QStringLiteral("IdArticulo"), texto(f.articulo));
            col.agrega(QStringLiteral("Descripcion"), texto(f.descripcion));
            if (f.conLote) col.agrega(QStringLiteral("NroLote"), texto(f.lote));
            col.agrega(QStringLiteral("IdUnidad"), f.unidad);
            col.agrega(f.campoCantidadUD, numero(f.cantidadUD));
            col.agrega(QStringLiteral("IdUnidadBase"), texto(f.unidadBase));
            col.agrega(QStringLiteral("equiv_udbase"), numero(f.coeficiente));
            col.agrega(QStringLiteral("Cantidad"), numero(f.cantidad));
            if (!gIdCaja.trimmed().isEmpty()) {
                gIdCaja.remove(u'\'');
                col.agrega(QStringLiteral("IdCaja"), texto(ajusta(gIdCaja, 4)));
            }
            if (!esNull(c.cuentaA)) col.agrega(QStringLiteral("CuentaProveedor"), texto(c.cuentaA));
            col.agrega(QStringLiteral("IdMotivoStock"),
                       esNull(motivo) ? QStringLiteral("NULL") : texto(ajusta(motivo, 4)));
            col.agrega(QStringLiteral("PrecioVenta"), QStringLiteral("0"));
            col.agrega(QStringLiteral("Importe_S_iva"), QStringLiteral("0"));
            col.agrega(QStringLiteral("Costo"), numero(f.costo));
            col.agrega(QStringLiteral("Tc_Origen"), texto(a.TC));
            col.agrega(QStringLiteral("IdComprobante_Origen"), texto(a.SucNroLetra));
            col.agrega(QStringLiteral("ControladoPor"), texto(codigoKit));
            col.agrega(QStringLiteral("Unegocio"), igual(gUnidadNegocio.trimmed(), QStringLiteral("Null"))
                                                       ? QStringLiteral("NULL")
                                                       : texto(gUnidadNegocio));
            col.agrega(QStringLiteral("ARTMONEDA"), texto(Utilidades::FormateaCodigo(a.ArtMoneda, 4)));
            col.agrega(QStringLiteral("ARTCOTIZACION"), numero(a.ArtCotizacion));
            sentencia = QStringLiteral("INSERT INTO V_MV_STOCK");
            col.escribe(sentencia);
        }))
        return false;
    cede();
    return c.escribe(sentencia, false);
}

void PasoKits::ejecuta() {
    bool corre = false;
    if (!paso([&] { corre = corresponde(); }) || !corre) return;
    if (!borraAnteriores()) return;
    if (c.pasada != 3) c.Secuencia = 0;
    const int filas = g.Rows();
    for (int fila = 1; fila < filas; ++fila)
        if (!kit(fila)) return;
    // The statement that would advance the component voucher's book, for a
    // caller that runs SqlTemp; it is never executed here. A type without any
    // book has been shown as a failure: the run stops, and the caller commits
    // nothing after it. A refused number is only logged; its statement is
    // not needed here.
    if (c.Secuencia <= 0 || idComprobante.trimmed().isEmpty()) return;
    ast::ResultadoAvance avance = ast::ResultadoAvance::Hecho;
    paso([&] {
        QString letra = idComprobante.mid(12, 1);
        QString libro;
        const QString siguiente = u' ' + QString::number(ast::Clave::Numero(idComprobante.mid(4, 8)) + 1);
        avance = ast::ConsultaComprobante(TipoInsumos, QStringLiteral("STOCK"), idComprobante.left(4), siguiente, letra,
                                          true, libro, false, false);
        a.SqlTemp += u'\r' + libro;
    });
    if (avance == ast::ResultadoAvance::SinTalonario) {
        if (a.MuestraCartel) gDisplay().CartelCerrar();
        a.HayError = true;
    }
}

}  // namespace

void PasoInsumos(CorridaStock& c) { PasoKits(c).ejecuta(); }
