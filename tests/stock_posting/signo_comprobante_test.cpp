#include "base_stock.h"
#include "platform/ui/dialogs.h"

// The sign of a voucher type: its ES column, else the fixed code lists; the
// VAT-book sign from Signo, else the lists and the side of the type.

namespace {

class SignoComprobante : public BaseStock {
protected:
    void tipo(const QString& codigo, const QString& es, const QString& signo, const QString& sistema,
              const QString& debeHaber) {
        const auto lit = [](const QString& v) { return v.isNull() ? QStringLiteral("NULL") : QString("'" + v + "'"); };
        exec(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES, Signo, DebeHaber) VALUES "
                            "('%1', 1, %2, %3, %4, %5)")
                 .arg(codigo, lit(sistema), lit(es), signo.isNull() ? QStringLiteral("NULL") : signo, lit(debeHaber)));
    }
};

TEST_F(SignoComprobante, CasosDeStockYLibroIVA) {
    exec(QStringLiteral("DELETE FROM V_TA_CPTE"));
    const QString N;  // Null
    tipo("PE  ", N, N, "STOCK", N);
    tipo("PX  ", "s", N, "STOCK", N);
    tipo("IX  ", "E", N, "STOCK", N);
    tipo("ND  ", N, N, "Ventas", "D");
    tipo("NC  ", N, "-1", "Ventas", "H");
    tipo("NCC ", N, N, "Compras", "D");
    tipo("RM  ", N, "0", "Ventas", "D");
    tipo("TK  ", "S", N, "Ventas", "D");
    tipo("XV  ", N, N, "Ventas", "H");
    tipo("XC  ", N, N, "Compras", "D");
    tipo("XO  ", N, N, "Compras", "H");
    // A second book of the same type: the first row counts.
    exec(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, ES) VALUES ('PX  ', 2, 'E')"));

    struct Caso {
        const char* tc;
        bool libroIVA;
        bool debitoProveedor;
        int signo;
    } casos[] = {
        {"PE", false, false, 1},                              // ES Null and in no list
        {"PX", false, false, -1},                             // "s" in lower case
        {"IX", false, false, 1},   {"ND", false, false, -1},  // the list
        {"ND  ", false, false, 1},                            // with blanks: found, but in no list
        {"NC", false, false, 1},                              // the stock list
        {"NC", true, false, -1},                              // the stored Signo
        {"NCC", true, false, -1},                             // no Signo: the list
        {"RM", true, false, 1},                               // a stored Signo of 0
        {"RM", false, false, -1},  {"TK", false, false, -1},  // ES decides
        {"TK", true, false, 1},    {"ND", true, false, 1},
        {"ND", true, true, -1},    {"XV", true, false, -1},  // sales on the credit side
        {"XC", true, false, -1},                             // purchases on the debit side
        {"XO", true, false, 1},
    };
    for (const Caso& c : casos) {
        ClsCmnCptes cls;
        cls.DebitoProveedor = c.debitoProveedor;
        EXPECT_EQ(cls.ObtieneSignoComprobante(c.tc, c.libroIVA), c.signo) << c.tc << " " << c.libroIVA;
    }
}

TEST_F(SignoComprobante, TipoInexistente) {
    dialogos_->answer(Ui::vbOK);
    EXPECT_EQ(ClsCmnCptes().ObtieneSignoComprobante("ZZ", false), 0);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_EQ(dialogos_->boxes()[0].text, "El Tipo de Comprobante informado no existe en la tabla de comprobantes");
    EXPECT_EQ(dialogos_->boxes()[0].title, "Aviso al operador!!!");

    // A posting of a type without a row: the message, then every movement
    // is an exit.
    dialogos_->answer(Ui::vbOK);
    auto g = grilla({{{0, "FILTRO"}, {5, "UN"}, {7, "2"}, {19, "0"}, {20, "0"}}});
    auto a = argumentosParte();
    a.TC = QStringLiteral("ZZ");
    ClsCmnCptes().ActualizaStock(*g, a);
    EXPECT_FALSE(a.HayError);
    EXPECT_EQ(valor("SELECT Cantidad FROM V_MV_STOCK WHERE TC = 'ZZ'").toDouble(), -2);
}

}  // namespace
