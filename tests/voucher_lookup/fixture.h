#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "common/globals.h"
#include "common/regional.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

// A fresh company database from the project's schema, reached through the
// main connection, with the regional settings pinned to a decimal comma.
class BaseConsulta : public ::testing::Test {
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

    Regional::Fijacion region_{Regional::Ajustes::ComaDecimal()};
    ScriptedDialogsScope dialogos_;
    std::unique_ptr<TestDatabase> db_;
};
