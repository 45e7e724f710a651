// The pick list's search over the article master through the master's text
// index: the very rows (and order) the list's own comparison keeps, whoever
// wrote the articles and however the index stands.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstring>

#include "filas_modelo.h"
#include "platform/db/busqueda_texto.h"
#include "platform/db/conexion_bd.h"
#include "platform/db/indice_en_fondo.h"
#include "platform/db/sqlite_extension.h"
#include "platform/visor/dialogo_seleccion.h"
#include "platform/visor/modelo_consulta.h"
#include "support/test_database.h"

namespace {

// The collations of the master, as another program of the suite brings them,
// without any function of ours.
int comparaSinCaso(void*, int na, const void* a, int nb, const void* b) {
    auto sinBlancos = [](const char* p, int n) {
        while (n > 0 && p[n - 1] == ' ') --n;
        return n;
    };
    na = sinBlancos(static_cast<const char*>(a), na);
    nb = sinBlancos(static_cast<const char*>(b), nb);
    const int r = sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), std::min(na, nb));
    return r != 0 ? r : na - nb;
}

// Runs SQL on the company file from a connection of its own that has the
// collations but none of the program's functions; true when it ran.
bool escribeComoOtroPrograma(const TestDatabase& db, const char* sql) {
    sqlite3* c = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(db.file(db.empresa())).constData(), &c, SQLITE_OPEN_READWRITE,
                              nullptr) == SQLITE_OK;
    // It waits for the write lock, as any program does.
    sqlite3_busy_timeout(c, 10000);
    for (const char* nombre : {"CI", "Latin1_General_CI_AI"})
        ok = ok && sqlite3_create_collation(c, nombre, SQLITE_UTF8, nullptr, comparaSinCaso) == SQLITE_OK;
    char* error = nullptr;
    ok = ok && sqlite3_exec(c, sql, nullptr, nullptr, &error) == SQLITE_OK;
    if (error) ADD_FAILURE() << error;
    sqlite3_free(error);
    sqlite3_close(c);
    return ok;
}

const char* const kSentencias[] = {
    "select DESCRIPCION,IDARTICULO,codigobarra from V_MA_ARTICULOS",
    "SELECT * FROM V_MA_ARTICULOS",
    // Read through the code's own index, so in the order of codes.
    "select IDARTICULO from V_MA_ARTICULOS",
    "select DESCRIPCION, IDARTICULO, Costo, fhultimocosto, USALOTE from V_MA_ARTICULOS where idrubro = 'R1' "
    "order by DESCRIPCION",
    "select IDARTICULO, DESCRIPCION from V_MA_ARTICULOS order by codigobarra desc",
};

// Words, accents and case, codes and their starts, bar codes, numbers and
// dates as shown, flags, quotes, texts too short for the index, nothing.
const char* const kTextos[] = {"tornillo",  "TORNÍLLO",   "ñandu",      "1000012",    "00010", "7790000000007",
                               "reforzado", "12,5",       "31/01/2024", "true",       "rue",   "o'hig",
                               "pulg\"",    "acero galv", "ab",         "e",          "zzz",   "1e+20",
                               "nueva",     "renombrado", "bronce",     "bisagra 14", "sí",    "No"};

