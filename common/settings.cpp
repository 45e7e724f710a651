/*
 * Turns a setting's key into its value and back, through a settings table that exists in the main
 * and in the statistics database. leeClave and grabaClave do the query and the write on whichever
 * connection they are given; the public functions choose that connection. Cfg takes a shorter path
 * while a ConfiguracionDeUnaVez lives: it answers from rows that leeFilas loaded into the single
 * UnaVez, which the constructor, the destructor and GrabaDfg also change. Both paths must give the
 * same answer for the same key, so a change to blanks, missing rows or THEME belongs in both.
 */
#include "common/settings.h"

#include <utility>

#include "common/globals.h"
#include "common/maneja_error.h"
#include "common/oculta_clave.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/db/conexion_bd.h"
#include "platform/steps.h"

namespace ModGlobal {

namespace {

QString texto(const QVariant& valor) { return Utilidades::ValorCampo(valor).toString(); }

// A key as the table compares it: case ignored, trailing blanks ignored.
QString claveComparada(const QString& clave) {
    // Only blanks at the end are dropped: "Theme  " and "THEME" both give "theme", while " THEME"
    // keeps its first blank. Callers that look a key up trim it before coming here.
    qsizetype n = clave.size();
    while (n > 0 && clave[n - 1] == u' ') --n;
    return clave.left(n).toCaseFolded();
}

// The value read for a key: THEME reads "1" when blank.
QString conTema(const QString& Clave, const QString& resultado) {
    // A key with no row arrives here as " ", so a missing THEME gives "1" just as an empty one
    // does. Other keys pass through unchanged.
    if (Clave.compare(QStringLiteral("THEME"), Qt::CaseInsensitive) == 0 && resultado.trimmed().isEmpty())
        return QStringLiteral("1");
    return resultado;
}

// The rows of the settings table held while a ConfiguracionDeUnaVez lives:
// by key as the table compares keys, the VALOR and the ValorAux.
struct UnaVez {
    // The number of live ConfiguracionDeUnaVez objects. The loaded state has its own flag because
    // a table with no rows is also a valid read, which an empty filas could not tell from one not
    // read yet.
    int vivas = 0;
    bool leidas = false;
    QHash<QString, std::pair<QString, QString>> filas;
};

UnaVez& unaVez() {
    static UnaVez u;
    return u;
}

// Every row of the table, by key as the table compares keys: its VALOR and
// its ValorAux. False, with nothing kept, when the table cannot be read.
bool leeFilas(Db::ConexionBD& conexion, QHash<QString, std::pair<QString, QString>>& filas) {
    // Emptied before the connection is tested, so that a False return never leaves the rows of an
    // earlier read behind.
    filas.clear();
    if (!conexion.EstaConectada()) return false;
    if (gTablaConfiguracion.trimmed().isEmpty()) gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    try {
        Db::RecordsetPtr rs;
        conexion.AbreRecordset(QStringLiteral("SELECT CLAVE, VALOR, valoraux FROM ") + gTablaConfiguracion +
                                   QStringLiteral(" with(nolock) "),
                               rs, Db::adOpenForwardOnly, Db::adLockReadOnly);
        for (; !rs->Eof(); rs->MoveNext()) {
            // Fields are taken by position, so 0, 1 and 2 must keep matching CLAVE, VALOR and
            // valoraux in the SELECT.
            const QString clave = claveComparada(texto(rs->Fields(0)));
            // Keys are unique in the table; the first row stands, as a query finds it.
            if (!filas.contains(clave)) filas.insert(clave, {texto(rs->Fields(1)), texto(rs->Fields(2))});
        }
        conexion.CierraRecordset(rs);
    } catch (const std::exception&) {
        // A failure halfway through would leave some keys out, and those would then read as
        // missing settings. The partial rows are dropped so the caller falls back on another way
        // of reading.
        filas.clear();
        return false;
    }
    return true;
}

// The reader shared by the main and the statistics database.
QString leeClave(Db::ConexionBD& conexion, const QString& rutina, const QString& Clave, QString& ValorAux) {
    // These variables live outside the steps because each step hands its work to the next through
    // them: the statement, then the recordset, then the value.
    QString resultado;
    QString sql;
    Db::RecordsetPtr rs;
    // The trimmed key goes into the query, but conTema further down receives Clave as it was
    // passed.
    const QString clave = Clave.trimmed();

    const bool completo = Steps::run(
        {
            [&] {
                if (gTablaConfiguracion.trimmed().isEmpty()) gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
            },
            [&] {
                sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaConfiguracion +
                      QStringLiteral(" with(nolock)  WHERE CLAVE = ") + LiteralTexto(clave);
            },
            [&] {
                // These two keys are stored in capitals; the whole statement
                // is upper-cased so they match under any collation.
                if (clave.compare(QStringLiteral("[FECHA DESDE]"), Qt::CaseInsensitive) == 0 ||
                    clave.compare(QStringLiteral("[FECHA HASTA]"), Qt::CaseInsensitive) == 0)
                    sql = sql.toUpper();
            },
            [&] { conexion.AbreRecordset(sql, rs, Db::adOpenForwardOnly, Db::adLockReadOnly); },
            [&] {
                Db::Recordset& fila = Utilidades::Abierto(rs);
                if (fila.Eof()) {
                    resultado = QStringLiteral(" ");
                    ValorAux = QString();
                } else {
                    resultado = texto(fila.Fields(QStringLiteral("Valor")));
                    ValorAux = texto(fila.Fields(QStringLiteral("ValorAux")));
                }
            },
            [&] { conexion.CierraRecordset(rs); },
            [&] { resultado = conTema(Clave, resultado); },
        },
        [&](const AppError& e) { return ManejaError(OcultaClaves(e), 18, rutina); }, Steps::Options{.retry = false});

    // The run may have stopped before its closing step, so the recordset is closed here. An error
    // in this second attempt is swallowed, since the first one has already gone through
    // ManejaError. Whatever had been read is discarded for an empty result.
    if (!completo) {
        if (rs) {
            try {
                conexion.CierraRecordset(rs);
            } catch (const std::exception&) {
            }
        }
        return QString();
    }
    return resultado;
}

// The writer shared by the main and the statistics database.
void grabaClave(Db::ConexionBD& conexion, const QString& Clave, const QVariant& Valor, const QString& ValorAux,
                bool PoliticaNegocio, const QString& Grupo, bool Recorta) {
    QString sql;
    Db::RecordsetPtr rs;
    // The order matters: the row must be open and current before its fields are set, and Update
    // sends them together. The cursor is dynamic with optimistic locking because the row is edited
    // through the recordset, unlike the read-only one of leeClave.
    Steps::runSkipping({
        [&] {
            sql = QStringLiteral("SELECT * FROM ") + gTablaConfiguracion +
                  QStringLiteral(" with(nolock)  WHERE CLAVE = ") + LiteralTexto(Clave);
        },
        [&] { conexion.AbreRecordset(sql, rs, Db::adOpenDynamic, Db::adLockOptimistic); },
        [&] {
            Db::Recordset& fila = Utilidades::Abierto(rs);
            // A missing key starts a new row and an existing one is edited, so the field steps
            // that follow serve both cases.
            if (fila.Eof())
                fila.AddNew();
            else
                fila.MoveFirst();
        },
        [&] { Utilidades::Abierto(rs).SetField(QStringLiteral("Grupo"), Utilidades::ValorCampo(Grupo)); },
        [&] {
            Utilidades::Abierto(rs).SetField(QStringLiteral("Clave"),
                                             Utilidades::ValorCampo(Clave.trimmed().toUpper()));
        },
        [&] {
            // With Recorta the value is turned into text, so " 10 " is stored as "10"; without it
            // the variant is passed on as ValorCampo returns it.
            const QVariant valor = Utilidades::ValorCampo(Valor);
            Utilidades::Abierto(rs).SetField(QStringLiteral("Valor"),
                                             Recorta ? QVariant(valor.toString().trimmed()) : valor);
        },
        [&] {
            Utilidades::Abierto(rs).SetField(QStringLiteral("PoliticaNegocio"),
                                             Utilidades::ValorCampo(PoliticaNegocio));
        },
        [&] {
            // An empty auxiliary value keeps the one stored.
            if (!ValorAux.isEmpty())
                Utilidades::Abierto(rs).SetField(QStringLiteral("ValorAux"),
                                                 Utilidades::ValorCampo(ValorAux.trimmed()));
        },
        [&] { Utilidades::Abierto(rs).Update(); },
        [&] { conexion.CierraRecordset(rs); },
    });
}

}  // namespace

QString Cfg(const QString& Clave, QString& ValorAux) {
    Db::ConexionBD& conexion = gConexion();
    // This return comes before anything touches ValorAux, which is how the caller's value survives
    // a closed connection.
    if (!conexion.EstaConectada()) return QString();
    UnaVez& u = unaVez();
    if (u.vivas > 0) {
        // A failed load leaves leidas False: this call goes on to leeClave, and the next Cfg tries
        // the whole table again.
        if (!u.leidas) u.leidas = leeFilas(conexion, u.filas);
        if (u.leidas) {
            const auto it = u.filas.constFind(claveComparada(Clave.trimmed()));
            if (it == u.filas.constEnd()) {
                // The same answer leeClave gives when its query finds no row.
                ValorAux = QString();
                return conTema(Clave, QStringLiteral(" "));
            }
            ValorAux = it->second;
            return conTema(Clave, it->first);
        }
    }
    return leeClave(conexion, QStringLiteral("Cfg"), Clave, ValorAux);
}

// Only the count goes up. The table is read at the first Cfg, so an object during whose life
// nothing is asked costs no query.
ConfiguracionDeUnaVez::ConfiguracionDeUnaVez() { ++unaVez().vivas; }

ConfiguracionDeUnaVez::~ConfiguracionDeUnaVez() {
    UnaVez& u = unaVez();
    // With two objects nested, the inner one takes the count from 2 to 1 and the rows stay; the
    // outer one reaches 0 and drops them, so the next holder reads the table afresh.
    if (--u.vivas > 0) return;
    u.leidas = false;
    u.filas.clear();
}

QString Cfg(const QString& Clave) {
    QString aux;
    return Cfg(Clave, aux);
}

// Queries the table at each call, even while a ConfiguracionDeUnaVez holds rows, and leaves out
// ValorAux. The keys come out in compared form ("theme", not "THEME"), so look them up through
// CfgLeida rather than directly.
bool LeeConfiguracion(ConfiguracionLeida& valores) {
    valores.clear();
    QHash<QString, std::pair<QString, QString>> filas;
    if (!leeFilas(gConexion(), filas)) return false;
    valores.reserve(filas.size());
    for (auto it = filas.cbegin(); it != filas.cend(); ++it) valores.insert(it.key(), it->first);
    return true;
}

QString CfgLeida(const ConfiguracionLeida& valores, const QString& Clave) {
    const auto it = valores.constFind(claveComparada(Clave.trimmed()));
    return conTema(Clave, it == valores.constEnd() ? QStringLiteral(" ") : it.value());
}

// Held rows come from the main database, so this goes to the statistics connection with a query of
// its own each time.
QString CfgQV(const QString& Clave, QString& ValorAux) {
    return leeClave(gConexionEstadisticas(), QStringLiteral("CfgQV"), Clave, ValorAux);
}

QString CfgQV(const QString& Clave) {
    QString aux;
    return CfgQV(Clave, aux);
}

// Lowering the flag is enough to force a new read, because leeFilas clears the old rows itself. It
// is lowered whether or not the write succeeded.
void GrabaDfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
              const QString& Grupo, bool Recorta) {
    grabaClave(gConexion(), Clave, Valor, ValorAux, PoliticaNegocio, Grupo, Recorta);
    // Settings held for a while are read again as they now stand.
    unaVez().leidas = false;
}

// The held rows are left alone, as nothing in the main database changes here.
void GrabaCfgQV(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
                const QString& Grupo, bool Recorta) {
    grabaClave(gConexionEstadisticas(), Clave, Valor, ValorAux, PoliticaNegocio, Grupo, Recorta);
}

}  // namespace ModGlobal
