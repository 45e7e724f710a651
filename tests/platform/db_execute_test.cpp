#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/db/conexion_bd.h"
#include "support/test_database.h"
#include "support/rutas.h"

namespace {

// A small movement table of the tests' own.
void createMovements(TestDatabase& db) {
    db.script(QStringLiteral(
        "CREATE TABLE MV_PRUEBA (Id int NOT NULL PRIMARY KEY, TC varchar(4) COLLATE CI NOT NULL, "
        "Deposito varchar(4) COLLATE CI, Cantidad money CHECK (Cantidad >= 0), Fecha datetime, Anulado bit, "
        "Obs varchar(50) COLLATE CI)"));
}

long count(TestDatabase& db, const QString& table) {
    Db::RecordsetPtr rs;
    db.conexion().AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + table, rs);
    return rs->Fields(0).toLongLong();
}

}  // namespace

EN_CADA_RUTA(DbExecute);

TEST_P(DbExecute, ADuplicateKeyInABatchIsReportedAndTheCallersRollbackUndoesAll) {
    TestDatabase db;
    createMovements(db);
    db.exec(QStringLiteral("INSERT INTO MV_PRUEBA (Id, TC) VALUES (1, 'PE')"));
    Db::ConexionBD& c = db.conexion();

    // The script runner's batch: CR-separated statements after BEGIN TRANSACTION.
    const QString batch = QStringLiteral(
        "BEGIN TRANSACTION \r\r\rINSERT INTO MV_PRUEBA (Id, TC) VALUES (2, 'PE')\r"
        "INSERT INTO MV_PRUEBA (Id, TC) VALUES (1, 'PE')\r"
        "INSERT INTO MV_PRUEBA (Id, TC) VALUES (3, 'PE')\r");
    EXPECT_FALSE(c.Ejecuta(batch));
    const Db::Errors& errors = c.Conexion().errors();
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Item(0).NativeError, 2627);
    EXPECT_FALSE(errors.Item(0).Description.isEmpty());
    // The statements after the failing one ran, inside the open transaction.
    EXPECT_EQ(count(db, QStringLiteral("MV_PRUEBA")), 3);

    EXPECT_TRUE(c.Ejecuta(QStringLiteral("ROLLBACK TRANSACTION")));
    EXPECT_EQ(count(db, QStringLiteral("MV_PRUEBA")), 1);
    // A rollback with no transaction open is quiet.
    EXPECT_TRUE(c.Ejecuta(QStringLiteral("ROLLBACK TRANSACTION")));
    EXPECT_NO_THROW(c.Conexion().RollbackTrans());
}

TEST_P(DbExecute, ConstraintErrorsAndOtherErrorsKeepTheirNumbers) {
    TestDatabase db;
    createMovements(db);
    Db::ConexionBD& c = db.conexion();
    struct Case {
        const char* sql;
        long native;
    } cases[] = {
        {"INSERT INTO MV_PRUEBA (Id, TC) VALUES (1, NULL)", 547},                // NOT NULL
        {"INSERT INTO MV_PRUEBA (Id, TC, Cantidad) VALUES (1, 'PE', -1)", 547},  // CHECK
        {"INSERT INTO TA_CONFIGURACION (CLAVE) VALUES ('A')", 0},
        {"INSERT INTO TA_CONFIGURACION (CLAVE) VALUES ('a  ')", 2627},  // the key compares as the server does
        {"SELECT * FROM NO_EXISTE", 1},
    };
    for (const Case& k : cases) {
        const bool ok = c.Ejecuta(QString::fromUtf8(k.sql));
        const Db::Errors& e = c.Conexion().errors();
        if (k.native == 0) {
            EXPECT_TRUE(ok) << k.sql;
            EXPECT_EQ(e.Count(), 0) << k.sql;
            continue;
        }
        EXPECT_FALSE(ok) << k.sql;
        ASSERT_EQ(e.Count(), 1) << k.sql;
        EXPECT_EQ(e.Item(0).NativeError, k.native) << k.sql << " " << e.Item(0).Description.toStdString();
    }
    // The next statement starts with an empty collection.
    EXPECT_TRUE(c.Ejecuta(QStringLiteral("SELECT 1")));
    EXPECT_EQ(c.Conexion().errors().Count(), 0);
}

