#include "platform/ui/dialogs.h"
#include "stock_posting/base_asientos.h"

// The accounting entry of a stock movement as the voucher class prepares it:
// sides and contra reasons per voucher and movement type, articles merged by
// code and accounts, sequence and entry numbers, the merge of single rows
// into a voucher's lines, and the refusals. The returned statements run on a
// real company database.

namespace {

class AsientoStock : public BaseAsientos {
protected:
    // One call's arguments and what it gives back.
    struct Llamada {
        QString motivo = QStringLiteral("CONS");
        QString tc = QStringLiteral("PE");
        QString suc = QStringLiteral("0001");
        QString nro = QStringLiteral("00000007");
        QString letra = QStringLiteral("X");
        QString fecha = QStringLiteral("14/12/2026");
        qint16 tipoMov = 0;
        qint32 soloRegistro = 0;
        qint16 secuencia = 1;
        bool esDebito = true;
        bool error = false;
        QString texto;
    };
    static Llamada llamada(const char* tc = "PE", qint16 tipoMov = 0, qint32 soloRegistro = 0) {
        Llamada l;
        l.tc = QString::fromLatin1(tc);
        l.tipoMov = tipoMov;
        l.soloRegistro = soloRegistro;
        return l;
    }
    // Prepares the entry and runs its statements.
    void genera(ClsCmnCptes& cls, Ui::FlexGrid& g, Llamada& l, bool ejecutar = true) {
        l.texto = cls.GeneraAsientoStock(g, l.motivo, l.tc, l.suc, l.nro, l.letra, l.fecha, l.esDebito, l.tipoMov,
                                         l.soloRegistro, l.secuencia, l.error);
        if (ejecutar && !l.texto.isEmpty()) exec(l.texto);
    }
    // Statements of a returned text.
    static QStringList sentencias(const QString& texto) {
        QStringList s = texto.split(QStringLiteral("\r\n"));
        if (!s.isEmpty() && s.first().isEmpty()) s.removeFirst();
        return s;
    }
};

// With the setting off the routine answers at once, without a query: the
// reasons' table may as well be missing.
TEST_F(AsientoStock, SinAsientosXStockNoHaceNada) {
    setting(QStringLiteral("AsientosXStock"), QStringLiteral("NO"));
    db_->script(QStringLiteral("DROP TABLE V_TA_MotivoStock;"));
    ClsCmnCptes cls;
    auto g = grilla({{{0, "FILTRO"}, {7, "2"}, {38, "100"}}});
    Llamada l = llamada();
    genera(cls, *g, l);
    EXPECT_TRUE(l.texto.isEmpty());
    EXPECT_FALSE(l.error);
    EXPECT_TRUE(lineas().isEmpty());
}

// The contra reason, its side and the column that values the articles, by
// voucher and movement type; types without a stock entry give nothing.
TEST_F(AsientoStock, LadosYValorPorTipo) {
    setting(QStringLiteral("MotivoStockRecepcionOC"), QStringLiteral("RECE"));
    setting(QStringLiteral("MotivoStockRemito"), QStringLiteral("REMI"));
    setting(QStringLiteral("MotivoStockTransferencias"), QStringLiteral("REMI"));
    struct Caso {
        const char* tc;
        qint16 tipoMov;
        const char* grilla;  // the grid's name
        QStringList lineas;  // account, side, amount; empty: no entry
        const char* motivo;  // the reason the caller gets back
    };
    const Caso casos[] = {
        // A consumption report takes from stock: its reason's account is debited.
        {"PE", 0, "MSFlexGrid2", {"5.1.01 D 200", "1.3.01 H 200"}, "CONS"},
        {"IR", 0, "MSFlexGrid2", {"5.1.01 H 200", "1.3.01 D 200"}, "CONS"},
        {"AJN", 0, "MSFlexGrid2", {"5.1.01 D 200", "1.3.01 H 200"}, "CONS"},
        {"AJP", 0, "MSFlexGrid2", {"5.1.01 H 200", "1.3.01 D 200"}, "CONS"},
        // Purchase receipts: the reception reason, at the price without VAT.
        {"RMC", 0, "MSFlexGrid2", {"2.1.05 H 300", "1.3.01 D 300"}, "RECE"},
        {"RM", 5, "MSFlexGrid2", {"2.1.05 H 300", "1.3.01 D 300"}, "RECE"},
        {"RM", 1, "MSFlexGrid2", {"5.2.01 D 200", "1.3.01 H 200"}, "REMI"},
        {"IR", 4, "MSFlexGrid2", {"5.2.01 H 200", "1.3.01 D 200"}, "REMI"},
        // The difference grid keeps the reason it is given and turns the side.
        {"IR", 4, "MSFlexGridDif", {"5.1.01 D 200", "1.3.01 H 200"}, "CONS"},
        // Sales vouchers only as cost of goods sold; purchase invoices never.
        {"FC", 0, "MSFlexGrid2", {}, "CONS"},
        {"TKFC", 0, "MSFlexGrid2", {}, "CONS"},
        {"FCC", 0, "MSFlexGrid2", {}, "CONS"},
        {"FCC", 99, "MSFlexGrid2", {}, "CONS"},
        {"OT", 99, "MSFlexGrid2", {}, "CONS"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tc) + " " + std::to_string(c.tipoMov) + " " + c.grilla);
        exec(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        ClsCmnCptes cls;
        auto g = grilla({{{0, "FILTRO"}, {7, "2"}, {17, "150"}, {38, "100"}}});
        g->setObjectName(QString::fromLatin1(c.grilla));
        Llamada l = llamada(c.tc, c.tipoMov);
        genera(cls, *g, l);
        EXPECT_FALSE(l.error);
        EXPECT_EQ(resumen(), c.lineas);
        EXPECT_EQ(l.motivo.trimmed(), c.motivo);
    }
    EXPECT_TRUE(dialogos_->boxes().empty());
}

// The cost of goods sold of an invoice is entered under a "CMV" voucher of its
// own, which names the invoice as its origin; a credit note turns the sides.
TEST_F(AsientoStock, CostoDeMercaderiaVendida) {
    exec(
        QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, Letras, X_SUC_DEFAULT, X_NRO_DESDE, "
                       "X_NRO_HASTA, X_ULTIMO_NRO) VALUES ('CMV', 1, 'CONTABLE', 'X', 3, 1, 99999999, 25)"));
    exec(
        QStringLiteral("INSERT INTO V_TA_MotivoVta (IdMotivoVta, Descripcion) VALUES ('VTA', 'Ventas'), "
                       "('VSC', 'Ventas sin costo')"));
    exec(
        QStringLiteral("INSERT INTO V_TA_Input_Ventas (IdMotivoVta, COSTO_MERCADERIA) VALUES ('VTA', '4.1.01'), "
                       "('VSC', NULL)"));
    auto g = grilla({{{0, "FILTRO"}, {7, "2"}, {38, "100"}}});
    struct Caso {
        const char* tc;
        QStringList lineas;
    };
    for (const Caso& c : {Caso{"FC", {"4.1.01 D 200", "1.3.01 H 200"}}, Caso{"NC", {"4.1.01 H 200", "1.3.01 D 200"}}}) {
        SCOPED_TRACE(c.tc);
        exec(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        ClsCmnCptes cls;
        Llamada l = llamada(c.tc, 99);
        l.motivo = QStringLiteral("VTA");
        l.suc = QStringLiteral("0003");
        l.nro = QStringLiteral("00000123");
        l.letra = QStringLiteral("A");
        genera(cls, *g, l);
        EXPECT_FALSE(l.error);
        EXPECT_EQ(resumen(), c.lineas);
        EXPECT_EQ(l.tc, "CMV");
        EXPECT_EQ(l.suc + l.nro + l.letra, "000300000025X");
        for (const auto& linea : lineas()) {
            EXPECT_EQ(linea["TC"].toString(), "CMV");
            EXPECT_EQ(linea["NUMERO"].toString(), "00000025");
            EXPECT_EQ(linea["TC_ORIGEN"].toString(), QStringLiteral("%1  ").arg(c.tc));
            EXPECT_EQ(linea["CPTE_ORIGEN"].toString(), "000300000123A");
            EXPECT_EQ(linea["DETALLE"].toString(), "Ventas");
            EXPECT_EQ(linea["CABNOMBRE"].toString(), "VTA");
        }
    }
    // A sales reason without its cost-of-goods account is refused.
    ClsCmnCptes cls;
    Llamada l = llamada("FC", 99);
    l.motivo = QStringLiteral("VSC");
    dialogos_->answer(Ui::vbOK);
    genera(cls, *g, l);
    EXPECT_TRUE(l.texto.isEmpty());
    EXPECT_TRUE(l.error);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_EQ(dialogos_->boxes()[0].text,
              "No se puede generar el asiento de Costo de mercaderia!.. no esta configurada la cuenta");
    EXPECT_EQ(dialogos_->boxes()[0].title, "Aviso al Operador");
    EXPECT_EQ(dialogos_->boxes()[0].icon, Ui::vbInformation);
}

// A whole grid: rows of one article merge, articles of one account make one
// line, an article without account stays out of every line and of the total;
// a cost left blank is the article's own. Each account line takes the next
// sequence number, a zero amount too, though it writes nothing.
TEST_F(AsientoStock, GrillaEnteraFundeArticulosYCuentas) {
    ClsCmnCptes cls;
    auto g = grilla({
        {{0, "FILTRO"}, {7, "2"}, {38, "100"}},
        {{0, "ACEITE"}, {7, "3"}, {38, "50"}},
        {{0, "filtro"}, {7, "1"}, {38, "100"}},
        {{0, "CABLE"}, {7, "4"}},               // the article's cost 310.25
        {{0, "GRASA"}, {7, "5"}, {38, "10"}},   // no inventory account
        {{0, "TALADRO"}, {7, "0"}, {38, "9"}},  // nothing to post
        {},                                     // the grid's empty last line
    });
    Llamada l = llamada();
    genera(cls, *g, l);
    EXPECT_FALSE(l.error);
    ASSERT_TRUE(l.texto.startsWith("\r\nINSERT INTO MV_ASIENTOS (Cuenta,Secuencia,")) << l.texto.toStdString();
    EXPECT_EQ(sentencias(l.texto).size(), 3);
    EXPECT_EQ(resumen(), QStringList({"5.1.01 D 1691", "1.3.01 H 450", "1.3.02 H 1241"}));
    const auto f = lineas();
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0]["SECUENCIA"].toInt(), 1);
    EXPECT_EQ(f[1]["SECUENCIA"].toInt(), 2);
    EXPECT_EQ(f[2]["SECUENCIA"].toInt(), 3);
    EXPECT_EQ(l.secuencia, 5);  // 1.3.04 used number 4
    for (const auto& linea : f) {
        EXPECT_EQ(linea["CABIMPORTE"].toDouble(), 1691);
        EXPECT_EQ(linea["CABCUENTA"].toString(), "5.1.01");
        EXPECT_EQ(linea["NUMERO ASIENTO"].toInt(), 1);
        EXPECT_EQ(linea["MES_OPERATIVO"].toInt(), 12);
        EXPECT_EQ(linea["PERIODO"].toInt(), 2026);
        EXPECT_EQ(linea["TIPO_REG"].toString(), "    ");
        EXPECT_EQ(linea["TC"].toString(), "PE");
        EXPECT_EQ(linea["SUCURSAL"].toString() + linea["NUMERO"].toString() + linea["LETRA"].toString(),
                  "000100000007X");
        EXPECT_EQ(linea["FECHA"].toDateTime().date(), QDate(2026, 12, 14));
        EXPECT_EQ(linea["MONEDA"].toString(), "   1");
        EXPECT_EQ(linea["COTIZACION"].toDouble(), 1);
        EXPECT_EQ(linea["UNEGOCIO"].toString(), "   1");
        EXPECT_EQ(linea["IDCAJAS"].toString(), "   1");
        EXPECT_TRUE(linea["TC_ORIGEN"].isNull());
        EXPECT_FALSE(linea["FECHAHORA_GRABACION"].isNull());
    }
}

