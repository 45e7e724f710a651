// Saving the report on screen: its movement rows, its audit row, its remarks
// and the advance of its voucher book, all in one transaction.

#include <QDateTime>
#include <QSet>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/regional.h"
#include "common/settings.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "consumption_report/saldo_aplicable.h"
#include "consumption_report/series_en_stock.h"
#include "lots/clave_lote_serie.h"
#include "numbering/ast.h"
#include "numbering/clave_comprobante.h"
#include "platform/db/transaccion_incierta.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "stock_posting/tomado_comprobante.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/grilla_parte.h"

using namespace GrillaParte;

namespace {

const QString kRutina = QStringLiteral("ACTUALIZAR DATOS");
const QString kTipo = QStringLiteral("PE");
// The packs column, which the posting reads besides the quantity to tell a
// line that moves stock.
constexpr int kColBultos = 63;

QString literal(const QString& valor) { return Db::ConexionBD::FormateaLiteral(valor, QStringLiteral("'")); }

// A report number as people read it: "0001-00000012-X".
QString numeroLegible(const QString& id) { return id.mid(0, 4) + u'-' + id.mid(4, 8) + u'-' + id.mid(12); }

// Whether any movement row of a consumption report holds the number.
bool numeroOcupado(const QString& id) {
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(QStringLiteral("SELECT TOP 1 ID FROM V_MV_STOCK WHERE TC = ") +
                                  literal(Utilidades::FormateaCodigo(kTipo, 4)) +
                                  QStringLiteral(" AND IDCOMPROBANTE = ") + literal(id),
                              rs);
    const bool ocupado = !rs->Eof();
    gConexion().CierraRecordset(rs);
    return ocupado;
}

// Whether every row the statement reads holds exactly `valor` in its one
// column (a Null for a Null; text compared byte for byte, case and blanks
// included).
bool todasDicen(const Db::SentenciaConValores& sentencia, const QVariant& valor) {
    bool iguales = true;
    // Each row is read where the engine holds it: a report's rows are not
    // kept aside only to be compared once.
    gConexion().LeeFilas(sentencia, [&](Db::Recordset& rs) {
        if (!iguales) return;
        const QVariant leido = rs.Fields(0);
        const bool nulo = !leido.isValid() || leido.isNull();
        iguales = valor.isNull()
                      ? nulo
                      : !nulo && leido.typeId() == QMetaType::QString && leido.toString() == valor.toString();
    });
    return iguales;
}

// The first number after `id`, of its branch and letter, that no report
// holds. Raises when the branch has no free number left.
QString numeroLibreDesde(const QString& id) {
    qint64 numero = ast::Clave::Numero(id.mid(4, 8));
    QString candidato;
    do {
        if (++numero > ast::Clave::NumeroMaximo)
            throw AppError(5, QStringLiteral("No quedan números libres para partes de la sucursal ") + id.left(4) +
                                  QStringLiteral(" y la letra ") + id.mid(12));
        candidato = id.left(4) + ast::Clave::Numero8(numero) + id.mid(12);
    } while (numeroOcupado(candidato));
    return candidato;
}

// What each supply line of a work order (its list key: type, number,
// complement) may still issue, by line id, as the order's tick computes it.
QHash<qint64, double> saldosDeOrden(const QString& orden) {
    const QString idComprobante = orden.mid(4, 13);
    const QHash<qint64, double> entregado = SaldoAplicable::Entregado(gConexion(), idComprobante);
    Db::RecordsetPtr lineas;
    gConexion().AbreRecordset(
        QStringLiteral("SELECT id, Cantidad FROM V_MV_CpteInsumos WHERE TC = ") +
            literal(Utilidades::FormateaCodigo(orden.left(4), 4)) + QStringLiteral(" AND IDCOMPROBANTE = ") +
            literal(idComprobante) + QStringLiteral(" AND IdComplemento = ") +
            Db::ConexionBD::FormateaLiteral(Utilidades::ValorEntero(orden.mid(18)), QStringLiteral("@")),
        lineas);
    QHash<qint64, double> saldos;
    for (; !lineas->Eof(); lineas->MoveNext()) {
        const qint64 id = lineas->Fields(QStringLiteral("id")).toLongLong();
        saldos.insert(id,
                      SaldoAplicable::Saldo(Utilidades::ValorCampoNumero(lineas->Fields(QStringLiteral("Cantidad"))),
                                            entregado.value(id)));
    }
    gConexion().CierraRecordset(lineas);
    return saldos;
}

// The first line of the grid that issues some of the lot or serial number
// of the article, or -1 when none does.
int filaDeLaClave(ClsCmnCptes& clase, const Ui::FlexGrid& g, const QString& articulo, const QString& clave) {
    for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
        if (g.TextMatrix(fila, ColArticulo).trimmed().compare(articulo, Qt::CaseInsensitive) != 0) continue;
        QStringList claves, cantidades;
        clase.DescomponeSerieLote(g.TextMatrix(fila, ColClavesLote), claves);
        clase.DescomponeSerieLote(g.TextMatrix(fila, ColCantidadesLote), cantidades);
        for (qsizetype i = 0; i < claves.size() && i < cantidades.size(); ++i) {
            if (numeroCelda(cantidades[i]) == 0) continue;
            const QString lote = claves[i].section(Lotes::SeparadorClave, 0, 0).trimmed();
            const QString serie = claves[i].section(Lotes::SeparadorClave, 1).trimmed();
            if (lote.compare(clave, Qt::CaseInsensitive) == 0 || serie.compare(clave, Qt::CaseInsensitive) == 0)
                return fila;
        }
    }
    return -1;
}

