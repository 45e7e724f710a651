/*
 * Covers the voucher load as a whole: what it hands back to its caller, which tables it reads,
 * when it rewrites stored lines, how it reacts to errors, and how it fills the task, article and
 * other-concept grids. Most tests insert rows, call diseña and carga, and then look at the grids,
 * the returned values and the dialogs recorded by the script. Answers must be queued before the
 * load that opens the dialog. idReparto and letra go into the load and may come back changed, so
 * tests that load more than once reset them where it matters. The last test calls ClsCmnCptes
 * directly on the demo database.
 */
#include "carga_comprobante_fixture.h"

namespace {

const QString kId = QStringLiteral("000100000010A");

// ---- Contract, settings and queries ---------------------------------------

TEST_F(CargaComprobanteTest, DevuelveCabeceraRepartoYLetraDestino) {
    diseña(QStringLiteral("FC"));
    cabecera(QStringLiteral("RM"), kId, {{"IdReparto", "-1"}, {"CUENTA", "'1000012'"}});
    linea(QStringLiteral("RM"), kId, QStringLiteral("A1"), 2);
    devolverCabecera = true;
    // The passed run is read before it is overwritten: -98 turns the sign of the quantities, and
    // afterwards the variable holds the -1 of the header.
    idReparto = -98;
    destino = QStringLiteral("FC");
    carga(QStringLiteral("RM"), kId);
    // The caller gets the header on its first row, the run, and the letter "A".
    ASSERT_TRUE(cabeceraDevuelta);
    EXPECT_EQ(cabeceraDevuelta->Fields(QStringLiteral("CUENTA")).toString(), QStringLiteral("1000012"));
    EXPECT_EQ(idReparto, -1);
    EXPECT_EQ(letra, QStringLiteral("A"));
    EXPECT_EQ(articulos.Rows(), 3);
    // Opposite sign from -98: a line of 2 with nothing applied shows -2.
    EXPECT_EQ(celda(1, 7), QStringLiteral("-2"));
}

TEST_F(CargaComprobanteTest, LetraDestinoSoloParaFacturasDePedidos) {
    // An order gets the letter A for targets FP and FC and none for a credit note or an empty
    // target. A delivery note gets none for FP here, although the test above shows that it does
    // for FC.
    struct {
        const char* tc;
        const char* destino;
        const char* letra;
    } casos[] = {{"NP", "FP", "A"}, {"RM", "FP", ""}, {"NP", "FC", "A"}, {"NP", "", ""}, {"NP", "NC", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tc) + " -> " + c.destino);
        // The cases share one id, so the header of the previous case has to go before the next one
        // is written.
        exec(QStringLiteral("DELETE FROM V_MV_CPTE"));
        cabecera(QString::fromLatin1(c.tc), kId);
        // The load leaves the letter alone when it has none to give. Without clearing it, the A of
        // the first case would still be there in the second.
        letra.clear();
        destino = QString::fromLatin1(c.destino);
        diseña(QStringLiteral("FC"));
        carga(QString::fromLatin1(c.tc), kId);
        EXPECT_EQ(letra, QString::fromLatin1(c.letra));
    }
}

TEST_F(CargaComprobanteTest, CompraLeeTablasCConCuentaYDejaElReparto) {
    diseña(QStringLiteral("FCC"));
    cabecera(QStringLiteral("FCC"), kId, {{"CUENTA", "'PROV1'"}, {"IdReparto", "7"}}, true);
    linea(QStringLiteral("FCC"), kId, QStringLiteral("A1"), 3, {{"CUENTA", "'PROV1'"}, {"IdComplemento", "4"}}, true);
    // Same type and number as the line above but another account. Only the account tells the two
    // suppliers' vouchers apart, so this line would load too if the filter were missing.
    linea(QStringLiteral("FCC"), kId, QStringLiteral("B2"), 5, {{"CUENTA", "'OTRO'"}}, true);
    compras = true;
    proveedor = QStringLiteral("PROV1");
    idReparto = 12;
    carga(QStringLiteral("FCC"), kId);
    // Only the supplier's line, whatever its complement; the purchases
    // system keeps the run as passed.
    EXPECT_EQ(articulos.Rows(), 3);
    EXPECT_EQ(celda(1, 0), QStringLiteral("A1"));
    // Still the 12 that was passed, not the 7 stored in the header.
    EXPECT_EQ(idReparto, 12);
}