// Single rows, as stock posting calls it: row 1 writes the lines and draws
// the number, row 2 adds its amounts to them under the same number.
TEST_F(AsientoStock, FilasSueltasSeSumanALasLineasDelComprobante) {
    ClsCmnCptes cls;
    auto g = grilla({
        {{0, "FILTRO"}, {7, "2"}, {38, "100"}},
        {{0, "ACEITE"}, {7, "3"}, {38, "50"}},
        {{0, "CABLE"}, {7, "1"}, {38, "10"}},
    });
    Llamada fila1 = llamada("PE", 0, 1);
    genera(cls, *g, fila1);
    EXPECT_EQ(resumen(), QStringList({"5.1.01 D 200", "1.3.01 H 200"}));
    Llamada fila2 = llamada("PE", 0, 2);
    genera(cls, *g, fila2);
    const QStringList s = sentencias(fila2.texto);
    ASSERT_EQ(s.size(), 2);
    EXPECT_TRUE(
        s[0].startsWith("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 150 WHERE TC = 'PE  ' AND SUCURSAL = "
                        "'0001' AND NUMERO = '00000007' AND LETRA = 'X' AND CUENTA = '5.1.01' AND "
                        "[DEBE-HABER] = 'D'"))
        << s[0].toStdString();
    EXPECT_TRUE(s[1].startsWith("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 150")) << s[1].toStdString();
    Llamada fila3 = llamada("PE", 0, 3);
    genera(cls, *g, fila3);
    EXPECT_EQ(resumen(), QStringList({"5.1.01 D 360", "1.3.01 H 350", "1.3.02 H 10"}));
    for (const auto& linea : lineas()) EXPECT_EQ(linea["NUMERO ASIENTO"].toInt(), 1);
    EXPECT_FALSE(fila1.error || fila2.error || fila3.error);

    // A new instance whose first call names row 2 draws a number of its own
    // (never 0), past the entry above.
    ClsCmnCptes otra;
    Llamada otra2 = llamada("PE", 0, 2);
    otra2.nro = QStringLiteral("00000008");
    genera(otra, *g, otra2);
    for (const auto& linea : lineas(QStringLiteral("NUMERO = '00000008'")))
        EXPECT_EQ(linea["NUMERO ASIENTO"].toInt(), 2);
    EXPECT_EQ(lineas(QStringLiteral("NUMERO = '00000008'")).size(), 2);
}

