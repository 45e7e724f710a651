/*
 * Holds one SQLite connection that tests run statements against, and flattens each outcome into a
 * single string that a test can compare. Adapted statements pass through run, either directly or
 * in order through runAll, and query sends plain text down the same path with no parameters. exec
 * is the separate route for scripts: it accepts several statements at once, drops their rows and
 * reports only an error message. Everything works on the same db_, so what one call changes the
 * next one sees, while another fixture object starts again from the initial rows.
 */
#pragma once

#include <sqlite3.h>

#include <QStringList>
#include <ostream>

#include "platform/db/sqlite_dialect.h"
#include "platform/db/sqlite_extension.h"

// Readable failure messages for Qt values.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Prints the type name before the value, so that two variants with the same text stay
// distinguishable: a LongLong 5 gives qlonglong "5" and a string gives QString "5". The difference
// matters here because run picks its bind call by type. GoogleTest finds PrintTo through the
// namespace of its argument, which is why both overloads are global.
inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << v.typeName() << ' ';
    // Needs the QString overload to be declared above. Without it the string would convert back to
    // a QVariant and this function would call itself without end.
    PrintTo(v.toString(), os);
}

// A small database in memory with our extension, the administration database
// attached as "admin" (as the database class attaches it) and the tables the
// statement tests touch, every text column with the default collation.
class DialectFixture {
public:
    // The order is fixed: the schema uses the collation CI, which is not built into SQLite and has
    // to be known to the connection before any CREATE TABLE names it, and it also creates tables
    // under "admin.", which need the attached database.
    DialectFixture() {
        // Each open of ":memory:" yields a new, empty database private to this connection, so
        // fixtures share no rows and nothing is left on disk.
        sqlite3_open(":memory:", &db_);
        Db::registerSqliteExtension(db_);
        // This second ":memory:" is a database of its own, not an alias of the main one. Both hold
        // a table MV_ASIENTOS with different columns; the unqualified name resolves to the main
        // one, and the other is reached only as admin.MV_ASIENTOS.
        exec("ATTACH DATABASE ':memory:' AS admin");
        // The whole script goes through in one call, as sqlite3_exec works through the statements
        // one after another and stops at the first that fails.
        exec(schema());
    }
    // sqlite3_close refuses to close while a prepared statement is still open. run finalizes its
    // own; a test that prepares through handle() has to finalize its statements before the fixture
    // goes away. Closing discards both databases.
    ~DialectFixture() { sqlite3_close(db_); }
    DialectFixture(const DialectFixture&) = delete;
    DialectFixture& operator=(const DialectFixture&) = delete;

    // Lends the connection for direct SQLite calls; the fixture keeps ownership, so callers must
    // not close it.
    sqlite3* handle() const { return db_; }

    // The date columns of the fixture, as the database class collects them.
    static QSet<QString> dateColumns() {
        // Names are in upper case even where the schema spells them otherwise, as with
        // FechaRecepcion. They cover the datetime columns of the schema, so a datetime column with
        // a new name belongs here too. The set holds bare names without their table: FECHA stands
        // for that column in every table that has one.
        return {QStringLiteral("FECHA"),
                QStringLiteral("INGRESO"),
                QStringLiteral("EGRESO"),
                QStringLiteral("FECHAHORA"),
                QStringLiteral("FECHARECEPCION"),
                QStringLiteral("FECHACARGA"),
                QStringLiteral("FECHACOMPROMETIDO")};
    }

