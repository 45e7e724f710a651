// Purchase requests made from the basket on a real database: the request
// number (branch from the voucher books, next number of the branch), the
// header, the lines that qualify, and a header the database keeps refusing.
#include "borrador_fixture.h"
#include "platform/ui/dialogs.h"

namespace {

class SolicitudTest : public BorradorTest {
protected:
    void SetUp() override {
        BorradorTest::SetUp();
        gUsuarioLogeado = QStringLiteral("ANA");
        gUnidadNegocio = QStringLiteral("   1");
    }
    void TearDown() override {
        gUsuarioLogeado.clear();
        gUnidadNegocio.clear();
        BorradorTest::TearDown();
    }
    QVariant valor(const QString& sql) { return base().valor(sql); }
    QString detalle() {
        return valor(QStringLiteral(
                         "SELECT group_concat(x, ';') FROM (SELECT NROSOLICITUD || '|' || IDARTICULO || '|' || DESCRIPCION"
                         " || '|' || UNIMED || '|' || CANTIDAD || '|' || ESTADO || '|' || USUARIO || '|' || SECUENCIA"
                         " || '|' || CLIENTE || '|' || OT || '|' || PRECIO AS x FROM SOLICITUDCPRADET ORDER BY SECUENCIA)"))
            .toString();
    }
};

TEST_F(SolicitudTest, TheFirstRequestOfABranchWithItsQualifyingLines) {
    FrmConsArticulos& w = abre();
    const char* datos[][3] = {{"4711", "2.5", "UN"}, {"B2", "0", "RL"}, {"S4", "-1", "UN"}, {"4711", "1", "CJ"}};
    for (const auto& l : datos) inserta(w, QString::fromLatin1(l[0]), QString::fromLatin1(l[1]), QString::fromLatin1(l[2]));
    // A line whose code was emptied keeps its row number out of the request.
    w.MSFlexGrid2->setTextMatrix(3, 0, QString());
    w.MSFlexGrid2->setTextMatrix(3, 7, QStringLiteral("3"));
    escribe(w, "DETALLE", QStringLiteral("  urgente p/ l'obra "));
    dialogos->answer(Ui::vbOK);
    pulsa(w, "CmdSolicitudCpra");

    ASSERT_EQ(dialogos->texts(),
              QStringList{"Se ha generado la Solicitud de Compra nro: 000100000001X\r\n-Puede realizar el seguimiento de "
                          "su estado desde la opcion Solicitud de Compra!"});
    EXPECT_EQ(dialogos->boxes()[0].style, Ui::vbOKOnly);
    EXPECT_EQ(valor(QStringLiteral("SELECT NROSOLICITUD || '|' || USUARIO || '|' || COMENTARIO || '|' || PROVEEDORSUG"
                                   " || '|' || UNEGOCIO || '|' || Modo FROM SOLICITUDCPRA"))
                  .toString(),
              "000100000001X|ANA|urgente p/ l'obra||   1|Desde Ventas");
    // The dates are stored as dates, both taken from the server's clock.
    EXPECT_TRUE(valor(QStringLiteral("SELECT FECHACARGA GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] *'"
                                     " AND FECHACOMPROMETIDO >= FECHACARGA FROM SOLICITUDCPRA"))
                    .toBool());
    const QString p25 = QString(21, u' ');
    EXPECT_EQ(detalle(), QString("000100000001X|" + p25 + "4711|Filtro|UN  |2.5|1|ANA|1|||0;000100000001X|" + p25 +
                                 "4711|Filtro|CJ  |1|1|ANA|4|||0"))
        << detalle().toStdString();
    // The basket, the name and the notes stay.
    EXPECT_EQ(lineas(w, {0}).size(), 3);
    EXPECT_EQ(campo(w, "DETALLE"), "  urgente p/ l'obra ");
}

TEST_F(SolicitudTest, TheNextNumberOfTheBranchAndAHeaderWithoutLines) {
    base().exec(QStringLiteral("INSERT INTO SOLICITUDCPRA (NROSOLICITUD) VALUES ('000100000041X'), ('000200000090X')"));
    FrmConsArticulos& w = abre();
    QString sucursal, numero, letra;
    w.AsignaNroComprobanteSC(sucursal, numero, letra);
    EXPECT_EQ(sucursal + numero + letra, "000100000042X");
    // Without any line worth requesting the header alone is stored, silently.
    inserta(w, QStringLiteral("4711"), QStringLiteral("0"));
    pulsa(w, "CmdSolicitudCpra");
    EXPECT_TRUE(dialogos->boxes().empty());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDCPRA WHERE NROSOLICITUD = '000100000042X'")).toInt(), 1);
    EXPECT_EQ(detalle(), "");
}

TEST_F(SolicitudTest, TheBranchComesFromTheFirstTypeThatGivesOne) {
    base().exec(QStringLiteral(
        "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, Letras, X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO) VALUES"
        " ('FC  ', 1, 'X', 3, 1, 10, 10), ('RM  ', 1, 'X', 7, 1, 99999999, 5)"));
    FrmConsArticulos& w = abre();
    // Every book of "FC" is full: the numbering says so, and "RM" gives the branch.
    dialogos->answer(Ui::vbOK);
    QString sucursal, numero, letra;
    w.AsignaNroComprobanteSC(sucursal, numero, letra);
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_TRUE(dialogos->texts()[0].startsWith("Todos los talonarios del comprobante FC"));
    EXPECT_EQ(sucursal + numero + letra, "000700000001X");

    // A usable "FC" book gives its own branch.
    base().exec(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 4 WHERE CODIGO = 'FC'"));
    w.AsignaNroComprobanteSC(sucursal, numero, letra);
    EXPECT_EQ(sucursal, "0003");
}

TEST_F(SolicitudTest, AHeaderRefusedSixTimesShowsTheErrorOnce) {
    base().script(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON SOLICITUDCPRA"
                               " BEGIN SELECT RAISE(ABORT, 'solicitud rechazada'); END"));
    FrmConsArticulos& w = abre();
    inserta(w, QStringLiteral("4711"), QStringLiteral("1"));
    dialogos->answer(Ui::vbOK);
    pulsa(w, "CmdSolicitudCpra");
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_TRUE(dialogos->texts()[0].contains("solicitud rechazada"));
    EXPECT_EQ(dialogos->boxes()[0].style, Ui::vbOKOnly);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDCPRADET")).toInt(), 0);
}

}  // namespace
