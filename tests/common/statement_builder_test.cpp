/*
 * Pins the exact SQL text that the builder functions make from column and value pairs queued in
 * the global list gCamposPendientes. AgregaCampo queues a pair, and its last argument set to true
 * begins a new list; ArmaSentencia or ArmaListaValores then turns the queue into a statement and
 * keeps, resets or erases it according to a flag. A test that queues pairs must therefore create
 * the list first and know what the previous call left in it. The list and the connection string
 * are shared by the whole process, so the fixture resets both. The condition, dialect and search
 * helpers are checked by direct calls.
 */
#include "common/statement_builder.h"

#include <gtest/gtest.h>

#include "common/globals.h"
#include "platform/db/conexion_bd.h"

using namespace ModGlobal;

namespace {

class StatementBuilder : public ::testing::Test {
protected:
    // A list left over from an earlier test would change the text built here, so each test begins
    // with none and creates its own.
    void SetUp() override { gCamposPendientes.Borra(); }
    void TearDown() override {
        gCamposPendientes.Borra();
        // AdaptaSQLOracle picks its dialect from this string, and an Oracle one left behind would
        // alter the SQL of later tests.
        gConexion().setCadenaConexion(QString());
    }
};

TEST_F(StatementBuilder, AgregaCampoRemovesApostrophesAndWritesLiterals) {
    // A named variable is needed here because the call strips the apostrophes in place.
    QString valor = QStringLiteral("O'Brien's");
    AgregaCampo(QStringLiteral("Nombre"), valor, QStringLiteral("'"), true);
    EXPECT_EQ(valor, QStringLiteral("OBriens"));  // the caller's variable is cleaned too

    // Even with the apostrophe as delimiter, this word becomes the bare SQL Null and not the text
    // 'null'.
    QString nulo = QStringLiteral("null");
    AgregaCampo(QStringLiteral("Fecha"), nulo, QStringLiteral("'"), false);
    AgregaCampo(QStringLiteral("Importe"), QStringLiteral("12.5"), QStringLiteral("@"), false);

    ASSERT_EQ(gCamposPendientes.Count(), 3);
    EXPECT_EQ(gCamposPendientes[0].Campo, QStringLiteral("Nombre"));
    EXPECT_EQ(gCamposPendientes[0].Valor.literal(), QStringLiteral("'OBriens'"));
    EXPECT_EQ(gCamposPendientes[1].Valor.literal(), QStringLiteral("Null"));
    EXPECT_EQ(gCamposPendientes[2].Valor.literal(), QStringLiteral("12.5"));
}

TEST_F(StatementBuilder, UpdateAddsWhereWithTwoBlanksBeforeIt) {
    // The condition is passed by reference and comes back completed, so whereDespues holds what
    // the caller sees afterwards.
    struct Caso {
        QString where;
        QString sentencia;
        QString whereDespues;
    };
    // ArmaSentencia puts one blank before the condition, and the condition carries its own leading
    // blank, which makes two. "ID = 5" gains the keyword, a condition that already has it in lower
    // case is kept as written, and an empty one still becomes " WHERE ".
    const Caso casos[] = {
        {"ID = 5", "UPDATE t SET a = 1,b = 'x'  WHERE ID = 5", " WHERE ID = 5"},
        {" where ID = 5", "UPDATE t SET a = 1,b = 'x'  where ID = 5", " where ID = 5"},
        {"", "UPDATE t SET a = 1,b = 'x'  WHERE ", " WHERE "},
    };
    for (const Caso& caso : casos) {
        // Passing true restarts the list, which drops the empty pair left by the previous pass.
        AgregaCampo(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("@"), true);
        AgregaCampo(QStringLiteral("b"), QStringLiteral("x"), QStringLiteral("'"), false);
        // The script starts with one empty entry. Each ArmaSentencia call adds the statement and
        // another empty entry, so statement n stands at index 2n - 1.
        QStringList script{QString()};
        QString where = caso.where;
        ArmaSentencia(gCamposPendientes, script, QStringLiteral("t"), true, where, false);
        ASSERT_EQ(script.size(), 3);
        EXPECT_EQ(script.at(1), caso.sentencia);
        EXPECT_EQ(script.at(2), QString());
        EXPECT_EQ(where, caso.whereDespues);
    }
}

TEST_F(StatementBuilder, ThreeInsertsLeaveStatementEmptyPairs) {
    QStringList script{QString()};
    for (int i = 1; i <= 3; ++i) {
        AgregaCampo(QStringLiteral("a"), QString::number(i), QStringLiteral("@"), true);
        AgregaCampo(QStringLiteral("b"), QStringLiteral("v%1").arg(i), QStringLiteral("'"), false);
        ArmaSentencia(gCamposPendientes, script, QStringLiteral("t"), false);
    }
    // One starting entry plus two for each of the three inserts gives seven.
    const QStringList esperado = {
        "", "INSERT INTO t (a,b) VALUES (1,'v1')", "", "INSERT INTO t (a,b) VALUES (2,'v2')",
        "", "INSERT INTO t (a,b) VALUES (3,'v3')", "",
    };
    EXPECT_EQ(script, esperado);
    // Without Conserva the list is left with one empty pair.
    ASSERT_EQ(gCamposPendientes.Count(), 1);
    EXPECT_TRUE(gCamposPendientes[0].Campo.isEmpty());
}

TEST_F(StatementBuilder, StatementStartedWithoutInicializaBeginsWithAnEmptyPair) {
    QStringList script{QString()};
    AgregaCampo(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("@"), true);
    ArmaSentencia(gCamposPendientes, script, QStringLiteral("t"), false);
    // With false, b is queued behind the empty pair that the first insert left, so the list holds
    // two pairs and the first has neither name nor value.
    AgregaCampo(QStringLiteral("b"), QStringLiteral("x"), QStringLiteral("'"), false);
    ArmaSentencia(gCamposPendientes, script, QStringLiteral("t"), false);
    EXPECT_EQ(script.at(3), QStringLiteral("INSERT INTO t (,b) VALUES (,'x')"));
}

TEST_F(StatementBuilder, ConservaKeepsThePairs) {
    QStringList script{QString()};
    AgregaCampo(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("@"), true);
    // The last argument is Conserva. The pair for a survives the first insert, so the second table
    // gets the same column and value without another AgregaCampo.
    ArmaSentencia(gCamposPendientes, script, QStringLiteral("t1"), false, QString(), true);
    ArmaSentencia(gCamposPendientes, script, QStringLiteral("t2"), false, QString(), true);
    EXPECT_EQ(script.at(3), QStringLiteral("INSERT INTO t2 (a) VALUES (1)"));
}

TEST_F(StatementBuilder, ArmaListaValoresAppendsAndErases) {
    AgregaCampo(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("@"), true);
    AgregaCampo(QStringLiteral("b"), QStringLiteral("x"), QStringLiteral("'"), false);
    // The list is appended to what the text already holds, so the caller writes the beginning of
    // the statement first.
    QString texto = QStringLiteral("INSERT INTO t ");
    ArmaListaValores(texto, gCamposPendientes, false);
    EXPECT_EQ(texto, QStringLiteral("INSERT INTO t (a,b) VALUES (1,'x')"));
    EXPECT_TRUE(gCamposPendientes.Creada());

    QString otro;
    // Erasing goes further than the reset done by ArmaSentencia: no empty pair remains, and the
    // list counts as not created until AgregaCampo is called with true.
    ArmaListaValores(otro, gCamposPendientes, true);
    EXPECT_FALSE(gCamposPendientes.Creada());
    // An erased list cannot grow without being created again.
    try {
        AgregaCampo(QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("@"), false);
        FAIL() << "an absent list grew";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), ListaCampos::SubscriptOutOfRange);
        EXPECT_EQ(e.description(), QStringLiteral("Subíndice fuera del intervalo"));
    }
    QString mas;
    // Reading an erased list fails too, whereas a list created with no columns writes empty
    // parentheses.
    EXPECT_THROW(ArmaListaValores(mas, gCamposPendientes, false), AppError);
}