// Whatever ran before, the collection holds the errors of the last batch
// (or recordset operation) and only those.
TEST_P(DbExecute, TheErrorsAreThoseOfTheLastBatchOnly) {
    TestDatabase db;
    createMovements(db);
    db.exec(QStringLiteral("INSERT INTO MV_PRUEBA (Id, TC) VALUES (1, 'PE')"));
    Db::ConexionBD& c = db.conexion();
    const Db::Errors& errors = c.Conexion().errors();
    auto natives = [&] {
        QVector<long> out;
        for (int i = 0; i < errors.Count(); ++i) out << errors.Item(i).NativeError;
        return out;
    };

    // Three failing statements in one batch: every error, in order.
    EXPECT_FALSE(c.Ejecuta(QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT INTO MV_PRUEBA (Id, TC) VALUES (1, 'PE')\r"
                                          "INSERT INTO NO_EXISTE (A) VALUES (1)\r"
                                          "INSERT INTO MV_PRUEBA (Id, TC) VALUES (2, NULL)\r"
                                          "INSERT INTO MV_PRUEBA (Id, TC) VALUES (3, 'PE')\r")));
    EXPECT_EQ(natives(), (QVector<long>{2627, 1, 547}));
    // The rollback sent after it reports its own outcome: nothing.
    EXPECT_TRUE(c.Ejecuta(QStringLiteral("ROLLBACK TRANSACTION")));
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(count(db, QStringLiteral("MV_PRUEBA")), 1);

    // A statement that fails to open, then a clean batch.
    Db::RecordsetPtr rs;
    EXPECT_THROW(c.AbreRecordset(QStringLiteral("SELECT * FROM NO_EXISTE"), rs), AppError);
    EXPECT_EQ(natives(), QVector<long>{1});
    EXPECT_TRUE(c.Ejecuta(QStringLiteral("UPDATE MV_PRUEBA SET Obs = 'x'")));
    EXPECT_EQ(errors.Count(), 0);

    // A refused write-back of a recordset, then a batch with an error of its own.
    c.AbreRecordset(QStringLiteral("SELECT TOP 1 * FROM MV_PRUEBA"), rs, Db::adOpenDynamic, Db::adLockOptimistic);
    rs->AddNew();
    rs->SetField(QStringLiteral("Id"), 1);
    rs->SetField(QStringLiteral("TC"), QStringLiteral("OT"));
    EXPECT_THROW(rs->Update(), AppError);
    ASSERT_GT(errors.Count(), 0);
    EXPECT_EQ(errors.Item(0).NativeError, 2627);
    rs->CancelUpdate();
    EXPECT_FALSE(c.Ejecuta(QStringLiteral("SELECT * FROM NO_EXISTE")));
    EXPECT_EQ(natives(), QVector<long>{1});

    // Errors read through the connection's own Execute are those of that call.
    EXPECT_THROW(c.Conexion().Execute(QStringLiteral("INSERT INTO MV_PRUEBA (Id, TC) VALUES (1, 'PE')")), AppError);
    EXPECT_EQ(natives(), QVector<long>{2627});
    c.Conexion().Execute(QStringLiteral("SELECT 1"));
    EXPECT_EQ(errors.Count(), 0);
}

TEST_P(DbExecute, ExecuteRaisesAndKeepsTheErrors) {
    TestDatabase db;
    Db::Connection& cn = db.conexion().Conexion();
    try {
        cn.Execute(QStringLiteral("SELECT * FROM NO_EXISTE"));
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 1);
        EXPECT_EQ(cn.errors().Count(), 1);
    }
    long affected = -1;
    cn.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('A', '1')"), &affected);
    EXPECT_EQ(affected, 1);
    Db::RecordsetPtr rs = cn.Execute(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION"));
    ASSERT_TRUE(rs->IsOpen());
    EXPECT_EQ(rs->Fields(0), QVariant(QStringLiteral("1")));
}