TEST_F(CargaComprobanteTest, ValorDeTextoSeQuedaLiteral) {
    // An apostrophe in a passed value cannot change the statements.
    const QString id = QStringLiteral("0001' OR 'a'='a");
    cabecera(QStringLiteral("NP"), id);
    // This line belongs to another voucher. If the quotes in the id were read as SQL, the
    // condition would hold for any row and A1 would turn up in the grid.
    linea(QStringLiteral("NP"), kId, QStringLiteral("A1"), 1);
    diseña(QStringLiteral("FC"));
    destino = QStringLiteral("FC' OR '1'='1");
    carga(QStringLiteral("NP"), id);
    // Heading and empty row only, so no line was found. The absence of dialogs shows that the
    // statements also ran without an error.
    EXPECT_EQ(articulos.Rows(), 2);
    EXPECT_TRUE(scriptedDialogs().boxes().empty());
}

TEST_F(CargaComprobanteTest, PedidosDeSucursal9999CorrigenImpuestosYPrecios) {
    setting(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    setting(QStringLiteral("CONDIVA"), QStringLiteral("1"));
    // A1 has taxes in the master and 0 on its lines, which is the gap the load has to fill for
    // branch 9999.
    articulo(QStringLiteral("A1"), {{"Impuestos", "3"}});
    articulo(QStringLiteral("B2"));
    const QString id9999 = QStringLiteral("999900000001A");
    // Both vouchers get identical lines, so whatever differs after the loads is due to the branch
    // in the first four digits of the id.
    for (const QString& id : {id9999, kId}) {
        cabecera(QStringLiteral("NP"), id, {{"CondicionIva", "'1'"}});
        // Taxes from the master; final price with VAT when the stored price has none.
        linea(QStringLiteral("NP"), id, QStringLiteral("A1"), 2,
              {{"Impuestos", "0"}, {"Importe", "100"}, {"IMPORTE_S_IVA", "100"}, {"AlicIVA", "21"}, {"Exento", "0"}});
        // An amount that differs from the one without VAT keeps both.
        linea(QStringLiteral("NP"), id, QStringLiteral("B2"), 1,
              {{"Importe", "121"}, {"IMPORTE_S_IVA", "100"}, {"AlicIVA", "21"}, {"Exento", "0"}});
        // An exempt line keeps its amounts.
        linea(QStringLiteral("NP"), id, QStringLiteral("B2"), 1,
              {{"Importe", "50"}, {"IMPORTE_S_IVA", "50"}, {"AlicIVA", "21"}, {"Exento", "1"}});
    }
    diseña(QStringLiteral("FC"));
    carga(QStringLiteral("NP"), id9999);
    // Reads the stored row back, not the grid, because the load changes the table itself. It takes
    // the article's row with the lowest id, so for B2 it sees the line inserted first and the
    // exempt one needs its own query below.
    const auto fila = [&](const QString& id, const char* art, const char* col) {
        return valor(QStringLiteral("SELECT %1 FROM V_MV_CpteInsumos WHERE IDCOMPROBANTE = '%2' AND IdArticulo = '%3' "
                                    "ORDER BY id LIMIT 1")
                         .arg(QLatin1String(col), id, QLatin1String(art)))
            .toDouble();
    };
    // Taxes come from the master. The price equals the one without VAT, so 21% is added, 100 x
    // 1.21 = 121, and the total follows as 2 x 121 = 242.
    EXPECT_EQ(fila(id9999, "A1", "Impuestos"), 3);
    EXPECT_EQ(fila(id9999, "A1", "Importe"), 121);
    EXPECT_EQ(fila(id9999, "A1", "Total"), 242);
    // Stays at 121: it already differs from the 100 without VAT, and adding the rate again would
    // give 146.41.
    EXPECT_EQ(fila(id9999, "B2", "Importe"), 121);
    EXPECT_EQ(valor(QStringLiteral("SELECT Importe FROM V_MV_CpteInsumos WHERE IDCOMPROBANTE = '%1' AND Exento = 1")
                        .arg(id9999))
                  .toDouble(),
              50);
    // The loaded line shows the rewritten price with the configured decimals.
    EXPECT_EQ(celda(1, 14), QStringLiteral("121,00"));
    // Another branch is loaded as stored.
    diseña(QStringLiteral("FC"));
    carga(QStringLiteral("NP"), kId);
    // The same line under branch 0001 keeps its 0 taxes and its price of 100, so the load did not
    // write to it.
    EXPECT_EQ(fila(kId, "A1", "Impuestos"), 0);
    EXPECT_EQ(fila(kId, "A1", "Importe"), 100);
}

TEST_F(CargaComprobanteTest, ErrorPreguntaYSalirDejaLoCargado) {
    diseña(QStringLiteral("FC"));
    // A voucher without header: reading its run fails; the operator leaves.
    linea(QStringLiteral("FC"), kId, QStringLiteral("A1"), 1);
    devolverCabecera = true;
    // Abort ends the load at the point of the error, whereas the ignore answer used in the line
    // tests goes on with the rest.
    scriptedDialogs().answer(Ui::vbAbort);
    carga(QStringLiteral("FC"), kId);
    ASSERT_EQ(scriptedDialogs().boxes().size(), 1u);
    EXPECT_TRUE(scriptedDialogs().boxes()[0].title.contains(QStringLiteral("AsignarDatosPresupuesto")));
    // The header was asked for but is not handed back, and the stored line does not reach the
    // grid, which keeps its two starting rows.
    EXPECT_FALSE(cabeceraDevuelta);
    EXPECT_EQ(articulos.Rows(), 2);
}

// ---- Tasks --------------------------------------------------------------------

TEST_F(CargaComprobanteTest, TareasConHorasImportesYFechas) {
    cabecera(QStringLiteral("OT"), kId, {{"Cotizacion", "3"}});
    // Several texts carry outer blanks on purpose: the code, description and technician are
    // trimmed on loading, while the presentation date is expected with its blanks.
    inserta(QStringLiteral("V_MV_CPTETAREAS"),
            {{"TC", "'OT'"},
             {"IDCOMPROBANTE", lit(kId)},
             {"IDTAREA", "' T1 '"},
             {"Descripcion", "' Cambio '"},
             {"Horas", "90"},
             {"ValorHora", "10"},
             {"valorHora_S_Iva", "8.5"},
             {"Total", "15"},
             {"FHPRESENTACION", "' 01/02/26 '"},
             {"Usuario", "'ana'"},
             {"Prioridad", "'2 alta'"},
             {"IdTecnico", "' T9'"}},
            {});
    diseña(QStringLiteral("OT"));
    carga(QStringLiteral("OT"), kId);
    ASSERT_EQ(tareas.Rows(), 3);
    EXPECT_EQ(tareas.TextMatrix(1, 0), QStringLiteral("T1"));
    EXPECT_EQ(tareas.TextMatrix(1, 11), QStringLiteral("T1"));
    EXPECT_EQ(tareas.TextMatrix(1, 1), QStringLiteral("Cambio"));
    // Horas holds minutes: 90 becomes 01:30 with the usual separator, and 90 / 60 = 1.50 once the
    // separator is a point.
    EXPECT_EQ(tareas.TextMatrix(1, 2), QStringLiteral("01:30"));
    EXPECT_EQ(tareas.TextMatrix(1, 3), QStringLiteral("10,00"));
    EXPECT_EQ(tareas.TextMatrix(1, 6), QStringLiteral("8,50"));
    EXPECT_EQ(tareas.TextMatrix(1, 10), QStringLiteral("T9"));
    // Only the leading digit of the stored text 2 alta is expected.
    EXPECT_EQ(tareas.TextMatrix(1, 15), QStringLiteral("2"));
    EXPECT_EQ(tareas.TextMatrix(1, 16), QStringLiteral("0"));
    EXPECT_EQ(tareas.TextMatrix(1, 17), QStringLiteral(" 01/02/26 "));
    EXPECT_EQ(tareas.TextMatrix(2, 0), QString());

    // Converted amounts; a second load goes into the empty last row; the
    // separator "." gives decimal hours.
    ModGlobal::LeeSeparadorHora = [] { return QStringLiteral("."); };
    // The header's rate is 3, so the hourly value 10 becomes 30,00 and the total 15 becomes 45,00.
    convertir = true;
    carga(QStringLiteral("OT"), kId);
    // The grid was not laid out again: the second task takes row 2, which was empty, and a new
    // empty row follows it.
    ASSERT_EQ(tareas.Rows(), 4);
    EXPECT_EQ(tareas.TextMatrix(2, 3), QStringLiteral("30,00"));
    EXPECT_EQ(tareas.TextMatrix(2, 4), QStringLiteral("45,00"));
    EXPECT_EQ(tareas.TextMatrix(2, 2), QStringLiteral("1.50"));
}

TEST_F(CargaComprobanteTest, TareasDeCompraSoloCodigosYImportes) {
    cabecera(QStringLiteral("FCC"), kId, {{"CUENTA", "'P1'"}}, true);
    // The technician and issue date are filled in on purpose, so that the empty cells checked
    // below show a load that leaves them out and not a lack of data.
    inserta(QStringLiteral("C_MV_CPTETAREAS"),
            {{"TC", "'FCC'"},
             {"IDCOMPROBANTE", lit(kId)},
             {"CUENTA", "'P1'"},
             {"IDTAREA", "'T1'"},
             {"Horas", "60"},
             {"IdTecnico", "'T9'"},
             {"FHEMISION", "'x'"}},
            {});
    diseña(QStringLiteral("FCC"));
    compras = true;
    proveedor = QStringLiteral("P1");
    carga(QStringLiteral("FCC"), kId);
    ASSERT_EQ(tareas.Rows(), 3);
    EXPECT_EQ(tareas.TextMatrix(1, 11), QStringLiteral("T1"));
    for (int col : {7, 8, 9, 10, 12, 13, 15, 16, 17, 18, 19, 20})
        EXPECT_EQ(tareas.TextMatrix(1, col), QString()) << col;
}

TEST_F(CargaComprobanteTest, SinRegistrosLasGrillasQuedanComoElDiseño) {
    cabecera(QStringLiteral("FC"), kId);
    diseña(QStringLiteral("FC"));
    carga(QStringLiteral("FC"), kId);
    // Two rows are the heading and one empty row, the state in which the other tests count from
    // row 1.
    EXPECT_EQ(tareas.Rows(), 2);
    EXPECT_EQ(articulos.Rows(), 2);
    EXPECT_EQ(otros.Rows(), 2);
}

// ---- Article-line loop: line limit and several sheets ---------------------

TEST_F(CargaComprobanteTest, LimiteDeLineasYAvisoDeHojas) {
    // Sheets are the lines divided by the limit, rounded up: 10 / 4 gives 3 and 8 / 4 gives
    // exactly 2. Four lines fit on one sheet and raise no warning. A limit of 0 and a missing
    // printer row both mean no limit. When there are too many lines, the grid takes those of the
    // first sheet only.
    struct {
        int lineas;
        const char* limite;  // "" : no printer row
        int cargadas;
        const char* aviso;  // "" : none
    } casos[] = {
        {10, "4", 4,
         "Recuerde que para facturar este pedido completo necesita 3 Hojas (El sistema tiene configurado 4 por hoja)"},
        {8, "4", 4,
         "Recuerde que para facturar este pedido completo necesita 2 Hojas (El sistema tiene configurado 4 por hoja)"},
        {4, "4", 4, ""},
        {6, "0", 6, ""},
        {6, "", 6, ""},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lineas);
        const QString id = QStringLiteral("00010000%1A").arg(++n, 4, 10, QLatin1Char('0'));
        cabecera(QStringLiteral("NP"), id, {{"CUENTA", "'C1'"}});
        for (int i = 0; i < c.lineas; ++i) linea(QStringLiteral("NP"), id, QStringLiteral("A%1").arg(i), 1);
        // Removes the limit of the previous case; the case with an empty limit depends on finding
        // no row at all.
        exec(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
        if (*c.limite)
            exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('FC', 'B', %1)")
                     .arg(QLatin1String(c.limite)));
        // Forgets the boxes of the previous case, since the checks below count them from zero.
        scriptedDialogs().clear();
        if (*c.aviso) scriptedDialogs().answer(Ui::vbOK);
        diseña(QStringLiteral("FC"));
        // Target and letter pick the printer row, so they must match the FC and B inserted above
        // or the limit would not be found.
        destino = QStringLiteral("FC");
        letra = QStringLiteral("B");
        // A leftover value that the load has to clear: cases without a warning expect an empty
        // customer, and those with one expect the customer of this order.
        nppCliente = QStringLiteral("viejo");
        carga(QStringLiteral("NP"), id);
        // Loaded lines plus heading and empty row: with 10 lines and a limit of 4 the grid has 6
        // rows.
        EXPECT_EQ(articulos.Rows(), c.cargadas + 2);
        EXPECT_EQ(articulos.TextMatrix(c.cargadas + 1, 0), QString());
        if (*c.aviso) {
            ASSERT_EQ(scriptedDialogs().boxes().size(), 1u);
            EXPECT_EQ(scriptedDialogs().boxes()[0].text, QString::fromUtf8(c.aviso));
            EXPECT_EQ(scriptedDialogs().boxes()[0].title, QStringLiteral("Aviso al operador"));
            EXPECT_EQ(scriptedDialogs().boxes()[0].icon, Ui::vbInformation);
            EXPECT_EQ(nppCliente, QStringLiteral("C1"));
            EXPECT_EQ(nppCpte, id);
        } else {
            EXPECT_TRUE(scriptedDialogs().boxes().empty());
            EXPECT_EQ(nppCliente, QString());
        }
    }
}

