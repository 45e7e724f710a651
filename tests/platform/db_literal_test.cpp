#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/db/conexion_bd.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

using Db::ConexionBD;

TEST(DbLiteral, FormateaLiteralTable) {
    struct Case {
        QVariant value;
        const char* delimiter;
        const char* literal;
    } cases[] = {
        {QStringLiteral("PE"), "'", "'PE'"},
        {QStringLiteral("O'Brien"), "'", "'O''Brien'"},
        {QStringLiteral("x'; DROP TABLE T; --"), "'", "'x''; DROP TABLE T; --'"},
        {QString(), "'", "''"},
        {QStringLiteral("null"), "'", "NULL"},
        {QVariant(), "'", "NULL"},
        {QVariant(), "@", "NULL"},
        {QVariant(), "", "NULL"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7)), "'", "'05/03/2024 14:30:07'"},
        {QDate(2024, 3, 5), "'", "'05/03/2024'"},
        {12.5, "@", "12.5"},
        {1234567.25, "@", "1234567.25"},
        {0.1 + 0.2, "@", "0.3"},
        {1e20, "@", "100000000000000000000"},
        {-0.0001, "@", "-0.0001"},
        {42, "@", "42"},
        {qlonglong(9007199254740993), "@", "9007199254740993"},
        {true, "@", "1"},
        {QStringLiteral(" 12.50 "), "@", "12.5"},
        {QStringLiteral("-3"), "@", "-3"},
        {QStringLiteral("007"), "@", "7"},
        {QStringLiteral(""), "@", "0"},
        {QStringLiteral("   "), "@", "0"},
        {12.5, "'", "'12.5'"},
        {QStringLiteral("a'b"), "", "a'b"},
        {12.5, "", "12.5"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ConexionBD::FormateaLiteral(k.value, QString::fromUtf8(k.delimiter)), QString::fromUtf8(k.literal))
            << k.value.toString().toStdString() << " with [" << k.delimiter << "]";

    for (const QString& bad :
         {QStringLiteral("12,5"), QStringLiteral("1,234.5"), QStringLiteral("abc"), QStringLiteral("1; DROP TABLE T"),
          QStringLiteral("inf"), QStringLiteral("nan"), QStringLiteral("0x10")}) {
        try {
            ConexionBD::FormateaLiteral(bad, QStringLiteral("@"));
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), AppError::TypeMismatch);
        }
    }
}

TEST(DbLiteral, LookUpsNeverLetTheKeyChangeTheStatement) {
    TestDatabase db;
    db.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('O''BRIEN', 'v1')"));
    db.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('OTRA', 'v2')"));
    ConexionBD& c = db.conexion();
    const QString t = QStringLiteral("TA_CONFIGURACION");
    EXPECT_EQ(c.BuscaValor(t, QStringLiteral("o'brien"), QStringLiteral("VALOR"), QStringLiteral("CLAVE")),
              QVariant(QStringLiteral("v1")));
    EXPECT_EQ(c.BuscaValor(t, QStringLiteral("x' OR '1'='1"), QStringLiteral("VALOR"), QStringLiteral("CLAVE")),
              QVariant(QString()));
    // With a condition; the recordset holds every matching row.
    Db::RecordsetPtr rs;
    EXPECT_TRUE(c.BuscaRegistro(t, QString(), QStringLiteral("CLAVE"), rs, 8, QStringLiteral("VALOR LIKE 'v%'")));
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_FALSE(c.BuscaRegistro(t, QStringLiteral("' OR 1=1 --"), QStringLiteral("CLAVE"), rs));
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(c.BuscaRegistro(t, QStringLiteral("OTRA"), QStringLiteral("CLAVE"), rs));
    EXPECT_EQ(rs->Fields(QStringLiteral("valor")), QVariant(QStringLiteral("v2")));

    EXPECT_EQ(c.MaximoValor(QStringLiteral("Control_Acceso"), QStringLiteral("id")), QVariant(0));
}

TEST(DbLiteral, RegistraErrorAsksAbortRetryIgnore) {
    TestDatabase db;
    ScriptedDialogsScope dialogs;
    dialogs->answer(4);
    EXPECT_EQ(db.conexion().RegistraError(AppError(2627, QStringLiteral("clave duplicada")), QStringLiteral("Graba")),
              4);
    ASSERT_EQ(dialogs->boxes().size(), 1u);
    const auto& box = dialogs->boxes()[0];
    EXPECT_EQ(box.buttons, 2);
    EXPECT_EQ(box.icon, 16);
    EXPECT_TRUE(box.text.contains(QStringLiteral("2627")));
    EXPECT_TRUE(box.text.contains(QStringLiteral("clave duplicada")));
    EXPECT_TRUE(box.title.contains(QStringLiteral("Graba")));
}