class BusquedaArticulos : public ::testing::Test {
protected:
    // Articles as the program writes them, through its connection.
    void SetUp() override {
        QString valores;
        const char* palabras[] = {"Tornillo acero", "Tuerca Ñandú",     "Cable galvanizado",
                                  "Caño O'Higgins", "Llave 3/4 pulg\"", "Tornillo reforzado"};
        for (int i = 0; i < 24; ++i) {
            if (!valores.isEmpty()) valores += u',';
            valores += QStringLiteral("('%1', '%2 %3', '779%4', %5, %6, '%7', %8)")
                           .arg(QString::number(1000000 + i),
                                QString::fromUtf8(palabras[i % 6]).replace(u'\'', QStringLiteral("''")))
                           .arg(i % 7)
                           .arg(i % 5 == 0 ? QStringLiteral("0000000007") : QString::number(i).rightJustified(10, u'0'))
                           .arg(i % 4 == 0 ? QStringLiteral("12.5")
                                           : (i == 3 ? QStringLiteral("1e20") : QStringLiteral("NULL")))
                           .arg(i % 3 == 0 ? QStringLiteral("'2024-01-31 00:00:00'") : QStringLiteral("NULL"))
                           .arg(i % 2 == 0 ? QStringLiteral("R1") : QStringLiteral("R2"))
                           .arg(i % 2);
        }
        db.exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, codigobarra, Costo, "
                               "fhultimocosto, idrubro, USALOTE) VALUES ") +
                valores);
    }

    // Every statement searched for every text gives the rows the list keeps
    // when it compares every row itself, in the same order. With the rows
    // ordered by a column that many rows share (a header clicked), the rows
    // tied come as the search without the index gives them (the statement
    // with a comment, which the index does not serve).
    void compruebaBusquedas(const char* cuando) {
        for (const char* sentencia : kSentencias) {
            Visor::ModeloConsulta todas(db.conexion(), QString::fromUtf8(sentencia));
            const QVector<QStringList> filas = filasDe(todas);
            const bool ordena = todas.columnCount() > 2;
            for (const char* texto : kTextos) {
                Visor::ModeloConsulta modelo(db.conexion(), QString::fromUtf8(sentencia));
                modelo.Busca(QString::fromUtf8(texto));
                EXPECT_EQ(filasDe(modelo), conTexto(filas, QString::fromUtf8(texto)))
                    << cuando << " / " << sentencia << " / " << texto;
                if (!ordena) continue;
                Visor::ModeloConsulta ordenado(db.conexion(), QString::fromUtf8(sentencia));
                ordenado.sort(2, Qt::DescendingOrder);
                ordenado.Busca(QString::fromUtf8(texto));
                Visor::ModeloConsulta sinIndice(db.conexion(), QString::fromUtf8(sentencia) + " /* sin índice */");
                sinIndice.sort(2, Qt::DescendingOrder);
                sinIndice.Busca(QString::fromUtf8(texto));
                EXPECT_EQ(filasDe(ordenado), filasDe(sinIndice)) << cuando << " / " << sentencia << " / " << texto;
            }
        }
    }

    // The narrowing of the search of the text in the three columns of the
    // first statement: the index's candidates, the rows a read on threads
    // found, or nothing (the list compares every row).
    QString condicion(const char* texto) {
        return db.conexion().CondicionBusqueda(
            QStringLiteral("V_MA_ARTICULOS"),
            {QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"), QStringLiteral("codigobarra")},
            Visor::Plegado(QString::fromUtf8(texto)), QStringLiteral(","), QString::fromUtf8(kSentencias[0]));
    }
    bool usaIndice(const char* texto) { return condicion(texto).contains(QStringLiteral("V_MA_ARTICULOS_TEXTO_IDX")); }
    // Whether the rows of the text, typed into the list, come from a read of
    // the master on threads (rather than from the index's candidates).
    bool leidaAlTeclear(const char* texto) {
        const Db::BusquedaPreparada busqueda = db.conexion().PreparaBusqueda(
            QStringLiteral("V_MA_ARTICULOS"),
            {QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"), QStringLiteral("codigobarra")},
            Visor::Plegado(QString::fromUtf8(texto)), QStringLiteral(","), QString::fromUtf8(kSentencias[0]));
        const std::atomic<bool> sigue{false};
        return busqueda && busqueda(sigue).condicion.contains(QStringLiteral(".rowid > "));
    }
    bool leeEnHilos(const char* texto) {
        const QString c = condicion(texto);
        return !c.isEmpty() && !c.contains(QStringLiteral("V_MA_ARTICULOS_TEXTO_IDX"));
    }

    // Waits until the index's builder has nothing left to do.
    void esperaIndice() {
        // The schema's scripts as the program carries them.
        const auto indice =
            Db::BusquedaTexto::IndiceEnFondo::para(db.file(db.empresa()), QStringLiteral(":/fermiat/db"));
        ASSERT_TRUE(indice->espera(60000)) << "the index was not built";
    }

    long notados() { return db.valor("SELECT COUNT(*) FROM V_MA_ARTICULOS_TEXTO_PEND").toInt(); }

    TestDatabase db;
};

// The index is asked where it can answer, and the rows are the same before
// and after writes through the program and through another program's plain
// SQL: new articles (one stored after the others with the first code),
// changed texts, a changed code, deleted articles.
TEST_F(BusquedaArticulos, FindsTheRowsTheListComparisonKeepsWhoeverWrites) {
    compruebaBusquedas("al empezar");
    EXPECT_TRUE(usaIndice("tornillo"));
    EXPECT_TRUE(usaIndice("1000012"));
    EXPECT_FALSE(usaIndice("ab")) << "fewer than three characters";

    db.exec(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, codigobarra) VALUES ('N1', 'Bisagra nueva', NULL), "
        "('A0', 'Tornillo bronce', NULL);"
        "UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Arandela de bronce' WHERE IDARTICULO = '1000001';"
        "DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = '1000002'");
    compruebaBusquedas("tras escribir el programa");

    ASSERT_TRUE(escribeComoOtroPrograma(
        db,
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, codigobarra) VALUES ('N2', 'Grampa nueva', "
        "'7790000000007');"
        "UPDATE V_MA_ARTICULOS SET IDARTICULO = 'renombrado' WHERE IDARTICULO = '1000005';"
        "UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Pinza' WHERE DESCRIPCION LIKE 'Tornillo reforzado%';"
        "UPDATE V_MA_ARTICULOS SET codigobarra = NULL WHERE IDARTICULO = '1000010';"
        "DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = '1000003'"));
    compruebaBusquedas("tras escribir otro programa");
    // The search woke the builder, which indexes what was written.
    esperaIndice();
    EXPECT_EQ(notados(), 0);
    EXPECT_EQ(db.valor("SELECT COUNT(*) FROM V_MA_ARTICULOS_TEXTO").toInt(),
              db.valor("SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt());
    compruebaBusquedas("con el índice al día");
}

// The statements a connection of the program runs on the company file, as
// it runs them, each with the plan the engine makes of it there.
class Planes {
public:
    explicit Planes(const TestDatabase& db) {
        const QByteArray ruta = QFile::encodeName(db.file(db.empresa()));
        ok_ = sqlite3_open_v2(ruta.constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              Db::registerSqliteExtension(db_) == SQLITE_OK;
        sqlite3_busy_timeout(db_, 10000);
        sqlite3_trace_v2(
            db_, SQLITE_TRACE_STMT,
            [](unsigned, void* yo, void* st, void*) {
                if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(st)))
                    static_cast<Planes*>(yo)->corridas_ << QString::fromUtf8(sql);
                return 0;
            },
            this);
    }
    ~Planes() { sqlite3_close(db_); }
    sqlite3* db() const { return ok_ ? db_ : nullptr; }
    const QStringList& corridas() const { return corridas_; }

    // The steps of the plan of `sql` that read a whole table of the master
    // or of its folded texts (under their names or the aliases the search
    // gives them).
    QStringList lecturasEnteras(const QString& sql) {
        static const QRegularExpression entera(QStringLiteral("^SCAN (a|t|V_MA_ARTICULOS|V_MA_ARTICULOS_TEXTO)\\b"));
        QStringList enteras;
        sqlite3_stmt* st = nullptr;
        const QByteArray texto = "EXPLAIN QUERY PLAN " + sql.toUtf8();
        if (sqlite3_prepare_v2(db_, texto.constData(), int(texto.size()), &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString paso = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
                if (entera.match(paso).hasMatch()) enteras << paso;
            }
        sqlite3_finalize(st);
        return enteras;
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
    QStringList corridas_;
};

// The search's statements (the index asked, each candidate looked up, the
// index's question in the list's query) and the index's build plan from the
// keys of the folded texts and of the master whatever the file's statistics
// say: gathered by another program's import that ends with ANALYZE before
// the index is built (the folded texts counted as the few of before, as a
// company with a million articles was seen to be read whole on every key),
// the index's tables counted as one row, no statistics, or statistics
// gathered after the build.
TEST_F(BusquedaArticulos, TheSearchAndTheIndexBuildPlanFromTheKeysWhateverTheStatistics) {
    esperaIndice();
    ASSERT_TRUE(
        escribeComoOtroPrograma(db,
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, codigobarra) "
                                "SELECT 'B' || i, 'Bisagra ' || i, '779' || (100000 + i) FROM n; ANALYZE"));
    ASSERT_EQ(db.valor("SELECT stat FROM sqlite_stat1 WHERE tbl = 'V_MA_ARTICULOS_TEXTO'").toString(),
              QStringLiteral("24 1"));
    const QStringList columnas{QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"),
                               QStringLiteral("codigobarra")};
    struct Caso {
        const char* nombre;
        const char* antes;      // SQLite text run on the file first
        bool indiceConstruido;  // the notes indexed before the statistics are gathered
    };
    const Caso casos[] = {
        {"estadísticas de la importación", "", false},
        {"el índice contado como de una fila",
         "UPDATE sqlite_stat1 SET stat = '1 1' WHERE tbl IN ('V_MA_ARTICULOS_TEXTO', 'V_MA_ARTICULOS_TEXTO_PEND')",
         false},
        {"sin estadísticas", "DELETE FROM sqlite_stat1", false},
        {"estadísticas tras construir el índice", "ANALYZE", true},
    };
    for (const Caso& caso : casos) {
        if (caso.indiceConstruido) {
            Planes constructor(db);
            ASSERT_TRUE(constructor.db());
            int indexados;
            do {
                sqlite3_exec(constructor.db(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                indexados = Db::BusquedaTexto::indexaNotados(constructor.db(), 1000);
                sqlite3_exec(constructor.db(), indexados < 0 ? "ROLLBACK" : "COMMIT", nullptr, nullptr, nullptr);
            } while (indexados > 0);
            ASSERT_EQ(indexados, 0) << caso.nombre;
        }
        ASSERT_TRUE(escribeComoOtroPrograma(db, caso.antes)) << caso.nombre;
        // Some articles changed since, which the build has to index.
        ASSERT_TRUE(escribeComoOtroPrograma(
            db, "UPDATE V_MA_ARTICULOS SET DESCRIPCION = DESCRIPCION || ' común' WHERE IDARTICULO LIKE 'B1%'"));

        // A connection opened now plans from the statistics as they stand.
        Planes planes(db);
        ASSERT_TRUE(planes.db()) << caso.nombre;
        sqlite3_exec(planes.db(), "BEGIN", nullptr, nullptr, nullptr);
        Db::BusquedaTexto::Candidatas c;
        ASSERT_TRUE(Db::BusquedaTexto::candidatas(planes.db(), columnas, QStringLiteral("tornillo"),
                                                  Db::BusquedaTexto::Lectura(), &c))
            << caso.nombre;
        std::vector<qint64> filas;
        EXPECT_TRUE(Db::BusquedaTexto::filasDeTextos(planes.db(), c.textos.data(), c.textos.size(), &filas));
        EXPECT_TRUE(Db::BusquedaTexto::filasNotadas(planes.db(), &filas));
        EXPECT_EQ(c.textos.size(), 8u) << caso.nombre;
        sqlite3_exec(planes.db(), "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(planes.db(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        EXPECT_GT(Db::BusquedaTexto::indexaNotados(planes.db(), 500), 0) << caso.nombre;
        sqlite3_exec(planes.db(), "ROLLBACK", nullptr, nullptr, nullptr);

        QStringList sentencias = planes.corridas();
        sentencias.removeDuplicates();
        sentencias << Db::BusquedaTexto::filasCandidatas(QStringLiteral("?1"));
        // The statements that read the folded texts by the index's matches and by the notes ran.
        EXPECT_EQ(sentencias.filter(QStringLiteral("WHERE fila = ?1")).size(), 1) << caso.nombre;
        EXPECT_EQ(sentencias.filter(QStringLiteral("SELECT 'delete'")).size(), 1) << caso.nombre;
        for (const QString& sql : sentencias)
            EXPECT_EQ(planes.lecturasEnteras(sql), QStringList()) << caso.nombre << "\n" << sql.toStdString();
    }
}

// A database whose index is missing or of an older form gets it built at the
// first search, which finds the same rows.
TEST_F(BusquedaArticulos, BuildsAMissingOrOlderIndex) {
    const char* casos[] = {
        "DROP TRIGGER TR_V_MA_ARTICULOS_TextoCambio",
        "DROP TABLE V_MA_ARTICULOS_TEXTO_IDX; DROP TABLE V_MA_ARTICULOS_TEXTO; DROP TABLE V_MA_ARTICULOS_TEXTO_PEND;"
        "DROP TRIGGER TR_V_MA_ARTICULOS_TextoAlta; DROP TRIGGER TR_V_MA_ARTICULOS_TextoBaja; DROP TRIGGER "
        "TR_V_MA_ARTICULOS_TextoCambio",
    };
    for (const char* caso : casos) {
        db.script(QString::fromUtf8(caso));
        // Written while the index was missing (or not kept).
        db.script("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Bisagra nueva' WHERE IDARTICULO = '1000000'");
        compruebaBusquedas(caso);
        esperaIndice();
        compruebaBusquedas(caso);
        EXPECT_TRUE(usaIndice("nueva")) << caso;
        EXPECT_EQ(db.valor("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'TR_V_MA_ARTICULOS_Texto%'").toInt(), 3);
    }
}

// While another workstation holds the write lock the search does not wait
// for it: the articles it cannot index yet are still found.
TEST_F(BusquedaArticulos, DoesNotWaitForAnotherWriterAndStillFindsItsArticles) {
    compruebaBusquedas("al empezar");
    esperaIndice();
    ASSERT_TRUE(escribeComoOtroPrograma(
        db, "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('N3', 'Bisagra nueva')"));
    sqlite3* otro = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(db.file(db.empresa())).constData(), &otro, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Visor::ModeloConsulta modelo(db.conexion(), QStringLiteral("select DESCRIPCION, IDARTICULO from V_MA_ARTICULOS"));
    QElapsedTimer reloj;
    reloj.start();
    modelo.Busca(QStringLiteral("bisagra"));
    EXPECT_EQ(filasDe(modelo), (QVector<QStringList>{{"Bisagra nueva", "N3"}}));
    EXPECT_LT(reloj.elapsed(), 5000) << "the search waited for the lock";
    EXPECT_EQ(notados(), 1);
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);
    modelo.Busca(QStringLiteral("bisagra n"));
    EXPECT_EQ(modelo.rowCount(), 1);
    esperaIndice();
    EXPECT_EQ(notados(), 0);
}

}  // namespace

namespace {

// The index's candidates are read beside the window, and an article that
// another program writes and the builder indexes after they were read, before
// the list shows its rows, is listed all the same.
TEST_F(BusquedaArticulos, AnArticleIndexedWhileTheListSearchesIsListed) {
    esperaIndice();
    auto* modelo = new Visor::ModeloConsulta(db.conexion(), QString::fromUtf8(kSentencias[0]));
    Visor::DialogoSeleccion lista(QStringLiteral("Artículos"), modelo, 1);
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));
    QTest::keyClicks(lista.findChild<QLineEdit*>(QStringLiteral("txtBuscar")), QStringLiteral("bisagra"));
    ASSERT_TRUE(lista.Buscando());
    // The search's work ends while the window handles no event.
    QThread::msleep(500);
    ASSERT_TRUE(escribeComoOtroPrograma(
        db, "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('N9', 'Bisagra nueva')"));
    esperaIndice();
    ASSERT_EQ(notados(), 0) << "the article is in the index, no longer noted";
    for (int i = 0; i < 1000 && lista.Buscando(); ++i) QTest::qWait(10);
    ASSERT_FALSE(lista.Buscando());
    ASSERT_EQ(lista.FilasVisibles(), 1);
    EXPECT_EQ(lista.Texto(0, 0), QStringLiteral("Bisagra nueva"));
    EXPECT_EQ(lista.Texto(0, 1), QStringLiteral("N9"));
}

// A text that more than 20,000 articles hold is read without the index, and
// so is every search while more than that many articles are noted; a rare
// text is found through the index once they are indexed. The rows are the
// same either way.
TEST_F(BusquedaArticulos, ManyCandidatesAreReadWithoutTheIndex) {
    ASSERT_TRUE(escribeComoOtroPrograma(
        db,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 21000) "
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) SELECT 'B' || i, 'Bisagra ' || i FROM n"));
    const QString sentencia = QString::fromUtf8(kSentencias[0]);
    Visor::ModeloConsulta todas(db.conexion(), sentencia);
    const QVector<QStringList> filas = filasDe(todas);
    const auto compruebaFilas = [&](const char* cuando) {
        for (const char* texto : {"bisagra 1499", "tornillo", "ab", "B2099"}) {
            Visor::ModeloConsulta modelo(db.conexion(), sentencia);
            modelo.Busca(QString::fromUtf8(texto));
            EXPECT_EQ(filasDe(modelo), conTexto(filas, QString::fromUtf8(texto))) << cuando << " / " << texto;
        }
    };
    EXPECT_FALSE(usaIndice("bisagra 1499")) << "more noted than the index is asked for";
    compruebaFilas("con muchas notadas");
    esperaIndice();
    EXPECT_FALSE(usaIndice("bisagra"));
    EXPECT_TRUE(usaIndice("bisagra 1499"));
    compruebaFilas("con muchas");
}

// Articles imported by another program, more than a search asks the index
// for, are indexed by the builder's thread while the list is searched:
// every search, before, during and after, keeps the very rows the list's own
// comparison keeps, and the program's saves meanwhile get the write lock
// within their command time-out of one second.
TEST_F(BusquedaArticulos, SearchesAndSavesGoOnWhileTheIndexIsBuilt) {
    ASSERT_TRUE(
        escribeComoOtroPrograma(db,
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 21000) "
                                "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, codigobarra) "
                                "SELECT 'B' || i, 'Bisagra ' || i || ' común', '779' || (100000 + i) FROM n"));
    const QString sentencia = QStringLiteral("select DESCRIPCION, IDARTICULO, codigobarra from V_MA_ARTICULOS");
    Visor::ModeloConsulta todas(db.conexion(), sentencia);
    const QVector<QStringList> filas = filasDe(todas);
    const char* textos[] = {"bisagra 1199", "ñandu", "7791011", "b1200", "tornillo"};
    // More noted than the index is asked for: the first search reads as without it.
    EXPECT_FALSE(usaIndice("bisagra 1199"));
    db.conexion().Conexion().setCommandTimeout(1);

    // The imported articles still noted (each save notes its own article too).
    const auto importadosNotados = [&] {
        return db.valor("SELECT COUNT(*) FROM V_MA_ARTICULOS_TEXTO_PEND WHERE IDARTICULO LIKE 'B%'").toInt();
    };
    int busquedasDuranteElIndice = 0;
    int grabacionesDuranteElIndice = 0;
    for (int vuelta = 0; importadosNotados() > 0; ++vuelta) {
        ASSERT_LT(vuelta, 2000) << "the index is not being built";
        for (const char* texto : textos) {
            Visor::ModeloConsulta modelo(db.conexion(), sentencia);
            modelo.Busca(QString::fromUtf8(texto));
            EXPECT_EQ(filasDe(modelo), conTexto(filas, QString::fromUtf8(texto))) << vuelta << " / " << texto;
        }
        if (importadosNotados() > 0) ++busquedasDuranteElIndice;
        // A save of the program: a new article, in a transaction of its own.
        db.conexion().Conexion().BeginTrans();
        db.conexion().Conexion().Execute(
            QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('G%1', 'Grabado')")
                .arg(vuelta));
        db.conexion().Conexion().CommitTrans();
        if (importadosNotados() > 0) ++grabacionesDuranteElIndice;
        // A storekeeper's pause between two searches: the builder stays out
        // while a typing may go on, so searches closer together than that
        // (as a fast machine runs them) would keep it out for good.
        QThread::msleep(Db::BusquedaTexto::IndiceEnFondo::kTrasLecturaMs + 100);
    }
    EXPECT_GT(busquedasDuranteElIndice, 0);
    EXPECT_GT(grabacionesDuranteElIndice, 0);
    esperaIndice();
    EXPECT_EQ(db.valor("SELECT COUNT(*) FROM V_MA_ARTICULOS_TEXTO").toInt(),
              db.valor("SELECT COUNT(*) FROM V_MA_ARTICULOS").toInt());
    EXPECT_TRUE(usaIndice("bisagra 1199"));
    for (const char* texto : textos) {
        Visor::ModeloConsulta modelo(db.conexion(), sentencia);
        modelo.Busca(QString::fromUtf8(texto));
        EXPECT_EQ(filasDe(modelo), conTexto(filas, QString::fromUtf8(texto))) << texto;
    }
}

}  // namespace