TEST_F(CargaComprobanteTest, LineasRecepcion999SeSaltanSoloConAviso) {
    exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('FC', 'A', 2)"));
    cabecera(QStringLiteral("NP"), kId, {{"CUENTA", "'C1'"}});
    // The marked line comes first, so it would take row 1 if it were loaded. If it merely counted,
    // the limit of 2 would be used up before C3.
    linea(QStringLiteral("NP"), kId, QStringLiteral("A1"), 1, {{"Recepcion", "-999"}});
    linea(QStringLiteral("NP"), kId, QStringLiteral("B2"), 1);
    linea(QStringLiteral("NP"), kId, QStringLiteral("C3"), 1);
    diseña(QStringLiteral("FC"));
    destino = QStringLiteral("FC");
    letra = QStringLiteral("A");
    scriptedDialogs().answer(Ui::vbOK);
    carga(QStringLiteral("NP"), kId);
    // With the warning the marked line neither loads nor counts.
    EXPECT_EQ(celda(1, 0), QStringLiteral("B2"));
    EXPECT_EQ(celda(2, 0), QStringLiteral("C3"));
    // Without it (no limit) the marked line loads.
    diseña(QStringLiteral("FC"));
    // Without target and letter no printer row applies, so there is no limit and the three lines
    // load, giving 5 rows.
    destino.clear();
    letra.clear();
    carga(QStringLiteral("NP"), kId);
    EXPECT_EQ(celda(1, 0), QStringLiteral("A1"));
    EXPECT_EQ(articulos.Rows(), 5);
}