// What the database holds of a save whose commit it could not confirm.
enum class Confirmacion { Grabado, NoGrabado, Desconocido };

// Whether the audit row the save wrote is stored (by its id, and of this
// report and workstation): the transaction stored all of the report or none
// of it, and that row is of this save alone. After such a commit the engine
// has made what a read finds now what the database will hold; when it could
// not (`comprobable` false) nothing read can tell. The read runs on the
// connection the program keeps, which the storekeeper goes on with; only a
// connection that cannot read any more (a server's broken link) is opened
// again. Unknown when the database cannot be read.
Confirmacion confirmaGrabacion(const QString& id, qint64 idAuditoria, bool comprobable) {
    if (!comprobable || idAuditoria <= 0) return Confirmacion::Desconocido;
    Db::ConexionBD& bd = gConexion();
    const QString sql = QStringLiteral("SELECT ID FROM V_MV_CPTEAcciones WHERE ID = ") +
                        Db::ConexionBD::FormateaLiteral(idAuditoria, QStringLiteral("@")) +
                        QStringLiteral(" AND TC = ") + literal(Utilidades::FormateaCodigo(kTipo, 4)) +
                        QStringLiteral(" AND IDCOMPROBANTE = ") + literal(id) +
                        QStringLiteral(" AND IDCOMPLEMENTO = 0 AND PC = ") + literal(DatosEquipo::NombreEquipo()) +
                        QStringLiteral(" AND SYSTEMUSER = ") + literal(gClaveEquipo);
    auto lee = [&]() -> Confirmacion {
        Db::RecordsetPtr rs;
        bd.AbreRecordset(sql, rs);
        const bool hallado = !rs->Eof();
        bd.CierraRecordset(rs);
        return hallado ? Confirmacion::Grabado : Confirmacion::NoGrabado;
    };
    try {
        return lee();
    } catch (const std::exception&) {
    }
    try {
        int espera = 30;
        int aislamiento = Db::adXactReadUncommitted;
        if (bd.EstaConectada()) {
            espera = bd.Conexion().CommandTimeout();
            aislamiento = bd.Conexion().IsolationLevel();
        }
        bd.Conecta(false);
        if (!bd.EstaConectada()) return Confirmacion::Desconocido;
        bd.Conexion().setCommandTimeout(espera);
        bd.Conexion().setIsolationLevel(aislamiento);
        return lee();
    } catch (const std::exception&) {
        return Confirmacion::Desconocido;
    }
}

}  // namespace

bool FrmMvFermiat::renglonQueSeGraba(int fila) const {
    const Ui::FlexGrid& g = *MSFlexGrid2;
    return !g.TextMatrix(fila, ColArticulo).isEmpty() &&
           (Utilidades::ValorNumerico(g.TextMatrix(fila, ColCantidad)) != Moneda() ||
            Utilidades::ValorNumerico(g.TextMatrix(fila, kColBultos)) != Moneda());
}

int FrmMvFermiat::renglonesQueSeGraban() const {
    const Ui::FlexGrid& g = *MSFlexGrid2;
    int renglones = 0;
    for (int fila = g.FixedRows(); fila < g.Rows(); ++fila)
        if (renglonQueSeGraba(fila)) ++renglones;
    return renglones;
}