TEST_P(DbExecute, TransactionsNestAsOnTheServer) {
    TestDatabase db;
    Db::ConexionBD& c = db.conexion();
    Db::Connection& cn = c.Conexion();
    auto tranCount = [&] {
        Db::RecordsetPtr rs;
        c.AbreRecordset(QStringLiteral("SELECT @@TRANCOUNT"), rs);
        return rs->Fields(0).toInt();
    };
    EXPECT_EQ(tranCount(), 0);
    cn.BeginTrans();
    c.Ejecuta(QStringLiteral("BEGIN TRANSACTION"));
    EXPECT_EQ(tranCount(), 2);
    db.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE) VALUES ('A')"));
    EXPECT_TRUE(c.Ejecuta(QStringLiteral("COMMIT TRANSACTION")));
    EXPECT_EQ(tranCount(), 1);
    cn.RollbackTrans();  // undoes everything, the inner commit included
    EXPECT_EQ(tranCount(), 0);
    EXPECT_EQ(c.BuscaValor(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("A"), QStringLiteral("CLAVE"),
                           QStringLiteral("CLAVE")),
              QVariant(QString()));

    // A commit without a transaction is an error the caller sees.
    EXPECT_FALSE(c.Ejecuta(QStringLiteral("COMMIT TRANSACTION")));
    EXPECT_EQ(c.Conexion().errors().Item(0).NativeError, 3902);
    EXPECT_THROW(cn.CommitTrans(), AppError);

    cn.BeginTrans();
    db.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE) VALUES ('B')"));
    cn.CommitTrans();
    EXPECT_EQ(tranCount(), 0);
    EXPECT_EQ(c.BuscaValor(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("b"), QStringLiteral("CLAVE"),
                           QStringLiteral("CLAVE")),
              QVariant(QStringLiteral("B")));
}

TEST_P(DbExecute, TheIdOfTheRowJustInsertedAndTheRowsAffected) {
    TestDatabase db;
    Db::ConexionBD& c = db.conexion();
    long affected = 0;
    ASSERT_TRUE(
        c.Ejecuta(QStringLiteral("INSERT INTO Control_Acceso (Maquina, Usuario) VALUES ('PC1', 'DEMO')"), &affected));
    EXPECT_EQ(affected, 1);
    EXPECT_EQ(c.UltimoId(), 1);
    // The access log's own form: a date written "dd/mm/yy hh:mm" into a column of the attached database.
    ASSERT_TRUE(c.Ejecuta(
        QStringLiteral("INSERT INTO Control_Acceso (Maquina,Usuario,Ingreso) VALUES ('PC2','DEMO','14/12/26 05:40')")));
    EXPECT_EQ(c.UltimoId(), 2);
    ASSERT_TRUE(
        c.Ejecuta(QStringLiteral("UPDATE CONTROL_ACCESO  SET EGRESO = '14/12/26 06:15' WHERE EGRESO IS NULL "
                                 "AND  ID = 2")));
    Db::RecordsetPtr log;
    c.AbreRecordset(QStringLiteral("SELECT Ingreso, EGRESO FROM @Admin_Control_Acceso WHERE id = 2"), log);
    EXPECT_EQ(log->Fields(0), QVariant(QDateTime(QDate(2026, 12, 14), QTime(5, 40))));
    EXPECT_EQ(log->Fields(1), QVariant(QDateTime(QDate(2026, 12, 14), QTime(6, 15))));
    ASSERT_TRUE(c.Ejecuta(QStringLiteral("UPDATE Control_Acceso SET Tarea = 'X' WHERE Usuario = 'demo'"), &affected));
    EXPECT_EQ(affected, 2);

    // The first statement of a batch that returns rows gives the recordset.
    Db::RecordsetPtr rs;
    ASSERT_TRUE(c.Ejecuta(QStringLiteral("SELECT Maquina FROM Control_Acceso ORDER BY id"), nullptr, &rs));
    ASSERT_TRUE(rs && rs->IsOpen());
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Fields(QStringLiteral("maquina")), QVariant(QStringLiteral("PC1")));
}

TEST_P(DbExecute, DateLiteralsReachDateColumnsAsDatesAlsoInTablesMadeOnTheConnection) {
    TestDatabase db;
    Db::ConexionBD& c = db.conexion();
    ASSERT_TRUE(c.Ejecuta(QStringLiteral("CREATE TABLE T_FECHAS (F datetime, Obs varchar(20) COLLATE CI)")));
    const QString fecha =
        Db::ConexionBD::FormateaLiteral(QDateTime(QDate(2024, 3, 5), QTime(14, 30)), QStringLiteral("'"));
    ASSERT_TRUE(c.Ejecuta(QStringLiteral("INSERT INTO T_FECHAS (F, Obs) VALUES (%1, '05/03/24')").arg(fecha)));
    Db::RecordsetPtr rs;
    c.AbreRecordset(QStringLiteral("SELECT F, Obs FROM T_FECHAS WHERE F >= '01/03/2024' AND F < '06/03/2024'"), rs);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields(0), QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30))));
    // A remark that looks like a date stays text.
    EXPECT_EQ(rs->Fields(1), QVariant(QStringLiteral("05/03/24")));
}