TEST_F(CargaComprobanteTest, EntregasPendientesSaltaArticulosYaEnLaGrilla) {
    // The program alone causes the skip here; unlike the run of -1 in the line tests, the header
    // needs no special value.
    ModGlobal::setProgramaEnCurso(CargaComprobante::ProgramaEntregasPendientes());
    cabecera(QStringLiteral("FC"), kId);
    linea(QStringLiteral("FC"), kId, QStringLiteral("A1"), 1);
    linea(QStringLiteral("FC"), kId, QStringLiteral("a1 "), 1);
    linea(QStringLiteral("FC"), kId, QStringLiteral("B2"), 1);
    diseña(QStringLiteral("FC"));
    carga(QStringLiteral("FC"), kId);
    // The line coded "a1 " matches A1 despite its case and its blank, which leaves two lines, so 4
    // rows.
    EXPECT_EQ(articulos.Rows(), 4);
    EXPECT_EQ(celda(2, 0), QStringLiteral("B2"));
}

TEST_F(CargaComprobanteTest, LineaDeOtraUnidadDeNegocioNoDejaFilaNiCuenta) {
    ModGlobal::setProgramaEnCurso(QStringLiteral("Facturacion"));
    gRazonSocialPorUneg = true;
    gUnidadNegocio = QStringLiteral("   1");
    // The article's type is compared with the current business unit, both padded with blanks to
    // four characters. A1 belongs to unit 1 and X9 does not.
    articulo(QStringLiteral("A1"), {{"idTipo", "'   1'"}});
    articulo(QStringLiteral("X9"), {{"idTipo", "'   2'"}});
    exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CantLineas) VALUES ('NC', 'A', 2)"));
    cabecera(QStringLiteral("FC"), kId);
    linea(QStringLiteral("FC"), kId, QStringLiteral("X9"), 1);
    linea(QStringLiteral("FC"), kId, QStringLiteral("A1"), 1);
    linea(QStringLiteral("FC"), kId, QStringLiteral("X9"), 1);
    linea(QStringLiteral("FC"), kId, QStringLiteral("A1"), 2);
    diseña(QStringLiteral("FC"));
    destino = QStringLiteral("NC");
    letra = QStringLiteral("A");
    carga(QStringLiteral("FC"), kId);
    // Put back before the first ASSERT, because a failed ASSERT leaves the function at once and
    // the filter would then stay on for the tests that follow.
    gRazonSocialPorUneg = false;
    gUnidadNegocio.clear();
    // The dropped lines leave no row and do not use up the limit of 2.
    ASSERT_EQ(articulos.Rows(), 4);
    EXPECT_EQ(celda(1, 0), QStringLiteral("A1"));
    EXPECT_EQ(celda(2, 0), QStringLiteral("A1"));
    // The quantity tells the second line of A1 from the first. Had the dropped X9 lines counted,
    // the limit of 2 would have been reached before it.
    EXPECT_EQ(celda(2, 7), QStringLiteral("2"));
    EXPECT_EQ(celda(3, 0), QString());
    EXPECT_TRUE(scriptedDialogs().boxes().empty());
}

