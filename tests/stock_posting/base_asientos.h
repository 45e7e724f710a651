#pragma once

#include <QStringList>
#include <ostream>

#include "base_stock.h"

// Lists of entry lines read as one line in a failure message.
inline void PrintTo(const QStringList& lista, std::ostream* os) {
    *os << '"' << lista.join(QStringLiteral(" | ")).toStdString() << '"';
}

// The stock fixture with accounting switched on: the setting AsientosXStock
// "SI", period 2026, the stock reasons CONS (account 5.1.01, a description
// with an apostrophe) and SINC (no account), and the inventory accounts of
// the articles: FILTRO and ACEITE 1.3.01, CABLE 1.3.02, TALADRO 1.3.04,
// GRASA none. A voucher class created in a test reads the setting.
class BaseAsientos : public BaseStock {
protected:
    void SetUp() override {
        BaseStock::SetUp();
        periodo_ = gPeriodo;
        usuario_ = gUsuarioLogeado;
        gPeriodo = 2026;
        gUsuarioLogeado = QStringLiteral("DEMO");
        setting(QStringLiteral("AsientosXStock"), QStringLiteral("SI"));
        exec(
            QStringLiteral("INSERT INTO V_TA_MotivoStock (IdMotivoStock, Descripcion, CuentaContable) VALUES "
                           "('CONS', 'Consumo d''obra', '5.1.01'), ('SINC', 'Sin cuenta', NULL), "
                           "('RECE', 'Recepción de compras', '2.1.05'), ('REMI', 'Remitos', '5.2.01')"));
        exec(
            QStringLiteral("UPDATE V_MA_ARTICULOS SET cuentacontableC = CASE TRIM(IDARTICULO) "
                           "WHEN 'FILTRO' THEN '1.3.01' WHEN 'ACEITE' THEN '1.3.01' WHEN 'CABLE' THEN '1.3.02' "
                           "WHEN 'TALADRO' THEN '1.3.04' END"));
    }
    void TearDown() override {
        gPeriodo = periodo_;
        gUsuarioLogeado = usuario_;
        BaseStock::TearDown();
    }

    // The entry lines in MV_ASIENTOS of a condition, in sequence order, as
    // column maps (names in upper case).
    QVector<QMap<QString, QVariant>> lineas(const QString& where = QStringLiteral("1 = 1")) {
        QVector<QMap<QString, QVariant>> resultado;
        Db::RecordsetPtr rs;
        gConexion().AbreRecordset(
            QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE ") + where + QStringLiteral(" ORDER BY Secuencia, ID"), rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            QMap<QString, QVariant> fila;
            for (int i = 0; i < rs->FieldCount(); ++i) fila.insert(rs->FieldName(i).toUpper(), rs->Fields(i));
            resultado.append(fila);
        }
        return resultado;
    }

    // Account, side and amount of each line, as "1.3.01 H 450".
    QStringList resumen(const QString& where = QStringLiteral("1 = 1")) {
        QStringList r;
        for (const auto& l : lineas(where))
            r << QStringLiteral("%1 %2 %3")
                     .arg(l["CUENTA"].toString().trimmed(), l["DEBE-HABER"].toString())
                     .arg(l["IMPORTE"].toDouble());
        return r;
    }

    qint16 periodo_ = 0;
    QString usuario_;
};
