/*
 * Checks how the voucher search turns typed text, settings and a voucher type into one SELECT
 * statement. The first tests pin the small pieces on their own: the name or number condition, the
 * date limit and the removal of WHERE. The larger part is a table of cases, each turned into a
 * request whose callbacks answer from fixed data, then built by Sentencia, compared with its
 * expected text if it has one, and opened on the connected database. The last test swaps those
 * callbacks for recording ones, to see which settings are asked for and in what order.
 */
#include "voucher_lookup/sentencia_consulta.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QLocale>

#include "fixture.h"

namespace CC = ConsultaComprobantes;

namespace {

// ---- The search condition and the pieces --------------------------------------

TEST(CondicionBusqueda, TheNumberReplacesTheNameAndPromptsDoNotSearch) {
    // Both inputs are the raw texts of the search boxes, prompts included. A prompt counts as no
    // input whatever its case, and a real number wins outright: GARCIA with 123 gives only the
    // IDCOMPROBANTE condition. Each result starts with AND and ends with a blank because it is
    // spliced into a statement that already has its WHERE. Quotes are doubled, so 1' OR '1'='1
    // remains one literal inside the pattern.
    const struct {
        const char* nombre;
        const char* numero;
        const char* esperado;
    } casos[] = {
        {"Buscar por nombre...", "Buscar por Numero...", ""},
        {"BUSCAR POR NOMBRE...", "buscar por numero...", ""},
        {"", "", ""},
        {" GARCIA ", "Buscar por Numero...", "AND NOMBRE LIKE '%GARCIA%' "},
        {"GARCIA", "123", "AND IDCOMPROBANTE LIKE '%123%' "},
        // Blanks alone still search, for nothing between the two % signs.
        {"   ", "", "AND NOMBRE LIKE '%%' "},
        // An apostrophe stays inside the pattern.
        {"O'BRIEN", "", "AND NOMBRE LIKE '%O''BRIEN%' "},
        {"", "1' OR '1'='1", "AND IDCOMPROBANTE LIKE '%1'' OR ''1''=''1%' "},
    };
    // Both inputs go into the failure message, since the rows have no name of their own.
    for (const auto& c : casos)
        EXPECT_EQ(CC::CondicionBusqueda(QString::fromUtf8(c.nombre), QString::fromUtf8(c.numero)),
                  QString::fromUtf8(c.esperado))
            << c.nombre << " / " << c.numero;
}

TEST(LimiteVigencia, LeadingDaysBeforeTheServerDate) {
    // Thirty days back from 15 March 2024 is 14 February: 15 days reach 29 February, as 2024 is a
    // leap year, and 15 more reach the 14th. The time of day must not show in the result.
    const QDateTime servidor(QDate(2024, 3, 15), QTime(18, 45, 12));
    // The date goes into the statement day first, as the database reads
    // it, whatever order the desktop writes dates in.
    for (const char* escritorio : {"es_AR", "en_US", "de_DE"}) {
        SCOPED_TRACE(escritorio);
        // Declared inside the loop, so each pass pins its own locale for just that pass. The three
        // differ in day and month order or in separator, yet the expected text stays the same.
        Regional::Fijacion region(Regional::DeLocale(QLocale(QString::fromLatin1(escritorio))));
        EXPECT_EQ(CC::LimiteVigencia(QStringLiteral("30"), servidor), QStringLiteral(" and fecha >= '14/02/2024' "));
        // Only the number at the start counts; the word after it is ignored.
        EXPECT_EQ(CC::LimiteVigencia(QStringLiteral("30 dias"), servidor),
                  QStringLiteral(" and fecha >= '14/02/2024' "));
        // Zero, a negative number, blanks, nothing at all, or text ahead of the number mean no
        // limit. The result is then empty, so it can be appended to a statement without changing
        // it.
        for (const char* sinLimite : {"0", "dias 30", " ", "", "-5"})
            EXPECT_EQ(CC::LimiteVigencia(QString::fromLatin1(sinLimite), servidor), QString()) << sinLimite;
    }
}

TEST(SinWhere, EveryWhereInAnyCaseGoes) {
    // Only the word itself is removed and the blanks on both sides stay, hence two blanks before
    // CUENTA. The OC case below passes a filter in that form and expects three blanks after its
    // AND.
    EXPECT_EQ(CC::SinWhere(QStringLiteral(" WHERE CUENTA = '100'")), QStringLiteral("  CUENTA = '100'"));
    EXPECT_EQ(CC::SinWhere(QStringLiteral("wHeRe a = 1 Where b = 2")), QStringLiteral(" a = 1  b = 2"));
    EXPECT_EQ(CC::SinWhere(QStringLiteral("CUENTA = '100'")), QStringLiteral("CUENTA = '100'"));
}

// ---- The statement of each case ------------------------------------------------

struct Caso {
    // Used only in failure messages, to tell which row went wrong.
    const char* nombre;
    // Given without padding; the expected texts show it filled to four characters, so OT becomes
    // 'OT  ' and RMC becomes 'RMC '.
    const char* tc;
    bool pendientes;
    bool transporte;
    // A finished condition as CondicionBusqueda returns it, with its leading AND and trailing
    // blank.
    const char* busqueda;
    // A bare condition with no AND or WHERE in front; the statement supplies the joining word.
    const char* filtro;
    // Only the settings that matter to the row; pedido answers a blank for the others.
    QHash<QString, QString> ajustes;
    const char* esperado;  // the whole text, or empty when only its run on SQLite is checked
};

// Turns a table row into the request that Sentencia takes, with the settings and the server date
// supplied as functions instead of being read from the database.
CC::Pedido pedido(const Caso& c) {
    CC::Pedido p;
    p.TC = QString::fromLatin1(c.tc);
    p.soloPendientes = c.pendientes;
    p.esTransporte = c.transporte;
    p.busqueda = QString::fromUtf8(c.busqueda);
    p.filtro = QString::fromUtf8(c.filtro);
    // The function below keeps its own copy of the settings, so the request stays usable after
    // this call returns and does not depend on the row.
    const auto ajustes = c.ajustes;
    // A key missing from the row reads as one blank, which stands for not configured: no date
    // limit and no approval condition in the PR cases.
    p.cfg = [ajustes](const QString& clave) { return ajustes.value(clave, QStringLiteral(" ")); };
    // A fixed date keeps the expected texts stable: a validity of 30 days gives 14/02/2024 on
    // whatever day the tests run.
    p.fechaServidor = [] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); };
    return p;
}