namespace {

// A master too large to compare on one thread, which the index cannot
// answer (still being built, a text of two characters, one thousands of
// articles hold) or whose first page its first stretches hold, is read on
// threads, and those threads look up the index's candidates when they are
// many: the list keeps the very rows, in the same order, whether the text is
// rare and spread, many in the last rows (the read stops there and the list
// reads on past them as it scrolls), or in every row (the first page).
// 60,000 articles imported by another program, none indexed: "Zafiro" in
// seven spread over them, "Cuarzo" in the last 600, "Bisagra" in the others.
bool importaMaestroGrande(const TestDatabase& db) {
    return escribeComoOtroPrograma(
        db,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, codigobarra) "
        "SELECT 'P' || i, CASE WHEN i % 7919 = 0 THEN 'Zafiro ' WHEN i > 59400 THEN 'Cuarzo ' ELSE 'Bisagra ' END "
        "|| i, '779' || (100000 + i) FROM n");
}

TEST_F(BusquedaArticulos, ALargeMasterIsReadOnThreadsWhereTheIndexCannotAnswer) {
    ASSERT_TRUE(importaMaestroGrande(db));
    const char* sentencias[] = {
        "select DESCRIPCION,IDARTICULO,codigobarra from V_MA_ARTICULOS",
        "select IDARTICULO, DESCRIPCION from V_MA_ARTICULOS order by IDARTICULO desc",
    };
    const auto comprueba = [&](const char* cuando) {
        for (const char* sentencia : sentencias) {
            Visor::ModeloConsulta todas(db.conexion(), QString::fromUtf8(sentencia));
            const QVector<QStringList> filas = filasDe(todas);
            for (const char* texto : {"zafiro", "za", "cuarzo", "bisagra 59", "bisagra 1", "59999"}) {
                Visor::ModeloConsulta modelo(db.conexion(), QString::fromUtf8(sentencia));
                modelo.Busca(QString::fromUtf8(texto));
                EXPECT_EQ(filasDe(modelo), conTexto(filas, QString::fromUtf8(texto)))
                    << cuando << " / " << sentencia << " / " << texto;
            }
            // In every row: the first page, and the next as the list scrolls.
            Visor::ModeloConsulta modelo(db.conexion(), QString::fromUtf8(sentencia));
            modelo.Busca(QStringLiteral("p"));
            modelo.fetchMore(QModelIndex());
            QVector<QStringList> vistas;
            for (int f = 0; f < modelo.rowCount(); ++f) {
                QStringList fila;
                for (int c = 0; c < modelo.columnCount(); ++c) fila << modelo.Texto(f, c);
                vistas << fila;
            }
            EXPECT_EQ(vistas, conTexto(filas, QStringLiteral("p")).first(2 * Visor::ModeloConsulta::kPagina))
                << cuando << " / " << sentencia;
        }
    };
    EXPECT_TRUE(leeEnHilos("zafiro")) << "more noted than the index is asked for";
    comprueba("con el índice por construir");
    // Inside a transaction the search sees its own writes, which the
    // threads' connections would not.
    db.conexion().Conexion().BeginTrans();
    db.conexion().Conexion().Execute(
        QStringLiteral("UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Zafiro sin confirmar' WHERE IDARTICULO = 'P100'"));
    {
        Visor::ModeloConsulta modelo(db.conexion(), QString::fromUtf8(sentencias[0]));
        modelo.Busca(QStringLiteral("zafiro sin"));
        EXPECT_EQ(filasDe(modelo), (QVector<QStringList>{{"Zafiro sin confirmar", "P100", "779100100"}}));
    }
    db.conexion().Conexion().RollbackTrans();
    // Written by another program after the first read, which also changes
    // the master's schema under the statements the threads keep.
    ASSERT_TRUE(
        escribeComoOtroPrograma(db,
                                "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('Z1', 'Zafiro nuevo');"
                                "UPDATE V_MA_ARTICULOS SET DESCRIPCION = 'Zafiro cambiado' WHERE IDARTICULO = 'P3';"
                                "DELETE FROM V_MA_ARTICULOS WHERE IDARTICULO = 'P7919';"
                                "CREATE INDEX IX_PRUEBA_BARRAS ON V_MA_ARTICULOS (codigobarra)"));
    comprueba("tras escribir otro programa");
    esperaIndice();
    EXPECT_TRUE(usaIndice("zafiro"));
    EXPECT_TRUE(leeEnHilos("za")) << "two characters";
    EXPECT_TRUE(leeEnHilos("bisagra")) << "more candidates than the index is asked for";
    // Over a thousand candidates spread over the master are looked up on
    // the threads; where the first stretches of the master hold a page of
    // them, the threads read it instead.
    EXPECT_FALSE(leidaAlTeclear("bisagra 59"));
    EXPECT_TRUE(leidaAlTeclear("bisagra 1"));
    comprueba("con el índice construido");
}

