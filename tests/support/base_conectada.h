#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <memory>

#include "common/globals.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

// A fresh company database built from the project's schema alone, reached
// through the program's main connection by user "DEMO", with the scripted
// message boxes in place.
class BaseConectada : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db_->conectaPrincipal());
        gUsuarioLogeado = QStringLiteral("DEMO");
    }
    void TearDown() override {
        gConexion().Desconecta();
        db_.reset();
    }
    void exec(const QString& sql) { db_->exec(sql); }
    void setting(const QString& clave, const QString& valor) { db_->ajuste(clave, valor); }
    QVariant valor(const QString& sql) { return db_->valor(sql); }

    ScriptedDialogsScope dialogos_;
    std::unique_ptr<TestDatabase> db_;
};