bool FrmMvFermiat::hayRenglonesParaGrabar() {
    // A stored report emptied of its lines is saved as it stands.
    if (!Nuevo || renglonesQueSeGraban() > 0) return true;
    // Saving it would spend a number and print an empty voucher. The first
    // line's quantity is where one is given.
    const Ui::FlexGrid& g = *MSFlexGrid2;
    int primera = -1;
    for (int fila = g.FixedRows(); fila < g.Rows() && primera < 0; ++fila)
        if (!g.TextMatrix(fila, ColArticulo).isEmpty()) primera = fila;
    HayError = true;
    if (primera >= 0) senalaCelda(primera, ColCantidad);
    Ui::MsgBox(QStringLiteral("El parte no tiene renglones con cantidad para grabar."),
               Ui::vbOKOnly | Ui::vbExclamation, QStringLiteral("Aviso al operador..."));
    return false;
}

int FrmMvFermiat::renglonSobreAplicable(double& saldo) {
    const Ui::FlexGrid& g = *MSFlexGrid2;
    QHash<QString, QHash<qint64, double>> saldos;
    QHash<qint64, double> pedido;
    for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
        if (g.TextMatrix(fila, ColArticulo).isEmpty()) continue;
        const auto linea = qint64(numeroCelda(g.TextMatrix(fila, ColLinea)));
        if (linea <= 0) continue;
        const QString orden = g.TextMatrix(fila, ColOrden);
        auto deOrden = saldos.find(orden);
        if (deOrden == saldos.end()) deOrden = saldos.insert(orden, saldosDeOrden(orden));
        const double restante = deOrden->value(linea);
        // Quantities are typed with at most a few decimals: a difference
        // below that is the arithmetic's, not the user's.
        if ((pedido[linea] += numeroCelda(g.TextMatrix(fila, ColCantidad))) > restante + 1e-6) {
            saldo = restante;
            return fila;
        }
    }
    return -1;
}

QString FrmMvFermiat::preguntaReemplazo(const QString& id) const {
    const Ui::FlexGrid& g = *MSFlexGrid2;
    const int enPantalla = renglonesQueSeGraban();
    QString pregunta = QStringLiteral("El parte ") + numeroLegible(id) +
                       QStringLiteral(" ya está grabado.\nRenglones grabados: %1. Renglones en pantalla: %2.\n")
                           .arg(lineasGuardadas_)
                           .arg(enPantalla);
    // The date the report is stored with, when the storekeeper may not
    // expect it: another than the stored one, or another than today's (a
    // stored header came back with its own).
    const Ui::TextBox* fecha = Campo(QStringLiteral("FECHA"));
    const QDate nueva = ModGlobal::LeeFecha(fecha ? fecha->text() : QString()).date();
    if (fechaGuardada_.isValid() && nueva.isValid() && nueva != fechaGuardada_)
        pregunta += QStringLiteral("Fecha grabada: %1. Fecha nueva: %2.\n")
                        .arg(Regional::TextoFechaCorta(fechaGuardada_), Regional::TextoFechaCorta(nueva));
    if (nueva.isValid() && nueva != QDate::currentDate())
        pregunta += QStringLiteral("El parte se grabará con fecha %1, que no es la de hoy (%2).\n")
                        .arg(Regional::TextoFechaCorta(nueva), Regional::TextoFechaCorta(QDate::currentDate()));
    // The replacement's rows are all current, whatever was annulled.
    if (filasAnuladas_ > 0 && filasAnuladas_ == filasGuardadas_)
        pregunta += QStringLiteral("El parte grabado está anulado: al reemplazarlo vuelve a quedar vigente.\n");
    else if (filasAnuladas_ > 0)
        pregunta += QStringLiteral(
            "El parte grabado tiene renglones anulados: al reemplazarlo, todos los renglones en "
            "pantalla quedan vigentes.\n");
    // The work-order lines the stored rows issued and no line on screen
    // issues again: the replacement takes them off their orders.
    QSet<QString> enGrilla;
    for (int fila = g.FixedRows(); fila < g.Rows(); ++fila)
        if (renglonQueSeGraba(fila)) {
            const QString orden = g.TextMatrix(fila, ColOrden);
            enGrilla.insert(vinculoOrden(orden.left(4), orden.mid(4, 13), g.TextMatrix(fila, ColLinea)));
        }
    QStringList ordenes;
    for (const auto& [vinculo, orden] : vinculosGuardados_)
        if (!enGrilla.contains(vinculo) && !ordenes.contains(orden)) ordenes << orden;
    if (ordenes.size() == 1)
        pregunta += QStringLiteral(
                        "Renglones grabados contra la orden de trabajo %1 no están en pantalla con esa "
                        "orden: al reemplazarlo, la orden los volverá a mostrar pendientes.\n")
                        .arg(ordenes[0]);
    else if (ordenes.size() > 1)
        pregunta += QStringLiteral(
                        "Renglones grabados contra las órdenes de trabajo %1 no están en pantalla con "
                        "esas órdenes: al reemplazarlo, las órdenes los volverán a mostrar pendientes.\n")
                        .arg(ordenes.join(QStringLiteral(", ")));
    if (enPantalla == 0)
        pregunta += QStringLiteral("El parte quedará sin renglones y no se imprimirá su comprobante testigo.\n");
    return pregunta + QStringLiteral("¿Desea reemplazar el parte grabado por el de la pantalla?");
}