// Whichever way a schema statement names its table (brackets, a schema,
// IF NOT EXISTS, a column added later), its new date columns are known to
// the statements that follow, and an index or a drop changes nothing.
TEST_P(DbExecute, SchemaStatementsMakeTheirNewDateColumnsKnown) {
    TestDatabase db;
    Db::ConexionBD& c = db.conexion();
    struct Caso {
        const char* esquema;
        const char* tabla;
        const char* columna;
    };
    const Caso casos[] = {
        {"CREATE TABLE [T UNO] (Id int, Desde datetime)", "[T UNO]", "Desde"},
        {"CREATE TABLE IF NOT EXISTS main.T_DOS (Id int, Hasta datetime)", "T_DOS", "Hasta"},
        {"CREATE TEMP TABLE \"T tres\"(Id int, Vence datetime)", "\"T tres\"", "Vence"},
        {"CREATE TABLE T_CUATRO (Id int); ALTER TABLE T_CUATRO ADD COLUMN Alta datetime", "T_CUATRO", "Alta"},
        {"CREATE INDEX IX_SEIS ON T_DOS (Hasta); DROP TABLE T_CUATRO", "T_DOS", "Hasta"},
    };
    for (const Caso& k : casos) {
        ASSERT_TRUE(c.Ejecuta(QString::fromUtf8(k.esquema)))
            << k.esquema << ": " << qPrintable(c.Conexion().errors().Item(0).Description);
        const QString tabla = QString::fromUtf8(k.tabla), columna = QString::fromUtf8(k.columna);
        ASSERT_TRUE(c.Ejecuta(QStringLiteral("INSERT INTO %1 (Id, %2) VALUES (1, '05/03/24')").arg(tabla, columna)));
        EXPECT_EQ(db.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '05/03/2024'").arg(tabla, columna)),
                  QVariant(1LL))
            << k.esquema;
        ASSERT_TRUE(c.Ejecuta(QStringLiteral("DELETE FROM %1").arg(tabla)));
    }
}

// Texts reach the engine as written, whichever mix of plain, accented, empty
// and quoted values one statement holds, and run after run of one shape.
TEST_P(DbExecute, TextValuesAreStoredAsWritten) {
    TestDatabase db;
    createMovements(db);
    Db::ConexionBD& c = db.conexion();
    const QString texts[][3] = {
        {QStringLiteral("PE"), QStringLiteral("año"), QStringLiteral("O'Brien")},
        {QStringLiteral("ñ"), QString(), QStringLiteral("plain")},
        {QStringLiteral("OT  "), QString::fromUtf8("\xc3\xbf\xe2\x82\xac"), QString()},
        {QStringLiteral("x"), QStringLiteral("d"), QString::fromUtf8("\xf0\x9f\x98\x80 end")},
    };
    int id = 0;
    for (const auto& t : texts) {
        const QString sql = QStringLiteral("INSERT INTO MV_PRUEBA (Id, TC, Deposito, Obs) VALUES (") +
                            Db::ConexionBD::FormateaLiteral(++id, QStringLiteral("@")) + u',' +
                            Db::ConexionBD::FormateaLiteral(t[0], QStringLiteral("'")) + u',' +
                            Db::ConexionBD::FormateaLiteral(t[1], QStringLiteral("'")) + u',' +
                            Db::ConexionBD::FormateaLiteral(t[2], QStringLiteral("'")) + u')';
        ASSERT_TRUE(c.Ejecuta(sql)) << sql.toStdString();
    }
    Db::RecordsetPtr rs;
    c.AbreRecordset(QStringLiteral("SELECT TC, Deposito, Obs FROM MV_PRUEBA ORDER BY Id"), rs);
    for (const auto& t : texts) {
        ASSERT_FALSE(rs->Eof());
        for (int k = 0; k < 3; ++k) EXPECT_EQ(rs->Fields(k).toString(), t[k].isNull() ? QString("") : t[k]);
        rs->MoveNext();
    }
    EXPECT_TRUE(rs->Eof());
}