const QString kNombre = QStringLiteral("AND NOMBRE LIKE '%GARCIA%' ");

// The texts are compared character by character, runs of blanks included. In "OT con busqueda" the
// AND follows the closing quote directly, because the search condition has no leading blank. A
// filter can change the source as well as the condition: pending PR reads V_PR_PENDIENTES without
// one and V_MV_CPTE with one. T3 drops both search and filter, and NCPE drops the search. Settings
// match in either case, as the "SI" and "si" rows of UsaRemitoContado show.
std::vector<Caso> casos() {
    return {
        {"OT sin filtro",
         "OT",
         false,
         false,
         "",
         "",
         {},
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, Importe FROM "
         "V_OT_Pendientes with(nolock) WHERE TC = 'OT  '  ORDER BY IDCOMPROBANTE DESC"},
        {"OT con busqueda",
         "OT",
         false,
         false,
         "AND NOMBRE LIKE '%GARCIA%' ",
         "",
         {},
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, Importe FROM "
         "V_OT_Pendientes with(nolock) WHERE TC = 'OT  'AND NOMBRE LIKE '%GARCIA%'   ORDER BY IDCOMPROBANTE DESC"},
        {"OT con filtro",
         "OT",
         false,
         false,
         "",
         "CUENTA = '1'",
         {},
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, "
         "Importe,FechaHora_Grabacion,FechaHOra_Modificacion FROM V_OT_Pendientes with(nolock) WHERE TC = 'OT  ' "
         "AND CUENTA = '1' ORDER BY IDCOMPROBANTE DESC"},
        {"OT pendientes con filtro",
         "OT",
         true,
         false,
         "",
         "CUENTA = '1'",
         {},
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento,ID,FECHA, "
         "Importe,FechaHora_Grabacion,FechaHOra_Modificacion FROM V_OT_Pendientes with(nolock) WHERE TC = 'OT  ' "
         "AND CUENTA = '1' ORDER BY IDCOMPROBANTE DESC"},
        // Without a condition the pending work orders list as the plain ones.
        {"OT pendientes sin filtro",
         "OT",
         true,
         false,
         "",
         "",
         {},
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, Importe FROM "
         "V_OT_Pendientes with(nolock) WHERE TC = 'OT  '  ORDER BY IDCOMPROBANTE DESC"},
        {"PR fuera de modo",
         "PR",
         false,
         false,
         "",
         "",
         {},
         "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE   TC = 'PR  ' ORDER BY IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC"},
        {"PR pendientes con vigencia",
         "PR",
         true,
         false,
         "",
         "",
         {{"VigenciaPresupuestos", "30"}},
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios FROM "
         "V_PR_PENDIENTES with(nolock)  WHERE TC = 'PR  ' and fecha >= '14/02/2024'  ORDER BY IDCOMPROBANTE DESC"},
        {"PR pendientes aprobados",
         "PR",
         true,
         false,
         "",
         "",
         {{"NPSinAprobar", "no"}},
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios FROM "
         "V_PR_PENDIENTES with(nolock)  WHERE TC = 'PR  ' AND APROBADO = 1 ORDER BY IDCOMPROBANTE DESC"},
        {"PR pendientes con filtro",
         "PR",
         true,
         false,
         "",
         "CUENTA = '1'",
         {{"NPSinAprobar", "SI"}},
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, "
         "comentarios,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE TC = 'PR  ' AND   "
         "CUENTA = '1' AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC"},
        {"PR pendientes con filtro aprobados", "PR", true, false, "", "CUENTA = '1'", {{"NPSinAprobar", "NO"}}, ""},
        {"OC con filtro",
         "OC",
         false,
         false,
         "",
         "  CUENTA = '100'",
         {},
         " SELECT FECHA, CUENTA , NOMBRE, ANULADA, APROBADO, TC,IDCOMPROBANTE, ID,Importe, comentarios, Garantia FROM "
         "C_MV_CPTE  with(nolock) WHERE TC = 'OC  ' AND (APROBADO = 1) AND (FINALIZADO = 0) AND (ANULADA = 0) AND   "
         "CUENTA = '100' ORDER BY IDCOMPROBANTE DESC"},
        {"OC sin filtro", "OC", false, false, "", "", {}, ""},
        {"FP",
         "FP",
         false,
         false,
         "AND NOMBRE LIKE '%GARCIA%' ",
         "",
         {},
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, "
         "Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE TC = 'FP  '  AND "
         "NOMBRE LIKE '%GARCIA%'   AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC"},
        {"FP con filtro", "FP", false, false, "", "CUENTA = '1'", {}, ""},
        {"RM pendientes contado con filtro",
         "RM",
         true,
         false,
         "",
         "CUENTA = '1'",
         {{"UsaRemitoContado", "SI"}},
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, '' AS OBSERVACIONES FROM "
         "V_RemitosPendientes with(nolock) WHERE TC = 'RM  '  AND CUENTA = '1' ORDER BY IDCOMPROBANTE DESC"},
        {"RM pendientes con filtro", "RM", true, false, "", "CUENTA = '1'", {}, ""},
        {"RM pendientes contado",
         "RM",
         true,
         false,
         "",
         "",
         {{"UsaRemitoContado", "si"}},
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM V_RemitosPendientes "
         "with(nolock) WHERE TC = 'RM  ' ORDER BY IDCOMPROBANTE DESC"},
        // Partial deliveries list from the headers even with cash delivery notes.
        {"RM pendientes contado parcial",
         "RM",
         true,
         false,
         "",
         "",
         {{"UsaRemitoContado", "SI"}, {"EntregaParcialRemito", "SI"}},
         " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, "
         "Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND "
         "TC = 'RM  ' AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC"},
        {"RMC pendientes", "RMC", true, false, "", "CUENTA = '1'", {}, ""},
        {"RMC pendientes sin filtro",
         "RMC",
         true,
         false,
         "AND NOMBRE LIKE '%GARCIA%' ",
         "",
         {},
         " SELECT CUENTA , ANULADA, Nombre, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM C_RemitosPendientes with(nolock) "
         "WHERE TC = 'RMC ' AND NOMBRE LIKE '%GARCIA%'  ORDER BY IDCOMPROBANTE DESC"},
        {"RMC",
         "RMC",
         false,
         false,
         "",
         "",
         {},
         "SELECT * FROM C_MV_CPTE  with(nolock)  WHERE TC = 'RMC ' ORDER BY IDCOMPROBANTE DESC"},
        {"FCC con filtro", "FCC", false, false, "", "CUENTA = '1'", {}, ""},
        {"T3",
         "T3",
         false,
         false,
         "AND NOMBRE LIKE '%GARCIA%' ",
         "x = 1",
         {},
         "SELECT * FROM V_MV_CPTETERCEROS  with(nolock)  ORDER BY ID,IDCOMPROBANTE, IDCOMPLEMENTO"},
        {"NCPE",
         "NCPE",
         false,
         false,
         "AND NOMBRE LIKE '%GARCIA%' ",
         "",
         {},
         "SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = 'NCPE' AND SECUENCIA = 1 ORDER BY SUCURSAL, NUMERO, "
         "LETRA "
         "DESC"},
        {"NDPR con filtro", "NDPR", false, false, "", "SECUENCIA = 2", {}, ""},
        {"NP pendientes", "NP", true, false, "", "", {}, ""},
        {"NP pendientes con filtro", "NP", true, false, "", "CUENTA = '1'", {}, ""},
        {"RM transporte", "RM", false, true, "", "  CuentaProveedor = '1'", {}, ""},
        {"RM fuera de modo",
         "RM",
         false,
         false,
         "",
         "",
         {},
         "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE COMPLEMENTARIO = 0 AND BLOQUEADA = 0 AND TC = 'RM  ' ORDER BY "
         "IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC"},
        {"RM con filtro",
         "RM",
         false,
         false,
         "",
         "CUENTA = '1'",
         {},
         "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE COMPLEMENTARIO = 0 AND TC = 'RM  ' AND CUENTA = '1' ORDER BY  "
         "IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC  "},
        {"FC con filtro",
         "FC",
         false,
         false,
         "",
         "CUENTA = '1'",
         {},
         "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TC = 'FC  ' AND CUENTA = '1' ORDER BY  IDCOMPROBANTE DESC, "
         "IDCOMPLEMENTO ASC  "},
    };
}