// Typed into the shown list over that master, a text many of the last rows
// hold shows them in order, and the list's keys walk on past the first page
// to the row picked.
TEST_F(BusquedaArticulos, TheShownListWalksPastTheFirstPageOfALargeMaster) {
    ASSERT_TRUE(importaMaestroGrande(db));
    const QString sentencia = QString::fromUtf8(kSentencias[0]);
    // The rows the list's own comparison keeps (a statement the search does not narrow).
    Visor::ModeloConsulta comparadas(db.conexion(), sentencia + QStringLiteral(" /* sin índice */"));
    comparadas.Busca(QStringLiteral("cuarzo"));
    const QVector<QStringList> esperadas = filasDe(comparadas);
    ASSERT_EQ(esperadas.size(), 600);

    Visor::DialogoSeleccion lista(QStringLiteral("Artículos"), new Visor::ModeloConsulta(db.conexion(), sentencia), 1);
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));
    auto* buscar = lista.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
    QTest::keyClicks(buscar, QStringLiteral("CUARZO"));
    // The rows come when the search beside the window has read them.
    QElapsedTimer reloj;
    reloj.start();
    while (lista.Buscando() && reloj.elapsed() < 60000) QTest::qWait(5);
    ASSERT_FALSE(lista.Buscando());
    ASSERT_GT(lista.FilasVisibles(), 0);
    for (int f = 0; f < lista.FilasVisibles(); ++f)
        EXPECT_EQ((QStringList{lista.Texto(f, 0), lista.Texto(f, 1), lista.Texto(f, 2)}), esperadas[f]) << f;
    for (int i = 0; i < 35; ++i) QTest::keyClick(buscar, Qt::Key_PageDown);
    QTest::keyClick(buscar, Qt::Key_Return);
    EXPECT_EQ(lista.Seleccion(), esperadas[350][1]);
}