// The column list is kept from one row to the next: two sets of columns
// taking turns, or one set after another beginning, each get their own
// text, and every row its own values.
TEST_F(StatementBuilder, ArmaListaValoresApartKeepsEachSetOfColumnsItsText) {
    struct Fila {
        QString antes;
        QStringList columnas;
        QStringList valores;
        QString texto;
    };
    // A list without columns, first of all, writes its empty parentheses too.
    gCamposPendientes.Crea(0);
    // Crea(0) gives a list that exists but has no pairs, which is why this call succeeds.
    Db::SentenciaConValores vacia;
    ArmaListaValores(vacia, gCamposPendientes, true);
    EXPECT_EQ(vacia.texto(), QStringLiteral("() VALUES ()"));
    // The order of the rows matters. Each row differs from its neighbour in columns, beginning or
    // values, so column text reused by mistake would show in the next result. "B" against "b"
    // checks that names are compared with regard to case.
    const Fila filas[] = {
        {"INSERT INTO t ", {"a", "b"}, {"1", "x"}, "INSERT INTO t (a,b) VALUES (1,'x')"},
        {"INSERT INTO t ", {"a", "c", "d"}, {"2", "y", "3"}, "INSERT INTO t (a,c,d) VALUES (2,'y',3)"},
        {"INSERT INTO t ", {"a", "b"}, {"4", "z"}, "INSERT INTO t (a,b) VALUES (4,'z')"},
        {"INSERT INTO t ", {"a", "b"}, {"5", "w"}, "INSERT INTO t (a,b) VALUES (5,'w')"},
        // The same columns after another beginning.
        {"INSERT INTO u ", {"a", "b"}, {"6", "v"}, "INSERT INTO u (a,b) VALUES (6,'v')"},
        {"INSERT INTO t ", {"a", "b"}, {"7", "s"}, "INSERT INTO t (a,b) VALUES (7,'s')"},
        // The same number of columns under another name.
        {"INSERT INTO t ", {"a", "B"}, {"8", "r"}, "INSERT INTO t (a,B) VALUES (8,'r')"},
        {"INSERT INTO t ", {"a", "c", "d"}, {"9", "q", "3"}, "INSERT INTO t (a,c,d) VALUES (9,'q',3)"},
    };
    for (const Fila& f : filas) {
        for (qsizetype i = 0; i < f.columnas.size(); ++i) {
            // A value that starts with a digit is written bare, any other is quoted. front() needs
            // a value that is not empty.
            const bool numero = f.valores[i].front().isDigit();
            // The previous row erased the list, so the first column has to create it again.
            AgregaCampo(f.columnas[i], f.valores[i], numero ? QStringLiteral("@") : QStringLiteral("'"), i == 0);
        }
        Db::SentenciaConValores sentencia{f.antes, {}};
        ArmaListaValores(sentencia, gCamposPendientes, true);
        EXPECT_EQ(sentencia.texto(), f.texto);
        // One stored value per column shows that the values stayed apart from the text; texto() is
        // what joins them.
        EXPECT_EQ(sentencia.valores.size(), f.columnas.size()) << qPrintable(f.texto);
        EXPECT_FALSE(gCamposPendientes.Creada());

        // Columns of the caller's own make the same text, with the values
        // apart and as literals, between lists of the pending kind.
        QVector<Db::ValorSql> valores;
        for (const QString& v : f.valores)
            valores.append(Db::ConexionBD::Valor(v, v.front().isDigit() ? QStringLiteral("@") : QStringLiteral("'")));
        QString texto = f.antes;
        // One count serves both arrays, so names and values must be of equal length and in the
        // same order.
        ArmaListaValores(texto, f.columnas.constData(), valores.constData(), valores.size());
        EXPECT_EQ(texto, f.texto);
        Db::SentenciaConValores propia{f.antes, {}};
        ArmaListaValores(propia, f.columnas.constData(), valores.data(), valores.size());
        EXPECT_EQ(propia.texto(), f.texto);
        EXPECT_EQ(propia.valores.size(), f.columnas.size()) << qPrintable(f.texto);
    }
}