// Gives the table test the connected database and the decimal comma. The settings test further
// down needs neither and uses another suite name, since GoogleTest does not let TEST and TEST_F
// share one.
class SentenciaConsulta : public BaseConsulta {};

// Every case gives its text, and the database runs it on the project's schema.
TEST_F(SentenciaConsulta, EachCaseGivesItsTextAndRuns) {
    for (const Caso& c : casos()) {
        const QString sql = CC::Sentencia(pedido(c));
        // An empty expected text skips the comparison only; the statement is still run below. The
        // field must point to a string, as it is dereferenced here.
        if (*c.esperado) {
            EXPECT_EQ(sql, QString::fromUtf8(c.esperado)) << c.nombre;
        }
        Db::RecordsetPtr rs;
        // Caught row by row, so one statement the database refuses is reported with its name and
        // SQL and the remaining rows still run.
        try {
            gConexion().AbreRecordset(sql, rs);
        } catch (const AppError& e) {
            ADD_FAILURE() << c.nombre << ": " << e.description().toStdString() << "\n" << sql.toStdString();
        }
    }
}

// Settings are read only by the cases that use them.
TEST(SentenciaConsultaAjustes, OnlyTheCasesThatNeedThemReadSettings) {
    // Collects the keys in the order they are asked for, repeats included.
    QStringList leidas;
    CC::Pedido p;
    p.cfg = [&leidas](const QString& clave) {
        leidas << clave;
        return QStringLiteral(" ");
    };
    // Set once the server date is requested; the null date returned serves only to satisfy the
    // signature.
    bool fechaPedida = false;
    p.fechaServidor = [&fechaPedida] {
        fechaPedida = true;
        return QDateTime();
    };
    p.TC = QStringLiteral("OT");
    // The returned text is discarded, as only the calls made while building it matter here.
    CC::Sentencia(p);
    EXPECT_TRUE(leidas.isEmpty());
    p.TC = QStringLiteral("PR");
    p.soloPendientes = true;
    CC::Sentencia(p);
    // The OT call left the list empty, so it holds the PR reads alone. Comparing whole lists also
    // fixes their order and that each key is read once.
    EXPECT_EQ(leidas, QStringList({QStringLiteral("VigenciaPresupuestos"), QStringLiteral("NPSinAprobar")}));
    // The validity setting came back blank, so there is no limit to compute and the date must not
    // be requested.
    EXPECT_FALSE(fechaPedida);
}

}  // namespace