// Entry numbers: the general journal or the type's sub-journal, past the
// administration database's entries and the company's lines; a second voucher
// prepared before the first one runs takes the next number; a voucher that
// already has an entry is refused and the number stays.
TEST_F(AsientoStock, NumerosDeAsiento) {
    const QString general = QString(QChar(255)) + QStringLiteral("RS");
    exec(QStringLiteral("INSERT INTO @ADMIN_MV_ASIENTOS ([NUMERO ASIENTO], MES_OPERATIVO, TIPO_REG, PERIODO) VALUES "
                        "(41, 12, '%1', 2026), (7, 12, 'ST', 2026), (90, 11, '%1', 2026)")
             .arg(general));
    auto g = grilla({{{0, "FILTRO"}, {7, "2"}, {38, "100"}}});
    ClsCmnCptes cls;
    Llamada primera = llamada();
    genera(cls, *g, primera, false);
    Llamada segunda = llamada();
    segunda.nro = QStringLiteral("00000008");
    genera(cls, *g, segunda, false);
    exec(primera.texto);
    exec(segunda.texto);
    EXPECT_EQ(valor("SELECT MAX([Numero Asiento]) FROM MV_ASIENTOS WHERE NUMERO = '00000007'").toInt(), 42);
    EXPECT_EQ(valor("SELECT MIN([Numero Asiento]) FROM MV_ASIENTOS WHERE NUMERO = '00000008'").toInt(), 43);
    EXPECT_EQ(cls.ultimoAsiento(), 43);

    // The same voucher again: refused, nothing prepared, the number stays.
    Llamada repetida = llamada();
    dialogos_->answer(Ui::vbOK);
    genera(cls, *g, repetida);
    EXPECT_TRUE(repetida.texto.isEmpty());
    EXPECT_TRUE(repetida.error);
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_EQ(dialogos_->boxes()[0].text, "El comprobante ya ha Sido Cargado. Asiento 12 - 000042");
    EXPECT_EQ(cls.ultimoAsiento(), 43);

    // A type with its sub-journal is numbered in that series and says so.
    exec(QStringLiteral("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('ST', 'Stock')"));
    exec(QStringLiteral("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('PE', 'ST')"));
    ClsCmnCptes otra;
    Llamada conSubdiario = llamada();
    conSubdiario.nro = QStringLiteral("00000009");
    genera(otra, *g, conSubdiario);
    for (const auto& linea : lineas(QStringLiteral("NUMERO = '00000009'"))) {
        EXPECT_EQ(linea["NUMERO ASIENTO"].toInt(), 8);
        EXPECT_EQ(linea["TIPO_REG"].toString(), "ST");
    }
}