// Over that master each key's search runs beside the shown list, which takes
// the next keys meanwhile: the texts typed before the last are never shown,
// the list says it is searching, and the moves and the Enter typed before
// the rows come act on the rows of the whole text.
TEST_F(BusquedaArticulos, KeysTypedWhileTheListSearchesActOnTheRowsOfTheTextTyped) {
    ASSERT_TRUE(importaMaestroGrande(db));
    const QString sentencia = QString::fromUtf8(kSentencias[0]);
    Visor::ModeloConsulta comparadas(db.conexion(), sentencia + QStringLiteral(" /* sin índice */"));
    comparadas.Busca(QStringLiteral("cuarzo 5950"));
    const QVector<QStringList> esperadas = filasDe(comparadas);
    ASSERT_EQ(esperadas.size(), 10);

    auto* modelo = new Visor::ModeloConsulta(db.conexion(), sentencia);
    Visor::DialogoSeleccion lista(QStringLiteral("Artículos"), modelo, 1);
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));
    const QString primera = lista.Texto(0, 1);
    QSignalSpy mostradas(modelo, &QAbstractItemModel::modelReset);
    auto* buscar = lista.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
    // Typed without a pause: the window handles no event of a search between the keys.
    QTest::keyClicks(buscar, QStringLiteral("Cuarzo 5950"));
    QTest::keyClick(buscar, Qt::Key_Down);
    QTest::keyClick(buscar, Qt::Key_Down);
    EXPECT_TRUE(lista.Buscando());
    EXPECT_EQ(lista.findChild<QLabel*>(QStringLiteral("lblCuenta"))->text(), QStringLiteral("Buscando…"));
    EXPECT_EQ(lista.Texto(0, 1), primera) << "the rows shown stay until the search's own come";
    QTest::keyClick(buscar, Qt::Key_Return);
    EXPECT_EQ(lista.Seleccion(), esperadas[2][1]);
    EXPECT_EQ(mostradas.count(), 1) << "only the whole text's rows were shown";
    EXPECT_EQ(lista.FilasVisibles(), 10);
}