TEST_F(StatementBuilder, ArmaCondicion) {
    // The blanks around the name are kept, which is why two of them follow OR in the results.
    const QString campo = QStringLiteral(" idarticulo ");
    const QString op = QStringLiteral("=");
    const QString o = QStringLiteral(" OR ");
    const QString ap = QStringLiteral("'");
    EXPECT_EQ(ArmaCondicion(campo, op, {"A", "B"}, o, ap), QStringLiteral(" idarticulo ='A' OR  idarticulo ='B'"));
    // The first value is always used; later blanks are skipped on request.
    EXPECT_EQ(ArmaCondicion(campo, op, {"", "  ", "B"}, o, ap, std::nullopt, true),
              QStringLiteral(" idarticulo ='' OR  idarticulo ='B'"));
    EXPECT_EQ(ArmaCondicion(campo, op, {"", "  "}, o, ap, std::nullopt, false),
              QStringLiteral(" idarticulo ='' OR  idarticulo ='  '"));
    // The optional flag adds an "is null" test when true; false and nullopt leave it out.
    EXPECT_EQ(ArmaCondicion(campo, op, {"A"}, o, ap, true),
              QStringLiteral(" idarticulo ='A' OR  idarticulo  is null "));
    EXPECT_EQ(ArmaCondicion(campo, op, {"A"}, o, ap, false), QStringLiteral(" idarticulo ='A'"));
    EXPECT_EQ(ArmaCondicion(QStringLiteral("n"), op, {"1", "2"}, o, QString()), QStringLiteral("n=1 OR n=2"));
    // No values gives a condition that is true for every row, so the surrounding statement stays
    // valid and unfiltered.
    EXPECT_EQ(ArmaCondicion(campo, op, {}, o, ap), QStringLiteral("1=1"));
    // The word null is a value like any other here.
    EXPECT_EQ(ArmaCondicion(campo, op, {"null"}, o, ap), QStringLiteral(" idarticulo ='null'"));
    // A value with an apostrophe stays one literal.
    EXPECT_EQ(ArmaCondicion(campo, op, {"O'B"}, o, ap), QStringLiteral(" idarticulo ='O''B'"));
}