    // Runs plain SQLite text; returns the engine's message or "".
    QString exec(const QString& sql) {
        char* err = nullptr;
        // The temporary from toUtf8 lives until the end of the full expression, so the pointer
        // stays valid for the whole call. Statements that ran before a failing one keep their
        // effect unless the script opened a transaction itself.
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) == SQLITE_OK) return {};
        // The message is copied first because SQLite allocated the buffer and it is released on
        // the next line.
        const QString msg = QString::fromUtf8(err);
        sqlite3_free(err);
        return msg;
    }

    // Runs one adapted statement (prepare, bind, step to the end). Returns the
    // rows as "a|b;c|d" (Null as NULL), or "error: <message>".
    QString run(const Db::SqliteStatement& st) {
        sqlite3_stmt* stmt = nullptr;
        // Kept in a variable so the bytes outlive the prepare call, and measured in bytes rather
        // than characters: "Á4" is two characters but three bytes in UTF-8.
        const QByteArray sql = st.sql.toUtf8();
        // A failed prepare leaves stmt null, so this early return has nothing to finalize.
        if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
            return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db_));
        // SQLite numbers parameters from 1 and the list from 0, hence i + 1 below: params[0] fills
        // the first placeholder. A placeholder with no matching entry stays NULL.
        for (int i = 0; i < st.params.size(); ++i) {
            const QVariant& v = st.params[i];
            // Tested before the types, since a variant can be null and still carry a type such as
            // LongLong. In Qt 6 a variant holding a null QString is not itself null, so it falls
            // through to the text branch and is bound as an empty string.
            if (v.isNull()) {
                sqlite3_bind_null(stmt, i + 1);
            } else if (v.typeId() == QMetaType::LongLong) {
                // Only LongLong and Double are bound as numbers. Any other type goes as text, so
                // an Int 5 arrives as '5', and whether it then equals a stored 5 depends on the
                // affinity of the column it is compared with.
                sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            } else if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(stmt, i + 1, v.toDouble());
            } else {
                const QByteArray text = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy. text is destroyed at the end of
                // this block, well before the first step reads the value.
                sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        QStringList rows;
        int rc;
        // rc outlives the loop on purpose: its final value tells a normal end (SQLITE_DONE) from a
        // failure partway through.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList cols;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // The storage type is read before any text is fetched, because column_text may
                // convert the value and change what column_type reports. The type belongs to the
                // value, not the column, so it can differ from row to row.
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_NULL:
                        cols << QStringLiteral("NULL");
                        break;
                    case SQLITE_FLOAT:
                        // QString::number keeps six significant digits, which hides rounding
                        // noise: 0.30000000000000004 prints as 0.3 and 6.0 as 6. Larger values
                        // lose digits, 1234567.0 becoming 1.23457e+06.
                        cols << QString::number(sqlite3_column_double(stmt, c));
                        break;
                    default:
                        // Integers arrive here as well and SQLite renders them as decimal text. An
                        // empty string adds an empty cell, distinct from the NULL above.
                        cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
                }
            }
            rows << cols.join(u'|');
        }
        // A statement without rows, such as an INSERT, gives "". So does a single row whose only
        // column is an empty string.
        QString out = rows.join(u';');
        // An error replaces the rows already gathered. The message is read before finalize because
        // sqlite3_errmsg describes the most recent call on the connection.
        if (rc != SQLITE_DONE) out = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(stmt);
        return out;
    }

    // Runs every statement of a batch as the database class does; the outcome
    // of the last statement that is not a transaction command.
    QString runAll(const QVector<Db::SqliteStatement>& batch) {
        // Stays empty when the batch is empty or holds nothing that sets it.
        QString last;
        for (const Db::SqliteStatement& st : batch) {
            // These entries are not sent to SQLite and leave the outcome so far untouched.
            if (st.kind == Db::SqliteStatement::Kind::TranCount) continue;
            const QString r = run(st);
            // A Sql statement always sets the outcome, while the other kinds count only when they
            // fail. A SELECT that gives "5" followed by a successful transaction command therefore
            // still reports "5". The loop goes on after an error, and a later Sql statement
            // replaces it.
            if (st.kind == Db::SqliteStatement::Kind::Sql || r.startsWith(u"error")) last = r;
        }
        return last;
    }

    // For looking at the tables after a test statement, with text already in SQLite's dialect.
    // Unlike exec it returns rows, but sqlite3_prepare_v2 compiles only the first statement of the
    // text, so anything after it is ignored.
    QString query(const QString& sqliteSql) {
        return run(Db::SqliteStatement{Db::SqliteStatement::Kind::Sql, sqliteSql, {}});
    }

    // The fixture's tables and rows, as SQLite text ("admin." names the
    // attached administration database).
    static QString esquema() { return schema(); }

