// Nothing waits on the user while a write transaction is open, whoever
// writes: from the outermost begin to its commit (failed or not) or
// rollback, the connection keeps every box for after it and answers its
// questions at once, and the windows shown take no key or click; then the
// boxes kept are shown and the windows take input again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/db/conexion_bd.h"
#include "platform/ui/dialogs.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

namespace {

struct Fin {
    const char* nombre;
    void (*termina)(Db::Connection&);
};

const Fin kFines[] = {
    {"Commit", [](Db::Connection& c) { c.CommitTrans(); }},
    {"Rollback", [](Db::Connection& c) { c.RollbackTrans(); }},
    // A commit the engine refuses ends the transaction too.
    {"CommitFallido",
     [](Db::Connection& c) {
         c.Execute(QStringLiteral("INSERT INTO Hijo (IdPadre) VALUES (9)"));
         EXPECT_THROW(c.CommitTrans(), AppError);
     }},
};

class TransaccionRetiene : public ::testing::TestWithParam<Fin> {};

TEST_P(TransaccionRetiene, BoxesAndInputWaitForTheEndOfTheTransaction) {
    TestDatabase db;
    // A deferred key: the engine refuses the commit of a row without its parent.
    db.script(
        QStringLiteral("CREATE TABLE Padre (Id int PRIMARY KEY);"
                       "CREATE TABLE Hijo (IdPadre int REFERENCES Padre (Id) DEFERRABLE INITIALLY DEFERRED);"));
    ScriptedDialogsScope dialogos;
    QLineEdit ventana;
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    Db::Connection& c = db.conexion().Conexion();

    c.BeginTrans();
    // A nested level ends inside the outermost one.
    c.BeginTrans();
    c.CommitTrans();
    QTest::keyClicks(&ventana, QStringLiteral("abc"));
    EXPECT_EQ(Ui::MsgBox(QStringLiteral("¿Reintenta?"), Ui::vbYesNo | Ui::vbQuestion, QStringLiteral("Pregunta")),
              Ui::vbNo);
    EXPECT_EQ(Ui::MsgBox(QStringLiteral("Aviso"), Ui::vbOKOnly, QStringLiteral("Aviso")), Ui::vbOK);
    EXPECT_EQ(Ui::InputBox(QStringLiteral("Dato")), QString());
    EXPECT_EQ(Ui::AvisosRetenidos::RespondidasEnCurso(), 2);
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_EQ(ventana.text(), QString());

    dialogos->answers({Ui::vbOK, Ui::vbOK});
    GetParam().termina(c);
    EXPECT_EQ(dialogos->texts(), QStringList({"¿Reintenta?", "Aviso"}));
    for (const auto& b : dialogos->boxes()) EXPECT_EQ(b.buttons, Ui::vbOKOnly);
    EXPECT_FALSE(Ui::AvisosRetenidos::Activos());
    QTest::keyClicks(&ventana, QStringLiteral("abc"));
    EXPECT_EQ(ventana.text(), QStringLiteral("abc"));

    // Outside a transaction a box is the user's.
    dialogos->answer(Ui::vbYes);
    EXPECT_EQ(Ui::MsgBox(QStringLiteral("¿Sigue?"), Ui::vbYesNo), Ui::vbYes);
}

INSTANTIATE_TEST_SUITE_P(Fines, TransaccionRetiene, ::testing::ValuesIn(kFines),
                         [](const ::testing::TestParamInfo<Fin>& i) { return std::string(i.param.nombre); });

}  // namespace
