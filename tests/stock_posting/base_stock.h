#pragma once

#include <gtest/gtest.h>

#include <QMap>
#include <QVariant>
#include <QVector>
#include <initializer_list>
#include <memory>
#include <utility>

#include "common/globals.h"
#include "common/regional.h"
#include "common/statement_builder.h"
#include "platform/ui/flex_grid.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "voucher_class/cls_cmn_cptes.h"

// A company database built from the project's schema with a small fixture
// of its own: the voucher types, a few articles (plain, by lot, by serial
// number, weighable, without supplier account), depots '   1' and '   2',
// the reason 'CONS'. The main connection is open on it, the user's business
// unit is '   1' and the region writes "." as the decimal separator.
class BaseStock : public ::testing::Test {
public:
    // The cells of one grid row: (column, text) pairs.
    using Celdas = std::initializer_list<std::pair<int, QString>>;

protected:
    void SetUp() override {
        db_ = std::make_unique<TestDatabase>();
        ASSERT_TRUE(db_->conectaPrincipal());
        unidadNegocio_ = gUnidadNegocio;
        caja_ = gIdCaja;
        gUnidadNegocio = QStringLiteral("   1");
        gIdCaja = QStringLiteral("1");
        gUsaStockUdKg = false;
        gUnidadM3 = QStringLiteral("M3");
        gUnidadBL = QStringLiteral("BL");
        gUnidadKG = QStringLiteral("KG");
        ModGlobal::gCamposPendientes.Borra();
        exec(QStringLiteral(
            "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, ES, Signo, DebeHaber) VALUES "
            "('PE  ', 1, 'PARTE DE CONSUMO', 'STOCK', 'S', -1, 'H'),"
            "('AJP ', 1, 'AJUSTE POSITIVO', 'STOCK', NULL, NULL, NULL),"
            "('FCC ', 1, 'FACTURA DE COMPRA', 'COMPRAS', NULL, NULL, 'D')"));
        exec(
            QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, PROCEDENCIA, Costo, "
                           "CUENTAPROVEEDOR, USASERIE, USALOTE) VALUES "
                           "('FILTRO', 'Filtro de aceite', 'UN', 'COMPRA', 1250.5, '2000001', 0, 0),"
                           "('ACEITE', 'Aceite 15W40', 'LT', 'COMPRA', 5100, '2000001', 0, 1),"
                           "('TALADRO', 'Taladro', 'UN', 'COMPRA', 58000, NULL, 1, 0),"
                           "('GRASA', 'Grasa a granel', 'KG', 'COMPRA', 4200, '', 0, 0),"
                           "('CABLE', 'Cable', 'MT', 'COMPRA', 310.25, '2000002', 0, 0)"));
        exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('PIVA', '21')"));
    }
    void TearDown() override {
        gConexion().Desconecta();
        gUnidadNegocio = unidadNegocio_;
        gIdCaja = caja_;
        gUsaStockUdKg = false;
        ModGlobal::gCamposPendientes.Borra();
        db_.reset();
    }

    void exec(const QString& sql) { db_->exec(sql); }
    QVariant valor(const QString& sql) { return db_->valor(sql); }
    void setting(const QString& clave, const QString& valor) { db_->ajuste(clave, valor); }

    // A stock movement written straight into the table (opening balances).
    void movimiento(const QString& articulo, const QString& deposito, const QString& unidad, double cantidad,
                    const QString& lote = QString(), const QString& serie = QString(), int anulado = 0) {
        const auto lit = [](const QString& t) { return t.isNull() ? QStringLiteral("NULL") : "'" + t + "'"; };
        exec(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, IdDeposito, IdUnidad, Cantidad, "
                            "CantidadUD, NroLote, NroSerie, Anulado) VALUES ('AJP ', '000100000001X', %1, %2, %3, %4, "
                            "%4, %5, %6, %7)")
                 .arg(lit(articulo), lit(deposito), lit(unidad))
                 .arg(cantidad)
                 .arg(lit(lote), lit(serie))
                 .arg(anulado));
    }

    // A movement of an article in depot 1 with its lot, serial number and
    // position as SQL text ("NULL", "''", "'L1   '"), as the suite's writers
    // put them.
    static QString movimientoCon(const QString& articulo, const QString& lote, const QString& serie,
                                 const QString& posicion, double cantidad) {
        return QStringLiteral(
                   "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdArticulo, IdDeposito, IdUnidad, Cantidad, "
                   "CantidadUD, NroLote, NroSerie, IdPosicion) VALUES ('AJP ', '000100000001X', '%1', '   1', "
                   "'LT', %5, %5, %2, %3, %4)")
            .arg(articulo, lote, serie, posicion)
            .arg(cantidad);
    }

    // An article grid of the given data rows (row 0 holds the headers).
    std::unique_ptr<Ui::FlexGrid> grilla(std::initializer_list<Celdas> filas) {
        auto g = std::make_unique<Ui::FlexGrid>();
        g->setCols(101);
        g->setRows(int(filas.size()) + 1);
        int r = 1;
        for (const Celdas& fila : filas) {
            for (const auto& [columna, texto] : fila) g->setTextMatrix(r, columna, texto);
            ++r;
        }
        return g;
    }

    // The arguments the consumption report's save passes.
    ClsCmnCptes::ArgumentosStock argumentosParte(const QString& numero = QStringLiteral("000100000007X")) {
        ClsCmnCptes::ArgumentosStock a;
        a.TC = QStringLiteral("PE");
        a.SucNroLetra = numero;
        a.IdComplemento = QStringLiteral("0");
        a.fecha = QStringLiteral("14/12/2026");
        a.IdDeposito = QStringLiteral("1");
        a.IdMotivoStock = QStringLiteral("CONS");
        a.TcOrigen = QStringLiteral("ELDELGRID");
        a.ComprobanteOrigen = QStringLiteral("ELDELGRID");
        a.IdTecnico = QStringLiteral("7");
        return a;
    }

    // The movement rows of a voucher, in Secuencia order, as column maps
    // (names in upper case).
    QVector<QMap<QString, QVariant>> filas(const QString& where) {
        QVector<QMap<QString, QVariant>> resultado;
        Db::RecordsetPtr rs;
        gConexion().AbreRecordset(
            QStringLiteral("SELECT * FROM V_MV_STOCK WHERE ") + where + QStringLiteral(" ORDER BY Secuencia, ID"), rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            QMap<QString, QVariant> fila;
            for (int i = 0; i < rs->FieldCount(); ++i) fila.insert(rs->FieldName(i).toUpper(), rs->Fields(i));
            resultado.append(fila);
        }
        return resultado;
    }
    QVector<QMap<QString, QVariant>> filasParte() { return filas(QStringLiteral("TC = 'PE'")); }

    ScriptedDialogsScope dialogos_;
    Regional::Fijacion region_{Regional::Ajustes::PuntoDecimal()};
    std::unique_ptr<TestDatabase> db_;
    QString unidadNegocio_;
    QString caja_;
};
