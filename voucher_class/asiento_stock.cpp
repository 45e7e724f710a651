#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVector>

#include "common/globals.h"
#include "common/settings.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "numbering/ast.h"
#include "numbering/clave_comprobante.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "voucher_class/cls_cmn_cptes.h"

// The accounting entry of a stock movement: the value of the articles moved
// goes to their inventory accounts, against the contra account of the stock
// reason (or, for the cost of goods sold of a sales voucher, the cost-of-goods
// account of the sales reason). The routine only prepares the statements:
// the caller runs them inside the save that writes the movements, so the
// entry commits or rolls back with them.

namespace {

QString texto(const QString& valor) { return ModGlobal::LiteralTexto(valor); }
QString numero(Moneda valor) { return Db::ConexionBD::FormateaLiteral(valor.toDouble(), QStringLiteral("@")); }

bool igual(const QString& a, const QString& b) { return a.trimmed().compare(b, Qt::CaseInsensitive) == 0; }

bool enLista(const QString& tc, std::initializer_list<const char*> lista) {
    QVariantList valores;
    for (const char* v : lista) valores << QString::fromLatin1(v);
    return Utilidades::EstaEnLista(tc.trimmed(), valores);
}

const QString TituloAviso = QStringLiteral("Aviso al Operador");

// A refusal: the operator is told what keeps the entry from being written.
void rechaza(bool& HayError, const QString& mensaje, int icono = Ui::vbExclamation) {
    Ui::MsgBox(mensaje, icono | Ui::vbOKOnly, TituloAviso);
    HayError = true;
}

// What the entry needs of an article: its inventory account and its cost.
struct Articulo {
    QString codigo;  // fitted to 25
    Moneda importe;
    QString cuenta;  // empty: the article takes part in no line
    Moneda costo;
};

// The article master's row of a code, read once per code and call.
class MaestroArticulos {
public:
    const Articulo& lee(const QString& codigo) {
        const QString clave = codigo.toUpper();
        auto it = leidos_.find(clave);
        if (it != leidos_.end()) return *it;
        Articulo a;
        a.codigo = codigo;
        Db::ConexionBD& cn = gConexion();
        Db::RecordsetPtr rs;
        cn.AbreRecordset(
            QStringLiteral("select cuentacontableC, costo from v_ma_articulos where idarticulo=") + texto(codigo), rs);
        if (!rs->Eof()) {
            a.cuenta = Utilidades::ValorCampoTexto(rs->Fields(0));
            a.costo = Utilidades::ValorNumerico(Utilidades::ValorCampoTexto(rs->Fields(1)));
        }
        cn.CierraRecordset(rs);
        return *leidos_.insert(clave, a);
    }

private:
    QHash<QString, Articulo> leidos_;
};

}  // namespace