// A statement with its values apart, run by the class, stores what the text
// of its literals stores: texts (apostrophes, beyond ASCII, empty, the text
// NULL), numbers, a date text into a date column and into a text column,
// SQL written by hand, a Null; it counts its rows and reports its errors as
// that text does.
TEST_P(DbExecute, ValuesApartStoreWhatTheirLiteralsStore) {
    using Db::ConexionBD;
    TestDatabase db;
    createMovements(db);
    Db::ConexionBD& c = db.conexion();
    const QString apostrofo = QStringLiteral("'"), numero = QStringLiteral("@");
    struct Caso {
        const char* nombre;
        QVariant tc, deposito, cantidad, fecha, obs;
        const char* delimitadorCantidad = "@";
    };
    const QDateTime momento(QDate(2026, 12, 14), QTime(5, 30));
    const Caso casos[] = {
        {"a movement row", QStringLiteral("PE  "), QStringLiteral("D1"), 2.5, QStringLiteral("14/12/26"),
         QStringLiteral("O'Brien")},
        {"beyond ASCII and empty", QStringLiteral("ñ"), QString(), 0.1 + 0.2, momento, QStringLiteral("año €")},
        {"the text NULL and an empty number", QStringLiteral("OT"), QStringLiteral(" null "), QString(),
         QStringLiteral("01/01/2027 10:30"), QStringLiteral("14/12/26")},
        {"a whole number, a text that is no date", QStringLiteral("RM"), QStringLiteral("D2"), 7,
         QStringLiteral("no es fecha"), QString()},
        {"a Null and a number as SQL", QStringLiteral("X"), QVariant(), QStringLiteral("3 * 2"), QVariant(),
         QStringLiteral("x"), ""},
    };
    const QString forma =
        QStringLiteral("INSERT INTO MV_PRUEBA (Id,TC,Deposito,Cantidad,Fecha,Obs) VALUES (?,?,?,?,?,?)");
    int id = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ++id;
        const auto sentencia = [&](int clave) {
            return Db::SentenciaConValores{
                forma,
                {ConexionBD::Valor(clave, numero), ConexionBD::Valor(k.tc, apostrofo),
                 ConexionBD::Valor(k.deposito, apostrofo),
                 ConexionBD::Valor(k.cantidad, QString::fromLatin1(k.delimitadorCantidad)),
                 ConexionBD::Valor(k.fecha, apostrofo), ConexionBD::Valor(k.obs, apostrofo)}};
        };
        long filas = 0;
        ASSERT_TRUE(c.Ejecuta(sentencia(id), &filas));
        EXPECT_EQ(filas, 1);
        ASSERT_TRUE(c.Ejecuta(sentencia(id + 100).texto()));
        const QString fila = QStringLiteral(
            "SELECT quote(TC), quote(Deposito), quote(Cantidad), quote(Fecha), quote(Obs) FROM MV_PRUEBA WHERE Id = ");
        Db::RecordsetPtr apart, texto;
        c.AbreRecordset(fila + QString::number(id), apart);
        c.AbreRecordset(fila + QString::number(id + 100), texto);
        ASSERT_FALSE(apart->Eof());
        ASSERT_FALSE(texto->Eof());
        for (int f = 0; f < 5; ++f) EXPECT_EQ(apart->Fields(f).toString(), texto->Fields(f).toString()) << f;
    }
    Db::RecordsetPtr rs;
    c.AbreRecordset(QStringLiteral("SELECT quote(TC), quote(Deposito), quote(Cantidad), quote(Fecha), quote(Obs) "
                                   "FROM MV_PRUEBA WHERE Id = 1"),
                    rs);
    EXPECT_EQ(QStringList({rs->Fields(0).toString(), rs->Fields(1).toString(), rs->Fields(2).toString(),
                           rs->Fields(3).toString(), rs->Fields(4).toString()})
                  .join(u'|'),
              QStringLiteral("'PE  '|'D1'|2.5|'2026-12-14 00:00:00'|'O''Brien'"));
    // A duplicate key is the text's error, and stores nothing.
    const Db::SentenciaConValores repetida{
        forma,
        {ConexionBD::Valor(1, numero), ConexionBD::Valor(QStringLiteral("PE"), apostrofo), Db::ValorSql::nulo(),
         Db::ValorSql::nulo(), Db::ValorSql::nulo(), Db::ValorSql::nulo()}};
    EXPECT_FALSE(c.Ejecuta(repetida));
    ASSERT_EQ(c.Conexion().errors().Count(), 1);
    EXPECT_EQ(c.Conexion().errors().Item(0).NativeError, 2627);
    EXPECT_EQ(count(db, QStringLiteral("MV_PRUEBA")), 10);
}