// ---- Other concepts --------------------------------------------------------------

TEST_F(CargaComprobanteTest, OtrosConceptosConCuenta) {
    // One account with an optional code, and one marked as a title, which cannot take amounts of
    // its own.
    exec(
        QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional, Titulo) VALUES ('4.1.01', 'FLETE', 0), "
                       "('4.1', NULL, 1)"));
    cabecera(QStringLiteral("FC"), kId, {{"Cotizacion", "2"}});
    // The first word of the text is looked up as an account. 4.1.01 matches by code and FLETE by
    // optional code, both giving 4.1.01. 4.1 is found but is a title, and the last two match
    // nothing, so their account cell stays empty.
    const char* textos[] = {" 4.1.01 Fletes ", "FLETE del mes", "4.1 Rubro", "Sin_cuenta", "9.9 Nada"};
    for (const char* t : textos)
        inserta(QStringLiteral("V_MV_CPTE_Observ"),
                {{"TC", "'FC'"},
                 {"IDCOMPROBANTE", lit(kId)},
                 {"TIPO_OBS", "'OC'"},
                 {"Observacion", lit(QString::fromUtf8(t))},
                 {"Importe", "12.1"},
                 {"Importe_S_IVA", "10"}},
                {});
    // A remark of another type on the same voucher. The grid takes only the OC rows, so the count
    // below is 5 + 2 = 7 and not 8.
    inserta(QStringLiteral("V_MV_CPTE_Observ"),
            {{"TC", "'FC'"}, {"IDCOMPROBANTE", lit(kId)}, {"TIPO_OBS", "'OB'"}, {"Observacion", "'nota'"}}, {});
    diseña(QStringLiteral("FC"));
    carga(QStringLiteral("FC"), kId);
    ASSERT_EQ(otros.Rows(), 7);
    EXPECT_EQ(otros.TextMatrix(1, 0), QStringLiteral("4.1.01 Fletes"));
    EXPECT_EQ(otros.TextMatrix(1, 1), QStringLiteral("10,00"));
    EXPECT_EQ(otros.TextMatrix(1, 2), QStringLiteral("12,10"));
    const char* cuentas[] = {"4.1.01", "4.1.01", "", "", ""};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(otros.TextMatrix(i + 1, 3), QString::fromUtf8(cuentas[i])) << i;
    // Converted with the exchange rate.
    convertir = true;
    carga(QStringLiteral("FC"), kId);
    // The second load starts at row 6, the empty row left by the first. The rate of 2 turns 12.1
    // into 24,20.
    EXPECT_EQ(otros.TextMatrix(6, 2), QStringLiteral("24,20"));
}