QString ClsCmnCptes::GeneraAsientoStock(Ui::FlexGrid& MSFlexGrid2, QString& eMotivoStock, QString& TC, QString& Suc,
                                        QString& Nro, QString& letra, const QString& fecha, bool& EsDebito,
                                        qint16 TipoMov, qint32 SoloRegistro, qint16& Secuencia, bool& HayError) {
    HayError = false;
    if (!GeneraAsientos) return QString();
    eMotivoStock = Utilidades::Reemplaza(eMotivoStock, QStringLiteral("'"), QString());

    // Sales vouchers get an entry only as cost of goods sold; purchase
    // invoices and notes get none here.
    if (TipoMov != 99 && enLista(TC, {"FC", "TK", "TKFC", "FP", "NC", "NCP", "ND"})) return QString();
    if (enLista(TC, {"FCC", "FPC", "NCC", "LNCC", "NCCP", "NDC", "LNDC"})) return QString();

    // The contra reason, the side of the contra account and the grid column
    // that values the articles.
    int columnaValor = 38;
    const bool grillaDif = MSFlexGrid2.objectName().compare(QStringLiteral("MSFlexGridDif"), Qt::CaseInsensitive) == 0;
    const auto motivoConfigurado = [&](const char* clave, bool debito) {
        if (grillaDif) {
            EsDebito = !debito;
        } else {
            eMotivoStock = ModGlobal::Cfg(QString::fromLatin1(clave));
            EsDebito = debito;
        }
    };
    QString tcOrigen, cpteOrigen;
    if (TipoMov == 99) {
        tcOrigen = TC;
        cpteOrigen = Suc + Nro + letra;
    }
    if (TipoMov == 1) {
        motivoConfigurado("MotivoStockRemito", true);
    } else if (TipoMov == 2) {
        motivoConfigurado("MotivoStockComodato", true);
    } else if (TipoMov == 3) {
        motivoConfigurado("MotivoStockTransferencias", true);
    } else if (TipoMov == 4) {
        motivoConfigurado("MotivoStockTransferencias", false);
    } else if (TipoMov == 5) {
        motivoConfigurado("MotivoStockRecepcionOC", false);
        columnaValor = 17;
    } else if (TipoMov == 99) {
        if (enLista(TC, {"FC", "TK", "TKFC", "FP", "ND"}))
            EsDebito = true;
        else if (enLista(TC, {"NC", "NCFP"}))
            EsDebito = false;
        else
            return QString();
    } else if (igual(TC, QStringLiteral("RMC"))) {
        motivoConfigurado("MotivoStockRecepcionOC", false);
        columnaValor = 17;
    } else if (enLista(TC, {"IR", "AJP", "SI"})) {
        EsDebito = false;
    } else if (enLista(TC, {"VS", "AJN"})) {
        EsDebito = true;
    } else {
        // A type that adds to stock credits its reason's account; one that
        // takes from stock (or is missing from the voucher types) debits it.
        EsDebito = ObtieneSignoComprobante(TC, false) != 1;
    }
    if (TipoMov == 99) {
        // The entry is written under a cost-of-goods voucher of its own.
        TC = QStringLiteral("CMV");
        bool modifica = false;
        ast::Obtener_Nro_Comprobante(TC, Suc, Nro, letra, modifica, true, QString(), QString(), false);
    }

    // The contra account and the entry's description.
    const QString motivo = eMotivoStock.trimmed();
    if (motivo.isEmpty() || motivo.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0) {
        rechaza(HayError, QStringLiteral("No se puede generar el asiento contable del comprobante: no se informó el "
                                         "motivo de stock, que da la contracuenta del asiento."));
        return QString();
    }
    const QString motivoLiteral = texto(Utilidades::FormateaCodigo(motivo, 4));
    // The reason's row gives the contra account (trimmed; Null reads empty)
    // and the entry's description.
    QString contracuenta, detalle;
    const auto leeMotivo = [&](const QString& sql, const QString& columnaCuenta) {
        Db::ConexionBD& cn = gConexion();
        Db::RecordsetPtr rs;
        cn.AbreRecordset(sql + motivoLiteral, rs);
        const bool hay = !rs->Eof();
        if (hay) {
            contracuenta = Utilidades::ValorCampoTexto(rs->Fields(columnaCuenta)).trimmed();
            detalle = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("Descripcion")));
        }
        cn.CierraRecordset(rs);
        return hay;
    };
    if (TipoMov == 99) {
        if (!leeMotivo(QStringLiteral("SELECT V_TA_MotivoVta.IdMotivoVta, V_TA_MotivoVta.Descripcion, "
                                      "V_TA_Input_Ventas.COSTO_MERCADERIA "
                                      "FROM V_TA_Input_Ventas INNER JOIN "
                                      "V_TA_MotivoVta ON V_TA_Input_Ventas.IdMotivoVta = V_TA_MotivoVta.IdMotivoVta "
                                      "WHERE V_TA_MotivoVta.IdMotivoVta = "),
                       QStringLiteral("COSTO_MERCADERIA"))) {
            rechaza(HayError, QStringLiteral("No se puede generar el asiento de Costo de mercaderia: el motivo de "
                                             "venta %1 no existe o no tiene cuentas de venta configuradas.")
                                  .arg(motivo));
            return QString();
        }
        if (contracuenta.isEmpty()) {
            rechaza(HayError,
                    QStringLiteral(
                        "No se puede generar el asiento de Costo de mercaderia!.. no esta configurada la cuenta"),
                    Ui::vbInformation);
            return QString();
        }
    } else {
        if (!leeMotivo(
                QStringLiteral("SELECT CUENTACONTABLE, Descripcion FROM V_TA_MOTIVOSTOCK WHERE IDMOTIVOSTOCK = "),
                QStringLiteral("CuentaContable"))) {
            rechaza(HayError, QStringLiteral("No se puede generar el asiento contable del comprobante: el motivo de "
                                             "stock %1 no existe en la tabla de motivos de stock.")
                                  .arg(motivo));
            return QString();
        }
        if (contracuenta.isEmpty()) {
            rechaza(HayError, QStringLiteral("No se puede generar el asiento contable del comprobante: el motivo de "
                                             "stock %1 (%2) no tiene cuenta contable. Configure la cuenta del motivo "
                                             "y vuelva a grabar.")
                                  .arg(motivo, detalle.trimmed()));
            return QString();
        }
    }

    // The entry's month, period, register type and number.
    const QString periodo = QString::number(gPeriodo).trimmed();
    const std::optional<QDate> dia = ast::Clave::Fecha(fecha);
    if (!dia)
        throw AppError(AppError::TypeMismatch,
                       QStringLiteral("La fecha del comprobante (%1) no es una fecha válida").arg(fecha));
    const int mes = dia->month();
    if (SoloRegistro == 0) {
        QString asiento;
        if (ast::ExisteAsientoComprobante(TC, Suc, Nro, letra, asiento, QString(), true)) {
            rechaza(HayError, QStringLiteral("El comprobante ya ha Sido Cargado. Asiento ") + asiento);
            return QString();
        }
    }
    const QString tipoRegistro = ast::ObtieneTipoRegCont(TC);
    const QString serie = QString::number(mes) + u'|' + periodo + u'|' + tipoRegistro.trimmed();
    if (SoloRegistro == 0) {
        // Drawn afresh for every voucher; entries of one series prepared
        // before the first of them runs count on from each other.
        double numero = ast::NumeroAsientoLibre(mes, periodo, tipoRegistro);
        if (serie == SerieAsientoStock && numero <= NumeroAsientoStock) numero = NumeroAsientoStock + 1;
        NumeroAsientoStock = numero;
        SerieAsientoStock = serie;
    } else if (SoloRegistro == 1 || NumeroAsientoStock == 0) {
        // The voucher's first row draws the number every later row shares.
        NumeroAsientoStock = ast::NumeroAsientoLibre(mes, periodo, tipoRegistro);
        SerieAsientoStock = serie;
    }
    if (tipoRegistro.isEmpty()) {
        rechaza(HayError, QStringLiteral("No se ha informado El Tipo de Registro que generará el Asiento, corrija esto "
                                         "desde configuración y vuelva a intentarlo"));
        return QString();
    }

    // The articles and the value of each, their rows merged by code. A cost
    // left blank in the grid is the article's own, as the stock movement
    // stores it.
    MaestroArticulos maestro;
    QVector<Articulo> articulos;
    const auto agregaFila = [&](int fila) {
        const QString codigo = Utilidades::FormateaCodigo(MSFlexGrid2.TextMatrix(fila, 0).trimmed(), 25);
        Moneda valor = Utilidades::ValorNumerico(MSFlexGrid2.TextMatrix(fila, columnaValor));
        if (columnaValor == 38 && valor == Moneda()) valor = maestro.lee(codigo).costo;
        const Moneda importe = Utilidades::ValorNumerico(MSFlexGrid2.TextMatrix(fila, 7)) * valor;
        for (Articulo& a : articulos)
            if (a.codigo.compare(codigo, Qt::CaseInsensitive) == 0) {
                a.importe += importe;
                return;
            }
        Articulo a = maestro.lee(codigo);
        a.importe = importe;
        articulos.append(a);
    };
    if (SoloRegistro == 0) {
        for (int fila = 1; fila < MSFlexGrid2.Rows(); ++fila) agregaFila(fila);
    } else {
        agregaFila(SoloRegistro);
    }
    if (articulos.isEmpty()) return QString();

    // The inventory accounts of the articles, each with the sum of its
    // articles. An article without an account stays out of the entry.
    struct Cuenta {
        QString codigo;
        Moneda importe;
    };
    QVector<Cuenta> cuentas;
    {
        QStringList codigos;
        for (const Articulo& a : articulos) codigos << a.codigo;
        Db::ConexionBD& cn = gConexion();
        Db::RecordsetPtr rs;
        cn.AbreRecordset(QStringLiteral("select cuentacontableC from v_ma_articulos where (") +
                             ModGlobal::ArmaCondicion(QStringLiteral(" idarticulo "), QStringLiteral("="), codigos,
                                                      QStringLiteral(" OR "), QStringLiteral("'"), false, false) +
                             QStringLiteral(") and not cuentacontableC is null group by cuentacontableC"),
                         rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString codigo = Utilidades::ValorCampoTexto(rs->Fields(0));
            if (codigo.trimmed().isEmpty()) continue;
            cuentas.append({codigo, Moneda()});
        }
        cn.CierraRecordset(rs);
    }
    Moneda total;
    bool conImportes = false;
    for (Cuenta& c : cuentas) {
        for (const Articulo& a : articulos)
            if (!a.cuenta.trimmed().isEmpty() && a.cuenta.compare(c.codigo, Qt::CaseInsensitive) == 0)
                c.importe += a.importe;
        total += c.importe;
        if (c.importe != Moneda()) conImportes = true;
    }
    // Amounts that cancel out or turn negative leave no contra line to
    // balance the accounts: such an entry is not written half.
    if (total <= Moneda() && conImportes) {
        rechaza(HayError, QStringLiteral("No se puede generar el asiento contable del comprobante: los importes de "
                                         "las cuentas de inventario suman %1 y el asiento no balancea. Revise las "
                                         "cantidades y los costos de los artículos.")
                              .arg(Db::ConexionBD::FormateaLiteral(total.toDouble(), QStringLiteral("@"))));
        return QString();
    }

    // The voucher's own columns, the same on every line.
    const QString ladoContra = EsDebito ? QStringLiteral("D") : QStringLiteral("H");
    const QString ladoCuentas = EsDebito ? QStringLiteral("H") : QStringLiteral("D");
    const QString claveComprobante =
        QStringLiteral(" WHERE TC = ") + texto(Utilidades::FormateaCodigo(TC, 4)) + QStringLiteral(" AND SUCURSAL = ") +
        texto(Suc) + QStringLiteral(" AND NUMERO = ") + texto(Nro) + QStringLiteral(" AND LETRA = ") + texto(letra);
    const QString unidadNegocio = gUnidadNegocio.trimmed().compare(QStringLiteral("Null"), Qt::CaseInsensitive) == 0
                                      ? QStringLiteral("NULL")
                                      : Db::ConexionBD::FormateaLiteral(gUnidadNegocio, QStringLiteral("'"));
    const QString caja =
        gIdCaja.trimmed().isEmpty() ? QStringLiteral("NULL") : texto(Utilidades::FormateaCodigo(gIdCaja.trimmed(), 4));
    QStringList sentencias;
    const auto linea = [&](const QString& cuenta, qint32 secuencia, Moneda importe, const QString& lado) {
        auto& campos = ModGlobal::gCamposPendientes;
        campos.Crea(1);
        campos[0] = {QStringLiteral("Cuenta"), texto(cuenta)};
        const auto agrega = [&](const char* campo, const QString& valor) {
            campos.Agrega() = {QString::fromLatin1(campo), valor};
        };
        agrega("Secuencia", texto(QString::number(secuencia)));
        agrega("Mes_Operativo", texto(QString::number(mes)));
        agrega("[Numero Asiento]", texto(QString::number(qint64(NumeroAsientoStock))));
        agrega("Fecha", texto(fecha));
        agrega("FechaSubDiario", texto(fecha));
        agrega("Detalle", texto(detalle));
        agrega("TC", texto(TC));
        agrega("SUCURSAL", texto(Suc));
        agrega("NUMERO", texto(Nro));
        agrega("LETRA", texto(letra));
        agrega("PERIODO", texto(periodo));
        agrega("Tipo_Reg", texto(tipoRegistro));
        agrega("[DEBE-HABER]", texto(lado));
        agrega("FechaHora_Grabacion",
               Db::ConexionBD::FormateaLiteral(QDateTime::currentDateTime(), QStringLiteral("'")));
        agrega("USUARIO_LOGEADO", texto(gUsuarioLogeado));
        agrega("Importe", numero(importe));
        agrega("Moneda", QStringLiteral("'   1'"));
        agrega("Cotizacion", QStringLiteral("1"));
        agrega("CABImporte", numero(total));
        agrega("CABCuenta", texto(contracuenta));
        agrega("CABNombre", texto(eMotivoStock));
        agrega("Unegocio", unidadNegocio);
        agrega("IdCajas", caja);
        if (TipoMov == 99) {
            agrega("TC_ORIGEN", Db::ConexionBD::FormateaLiteral(Utilidades::FormateaCodigo(tcOrigen.trimmed(), 4),
                                                                QStringLiteral("'")));
            agrega("CPTE_ORIGEN", Db::ConexionBD::FormateaLiteral(cpteOrigen, QStringLiteral("'")));
        }
        const QString insercion = [&] {
            QString s = QStringLiteral("INSERT INTO MV_ASIENTOS ");
            ModGlobal::ArmaListaValores(s, campos, true);
            return s;
        }();
        if (SoloRegistro == 0) {
            sentencias << insercion;
            return;
        }
        // One row of a voucher whose earlier rows were already posted: its
        // amount joins the line of the same account and side.
        const QString condicion = claveComprobante + QStringLiteral(" AND CUENTA = ") + texto(cuenta) +
                                  QStringLiteral(" AND [DEBE-HABER] = ") + texto(lado);
        Db::ConexionBD& cn = gConexion();
        Db::RecordsetPtr rs;
        cn.AbreRecordset(QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock) ") + condicion, rs);
        const bool existe = !rs->Eof();
        cn.CierraRecordset(rs);
        if (existe)
            sentencias << QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + ") + numero(importe) + condicion;
        else
            sentencias << insercion;
    };

    if (total > Moneda()) linea(contracuenta, Secuencia, total, ladoContra);
    for (qsizetype k = 0; k < cuentas.size(); ++k) {
        Moneda importe = cuentas.at(k).importe;
        QString lado = ladoCuentas;
        if (importe < Moneda()) {
            importe = -importe;
            lado = ladoContra;
        }
        // A zero amount writes nothing but keeps its sequence number.
        if (importe > Moneda()) linea(cuentas.at(k).codigo, qint32(Secuencia) + qint32(k) + 1, importe, lado);
    }

    QString resultado;
    for (const QString& s : sentencias) resultado += QStringLiteral("\r\n") + s;
    Secuencia = qint16(Secuencia + cuentas.size() + 1);
    return resultado;
}