private:
    // Static, so the text can be handed out without opening a database. Some rows differ from
    // another only by case or trailing blanks ('C001' and 'C001 ', 'L1' and 'l1', 'jperez' and
    // 'JPEREZ'), so joining or grouping them depends on CI; tidying such values changes what the
    // tests exercise.
    static QString schema() {
        // SQLite derives an affinity from each declared type and does not enforce lengths, so 'PE
        // ' keeps the blanks written here. float columns store reals, making 6 a 6.0 that run
        // prints as 6; money and bit are numeric; datetime is numeric too, but a value like
        // '2026-12-14 05:00:00' is no number and stays text. "ID integer PRIMARY KEY" is the row
        // id and is filled in when an INSERT omits it. The raw string ends at the first closing
        // parenthesis followed by a double quote, so the SQL must not contain that pair.
        return QStringLiteral(R"(
CREATE TABLE TA_TAREAS (USUARIO varchar(20) COLLATE CI, TAREA int);
CREATE TABLE TA_MENU (Clave int, Proceso varchar(50) COLLATE CI, Nombre varchar(50) COLLATE CI);
INSERT INTO TA_TAREAS VALUES ('admin', 5), ('admin', 6), ('otro', 5);
INSERT INTO TA_MENU VALUES (5, 'FrmMvFermiat', 'Consumos'), (6, 'FrmOtro', 'Otro');

CREATE TABLE CONTROL_ACCESO (ID integer PRIMARY KEY, INGRESO datetime, EGRESO datetime, Maquina varchar(50) COLLATE CI,
  Usuario varchar(50) COLLATE CI, Formulario varchar(50) COLLATE CI, Tarea varchar(100) COLLATE CI,
  NombreUsuario varchar(50) COLLATE CI);
INSERT INTO CONTROL_ACCESO (ID, INGRESO, EGRESO) VALUES (7, '2026-12-14 05:00:00', NULL),
  (8, '2026-12-13 08:00:00', '2026-12-13 18:00:00');

CREATE TABLE admin.V_TA_Cajas (IDCAJAS varchar(4) COLLATE CI PRIMARY KEY, DESCRIPCION varchar(30) COLLATE CI);
CREATE TABLE admin.MV_ASIENTOS (TC varchar(4) COLLATE CI, SUCURSAL varchar(4) COLLATE CI, NUMERO varchar(8) COLLATE CI,
  LETRA varchar(1) COLLATE CI, [NUMERO ASIENTO] int, MES_OPERATIVO int, PERIODO int, TIPO_REG varchar(4) COLLATE CI, FECHA datetime);
INSERT INTO admin.MV_ASIENTOS VALUES ('PE  ', '0001', '00000057', 'X', 40, 12, 2026, 'ÿRS', '2026-12-14 00:00:00'),
  ('PE  ', '0001', '00000058', 'X', 41, 12, 2026, '', '2026-12-15 00:00:00'),
  ('FC  ', '0001', '00000001', 'A', 90, 12, 2026, 'VEN', '2026-12-14 00:00:00');

CREATE TABLE TA_CONFIGURACION (CLAVE varchar(50) COLLATE CI PRIMARY KEY, VALOR varchar(255) COLLATE CI, VALORAUX varchar(255) COLLATE CI);
INSERT INTO TA_CONFIGURACION VALUES ('DEPOSITODEFAULT', '   1', NULL), ('NPS_IMPRESION_1', 'PE', 'x'), ('NPSXIMPRESION', 'no', NULL);

CREATE TABLE V_TA_Tecnicos (IdTecnico varchar(4) COLLATE CI, Nombre varchar(30) COLLATE CI, Imagen varchar(50) COLLATE CI,
  UsuarioAsociado varchar(20) COLLATE CI);
CREATE TABLE TA_USUARIOS (NOMBRE varchar(20) COLLATE CI, PASSWORD varchar(20) COLLATE CI, SISTEMA varchar(20) COLLATE CI);
INSERT INTO V_TA_Tecnicos VALUES ('T01 ', 'Juan Pérez', 'juan.jpg', 'jperez'), ('T02 ', 'Ana', NULL, 'ana');
INSERT INTO TA_USUARIOS VALUES ('JPEREZ', 'x1', 'ZM714QK'), ('ana', 'x2', 'OTRO');

CREATE TABLE MA_CUENTAS (Codigo varchar(15) COLLATE CI, CodigoOpcional varchar(15) COLLATE CI, Titulo bit);
INSERT INTO MA_CUENTAS VALUES ('1.1.01', 'CAJA', 0), ('1.1', NULL, 1);

CREATE TABLE V_MA_ARTICULOS (IDARTICULO varchar(25) COLLATE CI, IDUNIDAD varchar(4) COLLATE CI, UD_TTE varchar(4) COLLATE CI,
  CODIGOBARRADUN varchar(25) COLLATE CI, CODIGOBARRA varchar(25) COLLATE CI, SUSPENDIDO bit, SUSPENDIDOV bit);
INSERT INTO V_MA_ARTICULOS VALUES ('A1', 'UN  ', 'CJ  ', '17790001', '7790001', 0, 0), ('A2', 'KG  ', NULL, '17790002', '', 0, 0),
  ('A3', 'UN  ', NULL, NULL, '7790003', 1, 0);

CREATE TABLE V_MV_STOCK (ID integer PRIMARY KEY, TC varchar(4) COLLATE CI, IDCOMPROBANTE varchar(13) COLLATE CI,
  IDCOMPLEMENTO int, IDArticulo varchar(25) COLLATE CI, NroLote varchar(25) COLLATE CI, SECUENCIA int, Cantidad float,
  FECHA datetime, TC_Origen varchar(4) COLLATE CI, IdComprobante_Origen varchar(13) COLLATE CI, Id_Origen int, Anulado bit,
  CONTROLADOPOR varchar(50) COLLATE CI, IDVIAJE varchar(4) COLLATE CI, Revisado bit);
INSERT INTO V_MV_STOCK VALUES
  (1, 'OT  ', '000100000010X', 0, 'A1', '   12', 1, 10, '2026-12-01 00:00:00', NULL, NULL, NULL, 0, NULL, NULL, 0),
  (2, 'PE  ', '000100000057X', 0, 'A1', '    7', 1, -4, '2026-12-14 00:00:00', 'OT  ', '000100000010X', 1, 0, NULL, NULL, 0),
  (3, 'PE  ', '000100000057X', 0, 'A1', 'L1', 2, -1, '2026-12-14 00:00:00', 'OT  ', '000100000010X', 1, 0, NULL, NULL, 0),
  (4, 'RM  ', '000100000003R', 0, 'A2', '', 1, 2, '2026-12-10 00:00:00', NULL, NULL, NULL, 0, NULL, 'TTE ', 0);

CREATE TABLE V_MV_CPTE (TC varchar(4) COLLATE CI, IDCOMPROBANTE varchar(13) COLLATE CI, IDCOMPLEMENTO int,
  CUENTA varchar(15) COLLATE CI, FECHA datetime, Nombre varchar(50) COLLATE CI, FINALIZADA bit, ANULADA bit,
  COMPLEMENTARIO bit, BLOQUEADA bit, TCORIGEN varchar(4) COLLATE CI, COMPROBANTEORIGEN varchar(13) COLLATE CI);
INSERT INTO V_MV_CPTE VALUES
  ('OT  ', '000100000010X', 0, 'C001', '2026-12-01 09:00:00', 'Cliente Uno', 0, 0, 0, 0, NULL, NULL),
  ('OT  ', '000100000011X', 0, 'C002', '2026-11-20 09:00:00', 'Cliente Dos', 0, 0, 0, 0, NULL, NULL),
  ('OT  ', '000100000012X', 0, 'C003', '2026-12-05 09:00:00', 'Cliente Tres', 1, 0, 0, 0, NULL, NULL),
  ('PE  ', '000100000057X', 0, 'T01', '2026-12-14 09:00:00', 'Juan', 0, 0, 0, 0, 'OT  ', '000100000010X');
CREATE TABLE V_MV_CpteInsumos (TC varchar(4) COLLATE CI, IDCOMPROBANTE varchar(13) COLLATE CI, IDCOMPLEMENTO int,
  IDARTICULO varchar(25) COLLATE CI, DESCRIPCION varchar(50) COLLATE CI, ID integer PRIMARY KEY);
INSERT INTO V_MV_CpteInsumos VALUES ('OT  ', '000100000010X', 0, 'A1', 'Tornillo', 1), ('OT  ', '000100000010X', 0, 'A2', 'Cable', 2),
  ('OT  ', '000100000011X', 0, 'A1', 'Tornillo', 3);

CREATE TABLE V_MV_CPTEACCIONES (TC varchar(4) COLLATE CI, IDCOMPROBANTE varchar(13) COLLATE CI, IDCOMPLEMENTO int,
  ACCION varchar(20) COLLATE CI, USUARIO varchar(20) COLLATE CI, FECHAHORA datetime, OBSERVACIONES varchar(100) COLLATE CI);

CREATE TABLE V_MV_CargosAplicados (CUENTA varchar(15) COLLATE CI, SALDO money);
INSERT INTO V_MV_CargosAplicados VALUES ('C001', 10.5), ('C001 ', 2), ('C002', 7);

CREATE TABLE V_TA_CPTE (CODIGO varchar(4) COLLATE CI, TALONARIO int, SISTEMA varchar(20) COLLATE CI, X_ULTIMO_NRO int);
INSERT INTO V_TA_CPTE VALUES ('PE  ', 1, 'STOCK', 57), ('OC  ', 1, 'Contable', 9);
CREATE TABLE V_MV_CTROL_CPTE (TC varchar(4) COLLATE CI, SUCURSAL varchar(4) COLLATE CI, NUMERO varchar(8) COLLATE CI,
  LETRA varchar(1) COLLATE CI);
INSERT INTO V_MV_CTROL_CPTE VALUES ('PE  ', '0001', '00000057', 'X'), ('PE  ', '0001', '00000058', 'X');

CREATE TABLE TA_CONFIG_IMP_CPTE (ID integer PRIMARY KEY, TC varchar(4) COLLATE CI, LETRA varchar(1) COLLATE CI,
  USUARIO varchar(20) COLLATE CI, CANTLINEAS int);
INSERT INTO TA_CONFIG_IMP_CPTE VALUES (1, 'PE  ', 'X', NULL, 30), (2, 'PE  ', 'X', 'PC1', 20);

CREATE TABLE c_mv_cpte (TC varchar(4) COLLATE CI, IDCOMPROBANTE varchar(13) COLLATE CI, FechaRecepcion datetime);
INSERT INTO c_mv_cpte VALUES ('OC  ', '000100000010X', NULL), ('OC  ', '000100000011X', '2026-12-01 00:00:00');

CREATE TABLE STK_SALDOS_UNIDADES (IDARTICULO varchar(25) COLLATE CI, EQUIVALENCIA varchar(4) COLLATE CI,
  IDDEPOSITO varchar(4) COLLATE CI, STOCK float);
INSERT INTO STK_SALDOS_UNIDADES VALUES ('A1', 'UN  ', '   1', 6), ('A1', 'UN  ', '   2', 4);
CREATE TABLE STK_SERIES_Y_LOTES (IdArticulo varchar(25) COLLATE CI, IDDEPOSITO varchar(4) COLLATE CI,
  NROLOTE varchar(25) COLLATE CI, NROSERIE varchar(25) COLLATE CI, CANTIDAD float);
INSERT INTO STK_SERIES_Y_LOTES VALUES ('A1', '   1', 'L2', '', 3), ('A1', '   1', 'l1', '', 2), ('A1', '   1', NULL, 'S1', 1),
  ('A1', '   1', 'L0', '', 0), ('A1', '   1', 'L2', '', 1), ('A1', '   1', 'L1', '', -2), ('A1', '   1', 'F1', '', 0.1),
  ('A1', '   1', 'F1', '', 0.2), ('A1', '   1', 'F1', '', -0.3);
CREATE TABLE S_TA_EQUIV (IdArticulo varchar(25) COLLATE CI, IDUNIDAD varchar(4) COLLATE CI,
  IDUNIDAD_EQUIV varchar(4) COLLATE CI, Coeficiente float);
INSERT INTO S_TA_EQUIV VALUES ('A1', 'UN  ', 'CJ  ', 12);

CREATE TABLE MV_ASIENTOS (TC varchar(4) COLLATE CI, SUCURSAL varchar(4) COLLATE CI, NUMERO varchar(8) COLLATE CI,
  LETRA varchar(1) COLLATE CI, CUENTA varchar(15) COLLATE CI, [DEBE-HABER] varchar(1) COLLATE CI, IMPORTE money);
INSERT INTO MV_ASIENTOS VALUES ('PE  ', '0001', '00000057', 'X', '5.1.01', 'D', 100), ('PE  ', '0001', '00000057', 'X', '1.3.01', 'H', 100);

CREATE TABLE AC_SALDOSLAYOUT (idposicion varchar(15) COLLATE CI, nrolote varchar(25) COLLATE CI,
  idunidadbase varchar(4) COLLATE CI, saldo float, IDDEPOSITO varchar(4) COLLATE CI, idarticulo varchar(25) COLLATE CI);
CREATE TABLE ma_posiciones (iddeposito varchar(4) COLLATE CI, idposicion varchar(15) COLLATE CI, ordeningreso int);
INSERT INTO AC_SALDOSLAYOUT VALUES ('P2', 'L1', 'UN  ', 5, '   1', 'A1'), ('P1', 'L1', 'UN  ', NULL, '   1', 'A1'),
  ('P1', 'L0', 'UN  ', 2, '   1', 'A1'), (NULL, NULL, 'UN  ', 9, '   1', 'A1');
INSERT INTO ma_posiciones VALUES ('   1', 'P1', 1), ('   1', 'P2', 2);

CREATE TABLE V_CPTES_MODELO_CAB (IdCpteModelo int PRIMARY KEY, Nombre varchar(30) COLLATE CI, TCDefault varchar(4) COLLATE CI);
CREATE TABLE V_CPTES_MODELO_DET (IdCpteModelo int, IdArticulo varchar(25) COLLATE CI, Cantidad float);
INSERT INTO V_CPTES_MODELO_CAB VALUES (3, 'Mi canasta', '@@@@');
INSERT INTO V_CPTES_MODELO_DET VALUES (3, 'A1', 1), (3, 'A2', 2);

CREATE TABLE AUX_ERR (ID integer PRIMARY KEY, Proceso varchar(50) COLLATE CI, Error int, sql varchar(4000) COLLATE CI);
INSERT INTO AUX_ERR VALUES (1, 'x', 5, 'SELECT 1');

CREATE TABLE VT_RubroTipoArtDesc (IDARTICULO varchar(25) COLLATE CI, DESCRIPCION varchar(50) COLLATE CI,
  Precio1 money, suspendido bit);
INSERT INTO VT_RubroTipoArtDesc VALUES ('A1', 'Tornillo', 1.5, 0), ('A2', 'Cable', 3, 0), ('A3', 'Viejo', 1, 1), ('Á4', 'Tuerca', 2, 0);
CREATE TABLE V_MA_Precios (IdArticulo varchar(25) COLLATE CI, IdLista varchar(4) COLLATE CI, Precio1 money);
INSERT INTO V_MA_Precios VALUES ('A1', '   1', 1.75), ('A2', '   2', 3.5);
CREATE TABLE b_articulos_equivalencias (IdArticulo1 varchar(25) COLLATE CI, IdArticulo2 varchar(25) COLLATE CI);
INSERT INTO b_articulos_equivalencias VALUES ('A1', 'a4'), ('A2', 'A1');
CREATE TABLE Stk_Stock_UDKG (IDArticulo varchar(25) COLLATE CI, IdDeposito varchar(4) COLLATE CI, CantidadUD float);
INSERT INTO Stk_Stock_UDKG VALUES ('A1', '   1', 6), ('A2', '   1', 8);
CREATE TABLE STK_MA_ARTICULOS (IDARTICULO varchar(25) COLLATE CI, STOCK float);
INSERT INTO STK_MA_ARTICULOS VALUES ('A1', 6), ('A1 ', 4), ('A2', 1);
CREATE TABLE V_TA_DEPOSITO (IdDeposito varchar(4) COLLATE CI, Descripcion varchar(30) COLLATE CI);
INSERT INTO V_TA_DEPOSITO VALUES ('   2', 'Taller'), ('   1', 'Central');

CREATE TABLE SOLICITUDCPRA (NROSOLICITUD varchar(12) COLLATE CI, FECHACARGA datetime, FECHACOMPROMETIDO datetime,
  USUARIO varchar(20) COLLATE CI, COMENTARIO varchar(100) COLLATE CI, PROVEEDORSUG varchar(15) COLLATE CI,
  UNEGOCIO varchar(4) COLLATE CI, Modo int);
INSERT INTO SOLICITUDCPRA (NROSOLICITUD, USUARIO) VALUES ('000100000007', 'x'), ('000200000009', 'y');

CREATE TABLE admin.MV_ASIENTOSCCOSTO ([NUMERO ASIENTO] int, MES_OPERATIVO int, PERIODO int, TIPO_REG varchar(4) COLLATE CI);
INSERT INTO admin.MV_ASIENTOSCCOSTO VALUES (91, 12, 2026, 'VEN'), (93, 12, 2026, 'VEN'), (95, 11, 2026, 'VEN');

CREATE TABLE TA_REPORTES (NOMBRE varchar(50) COLLATE CI, ARCHIVO varchar(255) COLLATE CI);
INSERT INTO TA_REPORTES VALUES ('OTRO', 'otro.rpt'), ('pg-x ', 'pg.rpt');

CREATE TABLE V_MV_CPTETERCEROS (ID int, IDCOMPROBANTE varchar(13) COLLATE CI, IDCOMPLEMENTO int, NOMBRE varchar(50) COLLATE CI);
INSERT INTO V_MV_CPTETERCEROS VALUES (2, '000100000002T', 0, 'B'), (1, '000100000009T', 1, 'A'), (1, '000100000009T', 0, 'A');

CREATE TABLE V_RemitosPendientes (CUENTA varchar(15) COLLATE CI, ANULADA bit, Nombre varchar(50) COLLATE CI, APROBADO bit,
  TC varchar(4) COLLATE CI, IDCOMPROBANTE varchar(13) COLLATE CI, ID int, FECHA datetime, Importe money);
INSERT INTO V_RemitosPendientes VALUES ('C001', 0, 'Cliente Uno', 1, 'RM  ', '000100000003R', 4, '2026-12-10 00:00:00', 20.5),
  ('C001', 0, 'Cliente Uno', 1, 'RM  ', '000100000001R', 1, '2026-11-10 00:00:00', 3),
  ('C002', 0, 'Cliente Dos', 0, 'RM  ', '000100000004R', 5, '2026-12-11 00:00:00', 7);
CREATE TABLE V_PR_PENDIENTES (CUENTA varchar(15) COLLATE CI, ANULADA bit, Nombre varchar(50) COLLATE CI, APROBADO bit,
  TC varchar(4) COLLATE CI, IDCOMPROBANTE varchar(13) COLLATE CI, ID int, FECHA datetime, Importe money,
  comentarios varchar(255) COLLATE CI);
INSERT INTO V_PR_PENDIENTES VALUES ('C001', 0, 'Cliente Uno', 1, 'PR  ', '000100000005P', 1, '2026-12-01 00:00:00', 9, 'ok'),
  ('C001', 0, 'Cliente Uno', 0, 'PR  ', '000100000015P', 2, '2026-12-02 00:00:00', 8, 'sin aprobar'),
  ('C002', 0, 'Cliente Dos', 1, 'PR  ', '000100000025P', 3, '2026-10-02 00:00:00', 7, 'vieja');

CREATE TABLE MV_APLICACION (TC varchar(4) COLLATE CI, IDComprobante_Origen varchar(13) COLLATE CI, Tco_Origen varchar(4) COLLATE CI);
INSERT INTO MV_APLICACION VALUES ('FC  ', '000100000003R', 'RM  ');
)");
    }

    // Owned by this object: opened in the constructor and closed in the destructor. Copying is
    // disabled because two owners would close the same connection twice.
    sqlite3* db_ = nullptr;
};