TEST_F(CargaComprobanteTest, SoloRemitosDejaVaciaLaFilaTropa) {
    ModGlobal::setProgramaEnCurso(CargaComprobante::ProgramaSoloRemitos());
    cabecera(QStringLiteral("RM"), kId);
    // The middle row is the special one, with blanks around the word to show that they do not
    // matter.
    for (const char* viaje : {"1", " tropa ", "2"})
        inserta(QStringLiteral("V_MV_CPTE_Observ"),
                {{"TC", "'RM'"},
                 {"IDCOMPROBANTE", lit(kId)},
                 {"TIPO_OBS", "'OC'"},
                 {"Observacion", lit(QStringLiteral("Viaje ") + QLatin1String(viaje))},
                 {"NroViaje", lit(QLatin1String(viaje))}},
                {});
    diseña(QStringLiteral("RM"));
    carga(QStringLiteral("RM"), kId);
    // The row is still counted, 3 + 2 = 5, although its cells stay empty. The concept after it
    // therefore lands in row 3 and does not move up.
    ASSERT_EQ(otros.Rows(), 5);
    EXPECT_EQ(otros.TextMatrix(2, 0), QString());
    EXPECT_EQ(otros.TextMatrix(3, 0), QStringLiteral("Viaje 2"));
}

}  // namespace

