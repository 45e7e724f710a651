#include <gtest/gtest.h>

#include <QStringList>

#include "platform/db/conexion_bd.h"
#include "support/error_number.h"
#include "support/rutas.h"
#include "support/test_database.h"

namespace {

// Rows of every kind of value a read meets: text plain and beyond ASCII,
// with blanks, empty and Null; numbers in their columns and written as text;
// dates, bits, bytes and expressions.
void creaFilas(TestDatabase& db) {
    db.script(QStringLiteral(
        "CREATE TABLE MV_FILAS (Id int NOT NULL PRIMARY KEY, Codigo varchar(25) COLLATE CI, Cantidad money, "
        "Fecha datetime, Anulado bit, Datos varbinary(16), Obs varchar(50) COLLATE CI)"));
    db.script(QStringLiteral(
        "INSERT INTO MV_FILAS VALUES (1, 'ART-1   ', 12.5, '2024-03-05 14:30:00', 1, X'00FF41', 'Ñandú ácido');"
        "INSERT INTO MV_FILAS VALUES (2, '', 0, NULL, 0, NULL, NULL);"
        "INSERT INTO MV_FILAS VALUES (3, '  42', -3, '2024-12-31', 0, X'', '12.50');"
        "INSERT INTO MV_FILAS VALUES (4, NULL, NULL, NULL, NULL, NULL, 'línea€');"));
}

Db::SentenciaConValores lecturaDeFilas() {
    Db::SentenciaConValores s;
    s.forma = QStringLiteral(
        "SELECT Id, Codigo, Cantidad, Fecha, Anulado, Datos, Obs, Obs + ? AS Pegado, LEN(Codigo) AS Largo "
        "FROM MV_FILAS WHERE Id IN (?,?,?,?) ORDER BY Id");
    s.valores = {Db::ValorSql::texto(QStringLiteral("·x")), Db::ValorSql::entero(1), Db::ValorSql::entero(2),
                 Db::ValorSql::entero(3), Db::ValorSql::entero(4)};
    return s;
}

// What one field of the current row reads: its value, and its text as a
// loop over many rows takes it.
QString campo(const Db::Recordset& rs, int i) {
    QString texto;
    const bool esTexto = rs.TextoCampo(i, texto);
    const QVariant v = rs.Fields(i);
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QString::fromLatin1(v.metaType().name() ? v.metaType().name() : "-"))
        .arg(v.isNull() ? QStringLiteral("<null>") : v.toString())
        .arg(esTexto ? 1 : 0)
        .arg(texto)
        .arg(texto.isNull() ? 1 : 0);
}

QStringList filasDe(Db::Recordset& rs) {
    QStringList campos;
    for (int i = 0; i < rs.FieldCount(); ++i) campos << rs.FieldName(i) + QLatin1Char('=') + campo(rs, i);
    return campos;
}

}  // namespace

EN_CADA_RUTA(DbLeeFilas);

// Each row read where the engine holds it reads, field by field, as the
// same statement's forward-only recordset reads it (a field's type, value
// and text), and the texts are the stored ones, ASCII or not.
TEST_P(DbLeeFilas, EachRowReadsAsTheRecordsetReadsIt) {
    TestDatabase db;
    creaFilas(db);
    QList<QStringList> esperadas;
    Db::RecordsetPtr rs;
    db.conexion().AbreRecordset(lecturaDeFilas(), rs);
    for (; !rs->Eof(); rs->MoveNext()) esperadas << filasDe(*rs);
    db.conexion().CierraRecordset(rs);
    ASSERT_EQ(esperadas.size(), 4);

    QList<QStringList> leidas;
    QStringList obs, codigos;
    db.conexion().LeeFilas(lecturaDeFilas(), [&](Db::Recordset& fila) {
        EXPECT_FALSE(fila.Eof());
        EXPECT_FALSE(fila.BOF());
        leidas << filasDe(fila);
        obs << fila.Fields(QStringLiteral("OBS")).toString();
        codigos << fila.Fields(QStringLiteral("codigo")).toString();
        EXPECT_TRUE(fila.HasField(QStringLiteral("pegado")));
        EXPECT_FALSE(fila.HasField(QStringLiteral("Nada")));
        EXPECT_EQ(errorOf([&] { fila.Fields(QStringLiteral("Nada")); }), 3265);
        EXPECT_EQ(errorOf([&] { fila.Fields(9); }), 3265);
        EXPECT_EQ(errorOf([&] { fila.AddNew(); }), 3251);
    });
    ASSERT_EQ(leidas.size(), esperadas.size());
    for (int i = 0; i < leidas.size(); ++i) EXPECT_EQ(leidas[i], esperadas[i]) << "row " << i + 1;
    EXPECT_EQ(obs, (QStringList{QStringLiteral("Ñandú ácido"), QString(), QStringLiteral("12.50"),
                                QStringLiteral("línea€")}));
    EXPECT_EQ(codigos, (QStringList{QStringLiteral("ART-1   "), QString(), QStringLiteral("  42"), QString()}));
}

// A read that finds nothing gives no row; one that fails raises as the
// recordset raises, and so does `fila`: either way the statement is let go,
// so the next read and a change of the table go on.
TEST_P(DbLeeFilas, NoRowsAFailureAndARaisingRowLeaveTheConnectionFree) {
    TestDatabase db;
    creaFilas(db);
    Db::SentenciaConValores ninguna;
    ninguna.forma = QStringLiteral("SELECT Id FROM MV_FILAS WHERE Codigo = ?");
    ninguna.valores = {Db::ValorSql::texto(QStringLiteral("NO-EXISTE"))};
    int filas = 0;
    db.conexion().LeeFilas(ninguna, [&](Db::Recordset&) { ++filas; });
    EXPECT_EQ(filas, 0);

    Db::SentenciaConValores mala;
    mala.forma = QStringLiteral("SELECT Id FROM MV_NO_EXISTE WHERE Codigo = ?");
    mala.valores = {Db::ValorSql::texto(QStringLiteral("X"))};
    Db::RecordsetPtr rs;
    const long esperado = errorOf([&] { db.conexion().AbreRecordset(mala, rs); });
    EXPECT_NE(esperado, 0);
    EXPECT_EQ(errorOf([&] { db.conexion().LeeFilas(mala, [&](Db::Recordset&) { ++filas; }); }), esperado);
    EXPECT_EQ(filas, 0);

    EXPECT_EQ(errorOf([&] {
                  db.conexion().LeeFilas(lecturaDeFilas(), [&](Db::Recordset& fila) {
                      if (fila.Fields(0).toInt() == 2) throw AppError(13, QStringLiteral("Tipo"));
                      ++filas;
                  });
              }),
              13);
    EXPECT_EQ(filas, 1);
    filas = 0;
    db.conexion().LeeFilas(lecturaDeFilas(), [&](Db::Recordset&) { ++filas; });
    EXPECT_EQ(filas, 4);
    db.exec(QStringLiteral("DROP TABLE MV_FILAS"));
}
