/*
 * Fills the global settings at start-up by building a list of small steps and then running them in
 * the order they were added. The steps read texts through one shared reader, turn them into flags,
 * numbers, colours or trimmed texts, and store them in globals. Order matters where a later step
 * refines an earlier one: the sales decimals replace the general ones, the user's row narrows the
 * pro-forma flag, and fallbacks fill globals still empty or zero. The steps hold references to
 * locals, so they must run before the function returns.
 */
#include "common/carga_configuracion.h"

#include <functional>
#include <optional>
#include <vector>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/programas_suite.h"
#include "common/settings.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/db/conexion_bd.h"
#include "platform/steps.h"

namespace ModGlobal {

namespace {

bool esIgual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The conversion kinds of the settings (a key with no row reads " ").
bool siNo(const QString& v) { return esIgual(v, "SI"); }
// Spaces around the text are ignored here, whereas siNo compares it as stored: "SI " is true by
// this kind and false by siNo.
bool siNoRecortado(const QString& v) { return esIgual(v.trimmed(), "SI"); }
// True unless the trimmed text is NO, so the " " of a key with no row switches the option on.
bool salvoNo(const QString& v) { return !esIgual(v.trimmed(), "NO"); }
// A blank text gives false and other texts give true unless they equal NO, so a missing key is off
// here but on with salvoNo; "S" or "1" count as on in both.
bool vacioONo(const QString& v) {
    if (v.trimmed().isEmpty()) return false;
    return !esIgual(v, "NO");
}

// The leading number of the text as a 16-bit whole number; one out of range
// fails (overflow), so the global keeps its previous value.
qint16 enteroCorto(const QString& v) { return Numeros::AEntero16(Numeros::Val(v)); }

// A colour setting: an amount rounded to a whole number.
qint32 color(const QString& v) { return Numeros::AEntero32(Utilidades::ValorNumerico(v).toDouble()); }

constexpr qint32 kCian = 0xFFFF00;  // red 0, green 255, blue 255

}  // namespace

const QStringList& ProgramasDeVentas() {
    static const QStringList lista = {
        QStringLiteral("FVENTAS"),       QStringLiteral("FFACTURACION"), QStringLiteral("FPEDIDOS"),
        QStringLiteral("FPRESUPUESTOS"), QStringLiteral("FREMITOS"),     QStringLiteral("FMOSTRADOR"),
        QStringLiteral("FPUNTOVENTA"),   QStringLiteral("FCOBRANZAS"),   QStringLiteral("FNOTASCREDITO"),
    };
    return lista;
}

void CargaConfiguracion(const QString& Carpeta) {
    // Each key is one step; a failed step is skipped and its global kept.
    // The settings are read in one query the first time a key is needed
    // (one round trip instead of one per key); when they cannot be, each key
    // is read and reported on its own.
    std::optional<bool> leidas;
    ConfiguracionLeida valores;
    auto lee = [&](const char* clave) {
        // leidas has three states: empty before the first try, then true or false for its outcome,
        // so a LeeConfiguracion that returns false is not tried again and later keys go through
        // Cfg.
        if (!leidas) leidas = LeeConfiguracion(valores);
        return *leidas ? CfgLeida(valores, QLatin1String(clave)) : Cfg(QLatin1String(clave));
    };
    using Paso = std::function<void()>;
    std::vector<Paso> pasos;
    auto paso = [&](Paso p) { pasos.push_back(std::move(p)); };

    // The formatting routines read these two settings through us.
    LeeSeparadorHora = [] { return Cfg(QStringLiteral("SeparadorHora")); };
    // Returns the global as it stands at each call, so FmtMoneda picks up the sales decimals once
    // the steps below have run. Neither reader captures a local, which lets both outlive this
    // function.
    LeeCantidadDecimales = [] { return gCantidadDecimales; };

    paso([] { gTablaConfiguracion = QStringLiteral("ta_configuracion"); });
    paso([&] { gMostrarStockEnConsultas = siNo(lee("MostrarStockenConsultas")); });
    paso([&] { gTituloClientes = lee("TituloClientes").trimmed(); });
    paso([&] { gTituloProveedores = lee("TituloProveedores").trimmed(); });
    paso([&] { gArchivoTareas = Carpeta + QStringLiteral("QVDOCTareas.qvt"); });
    paso([&] { gExigeClaveConsultaLike = siNo(lee("EXIGECLAVECONSULTALIKEARTICULOS")); });
    paso([&] { gUsaConsultaLike = siNo(lee("UsaConsultaLike")); });
    paso([&] { gCantidadDecimales = lee("CantidadDecimales"); });
    paso([&] { gConfidencialidad = siNo(lee("SS_CONFIDENCIALIDAD")); });
    paso([&] {
        // The sales programs keep a decimals setting of their own.
        if (!EsProgramaDe(ProgramasDeVentas())) return;
        const QString decimalesVentas = lee("CantidadDecimalesVentas");
        // A blank, zero or negative sales setting leaves the general one: "2" with "3" gives "3",
        // "2" with " " stays "2".
        if (Numeros::Val(decimalesVentas) > 0) gCantidadDecimales = decimalesVentas;
    });
    paso([&] { gUsaMultilesMonedas = siNo(lee("UsaMultilesMonedas")); });
    paso([&] { gUsaFacturaProforma = siNo(lee("UsaFacturaProforma")); });
    paso([&] { gUsaCCosto = siNo(lee("USACCOSTO")); });
    paso([&] { gUsaStockUdKg = siNo(lee("USA_STK_STOCK_UDKG")); });

    // The logged-in user's row: business unit and pro-forma right.
    Db::RecordsetPtr rs;
    paso([&] {
        const QString sql =
            QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ") + LiteralTexto(gUsuarioLogeado);
        gConexion().AbreRecordset(sql, rs, Db::adOpenForwardOnly, Db::adLockReadOnly);
    });
    paso([&] {
        Db::Recordset& usuario = Utilidades::Abierto(rs);
        // A user with no row leaves both globals untouched. With a row, the user's right can turn
        // the pro-forma flag off but not on, since it is read only when the flag is already set.
        if (!usuario.Eof()) {
            gUnidadNegocio = Utilidades::ValorCampo(usuario.Fields(QStringLiteral("UNegocio"))).toString();
            if (gUsaFacturaProforma)
                gUsaFacturaProforma = Utilidades::ValorCampo(usuario.Fields(QStringLiteral("verproforma"))).toBool();
        }
    });
    // Closing is a step of its own so that it still runs when reading the row fails.
    paso([&] { gConexion().CierraRecordset(rs); });
    paso([] {
        // Applies to an empty UNegocio, and to a missing user row when the global held nothing
        // before.
        if (gUnidadNegocio.isEmpty()) gUnidadNegocio = QStringLiteral("   1");
    });

    paso([&] { gUnidadM3 = lee("UNIDADDEMEDIDA_M3").trimmed(); });
    paso([&] { gUnidadBL = lee("UNIDADDEMEDIDA_BL").trimmed(); });
    paso([&] { gUnidadKG = lee("UNIDADDEMEDIDA_KG").trimmed(); });
    paso([&] { gPeriodo = enteroCorto(lee("PERIODO")); });
    paso([&] { gRazonSocialPorUneg = siNoRecortado(lee("RazonSocialPorUneg")); });
    paso([&] { gValidaCodigoBarra = siNoRecortado(lee("VALIDACODIGOBARRA")); });
    paso([&] {
        gColorFondo = color(lee("CFondo"));
        // 0 is taken as no colour chosen, so black cannot be set as the background.
        if (gColorFondo == 0) gColorFondo = kCian;
    });
    paso([&] { gColorLetra = color(lee("CLetra")); });
    paso([&] { gModuloOrdenDeTrabajo = salvoNo(lee("ModuloOrdenDeTrabajo")); });
    paso([&] { gVModificaCPrecio = vacioONo(lee("V_ModificaCPrecio")); });
    paso([&] { gCModificaCPrecio = vacioONo(lee("C_ModificaCPrecio")); });
    paso([&] { gMaderera = vacioONo(lee("MADERERA")); });
    paso([&] { gMadTiras = lee("MAD_TIRAS").trimmed(); });
    paso([&] { gMadP2 = lee("MAD_P2").trimmed(); });
    paso([&] { gMadML = lee("MAD_ML").trimmed(); });
    paso([&] { gMadM2 = lee("MAD_M2").trimmed(); });
    paso([&] { gMadHojas = lee("MAD_HOJAS").trimmed(); });
    paso([&] { gMadMLP2 = lee("MAD_ML_P2").trimmed(); });
    paso([&] { gMadM2P2 = lee("MAD_M2_P2").trimmed(); });
    paso([&] { gMadMLM2 = lee("MAD_ML_M2").trimmed(); });
    paso([&] { gCuentaCtroDist = lee("CuentaCtroDist").trimmed(); });
    paso([&] { gMaxDto = Utilidades::ValorNumerico(lee("MaxDto").trimmed()); });
    paso([&] { gMaxDtoProforma = Utilidades::ValorNumerico(lee("MaxDtoProforma").trimmed()); });
    paso([&] { gPideClaveStockNeg = vacioONo(lee("PideClave_StockNeg")); });
    paso([&] { gPideClaveMarkUpBase = vacioONo(lee("PideClave_MarkUpBase")); });
    paso([&] { gPideClaveLimiteCredito = vacioONo(lee("PideClave_LimiteCredito")); });
    paso([&] { gBloqueoActivo = siNo(lee("SS_BloqueoActivo")); });
    paso([&] { gUtilizarFechaDia = siNo(lee("UTILIZARFECHADIA")); });
    paso([&] { gLoteAutomaticoIng = siNo(lee("AsignacionAutomaticaDeLoteING")); });
    paso([&] { gLoteAutomaticoIngOP = siNo(lee("AsignacionAutomaticaDeLoteINGOP")); });
    paso([&] { gCondIvaEmpresa = enteroCorto(lee("CONDIVAEMPRESA")); });
    paso([&] {
        // The fallbacks are separate steps so that a failed read of CONDIVA still reaches the
        // final default: with both keys blank or failing, a global that was 0 ends as 1.
        if (gCondIvaEmpresa == 0) gCondIvaEmpresa = enteroCorto(lee("CONDIVA"));
    });
    paso([] {
        if (gCondIvaEmpresa == 0) gCondIvaEmpresa = 1;
    });
    paso([&] {
        gTopDefault = lee("Top_Default");
        if (gTopDefault.trimmed().isEmpty()) gTopDefault = QStringLiteral("1000");
    });

    for (const Paso& p : pasos) Steps::runSkipping({p});
}

}  // namespace ModGlobal