namespace {

// The demo company's order loads whole: its task, both lines and the other
// concepts, the first of which names an account of the chart.
TEST(CargaComprobanteDemo, PedidoDeLaEmpresaDemo) {
    ScriptedDialogsScope dialogos;
    // Uses the rows that come with the demo database and inserts none, so the expected codes below
    // depend on that data.
    TestDatabase db(TestDatabase::Demo);
    ASSERT_TRUE(db.conectaPrincipal());
    // Fixes the decimal comma for the scope of the test, whatever the settings of the machine.
    Regional::Fijacion region(Regional::Ajustes::ComaDecimal());
    QWidget ventana;
    Ui::FlexGrid tareas, articulos, otros;
    Ui::TextBox e1, e2, e3;
    e1.setObjectName(QStringLiteral("TxtEdit"));
    e2.setObjectName(QStringLiteral("txtEdit2"));
    e3.setObjectName(QStringLiteral("TxtEdit3"));
    ClsCmnCptes cptes;
    // Lays out the three grids; it has to run before the load, which continues from their empty
    // last row.
    cptes.InicializaGrids(&tareas, &articulos, &otros, &e1, &e2, &e3, ventana, QStringLiteral("FC"));
    // The run and the letter are passed as variables because the load writes to them; the letter
    // starts empty and must come back as A.
    qint16 reparto = 0;
    QString letra;
    cptes.AsignarDatosComprobante(QStringLiteral("NP"), QStringLiteral("000100000041X"), QStringLiteral("0"), tareas,
                                  articulos, otros, true, nullptr, false, QString(), reparto, false, QString(),
                                  QStringLiteral("FC"), letra);
    // Disconnects while the test database still exists and ahead of the ASSERT lines, which could
    // leave the function early.
    gConexion().Desconecta();
    EXPECT_EQ(letra, QStringLiteral("A"));
    ASSERT_EQ(tareas.Rows(), 3);
    EXPECT_EQ(tareas.TextMatrix(1, 0), QStringLiteral("SERV"));
    ASSERT_EQ(articulos.Rows(), 4);
    EXPECT_EQ(articulos.TextMatrix(1, 0), QStringLiteral("4711"));
    EXPECT_EQ(articulos.TextMatrix(2, 0), QStringLiteral("ACEITE-15W40"));
    // Two concepts plus heading and empty row. The first one's leading word is found in the chart
    // of accounts, the second one's is not.
    ASSERT_EQ(otros.Rows(), 4);
    EXPECT_EQ(otros.TextMatrix(1, 3), QStringLiteral("5.1.01"));
    EXPECT_EQ(otros.TextMatrix(2, 3), QString());
}

}  // namespace