// While "Buscando…" and the count take turns beside it on every key, the
// search box keeps its width, and the count shows whole.
TEST_F(BusquedaArticulos, TheSearchBoxKeepsItsWidthWhileTheCountChanges) {
    ASSERT_TRUE(importaMaestroGrande(db));
    Visor::DialogoSeleccion lista(QStringLiteral("Artículos"),
                                  new Visor::ModeloConsulta(db.conexion(), QString::fromUtf8(kSentencias[0])), 1);
    lista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));
    auto* buscar = lista.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
    auto* cuenta = lista.findChild<QLabel*>(QStringLiteral("lblCuenta"));
    ASSERT_TRUE(cuenta->text().startsWith(QStringLiteral("200+ de "))) << cuenta->text().toStdString();
    const int ancho = buscar->width();
    for (const char* tecla : {"c", "u", "a", "r", "z", "o", " ", "5", "9", "5", "0"}) {
        QTest::keyClicks(buscar, QString::fromUtf8(tecla));
        QCoreApplication::processEvents();
        EXPECT_EQ(buscar->width(), ancho) << tecla << " / " << cuenta->text().toStdString();
        EXPECT_GE(cuenta->width(), cuenta->sizeHint().width()) << tecla;
    }
    QElapsedTimer reloj;
    reloj.start();
    while (lista.Buscando() && reloj.elapsed() < 60000) QTest::qWait(5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(cuenta->text().startsWith(QStringLiteral("10 de "))) << cuenta->text().toStdString();
    EXPECT_EQ(buscar->width(), ancho);
    EXPECT_GE(cuenta->width(), cuenta->sizeHint().width());
}

}  // namespace