TEST_F(StatementBuilder, AdaptaSQLOracle) {
    const QString acceso = QStringLiteral("Select TOP 1 * from Control_Acceso  with(nolock) ");
    gConexion().setCadenaConexion(QStringLiteral("Driver={SQL Server};Server=x"));
    EXPECT_EQ(AdaptaSQLOracle(acceso), acceso);
    EXPECT_EQ(AdaptaSQLOracle(QStringLiteral("len")), QStringLiteral("len"));

    gConexion().setCadenaConexion(QStringLiteral("Provider=MSDAORA.Oracle;Data Source=x"));
    // The number after TOP moves to a ROWNUM test at the end, and the table hint stays where it
    // was. The doubled blanks are part of the expected text.
    EXPECT_EQ(AdaptaSQLOracle(acceso),
              QStringLiteral("Select  *  from Control_Acceso  with(nolock)  WHERE ROWNUM <=  1 "));
    // A function name passed alone is translated as well; upper has the same name in both dialects
    // and comes back unchanged.
    EXPECT_EQ(AdaptaSQLOracle(QStringLiteral("len")), QStringLiteral("LENGTH"));
    EXPECT_EQ(AdaptaSQLOracle(QStringLiteral("upper")), QStringLiteral("upper"));
    EXPECT_EQ(AdaptaSQLOracle(QStringLiteral("select a from t")), QStringLiteral("select a from t"));
}

TEST_F(StatementBuilder, BuscaEnArreglo) {
    // Case is ignored: from 0, "abc" already matches "ABC" at index 1, and from 2 it finds index
    // 3. A start past the end is simply not found, but a negative one throws.
    const QStringList arreglo = {"x", "ABC", "y", "abc"};
    EXPECT_EQ(BuscaEnArreglo(arreglo, QStringLiteral("abc"), 0), 1);
    EXPECT_EQ(BuscaEnArreglo(arreglo, QStringLiteral("abc"), 2), 3);
    EXPECT_EQ(BuscaEnArreglo(arreglo, QStringLiteral("zz"), 0), -1);
    EXPECT_EQ(BuscaEnArreglo(arreglo, QStringLiteral("x"), 9), -1);
    EXPECT_THROW(BuscaEnArreglo(arreglo, QStringLiteral("x"), -1), AppError);
}

}  // namespace