// An entry that cannot be written whole is refused with a message naming
// what is missing, and the caller is told through the error flag.
TEST_F(AsientoStock, RechazosConMensaje) {
    struct Caso {
        const char* nombre;
        std::function<void(AsientoStock&, Llamada&)> prepara;
        const char* mensaje;  // a part of the message
    };
    const Caso casos[] = {
        {"motivo inexistente", [](AsientoStock&, Llamada& l) { l.motivo = QStringLiteral("XX"); },
         "el motivo de stock XX no existe"},
        {"sin motivo", [](AsientoStock&, Llamada& l) { l.motivo = QStringLiteral("  "); },
         "no se informó el motivo de stock"},
        {"motivo sin cuenta", [](AsientoStock&, Llamada& l) { l.motivo = QStringLiteral("SINC"); },
         "el motivo de stock SINC (Sin cuenta) no tiene cuenta contable"},
        {"importes que no balancean", [](AsientoStock&, Llamada& l) { l.soloRegistro = 2; },
         "suman -300 y el asiento no balancea"},
    };
    auto g = grilla({{{0, "FILTRO"}, {7, "2"}, {38, "100"}}, {{0, "CABLE"}, {7, "-3"}, {38, "100"}}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos_->clear();
        dialogos_->answer(Ui::vbOK);
        ClsCmnCptes cls;
        Llamada l = llamada();
        c.prepara(*this, l);
        genera(cls, *g, l);
        EXPECT_TRUE(l.texto.isEmpty());
        EXPECT_TRUE(l.error);
        ASSERT_EQ(dialogos_->boxes().size(), 1u);
        EXPECT_TRUE(dialogos_->boxes()[0].text.contains(QString::fromUtf8(c.mensaje)))
            << dialogos_->boxes()[0].text.toStdString();
        EXPECT_EQ(dialogos_->boxes()[0].title, "Aviso al Operador");
    }
    // A register type that cannot be read: the reporter's box, then the refusal.
    db_->script(QStringLiteral("DROP TABLE MA_SUBDIARIOSCOMPROBANTES;"));
    dialogos_->clear();
    dialogos_->answers({Ui::vbAbort, Ui::vbOK});
    ClsCmnCptes cls;
    Llamada l = llamada();
    genera(cls, *g, l);
    EXPECT_TRUE(l.texto.isEmpty());
    EXPECT_TRUE(l.error);
    ASSERT_EQ(dialogos_->boxes().size(), 2u);
    EXPECT_EQ(dialogos_->boxes()[1].text,
              QStringLiteral("No se ha informado El Tipo de Registro que generará el Asiento, corrija esto desde "
                             "configuración y vuelva a intentarlo"));
    EXPECT_TRUE(lineas().isEmpty());
}

// Texts read from the database or the session reach the statements as
// literals: an apostrophe in a description or a user name is stored as it
// is; a reason code loses its apostrophes before the look-up. A blank cash
// box and a business unit reading "Null" store Null.
TEST_F(AsientoStock, TextosYNulos) {
    gUsuarioLogeado = QStringLiteral("O'Neil");
    gIdCaja = QStringLiteral("  ");
    gUnidadNegocio = QStringLiteral("nUlL");
    ClsCmnCptes cls;
    auto g = grilla({{{0, "FILTRO"}, {7, "1"}, {38, "100"}}});
    Llamada l = llamada();
    l.motivo = QStringLiteral("CO'NS");
    genera(cls, *g, l);
    EXPECT_EQ(l.motivo, "CONS");
    const auto f = lineas();
    ASSERT_EQ(f.size(), 2);
    for (const auto& linea : f) {
        EXPECT_EQ(linea["DETALLE"].toString(), "Consumo d'obra");
        EXPECT_EQ(linea["USUARIO_LOGEADO"].toString(), "O'Neil");
        EXPECT_EQ(linea["CABNOMBRE"].toString(), "CONS");
        EXPECT_TRUE(linea["IDCAJAS"].isNull());
        EXPECT_TRUE(linea["UNEGOCIO"].isNull());
    }
}

}  // namespace