// Rows written one after another through one statement with their values
// apart store each its own values, whichever of them equal those of the row
// before: a value back to an earlier one, a text beyond ASCII (accents, the
// euro sign, a character beyond 16 bits) and back, zero and minus zero, an
// empty text; with the same statement run as its text,
// another statement with its values apart and a table made on the
// connection between them. Each row stores what its text stores.
TEST_P(DbExecute, RowAfterRowWithValuesApartEachStoresItsOwn) {
    using Db::ConexionBD;
    TestDatabase db;
    createMovements(db);
    Db::ConexionBD& c = db.conexion();
    const QString apostrofo = QStringLiteral("'"), numero = QStringLiteral("@");
    enum class Antes { Nada, Texto, Otra, Tabla };
    struct Fila {
        const char* tc;
        const char* deposito;
        double cantidad;
        const char* obs;
        Antes antes = Antes::Nada;
    };
    const Fila filas[] = {
        {"PE", "D1", 2.5, "uno"},          {"PE", "D1", 2.5, "uno"},
        {"PE", "D2", 0.0, "año"},          {"PE", "D2", -0.0, "año", Antes::Texto},
        {"PE", "D2", 0.0, "anio"},         {"RM", "D1", 2.5, "uno", Antes::Otra},
        {"RM", "", 2.5, "", Antes::Tabla}, {"RM", "D1", 1e-4, "dos €"},
        {"RM", "D1", 1e-4, "clave 𝄞 ñ"},   {"RM", "D1", 1e-4, "dos"},
    };
    const QString forma = QStringLiteral("INSERT INTO MV_PRUEBA (Id,TC,Deposito,Cantidad,Obs) VALUES (?,?,?,?,?)");
    const auto sentencia = [&](int clave, const Fila& f) {
        return Db::SentenciaConValores{
            forma,
            {ConexionBD::Valor(clave, numero), ConexionBD::Valor(QString::fromUtf8(f.tc), apostrofo),
             ConexionBD::Valor(QString::fromUtf8(f.deposito), apostrofo), ConexionBD::Valor(f.cantidad, numero),
             ConexionBD::Valor(QString::fromUtf8(f.obs), apostrofo)}};
    };
    int id = 0;
    for (const Fila& f : filas) {
        ++id;
        SCOPED_TRACE(id);
        switch (f.antes) {
            case Antes::Nada:
                break;
            case Antes::Texto:
                ASSERT_TRUE(c.Ejecuta(sentencia(id + 500, filas[id - 2]).texto()));
                break;
            case Antes::Otra:
                ASSERT_TRUE(c.Ejecuta(Db::SentenciaConValores{
                    QStringLiteral("INSERT INTO MV_PRUEBA (Id,Obs,TC) VALUES (?,?,?)"),
                    {ConexionBD::Valor(id + 600, numero), ConexionBD::Valor(QStringLiteral("otra"), apostrofo),
                     ConexionBD::Valor(QStringLiteral("OT"), apostrofo)}}));
                break;
            case Antes::Tabla:
                ASSERT_TRUE(c.Ejecuta(QStringLiteral("CREATE TABLE T_NUEVA (x int)")));
                break;
        }
        ASSERT_TRUE(c.Ejecuta(sentencia(id, f)));
        ASSERT_TRUE(c.Ejecuta(sentencia(id + 100, f).texto()));
    }
    const QString fila =
        QStringLiteral("SELECT quote(TC), quote(Deposito), quote(Cantidad), quote(Obs) FROM MV_PRUEBA WHERE Id = ");
    for (int i = 1; i <= id; ++i) {
        SCOPED_TRACE(i);
        Db::RecordsetPtr apart, texto;
        c.AbreRecordset(fila + QString::number(i), apart);
        c.AbreRecordset(fila + QString::number(i + 100), texto);
        ASSERT_FALSE(apart->Eof());
        ASSERT_FALSE(texto->Eof());
        for (int k = 0; k < 4; ++k) EXPECT_EQ(apart->Fields(k).toString(), texto->Fields(k).toString()) << k;
    }
    Db::RecordsetPtr rs;
    c.AbreRecordset(fila + QStringLiteral("5"), rs);
    EXPECT_EQ(rs->Fields(3).toString(), QStringLiteral("'anio'"));
    c.AbreRecordset(fila + QStringLiteral("8"), rs);
    EXPECT_EQ(rs->Fields(1).toString(), QStringLiteral("'D1'"));
    c.AbreRecordset(QStringLiteral("SELECT Obs FROM MV_PRUEBA WHERE Id = 9"), rs);
    EXPECT_EQ(rs->Fields(0).toString(), QString::fromUtf8("clave 𝄞 ñ"));
}
