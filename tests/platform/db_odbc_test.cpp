/*
 * Exercises the database layer around ODBC: how a connection text is built, how a failed login
 * ends, how statements are adapted for the server, and what typed values, errors and rows come
 * back. The first tests drive the backend and ConexionBD directly, without a test database. The
 * DbTipos tests are parameterized by route: each makes its own TestDatabase, works through that
 * object's connection and states one set of expectations for whichever route is running. Log
 * capture goes through a static pointer, so only one capturing object can be alive at a time.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/db/conexion_bd.h"
#include "platform/db/odbc_backend.h"
#include "support/rutas.h"
#include "support/test_database.h"

namespace {

// Every line the program logs while the object lives.
class LineasDeLog {
public:
    // Qt takes a plain function pointer as handler, so the lambda can capture nothing and reaches
    // this object through the static pointer. The pointer is set first, so that the handler has
    // somewhere to write from its first message. Captured lines are not passed on to the previous
    // handler.
    LineasDeLog() {
        lineas_ = &guardadas_;
        previo_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& texto) {
            if (lineas_) lineas_->append(texto);
        });
    }
    // The earlier handler goes back before the pointer is cleared, so messages logged afterwards
    // are not sent to a list that is being destroyed.
    ~LineasDeLog() {
        qInstallMessageHandler(previo_);
        lineas_ = nullptr;
    }
    const QStringList& lineas() const { return guardadas_; }

private:
    static inline QStringList* lineas_ = nullptr;
    QStringList guardadas_;
    QtMessageHandler previo_ = nullptr;
};

}  // namespace

TEST(OdbcTextoConexion, ValuesFromOutsideComeOutBracedAndWholeOrAreRefused) {
    struct Caso {
        QString valor;
        QString esperado;  // null: refused
    };
    // Inside braces a ";" or "=" is only text: "a;UID=sa" stays one SERVER attribute and adds no
    // UID. An opening brace passes as it is, but a closing one could end the value early, so
    // "clave}x" is refused, as is a text holding a null character.
    const Caso casos[] = {
        {QStringLiteral("srv"), QStringLiteral("SERVER={srv};")},
        {QStringLiteral("a;UID=sa"), QStringLiteral("SERVER={a;UID=sa};")},
        {QStringLiteral("x=y"), QStringLiteral("SERVER={x=y};")},
        {QStringLiteral("{abre"), QStringLiteral("SERVER={{abre};")},
        {QStringLiteral(" con blancos "), QStringLiteral("SERVER={ con blancos };")},
        {QStringLiteral("Peñalolén-Café"), QStringLiteral("SERVER={Peñalolén-Café};")},
        {QStringLiteral("server\\instance"), QStringLiteral("SERVER={server\\instance};")},
        {QStringLiteral("clave}x"), QString()},
        {QStringLiteral("x};PWD={y"), QString()},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QString()},
    };
    for (const Caso& k : casos) {
        const QString texto = Db::textoConexionOdbc({{QStringLiteral("SERVER"), k.valor, true}});
        EXPECT_EQ(texto, k.esperado) << k.valor.toStdString();
        // QString compares a null text equal to an empty one, so the comparison above cannot tell
        // a refusal from an empty result; this line does.
        EXPECT_EQ(texto.isNull(), k.esperado.isNull()) << k.valor.toStdString();
    }
    // Every attribute ends with ";"; our own fixed values stand plain, and a
    // plain value that could end one is refused.
    EXPECT_EQ(Db::textoConexionOdbc({{QStringLiteral("DRIVER"), QStringLiteral("FreeTDS"), true},
                                     {QStringLiteral("ClientCharset"), QStringLiteral("UTF-8"), false}}),
              QStringLiteral("DRIVER={FreeTDS};ClientCharset=UTF-8;"));
    // Without braces nothing shields the value, so here even "{" is refused, though the braced
    // form accepts it.
    for (const char* malo : {"a;b", "a{b", "a}b"})
        EXPECT_TRUE(Db::textoConexionOdbc({{QStringLiteral("Database"), QString::fromUtf8(malo), false}}).isNull())
            << malo;
}

TEST(OdbcServidor, AServerThatDoesNotAnswerFailsWithinTheLoginTimeOutAndTheKeyStaysHidden) {
    // A loopback port that was free a moment ago: nothing listens there.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initializing leaves sin_port at 0, which asks the system to pick a free port when the
    // socket is bound.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof a;
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Reads back the port the system chose; until this call the structure still holds 0.
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo);
    const int puerto = ntohs(a.sin_port);
    // The socket was bound but never listened, and closing it frees the port, so the connection
    // attempt below finds nobody there.
    close(s);

    const QString clave = QStringLiteral("S3cr3t0-Ñ!");
    // Must exist before Conecta runs, or the lines logged during the attempt would be missed.
    LineasDeLog log;
    Db::ConexionBD c;
    // FreeTDS takes "host,port" as the server of a DSN-less connection.
    c.setServidor(QStringLiteral("127.0.0.1,%1").arg(puerto));
    c.setBaseDatos(QStringLiteral("demo"));
    c.setUsuario(QStringLiteral("sa"));
    c.setClave(clave);
    QElapsedTimer reloj;
    reloj.start();
    c.Conecta(false);
    // elapsed() counts milliseconds, so the login limit is scaled from seconds, with 5 seconds of
    // slack for a slow machine.
    EXPECT_LT(reloj.elapsed(), (Db::AjustesOdbc().tiempoLogin + 5) * 1000);
    EXPECT_FALSE(c.EstaConectada());
    EXPECT_FALSE(c.ErrorConexion().isEmpty());
    EXPECT_FALSE(c.ErrorConexion().contains(clave));
    EXPECT_FALSE(c.CadenaConexion().contains(clave));
    for (const QString& linea : log.lineas()) EXPECT_FALSE(linea.contains(clave)) << linea.toStdString();

    // A connection text handed in keeps no password either.
    Db::ConexionBD oracle;
    oracle.setServidor(QStringLiteral("local"));
    oracle.Conecta(false, 3,
                   QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=demo;User Id=u;Password=") + clave +
                       QStringLiteral(";"));
    EXPECT_FALSE(oracle.EstaConectada());
    // Shows that the text was kept and not simply emptied, which gives the check for the password
    // below its meaning.
    EXPECT_TRUE(oracle.CadenaConexion().contains(QStringLiteral("oracle"), Qt::CaseInsensitive));
    EXPECT_FALSE(oracle.CadenaConexion().contains(clave));
}

TEST(OdbcServidor, TheServerDialectChangesNothingButAdministrationNames) {
    // No connection is opened here: adapt is called on the bare backend and only turns one text
    // into another.
    const Db::OdbcBackend servidor(Db::OdbcBackend::Destino::SqlServer);
    struct Caso {
        const char* entrada;
        const char* salida;
    };
    // Only the @Admin_ prefix of a name in the statement itself is replaced, in either case:
    // @Admin_V_TA_Cajas becomes [admin].dbo.V_TA_Cajas. The same prefix inside a quoted text or
    // after "--" stays, the doubled quote in 'O''Brien' does not end its literal, and @@TRANCOUNT,
    // bare carriage returns and the other statements come out unchanged.
    const Caso casos[] = {
        {"SELECT TOP 1 * FROM V_MA_ARTICULOS with(nolock) WHERE Descripcion = N'ñu' + 'x'",
         "SELECT TOP 1 * FROM V_MA_ARTICULOS with(nolock) WHERE Descripcion = N'ñu' + 'x'"},
        {"SELECT Descripcion FROM @Admin_V_TA_Cajas WHERE IdCajas = '@ADMIN_no'",
         "SELECT Descripcion FROM [admin].dbo.V_TA_Cajas WHERE IdCajas = '@ADMIN_no'"},
        {"INSERT INTO @admin_AUX_ERR (Texto) VALUES ('O''Brien') -- @Admin_comentario\r\nSELECT @@TRANCOUNT",
         "INSERT INTO [admin].dbo.AUX_ERR (Texto) VALUES ('O''Brien') -- @Admin_comentario\r\nSELECT @@TRANCOUNT"},
        {"BEGIN TRANSACTION\rUPDATE T SET F = '05/03/24' WHERE ISNULL(X, 0) = 0\rCOMMIT TRANSACTION",
         "BEGIN TRANSACTION\rUPDATE T SET F = '05/03/24' WHERE ISNULL(X, 0) = 0\rCOMMIT TRANSACTION"},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(servidor.adapt(QString::fromUtf8(k.entrada)), QString::fromUtf8(k.salida)) << k.entrada;
}

// A reachable SQL Server, named as "server;database;user;password" in
// FERMIAT_TEST_MSSQL: the set-up statements and a statement passed through
// as written. Skipped where no server runs (as on CI).
TEST(OdbcServidor, AReachableServerGetsItsSetUpAndTheTextAsWritten) {
    Db::ConexionBD c;
    if (!apuntaAlServidorDePrueba(c)) GTEST_SKIP() << "FERMIAT_TEST_MSSQL names no server";
    QStringList textos;
    // The observer is set for the whole class and before Conecta, so that it also sees the
    // statements sent while connecting.
    Db::OdbcBackend::setObservadorTextos([&](const QString& t) { textos.append(t); });
    c.Conecta(false);
    ASSERT_TRUE(c.EstaConectada()) << c.ErrorConexion().toStdString();
    // The order counts as well as the content. With dmy the server reads '05/03/24' as 5 March,
    // and the second statement raises the limit on long values in a result to the largest 32-bit
    // signed number.
    EXPECT_EQ(textos, QStringList({QStringLiteral("SET DATEFORMAT dmy"), QStringLiteral("SET TEXTSIZE 2147483647")}));
    // Drops the set-up statements, so the next comparison proves that opening the recordset sends
    // the query alone.
    textos.clear();
    const QString sql = QStringLiteral("SELECT TOP 1 N'ñandú' AS t, CAST(1234.5678 AS money) AS m WHERE 1 = 1");
    Db::RecordsetPtr rs;
    c.AbreRecordset(sql, rs);
    EXPECT_EQ(textos, QStringList({sql}));
    EXPECT_EQ(rs->Fields(QStringLiteral("t")), QVariant(QStringLiteral("ñandú")));
    EXPECT_EQ(rs->Fields(QStringLiteral("m")).toDouble(), 1234.5678);
    // The observer refers to the local list, so it has to be removed before that list goes out of
    // scope.
    Db::OdbcBackend::setObservadorTextos(nullptr);
}

EN_CADA_RUTA(DbTipos);

TEST_P(DbTipos, TablesAndViewsGiveTheSameTypedFieldsOnEveryRoute) {
    TestDatabase db;
    // Makes sure that the ODBC run really goes through ODBC; otherwise the expectations below
    // could pass on another route and prove nothing about this one.
    if (porOdbc()) {
        ASSERT_TRUE(db.conexion().CadenaConexion().startsWith(QStringLiteral("Provider=ODBC")));
    }
    db.script(QStringLiteral(
        "CREATE TABLE T_TIPOS (Id int PRIMARY KEY, Importe money, Activo bit, Alta datetime, Nombre varchar(40) "
        "COLLATE CI, Nota varchar(10) COLLATE CI);"
        "CREATE VIEW V_TIPOS AS SELECT Id, Importe, Activo, Alta, Nombre, Nota FROM T_TIPOS"));
    // The two INSERTs are parted by a bare carriage return, and both must run. The date is written
    // day first, so '05/03/2024' has to come back as 5 March. The second row holds Nulls where the
    // first holds values, and an amount of one unit in money's last decimal place.
    db.exec(QStringLiteral(
        "INSERT INTO T_TIPOS (Id, Importe, Activo, Alta, Nombre, Nota) VALUES (1, 1234.5678, 1, '05/03/2024 14:30:00', N'Ñandú pingüino café', '')\r"
        "INSERT INTO T_TIPOS (Id, Importe, Activo, Alta, Nombre, Nota) VALUES (2, -0.0001, 0, NULL, NULL, NULL)"));
    for (const QString& origen : {QStringLiteral("T_TIPOS"), QStringLiteral("V_TIPOS")}) {
        SCOPED_TRACE(origen.toStdString());
        Db::RecordsetPtr rs;
        db.conexion().AbreRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(origen), rs);
        ASSERT_FALSE(rs->BOF());
        EXPECT_EQ(rs->Fields(QStringLiteral("Id")), QVariant(1));
        EXPECT_EQ(rs->Fields(QStringLiteral("Importe")), QVariant(1234.5678));
        EXPECT_EQ(rs->Fields(QStringLiteral("Activo")), QVariant(true));
        EXPECT_EQ(rs->Fields(QStringLiteral("Alta")), QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30))));
        EXPECT_EQ(rs->Fields(QStringLiteral("Nombre")), QVariant(QStringLiteral("Ñandú pingüino café")));
        // Nota is an empty text in row 1 and Null in row 2, and the two must not be confused: this
        // one is not null, the one after MoveNext is.
        const QVariant vacio = rs->Fields(QStringLiteral("Nota"));
        EXPECT_FALSE(vacio.isNull());
        EXPECT_EQ(vacio.toString(), QString());
        rs->MoveNext();
        EXPECT_EQ(rs->Fields(QStringLiteral("Importe")), QVariant(-0.0001));
        EXPECT_EQ(rs->Fields(QStringLiteral("Activo")), QVariant(false));
        for (const char* nulo : {"Alta", "Nombre", "Nota"}) EXPECT_TRUE(rs->Fields(QLatin1String(nulo)).isNull()) << nulo;
        rs->MoveNext();
        EXPECT_TRUE(rs->Eof());
        // Back to the start after a pass, with the count of every row.
        rs->MoveFirst();
        EXPECT_TRUE(!rs->Eof() && !rs->BOF());
        EXPECT_EQ(rs->RecordCount(), 2);
        EXPECT_EQ(rs->Fields(QStringLiteral("Id")), QVariant(1));
    }
    // A name written with Spanish letters finds its row.
    EXPECT_EQ(db.valor(QStringLiteral("SELECT Id FROM T_TIPOS WHERE Nombre = N'ñandú PINGÜINO café'")), QVariant(1));
}

TEST_P(DbTipos, APictureOfTwoMegabytesReadsBackWhole) {
    TestDatabase db;
    QByteArray foto(2 * 1024 * 1024, Qt::Uninitialized);
    // Gives neighbouring bytes different values over the whole char range: i = 0 gives 0, i = 1
    // gives 7919 >> 3 = 989, kept as 221, and i = 2 gives 1979, kept as 187. The zero in first
    // place would cut short any read that took the picture for a terminated text.
    for (qsizetype i = 0; i < foto.size(); ++i) foto[i] = char((i * 7919) >> 3);
    Db::RecordsetPtr rs;
    // The condition matches no row, so the recordset opens empty and supplies only the columns
    // that AddNew needs.
    db.conexion().AbreRecordset(QStringLiteral("SELECT * FROM V_TA_Tecnicos WHERE 1 = 0"), rs, Db::adOpenDynamic,
                                Db::adLockOptimistic);
    rs->AddNew();
    rs->SetField(QStringLiteral("IdTecnico"), QStringLiteral("T1"));
    rs->SetField(QStringLiteral("Imagen"), foto);
    rs->Update();
    db.conexion().CierraRecordset(rs);
    // Looks the picture up with a new query after the recordset is closed, so the bytes come from
    // the database and not from the values set above.
    const QVariant leida =
        db.conexion().BuscaValor(QStringLiteral("V_TA_Tecnicos"), QStringLiteral("T1"), QStringLiteral("Imagen"),
                                 QStringLiteral("IdTecnico"));
    EXPECT_EQ(leida.typeId(), QMetaType::QByteArray);
    // Compares inside EXPECT_TRUE so that a failure prints the size read and not two megabytes of
    // bytes.
    EXPECT_TRUE(leida.toByteArray() == foto) << leida.toByteArray().size();
}

TEST_P(DbTipos, DuplicateKeysAndBrokenConstraintsKeepTheServersNumbers) {
    TestDatabase db;
    db.script(QStringLiteral(
        "CREATE TABLE T_PADRE (Id int PRIMARY KEY);"
        "CREATE TABLE T_HIJO (Id int PRIMARY KEY, Padre int REFERENCES T_PADRE (Id), Cantidad money CHECK "
        "(Cantidad >= 0));"
        "INSERT INTO T_PADRE VALUES (1); INSERT INTO T_HIJO VALUES (1, 1, 0);"));
    Db::ConexionBD& c = db.conexion();
    // In turn: key 1 exists already; parent 9 does not exist; -1 breaks the check on Cantidad; and
    // parent 1 is still referenced by a child. Every statement fails and leaves the tables as they
    // were, so no case depends on the one before.
    const std::pair<const char*, long> casos[] = {
        {"INSERT INTO T_PADRE VALUES (1)", 2627},
        {"INSERT INTO T_HIJO VALUES (2, 9, 0)", 547},
        {"INSERT INTO T_HIJO VALUES (3, 1, -1)", 547},
        {"DELETE FROM T_PADRE", 547},
    };
    for (const auto& [sql, numero] : casos) {
        EXPECT_FALSE(c.Ejecuta(QString::fromUtf8(sql))) << sql;
        // An assertion, because the next line reads the first error and needs at least one in the
        // list.
        ASSERT_GE(c.Conexion().errors().Count(), 1) << sql;
        EXPECT_EQ(c.Conexion().errors().Item(0).NativeError, numero) << sql;
    }
}

TEST_P(DbTipos, AStatementRunWhileARecordsetStillReadsLeavesBothWhole) {
    TestDatabase db;
    // Fills the table with 1000 rows in which Valor equals Id, so every total below can be worked
    // out by hand.
    db.script(QStringLiteral(
        "CREATE TABLE T_LARGA (Id int PRIMARY KEY, Valor int);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "INSERT INTO T_LARGA SELECT i, i FROM n;"));
    Db::ConexionBD& c = db.conexion();
    Db::RecordsetPtr rs;
    c.AbreRecordset(QStringLiteral("SELECT Id, Valor FROM T_LARGA ORDER BY Id"), rs);
    long filas = 0, suma = 0;
    c.Conexion().BeginTrans();
    while (!rs->Eof()) {
        // Each row looks up and writes on the same connection, in its transaction.
        const int id = rs->Fields(0).toInt();
        // The lookup sees the writes made so far in this transaction. When row 100 is reached,
        // every Valor above it is set to 0, so ids 1 to 100 find their own number and ids from 101
        // on find 0.
        EXPECT_EQ(c.BuscaValor(QStringLiteral("T_LARGA"), id, QStringLiteral("Valor"), QStringLiteral("Id"), 2),
                  QVariant(id <= 100 ? id : 0));
        // Runs ten times, at 100, 200 and so on up to 1000. The first run does all the zeroing
        // that matters; the later ones write zeros again, or match no row at 1000, and keep the
        // writes going while the read is under way.
        if (id % 100 == 0) {
            ASSERT_TRUE(c.Ejecuta(QStringLiteral("UPDATE T_LARGA SET Valor = 0 WHERE Id > %1").arg(id)));
        }
        ++filas;
        // Adds the value held by the open recordset, not the one just looked up, so it still
        // counts rows that are already 0 in the table.
        suma += rs->Fields(1).toInt();
        rs->MoveNext();
    }
    c.Conexion().CommitTrans();
    // The recordset kept its rows as they were when it was opened, and the
    // writes all landed.
    EXPECT_EQ(filas, 1000);
    // The original values add up to 500500. A recordset that picked up the updates would give only
    // 5050, the sum of 1 to 100, which is what the table itself must hold in the next check.
    EXPECT_EQ(suma, 1000 * 1001 / 2);
    EXPECT_EQ(db.valor(QStringLiteral("SELECT SUM(Valor) FROM T_LARGA")).toLongLong(), 100 * 101 / 2);
}

// A text is read in pieces, the first one small: texts on either side of
// its size, multi-byte letters split across a piece's end, and a text longer
// than every piece come back whole, as do numbers read beside them, whether
// the rows stream to a read-only recordset or are read whole for writing back.
TEST_P(DbTipos, TextsOfEveryLengthComeBackWholeBesideTheirNumbers) {
    TestDatabase db;
    db.script(QStringLiteral(
        "CREATE TABLE T_TEXTOS (Id int PRIMARY KEY, Texto varchar(40) COLLATE CI, Importe money, Grande bigint)"));
    // The first four lengths straddle 255 and 256. In UTF-8 "ñ" takes two bytes, and the single
    // "x" before them makes each one start at an odd offset, so a piece ending at an even offset
    // cuts a letter in two. The last text has 9001 characters and ends in a two-byte letter, so a
    // lost tail shows.
    const QStringList textos = {
        QString(254, u'a'),
        QString(255, u'b'),
        QString(256, u'c'),
        QString(257, u'd'),
        QStringLiteral("x") + QString(300, u'ñ'),
        QString(9000, u'z') + QStringLiteral("ü"),
    };
    for (int i = 0; i < textos.size(); ++i)
        ASSERT_TRUE(
            db.conexion().Ejecuta(QStringLiteral("INSERT INTO T_TEXTOS VALUES (%1, %2, -1234.5678, 9007199254740993)")
                                      .arg(i)
                                      .arg(Db::ConexionBD::FormateaLiteral(textos[i], QStringLiteral("'")))));
    for (const bool escribible : {false, true}) {
        SCOPED_TRACE(escribible ? "updatable" : "forward-only");
        Db::RecordsetPtr rs;
        if (escribible)
            db.conexion().AbreRecordset(QStringLiteral("SELECT * FROM T_TEXTOS ORDER BY Id"), rs, Db::adOpenDynamic,
                                        Db::adLockOptimistic);
        else
            db.conexion().AbreRecordset(QStringLiteral("SELECT * FROM T_TEXTOS ORDER BY Id"), rs);
        // Id is the position in the list and the query orders by it, so texts and rows advance in
        // step.
        for (const QString& texto : textos) {
            ASSERT_FALSE(rs->Eof());
            const QString leido = rs->Fields(QStringLiteral("Texto")).toString();
            EXPECT_TRUE(leido == texto) << "written " << texto.size() << " characters, read " << leido.size();
            EXPECT_EQ(rs->Fields(QStringLiteral("Importe")), QVariant(-1234.5678));
            // This number is 2^53 + 1, which a double cannot hold: a read that passed through one
            // would give 9007199254740992.
            EXPECT_EQ(rs->Fields(QStringLiteral("Grande")).toLongLong(), 9007199254740993LL);
            rs->MoveNext();
        }
        EXPECT_TRUE(rs->Eof());
    }
}
