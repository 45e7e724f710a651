// fuzz_statements [SECONDS] [SEED]: mutates statements of the kinds the system
// writes (literals, names, brackets, comments, batches, IF .. ELSE, LIKE,
// "+", COLLATE, the characters the statement cache marks literals with) and
// runs each one through the SQLite dialect and through the database class on
// a real database built from the schema, until the time is up. Stops at the
// first input whose rewrite depends on what was rewritten before (the cache
// must never change a statement's meaning), or that the sanitizers catch,
// printing it with the seed that reproduces the run.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "platform/db/conexion_bd.h"
#include "platform/db/schema_setup.h"
#include "platform/db/sqlite_dialect.h"

namespace {

const char* const kSeeds[] = {
    "SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'DEPOSITODEFAULT'",
    "select  top 1 * from AUX_ERR  with(nolock) ",
    "SELECT VALOR FROM TA_CONFIGURACION with(nolock) WHERE CLAVE = N'TimeOut' ORDER BY 1",
    "BEGIN TRANSACTION \r\r\rINSERT INTO TA_CONFIGURACION (CLAVE,VALOR) VALUES ('A','1')\r"
    "UPDATE TA_CONFIGURACION SET VALOR = '2'  WHERE CLAVE = 'A'\rCOMMIT TRANSACTION\r",
    "if exists(select * from TA_CONFIGURACION  with(nolock)  where CLAVE='X' and VALOR is null)  "
    "UPDATE TA_CONFIGURACION set VALOR='14/12/26' where CLAVE='X'",
    "IF NOT EXISTS (SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'B') INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) "
    "VALUES ('B', 'x') ELSE UPDATE TA_CONFIGURACION SET VALOR = CASE WHEN VALOR = 'x' THEN 'y' ELSE 'z' END "
    "WHERE CLAVE = 'B'",
    "SELECT CLAVE + ' - ' + ISNULL(VALOR, '') + LEFT(VALORAUX, 3) FROM TA_CONFIGURACION WHERE CLAVE LIKE '%A%B%[a-c]_' "
    "COLLATE Latin1_General_CI_AI",
    "SELECT COUNT(*), MAX(LEN(CLAVE)), SUBSTRING(CLAVE, 1, 2) FROM dbo.TA_CONFIGURACION GROUP BY SUBSTRING(CLAVE, 1, "
    "2)",
    "SELECT CONVERT(varchar(10), getDate(), 103), CAST('12.5' AS money) + 1, CONVERT(datetime, '01/02/2026', 103)",
    "DELETE TA_CONFIGURACION WHERE CLAVE IN ('A', 'B', 'C') AND VALOR <> 'x' -- comment\r\nSELECT @@TRANCOUNT",
    "SELECT * FROM @Admin_V_TA_Cajas WHERE IDCAJAS BETWEEN '1' AND '9' /* c */ ORDER BY IDCAJAS DESC",
    "SELECT 1 WHERE 'abc' LIKE '%a%a%a%a%a%b' ESCAPE '!'",
    "ROLLBACK TRANSACTION",
};

// Pieces a mutation inserts: the tokens and characters the rewriter treats specially.
const char* const kPieces[] = {
    "'",
    "''",
    "N'",
    "[",
    "]",
    "\"",
    "(",
    ")",
    ",",
    ";",
    "\r",
    "\n",
    "--",
    "/*",
    "*/",
    "+",
    "-",
    "%",
    "_",
    "@@TRANCOUNT",
    " COLLATE CI",
    " COLLATE Latin1_General_CI_AI",
    " ELSE ",
    " IF EXISTS (SELECT 1) ",
    " BEGIN ",
    " END ",
    " CASE WHEN 1 = 1 THEN ",
    " TOP 3 ",
    " with(nolock) ",
    " LIKE '%a%b' ",
    "\x01",
    "\x02",
    "\x03",
    " 1234567890123456789 ",
    " -4 ",
    " 1e5 ",
    "'14/12/26'",
    " ORDER BY 1 ",
    " UNION ALL SELECT ",
    " dbo.",
    "..",
};

QString mutate(QRandomGenerator& rng, const QString& base, const QString& other) {
    QString s = base;
    const int edits = 1 + int(rng.bounded(4));
    for (int e = 0; e < edits; ++e) {
        const qsizetype at = s.isEmpty() ? 0 : qsizetype(rng.bounded(quint32(s.size() + 1)));
        switch (rng.bounded(7)) {
            case 6: {  // a literal becomes the character the cache marks its kind with
                const qsizetype quote = s.indexOf(u'\'', at);
                const qsizetype close = quote < 0 ? -1 : s.indexOf(u'\'', quote + 1);
                if (close > quote) {
                    s.replace(quote, close - quote + 1, QChar(char16_t(1)));
                } else {
                    qsizetype d = at;
                    while (d < s.size() && !s[d].isDigit()) ++d;
                    qsizetype end = d;
                    while (end < s.size() && s[end].isDigit()) ++end;
                    if (end > d) s.replace(d, end - d, QChar(char16_t(2)));
                }
                break;
            }
            case 0:  // insert a special piece
                s.insert(at, QString::fromLatin1(kPieces[rng.bounded(quint32(std::size(kPieces)))]));
                break;
            case 1:  // insert any character
                s.insert(at, QChar(char16_t(rng.bounded(rng.bounded(2) ? 128u : 0x3000u))));
                break;
            case 2:  // delete a run
                s.remove(at, qsizetype(rng.bounded(8u)));
                break;
            case 3: {  // splice a part of another statement
                const qsizetype from = other.isEmpty() ? 0 : qsizetype(rng.bounded(quint32(other.size())));
                s.insert(at, other.mid(from, qsizetype(rng.bounded(40u))));
                break;
            }
            case 4: {  // repeat a run many times (long chains, deep nesting)
                const QString run = s.mid(at, 1 + qsizetype(rng.bounded(6u)));
                s.insert(at, run.repeated(1 + int(rng.bounded(rng.bounded(10) == 0 ? 2000u : 20u))));
                break;
            }
            default:  // replace one character
                if (at < s.size()) s[at] = QChar(char16_t(32 + rng.bounded(95u)));
                break;
        }
    }
    return s.left(200000);
}

QString printable(const QString& s) {
    QString out;
    for (QChar c : s)
        out += c.unicode() < 32 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0')) : QString(c);
    return out;
}

[[noreturn]] void fail(const char* why, const QString& input, quint32 seed) {
    std::fprintf(stderr, "fuzz_statements: %s (seed %u)\ninput: %s\n", why, seed, qUtf8Printable(printable(input)));
    std::abort();
}

bool sameStatements(const QVector<Db::SqliteStatement>& a, const QVector<Db::SqliteStatement>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].branch != b[i].branch || a[i].sql != b[i].sql || a[i].params != b[i].params)
            return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const quint32 seed =
        argc > 2 ? quint32(std::strtoul(argv[2], nullptr, 10)) : QRandomGenerator::system()->generate();
    QRandomGenerator rng(seed);

    QTemporaryDir dir;
    QString message;
    if (!Db::creaBasesDeDatos(dir.path(), QStringLiteral(FERMIAT_SOURCE_DIR "/db"), Db::OpcionesBases{}, &message)) {
        std::fprintf(stderr, "fuzz_statements: %s\n", qUtf8Printable(message));
        return 2;
    }
    qputenv("FERMIAT_DATA", QFile::encodeName(dir.path()));
    Db::ConexionBD conexion;
    conexion.setServidor(QStringLiteral("local"));
    conexion.setBaseDatos(QStringLiteral("demo"));
    conexion.Conecta(false);
    if (!conexion.EstaConectada()) {
        std::fprintf(stderr, "fuzz_statements: %s\n", qUtf8Printable(conexion.ErrorConexion()));
        return 2;
    }
    conexion.Conexion().setCommandTimeout(1);

    Db::SqliteDialect cached;
    QStringList corpus;
    for (const char* s : kSeeds) corpus << QString::fromUtf8(s);
    QElapsedTimer clock;
    clock.start();
    long runs = 0;
    while (clock.elapsed() < qint64(seconds) * 1000) {
        const QString& base = corpus[qsizetype(rng.bounded(quint32(corpus.size())))];
        const QString& other = corpus[qsizetype(rng.bounded(quint32(corpus.size())))];
        // The statement mutated is rewritten first, so the cache holds its shape.
        try {
            cached.adapt(base);
        } catch (const std::exception&) {
        }
        const QString input = mutate(rng, base, other);

        // The rewrite of a text is the same whatever was rewritten before it.
        QVector<Db::SqliteStatement> fromCache, fresh;
        bool cachedFailed = false, freshFailed = false;
        try {
            fromCache = cached.adapt(input);
        } catch (const std::exception&) {
            cachedFailed = true;
        }
        try {
            fresh = Db::SqliteDialect().adapt(input);
        } catch (const std::exception&) {
            freshFailed = true;
        }
        if (cachedFailed != freshFailed || !sameStatements(fromCache, fresh))
            fail("the cached rewrite differs from a fresh one", input, seed);

        // The statement path, inside a transaction that is undone.
        conexion.Ejecuta(QStringLiteral("BEGIN TRANSACTION"));
        conexion.Ejecuta(input);
        conexion.Ejecuta(QStringLiteral("ROLLBACK TRANSACTION"));
        if (!conexion.EstaConectada()) fail("the connection was lost", input, seed);

        // Inputs that still rewrite become seeds of their own, up to a point.
        if (!cachedFailed && corpus.size() < 2000 && input.size() < 2000 && rng.bounded(8) == 0) corpus << input;
        ++runs;
    }
    std::printf("fuzz_statements: %ld inputs in %d s, seed %u, nothing found\n", runs, seconds, seed);
    return 0;
}
