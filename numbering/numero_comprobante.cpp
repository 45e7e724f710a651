#include "common/globals.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "numbering/ast.h"
#include "numbering/clave_comprobante.h"
#include "numbering/numeracion_interna.h"
#include "platform/steps.h"

namespace ast {

namespace {

const QString kRutina = QStringLiteral("Obtener_Nro_Comprobante");

// Types whose number is checked only against accounting entries: their own
// stored vouchers are checked where they are saved.
const QVariantList& tiposSinReserva() {
    static const QVariantList tipos{
        QStringLiteral("OPG"), QStringLiteral("PG"),  QStringLiteral("FC"),   QStringLiteral("NC"),
        QStringLiteral("ND"),  QStringLiteral("NP"),  QStringLiteral("GF"),   QStringLiteral("PR"),
        QStringLiteral("RM"),  QStringLiteral("TK"),  QStringLiteral("TKFC"), QStringLiteral("FP"),
        QStringLiteral("VJ"),  QStringLiteral("IR"),  QStringLiteral("VS"),   QStringLiteral("SI"),
        QStringLiteral("AJP"), QStringLiteral("AJN"), QStringLiteral("TRP")};
    return tipos;
}

const QVariantList& tiposDeStock() {
    static const QVariantList tipos{QStringLiteral("AJP"), QStringLiteral("AJN"), QStringLiteral("VS"),
                                    QStringLiteral("IR")};
    return tipos;
}

// The number a "MAX(...) AS ULTIMO" query gives, when it gives one.
std::optional<QVariant> ultimo(Db::ConexionBD& cn, const QString& sql) {
    Db::RecordsetPtr rs;
    cn.AbreRecordset(sql, rs);
    std::optional<QVariant> valor;
    if (!rs->Eof() && !rs->Fields(QStringLiteral("ULTIMO")).isNull()) valor = rs->Fields(QStringLiteral("ULTIMO"));
    cn.CierraRecordset(rs);
    return valor;
}

// The number part of a stored IdComprobante.
qint64 numeroDeClave(const QVariant& idComprobante) {
    return Clave::Numero(Utilidades::ValorCampoTexto(idComprobante).mid(4, 8));
}

}  // namespace

void Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& ModificaNumeracion, bool Verificar, const QString& /*Reservado*/,
                             const QString& UnidadNegocio, bool SinMapeo) {
    if (TC.trimmed().isEmpty()) return;
    Db::ConexionBD& cn = gConexion();
    const QString tipo = TC.trimmed().toUpper();
    bool rechazado = false;

    auto literal = [](const QString& t) { return ModGlobal::LiteralTexto(t); };
    // A proposal moved past a stored number; a number beyond eight digits is no number.
    auto pasaDe = [&](qint64 numero) {
        if (numero > Clave::NumeroMaximo) {
            Interno::AnotaRechazo(
                kRutina, Interno::MensajeNroHasta(numero, QString::number(Clave::NumeroMaximo), TalonarioActual) +
                             QStringLiteral(" (comprobante ") + TC.trimmed() + QStringLiteral(")"));
            Numero.clear();
            rechazado = true;
            return;
        }
        Numero = Clave::Numero8(numero);
    };
    // When the proposed key is stored in `tabla`, the number moves past the
    // highest one stored for the type, branch and letter.
    auto pasaGuardados = [&](const QString& tabla) {
        if (rechazado) return;
        Db::RecordsetPtr rs;
        cn.AbreRecordset(QStringLiteral("SELECT * From ") + tabla + QStringLiteral("  with(nolock)  WHERE TC = ") +
                             literal(TC) + QStringLiteral(" AND IDCOMPROBANTE = ") + literal(Sucursal + Numero + Letra),
                         rs);
        const bool guardado = !rs->Eof();
        cn.CierraRecordset(rs);
        if (!guardado) return;
        const auto maximo = ultimo(cn, QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From ") + tabla +
                                           QStringLiteral(" WHERE TC = ") + literal(TC) +
                                           QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,1,4)= ") + literal(Sucursal) +
                                           QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,13,1) = ") + literal(Letra));
        if (maximo && Clave::Numero(Numero) <= numeroDeClave(*maximo)) pasaDe(numeroDeClave(*maximo) + 1);
    };
    // An accounting entry holds the proposed key: past the entries' highest number.
    auto pasaAsientos = [&] {
        const auto maximo = ultimo(cn, QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) "
                                                      "WHERE TC = ") +
                                           literal(TC) + QStringLiteral(" AND SUCURSAL= ") + literal(Sucursal) +
                                           QStringLiteral(" AND LETRA = ") + literal(Letra));
        pasaDe(maximo ? Clave::NumeroCampo(*maximo) + 1 : 1);
        if (rechazado || !maximo || tipo != u"CBFP") return;
        const auto cabecera =
            ultimo(cn, QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From V_MV_CPTE WHERE TC = ") + literal(TC) +
                           QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,1,4)= ") + literal(Sucursal) +
                           QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,13,1) = ") + literal(Letra));
        if (cabecera && Clave::Numero(Numero) < numeroDeClave(*cabecera)) pasaDe(numeroDeClave(*cabecera) + 1);
    };
    // A purchase order already stored under the proposed key: past the highest order number.
    auto pasaOrdenes = [&] {
        Db::RecordsetPtr rs;
        cn.AbreRecordset(QStringLiteral("SELECT * From C_MV_CPTE  with(nolock)  WHERE TC = ") + literal(TC) +
                             QStringLiteral(" AND IDCOMPROBANTE = ") + literal(Sucursal + Numero + Letra),
                         rs);
        const bool guardada = !rs->Eof();
        cn.CierraRecordset(rs);
        if (!guardada) return;
        const auto maximo = ultimo(cn, QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) "
                                                      "WHERE TC = ") +
                                           literal(TC) + QStringLiteral(" AND SUCURSAL = ") + literal(Sucursal) +
                                           QStringLiteral(" AND NUMERO < '99999999' AND LETRA = ") + literal(Letra) +
                                           QStringLiteral(" "));
        pasaDe(maximo ? Clave::NumeroCampo(*maximo) + 1 : 1);
    };

    bool conAsiento = false;
    Steps::run(
        {
            [&] {
                const QString tipoLibros = SinMapeo ? TC : ObtieneTCNumeracion(TC);
                QString nroHasta;
                rechazado = Interno::EligeTalonario(tipoLibros, Sucursal, Numero, Letra, ModificaNumeracion, QString(),
                                                    UnidadNegocio, nroHasta) == Interno::Eleccion::Rechazado;
            },
            // The checks below use the caller's type, not the one whose books were used.
            [&] {
                if (rechazado || !Verificar) return;
                if (tipo == u"VJ") return pasaGuardados(QStringLiteral("MV_VIAJES"));
                if (Utilidades::EstaEnLista(tipo, tiposDeStock())) return pasaGuardados(QStringLiteral("V_MV_STOCK"));
                QString asiento;
                conAsiento = ExisteAsientoComprobante(TC, Sucursal, Numero, Letra, asiento, QString(), true);
                if (conAsiento) return pasaAsientos();
                if (Utilidades::EstaEnLista(tipo, tiposSinReserva())) return;
                if (tipo == u"OC") return pasaOrdenes();
                // Release a reservation of exactly the proposed key. A failure is
                // logged, not raised: the proposal stands all the same.
                if (!cn.Ejecuta(QStringLiteral("DELETE V_MV_CTROL_CPTE WHERE TC = ") + literal(TC) +
                                QStringLiteral(" AND SUCURSAL = ") + literal(Sucursal) +
                                QStringLiteral(" AND NUMERO = ") + literal(Numero) + QStringLiteral(" AND LETRA = ") +
                                literal(Letra))) {
                    const Db::Errors& errores = cn.Conexion().errors();
                    Interno::AnotaRechazo(kRutina, errores.Count() > 0 ? errores.Item(0).Description
                                                                       : QStringLiteral("DELETE V_MV_CTROL_CPTE"));
                }
            },
            // Types outside every family: a key already stored among the stock
            // movements (a kit's component voucher takes such numbers) is never proposed again.
            [&] {
                if (rechazado || !Verificar || tipo == u"VJ" || tipo == u"OC" ||
                    Utilidades::EstaEnLista(tipo, tiposDeStock()) || Utilidades::EstaEnLista(tipo, tiposSinReserva()))
                    return;
                pasaGuardados(QStringLiteral("V_MV_STOCK"));
            },
        },
        [](const AppError& e) { return gConexion().RegistraError(e, kRutina); });
}

}  // namespace ast