void FrmMvFermiat::ActualizarDatos() {
    // Deleting a report is not offered; nothing is touched.
    if (!Nuevo && !Modifica && Baja) {
        Ui::MsgBox(QStringLiteral("Opcion no habilitada!"), Ui::vbInformation, QStringLiteral("Atención!!!"));
        return;
    }
    // The number as the check read it: the report stored, its book advanced
    // and its print are of this key, and of no other reading of the boxes.
    const ast::Clave::NumeroLeido leido = numeroLeido();
    if (!leido.valido()) {
        HayError = true;
        Ui::MsgBox(leido.rechazo, Ui::vbOKOnly | Ui::vbCritical, QStringLiteral("Aviso al operador..."));
        return;
    }
    QString id = leido.clave;
    const QString idPedido = id;
    // A stored report is only replaced when the user says so, and the
    // question is asked before the write lock is taken.
    if (Modifica) {
        const int respuesta = Ui::MsgBox(preguntaReemplazo(id), Ui::vbYesNo | Ui::vbQuestion | Ui::vbDefaultButton2,
                                         QStringLiteral("Aviso al operador"));
        if (respuesta != Ui::vbYes) {
            HayError = true;
            return;
        }
    }

    auto caja = [this](const char* dataField) {
        const Ui::TextBox* box = Campo(QString::fromLatin1(dataField));
        return box ? box->text() : QString();
    };
    // A blank depot or stock reason takes the program's default.
    auto oDefecto = [&](const char* dataField, const char* clave) {
        const QString valor = caja(dataField).trimmed();
        return valor.isEmpty() ? ModGlobal::Cfg(QString::fromLatin1(clave)) : valor;
    };

    Db::ConexionBD& bd = gConexion();
    // While the transaction is open the connection keeps every box of what
    // runs inside (the posting, the numbering, the accounting entries, the
    // error reporters) for after it, and answers a question at once: an
    // error reporter's by "leave".
    bool posteoFallido = false;
    // A step that told the user why it stopped (the book refused the number,
    // or a look-up reported an error): the save only adds that nothing was stored.
    bool yaAvisado = false;
    // A work-order line that asks for more than its order has left now.
    int filaExcedida = -1;
    double saldoExcedido = 0;
    // A lot or serial number another workstation issued meanwhile.
    GrabacionParte::SinStock sinStock;
    // A number typed for a new report that another workstation stored
    // between the check and the write lock.
    bool ocupadoMientras = false;
    // The database failed while writing the commit: the report may be
    // stored. `comprobable` when the engine has made sure that what a read
    // finds now is what it will hold.
    bool commitIncierto = false;
    bool comprobable = false;
    // The id of this save's audit row: the row that tells, after such a
    // commit, whether the report is stored.
    qint64 idAuditoria = 0;
    // What the stored report took of each lot and serial number, before the save replaced it.
    Stock::TomadoComprobante tomadoAntes;
    ClsCmnCptes::ArgumentosStock args;

    const std::vector<Steps::Step> pasos = {
        // The write lock is taken at the start, so that the number chosen
        // below cannot be taken by another workstation before the commit.
        [&] { bd.Conexion().BeginTrans(); },
        // A new report whose number another workstation has saved meanwhile
        // takes the next free number of its branch and letter when the
        // number was the window's proposal. A number the storekeeper typed
        // names that report: nothing is stored, and the next save asks
        // whether to replace it.
        [&] {
            if (!Nuevo || !numeroOcupado(id)) return;
            if (!esNumeroPropuesto(idPedido)) {
                ocupadoMientras = true;
                throw AppError(0, QString());
            }
            id = numeroLibreDesde(id);
        },
        // The report's own stored rows go by its key; a kit's component
        // voucher, stored under a number of its own, stays. What they took
        // of each lot and serial number is kept for the stock checks below.
        [&] {
            if (!Nuevo && !Modifica) return;
            tomadoAntes = Stock::TomadoComprobante::Lee(kTipo, id);
            bd.Conexion().Execute(
                QStringLiteral("DELETE FROM V_MV_STOCK WHERE TC = ") + literal(Utilidades::FormateaCodigo(kTipo, 4)) +
                QStringLiteral(" AND IDCOMPROBANTE = ") + literal(id) + QStringLiteral(" AND IDCOMPLEMENTO = 0"));
        },
        // Another workstation may have issued the same work order since its
        // balance was shown: it is read again under the write lock.
        [&] {
            filaExcedida = renglonSobreAplicable(saldoExcedido);
            if (filaExcedida >= 0) throw AppError(0, QString());
        },
        [&] {
            args = ClsCmnCptes::ArgumentosStock{};
            args.TC = kTipo;
            args.SucNroLetra = id;
            args.IdComplemento = QStringLiteral("0");
            // The date as the box shows it, written as statements take dates.
            args.fecha = ModGlobal::FechaDeSentencia(caja("Fecha"));
            args.IdDeposito = oDefecto("iddeposito", "DEPOSITODEFAULT");
            args.IdDepositoDestino = QString();
            args.IdMotivoStock = oDefecto("IdMotivoStock", "MOTIVOSTOCKDEFAULT");
            args.TcOrigen = QStringLiteral("ELDELGRID");
            args.ComprobanteOrigen = QStringLiteral("ELDELGRID");
            args.EsTransferencia = false;
            args.Cuenta = QStringLiteral("PorDefault");
            args.GeneraSentenciaSQL = false;
            args.SqlTemp = QString();
            args.HayError = HayError;
            args.IdTecnico = caja("IdTecnico");
            args.SignoRemota = 0;
            args.MuestraCartel = false;
            args.IdVendedor = QString();
            args.SecuenciaFija = 0;
            args.ArtMoneda = QStringLiteral("   1");
            args.ArtCotizacion = Moneda(1);
            Clase().ActualizaStock(*MSFlexGrid2, args);
            HayError = args.HayError;
            // The posting has told the user why; everything of this save goes.
            if (HayError) {
                posteoFallido = true;
                throw AppError(0, QString());
            }
        },
        // A serial number another workstation issued since the dialog
        // offered it is not issued twice: nothing is stored, and the user is
        // told once the lock is released.
        // (Rows without lot or serial numbers leave none below zero: a
        // report without them reads nothing for it.)
        [&] {
            if (!args.ConLotesOSeries) return;
            sinStock = GrabacionParte::SeriesEnStock(kTipo, id, tomadoAntes);
            if (sinStock.hay()) throw AppError(0, QString());
        },
        // Nor a lot: what the dialog offered may have been taken since.
        [&] {
            if (!args.ConLotesOSeries) return;
            sinStock = GrabacionParte::LotesEnStock(kTipo, id, tomadoAntes);
            if (sinStock.hay()) throw AppError(0, QString());
        },
        [&] {
            Db::RecordsetPtr auditoria;
            bd.AbreRecordset(QStringLiteral("SELECT * FROM V_MV_CPTEAcciones ") + QStringLiteral(" WHERE TC = ") +
                                 literal(Utilidades::FormateaCodigo(kTipo, 4)) +
                                 QStringLiteral(" AND IDCOMPROBANTE = ") + literal(id.trimmed()) +
                                 QStringLiteral(" AND IDCOMPLEMENTO = 0"),
                             auditoria, Db::adOpenDynamic, Db::adLockOptimistic);
            auditoria->AddNew();
            auditoria->SetField(QStringLiteral("TC"), kTipo);
            auditoria->SetField(QStringLiteral("IdComprobante"), id);
            auditoria->SetField(QStringLiteral("IdComplemento"), 0);
            auditoria->SetField(QStringLiteral("Tipo_accion"), Nuevo      ? QStringLiteral("A")
                                                               : Modifica ? QStringLiteral("M")
                                                                          : QStringLiteral("B"));
            auditoria->SetField(QStringLiteral("FECHAHORA"), QDateTime::currentDateTime());
            auditoria->SetField(QStringLiteral("Usuario"), DatosEquipo::UsuarioWindows());
            auditoria->SetField(QStringLiteral("PC"), DatosEquipo::NombreEquipo());
            auditoria->SetField(QStringLiteral("SYSTEMUSER"), gClaveEquipo);
            auditoria->Update();
            idAuditoria = auditoria->Fields(QStringLiteral("ID")).toLongLong();
            if (idAuditoria <= 0) idAuditoria = bd.UltimoId();
        },
        // The remarks and the book's advance belong to the report: they are
        // stored with it or not at all. The posting has usually written the
        // same remarks into every row: the rows are read first, and rewritten
        // only when one holds other bytes (rewriting a report's rows costs
        // several times reading them).
        [&] {
            // The remarks are the storekeeper's text whatever they say: the
            // word NULL typed there is a remark, as the posting wrote it.
            const QString observaciones = caja("CONTROLADOPOR");
            const QString valor = ModGlobal::LiteralTexto(observaciones);
            const QString donde =
                QStringLiteral(" WHERE TC = ") + literal(kTipo) + QStringLiteral(" AND IDCOMPROBANTE = ") + literal(id);
            const QString apostrofo = QStringLiteral("'");
            if (todasDicen({QStringLiteral("SELECT CONTROLADOPOR FROM V_MV_STOCK WHERE TC = ? AND IDCOMPROBANTE = ?"),
                            {Db::ConexionBD::Valor(kTipo, apostrofo), Db::ConexionBD::Valor(id, apostrofo)}},
                           QVariant(observaciones)))
                return;
            bd.Conexion().Execute(QStringLiteral("UPDATE V_MV_STOCK SET CONTROLADOPOR = ") + valor + donde);
        },
        // The component voucher of the report's kits is stored under a number
        // of the reports' own book: the book moves past it with the report,
        // so that the next report is not offered a number already taken.
        // The posting leaves that advance in SqlTemp; it writes nothing more
        // there when it writes its rows at once.
        [&] {
            if (!args.SqlTemp.trimmed().isEmpty()) bd.Conexion().Execute(args.SqlTemp);
        },
        // A number or letter the book refuses, or a type without a book, has
        // been told to the user: the report is not stored without its book,
        // and the user is told that nothing was.
        [&] {
            if (!Nuevo) return;
            QString letra = id.mid(12, 1), sql;
            if (ast::ConsultaComprobante(kTipo, QStringLiteral("STOCK"), id.mid(0, 4),
                                         u' ' + QString::number(ast::Clave::Numero(id.mid(4, 8)) + 1), letra, false,
                                         sql, false, false) == ast::ResultadoAvance::Hecho)
                return;
            yaAvisado = true;
            throw AppError(0, QString());
        },
        // The look-ups of the posting and of the book report their own errors
        // and go on with an empty answer (a kit without its components, a line
        // without its lots): after one, what this save holds may be short,
        // and nothing of it is committed.
        [&] {
            if (Ui::AvisosRetenidos::RespondidasEnCurso() == 0) return;
            yaAvisado = true;
            throw AppError(0, QString());
        },
        [&] {
            try {
                bd.Conexion().CommitTrans();
            } catch (const AppError& e) {
                if (e.number() != Db::ErrorTransaccionIncierta && e.number() != Db::ErrorTransaccionIndeterminable)
                    throw;
                commitIncierto = true;
                comprobable = e.number() == Db::ErrorTransaccionIncierta;
                throw AppError(0, QString());
            }
        },
    };

    const bool grabado = Steps::run(pasos, [&](const AppError& e) {
        if (posteoFallido || filaExcedida >= 0 || yaAvisado || sinStock.hay() || ocupadoMientras || commitIncierto)
            return 0;
        // Inside the transaction the hold answers the question "leave" and
        // tells the error after the rollback: going on past a failed
        // statement would store a part of the report, and repeating it would
        // hold every other workstation while the user decides. The user
        // saves again once the lock is released.
        const int respuesta = Utilidades::MuestraError(e, Ui::vbAbortRetryIgnore | Ui::vbCritical, kRutina);
        return respuesta == Steps::AnswerRetry ? respuesta : 0;
    });
    // A commit the database could not confirm is neither told as stored nor
    // as lost: the database is read again, and the user told what it holds.
    bool confirmado = false;
    if (!grabado) {
        // Whatever the transaction holds goes (nothing, when it never began
        // or its commit failed); only then is the user told why, after what
        // was kept while the lock was held.
        Steps::runSkipping({[&] { bd.Conexion().RollbackTrans(); }});
        if (commitIncierto) {
            const QString parte = numeroLegible(id);
            switch (confirmaGrabacion(id, idAuditoria, comprobable)) {
                case Confirmacion::Grabado:
                    confirmado = true;
                    Ui::MsgBox(QStringLiteral("La base de datos no confirmó la grabación del parte ") + parte +
                                   QStringLiteral(", pero al volver a leerla el parte figura grabado."),
                               Ui::vbOKOnly | Ui::vbInformation, QStringLiteral("Aviso al operador"));
                    break;
                case Confirmacion::NoGrabado:
                    Ui::MsgBox(QStringLiteral("La base de datos no confirmó la grabación del parte ") + parte +
                                   QStringLiteral(".\nAl volver a leerla, el parte no figura grabado: sus renglones "
                                                  "siguen en pantalla para grabarlo de nuevo."),
                               Ui::vbOKOnly | Ui::vbExclamation, QStringLiteral("Aviso al operador"));
                    break;
                case Confirmacion::Desconocido:
                    Ui::MsgBox(QStringLiteral("No se pudo confirmar si el parte ") + parte +
                                   QStringLiteral(" se grabó; verifique el parte antes de volver a cargarlo."),
                               Ui::vbOKOnly | Ui::vbExclamation, QStringLiteral("Aviso al operador"));
                    break;
            }
        }
    }
    if (!grabado && !confirmado) {
        HayError = true;
        Ui::FlexGrid& g = *MSFlexGrid2;
        if (filaExcedida >= 0) {
            // The line shows what it may still issue, ready to be lowered.
            g.setTextMatrix(filaExcedida, ColAplicable, textoNumero(saldoExcedido));
            senalaCelda(filaExcedida, ColCantidad);
            Ui::MsgBox(QStringLiteral("La Cantidad Informada supera lo Aplicable"), Ui::vbOKOnly | Ui::vbCritical,
                       QStringLiteral("Aviso al operador..."));
            return;
        }
        if (sinStock.hay()) {
            // The line that issues the lot or serial number is current, ready
            // for another choice.
            const int fila = filaDeLaClave(Clase(), g, sinStock.articulo, sinStock.clave);
            if (fila >= 0) senalaCelda(fila, ColCantidad);
            Ui::MsgBox(sinStock.mensaje, Ui::vbOKOnly | Ui::vbExclamation, QStringLiteral("Aviso al operador..."));
            return;
        }
        if (ocupadoMientras) {
            Ui::MsgBox(QStringLiteral("Otra terminal acaba de grabar un parte con el número ") + numeroLegible(id) +
                           QStringLiteral(".\nNo se grabó nada de este parte: al volver a grabarlo se le preguntará "
                                          "si reemplaza al grabado."),
                       Ui::vbOKOnly | Ui::vbExclamation, QStringLiteral("Aviso al operador"));
            return;
        }
        if (!posteoFallido && !commitIncierto)
            Ui::MsgBox(QStringLiteral("El parte no se grabó: no se guardó ninguno de sus cambios."),
                       Ui::vbOKOnly | Ui::vbExclamation, QStringLiteral("Aviso al operador"));
        return;
    }
    // The header shows the number the report was stored under, so whatever
    // follows (its print among them) is of this report.
    if (id != idPedido) {
        Campo(QStringLiteral("SUCURSAL"))->setText(id.mid(0, 4));
        Campo(QStringLiteral("NUMERO"))->setText(id.mid(4, 8));
        Campo(QStringLiteral("LETRA"))->setText(id.mid(12));
        Ui::MsgBox(QStringLiteral("Otra terminal grabó un parte con el número ") + numeroLegible(idPedido) +
                       QStringLiteral(".\nEste parte se grabó con el número ") + numeroLegible(id) +
                       QStringLiteral("."),
                   Ui::vbOKOnly | Ui::vbInformation, QStringLiteral("Aviso al operador"));
    }
}
