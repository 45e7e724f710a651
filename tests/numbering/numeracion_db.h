/*
 * Gives each numbering test a fresh database behind the main connection, a log folder of its own
 * and cleared book globals. A test describes a book as a Libro, usually through unLibro, and
 * agrega turns it into one INSERT; the ast routines then read those rows through gConexion().
 * Dialogs are scripted, and log() reads back what went to the error log. The helpers need SetUp to
 * have run, since db_ is empty until then.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <memory>

#include "common/globals.h"
#include "numbering/ast.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

// One book of V_TA_CPTE (or of TA_Comprobantes) for one letter; `extra`
// adds "column = value" pairs written as SQL Server literals.
struct Libro {
    QString codigo = QStringLiteral("PE");
    int talonario = 1;
    QString letras = QStringLiteral("X");  // "<NULL>" leaves the column NULL
    // Prefix of the four per-letter columns that agrega fills: with "A" the branch goes to
    // A_SUC_DEFAULT and the last number to A_ULTIMO_NRO. It is independent of letras, which goes
    // to the Letras column.
    QString letra = QStringLiteral("X");
    int sucursal = 1;
    qint64 desde = 1;
    qint64 hasta = 99999999;
    QString ultimo = QStringLiteral("1");  // SQL text: a number or NULL
    QString sistema = QStringLiteral("STOCK");
    QStringList extra;
};

inline Libro unLibro(const char* codigo, int talonario, const char* letras, const char* letra, int suc,
                     const char* ultimo, qint64 hasta = 99999999, QStringList extra = {}) {
    Libro l;
    l.codigo = QString::fromLatin1(codigo);
    l.talonario = talonario;
    l.letras = QString::fromLatin1(letras);
    l.letra = QString::fromLatin1(letra);
    l.sucursal = suc;
    l.ultimo = QString::fromLatin1(ultimo);
    l.hasta = hasta;
    l.extra = std::move(extra);
    return l;
}

// A fresh company database from the project's schema, reached by the
// numbering routines through the main connection, with the module state at
// its start and the error log in a folder of the test's own.
class NumeracionDb : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved in the order temp, tmp; TearDown restores them by position, 0 and 1, so both
        // places must change together.
        for (const char* v : {"temp", "tmp"}) anteriores_ << qgetenv(v);
        qputenv("temp", "x");
        qputenv("tmp", QFile::encodeName(carpetaLog_.path()));
        db_ = std::make_unique<TestDatabase>();
        // A failed assertion here makes GoogleTest skip the test body but still run TearDown.
        ASSERT_TRUE(db_->conectaPrincipal());
        gUsuarioLogeado = QStringLiteral("DEMO");
        // These globals outlive a test, so a book chosen by the previous one would otherwise carry
        // over.
        ast::TalonarioActual = 0;
        ast::TalonarioActualTC.clear();
    }
    void TearDown() override {
        // The connection closes before the database object it leads to is destroyed.
        gConexion().Desconecta();
        db_.reset();
        qputenv("temp", anteriores_.value(0));
        qputenv("tmp", anteriores_.value(1));
    }

    void agrega(const Libro& l, const QString& tabla = QStringLiteral("V_TA_CPTE")) {
        QStringList columnas{QStringLiteral("CODIGO"),
                             QStringLiteral("TALONARIO"),
                             QStringLiteral("SISTEMA"),
                             l.letra + QStringLiteral("_SUC_DEFAULT"),
                             l.letra + QStringLiteral("_NRO_DESDE"),
                             l.letra + QStringLiteral("_NRO_HASTA"),
                             l.letra + QStringLiteral("_ULTIMO_NRO")};
        QStringList valores{QStringLiteral("'%1'").arg(l.codigo),
                            QString::number(l.talonario),
                            QStringLiteral("'%1'").arg(l.sistema),
                            QString::number(l.sucursal),
                            QString::number(l.desde),
                            QString::number(l.hasta),
                            l.ultimo};
        if (l.letras != QStringLiteral("<NULL>")) {
            columnas << QStringLiteral("Letras");
            valores << QStringLiteral("'%1'").arg(l.letras);
        }
        for (const QString& par : l.extra) {
            // Splits at the first '=', so the value may contain others: "EXTERNO = 'SI'" gives
            // column EXTERNO and literal 'SI'. The value goes in unquoted, so text must bring its
            // own quotes.
            const qsizetype igual = par.indexOf(QLatin1Char('='));
            columnas << par.left(igual).trimmed();
            valores << par.mid(igual + 1).trimmed();
        }
        // The three texts are filled in by one arg call, so a %1 inside a value is not taken for a
        // placeholder.
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(tabla, columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
    }
    void setting(const QString& clave, const QString& valor) {
        exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('%1', '%2')").arg(clave, valor));
    }
    void exec(const QString& sql) { db_->exec(sql); }
    QVariant valor(const QString& sql) { return db_->valor(sql); }
    QString log() const {
        // A log that cannot be opened reads as empty text, so a test expecting an entry fails on
        // its contains check.
        QFile f(carpetaLog_.file(QStringLiteral("QVERR.LOG")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TempFolder carpetaLog_;
    QList<QByteArray> anteriores_;
    ScriptedDialogsScope dialogos_;
    std::unique_ptr<TestDatabase> db_;
};
