// What was issued against each supply line of a work order, counted from the
// stock movements of a real database.
#include "consumption_report/saldo_aplicable.h"

#include <gtest/gtest.h>

#include "support/test_database.h"

namespace {

// A movement row: its ID, type, quantity, origin type, origin voucher,
// origin line (or issue row) and whether it is annulled.
struct Movimiento {
    // A return names this number in its idOrigen, so an issue with returns needs an ID of its own
    // within its case.
    int id;
    // Written both padded ("PE  ") and bare ("PE"); both spellings must count as an issue.
    const char* tc;
    // Signed as stock moves: an issue is negative, a return positive.
    double cantidad;
    const char* tcOrigen;
    const char* origen;
    // Read by tcOrigen: with "OT" it is the supply line, with "PE" the ID of the issue row being
    // returned.
    int idOrigen;
    int anulado;
};

// Each row gets the same voucher, 000100000001X, which is why the returns below name it as their
// origin.
QString inserta(const Movimiento& m) {
    return QStringLiteral(
               "INSERT INTO V_MV_STOCK (ID, TC, IdComprobante, IdArticulo, Cantidad, TC_Origen, IdComprobante_Origen, "
               "Id_Origen, Anulado) VALUES (%1, '%2', '000100000001X', 'ART', %3, '%4', '%5', %6, %7)")
        .arg(m.id)
        .arg(QString::fromLatin1(m.tc))
        .arg(m.cantidad)
        .arg(QString::fromLatin1(m.tcOrigen), QString::fromLatin1(m.origen))
        .arg(m.idOrigen)
        .arg(m.anulado);
}

const char* kOT = "000100000050X";

TEST(SaldoAplicableTest, IssuesAndReturnsCountOncePerSupplyLine) {
    const struct {
        const char* nombre;
        std::vector<Movimiento> movimientos;
        // Issues less their returns, sign turned and floored at zero. With two returns: 5 + 1
        // issued, 1 + 2 returned, gives 3; counting the issue of 5 once per return would give 8.
        double entregadoLinea7;  // net issued against supply line 7
    } casos[] = {
        {"nothing issued", {}, 0},
        {"one issue", {{1, "PE  ", -3, "OT", kOT, 7, 0}}, 3},
        {"two issues add up", {{1, "PE  ", -3, "OT", kOT, 7, 0}, {2, "PE", -2, "OT", kOT, 7, 0}}, 5},
        {"an annulled issue does not count", {{1, "PE  ", -3, "OT", kOT, 7, 1}, {2, "PE", -2, "OT", kOT, 7, 0}}, 2},
        {"a return is subtracted", {{1, "PE  ", -3, "OT", kOT, 7, 0}, {2, "AJP", 1, "PE", "000100000001X", 1, 0}}, 2},
        {"an annulled return is not subtracted",
         {{1, "PE  ", -3, "OT", kOT, 7, 0}, {2, "AJP", 1, "PE", "000100000001X", 1, 1}},
         3},
        {"an issue with two returns counts once",
         {{1, "PE  ", -5, "OT", kOT, 7, 0},
          {2, "PE  ", -1, "OT", kOT, 7, 0},
          {3, "AJP", 1, "PE", "000100000001X", 1, 0},
          {4, "AJP", 2, "PE", "000100000001X", 1, 0}},
         3},
        {"returns of an annulled issue do not count",
         {{1, "PE  ", -5, "OT", kOT, 7, 1}, {2, "AJP", 2, "PE", "000100000001X", 1, 0}},
         0},
        {"returns beyond the issues leave nothing issued",
         {{1, "PE  ", -2, "OT", kOT, 7, 0}, {2, "AJP", 3, "PE", "000100000001X", 1, 0}},
         0},
        {"another line of the same work order is its own",
         {{1, "PE  ", -4, "OT", kOT, 8, 0}, {2, "PE  ", -1, "OT", kOT, 7, 0}},
         1},
        {"another work order does not count", {{1, "PE  ", -4, "OT", "000100000051X", 7, 0}}, 0},
        {"a voucher that is no report does not count", {{1, "RM  ", -4, "OT", kOT, 7, 0}}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new database for each case, because IDs start again at 1 and earlier movements would
        // add to the sum.
        TestDatabase base;
        for (const Movimiento& m : c.movimientos) base.exec(inserta(m));
        const QHash<qint64, double> entregado = SaldoAplicable::Entregado(base.conexion(), QString::fromLatin1(kOT));
        EXPECT_DOUBLE_EQ(entregado.value(7), c.entregadoLinea7);
    }
}

TEST(SaldoAplicableTest, TheBalanceIgnoresTheOrderedSignAndNeverGoesBelowZero) {
    const struct {
        // entregado is the positive net figure, not the stock sign: -5 ordered with 0 issued
        // leaves 5, and 5 ordered with 7 issued leaves 0, not -2.
        double pedido, entregado, saldo;
    } casos[] = {{5, 0, 5}, {-5, 0, 5}, {5, 2, 3}, {5, 5, 0}, {5, 7, 0}, {2.5, 1, 1.5}, {0, 0, 0}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(SaldoAplicable::Saldo(c.pedido, c.entregado), c.saldo) << c.pedido << " " << c.entregado;
}

}  // namespace
