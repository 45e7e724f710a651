/*
 * Runs voucher printing against a report engine that records its calls, then checks what reached
 * it: layout file, selection, label formula, sub-reports, destination and printer. A test first
 * creates empty layouts and inserts printer, report or setting rows, because the print call reads
 * them, then calls imprime() on a Pedido and reads the calls back through reportes(), fines() and
 * tickets_. Recorded calls pile up in the fixture, so a test that prints again clears them first.
 * The print call also writes into the Pedido, which is why some tests read results from it and
 * others start with a new one.
 */
#include "impresion_prueba.h"

namespace {

// Reads the fourth formula of each report, where ordinary vouchers carry their copy label.
// value(3) gives an empty string when the list is shorter, so a missing label shows up as a
// difference instead of stopping the run. Electronic vouchers carry the label in the fifth formula
// and can't use this helper.
QStringList Etiquetas(const std::vector<LlamadaMotor>& r) {
    QStringList e;
    for (const LlamadaMotor& l : r) e << l.formulas.value(3);
    return e;
}
// Strips the folder so that expectations can name the bare file. A report taken from another
// folder keeps its full path and fails the comparison.
QStringList Archivos(const std::vector<LlamadaMotor>& r, const QString& carpeta) {
    QStringList a;
    for (const LlamadaMotor& l : r) a << QString(l.archivo).remove(carpeta);
    return a;
}

// Five copies with four layouts: the printer gets files 1, 2, 3, 4, 4 with
// their labels and the printer of the settings before each; the screen shows
// each layout once.
TEST_F(ImpresionTest, CopiesTakeTheirLayoutsAndLabels) {
    layouts({"STK5.rpt", "pe1.rpt", "pe2.rpt", "pe3.rpt", "pe4.rpt"});
    // The row names its files without extension; the expectations below have ".rpt", so the print
    // has to add it.
    reporte(QStringLiteral("FermiatPE"), {QStringLiteral("pe1"), QStringLiteral("pe2"), QStringLiteral("pe3"), QStringLiteral("pe4")});
    // The blanks around the name and the port are deliberate: the checks below want "Deposito
    // Laser" and "LPT1" without them. Five copies against four layouts make copy 5 fall back on
    // pe4.
    impresora(QStringLiteral("PE"), QStringLiteral("X"), QStringLiteral(" Deposito Laser | LPT1 "), QStringLiteral("5"),
              QStringLiteral("Impresora"));
    Pedido p;
    p.imprime();
    auto r = reportes();
    EXPECT_EQ(Archivos(r, P()), (QStringList{"pe1.rpt", "pe2.rpt", "pe3.rpt", "pe4.rpt", "pe4.rpt"}));
    const QString enc = QStringLiteral("Encabezado = '%1'");
    // The labels stop at the third: copies 3, 4 and 5 all read TRIPLICADO.
    EXPECT_EQ(Etiquetas(r), (QStringList{enc.arg("ORIGINAL"), enc.arg("DUPLICADO"), enc.arg("TRIPLICADO"), enc.arg("TRIPLICADO"),
                                         enc.arg("TRIPLICADO")}));
    // Checked on every call, since a printer set only for the first copy would pass a check of the
    // first report alone. The device takes the same text as the printer name.
    for (const LlamadaMotor& l : r) {
        EXPECT_EQ(l.destino, MotorReportes::DestinoImpresora);
        EXPECT_EQ(l.nombreImpresora, QStringLiteral("Deposito Laser"));
        EXPECT_EQ(l.dispositivoImpresora, QStringLiteral("Deposito Laser"));
        EXPECT_EQ(l.puertoImpresora, QStringLiteral("LPT1"));
        EXPECT_EQ(l.subinformes, (QStringList{QString(), QString(), QString()}));
    }
    // Destino went in as -1 and comes back holding the destination chosen.
    EXPECT_EQ(p.Destino, MotorReportes::DestinoImpresora) << "the caller learns the destination used";

    // On screen.
    llamadas_.clear();
    // Changes the row already there, so the count of five copies stays and the screen has to
    // disregard it.
    exec(QStringLiteral("UPDATE TA_CONFIG_IMP_CPTE SET DestinoDefault = 'Pantalla'"));
    // A new request is needed: p now holds the printer as its destination, and a destination given
    // by the caller wins over the row.
    Pedido q;
    q.imprime();
    EXPECT_EQ(Archivos(reportes(), P()), (QStringList{"pe1.rpt", "pe2.rpt", "pe3.rpt", "pe4.rpt"}));
    // One closing 30 for the whole voucher, not one for each of the four layouts.
    EXPECT_EQ(fines(), QList<int>{30});

    // One copy asked for.
    llamadas_.clear();
    Pedido u;
    // The row still says five copies on the screen; the flag cuts the four layouts to the first.
    u.UnaCopia = true;
    u.imprime();
    EXPECT_EQ(Archivos(reportes(), P()), QStringList{"pe1.rpt"});
}

// A printer setting without "|" names the printer alone.
TEST_F(ImpresionTest, APrinterWithoutPortIsANameAlone) {
    // No report row is inserted here, so the file named after the type, FermiatPE.rpt, serves both
    // copies.
    layouts({"STK5.rpt", "FermiatPE.rpt"});
    impresora(QStringLiteral("PE"), QStringLiteral("X"), QStringLiteral("Deposito"), QStringLiteral("2"),
              QStringLiteral("Impresora"));
    Pedido p;
    p.imprime();
    const auto r = reportes();
    // ASSERT and not EXPECT, because back() on an empty vector is undefined behaviour.
    ASSERT_EQ(r.size(), 2u) << "the same layout prints every copy on the printer";
    EXPECT_EQ(r.back().nombreImpresora, QStringLiteral("Deposito"));
    // QString() compares equal to any empty text, so a port that is null or empty passes.
    EXPECT_EQ(r.back().puertoImpresora, QString());
    EXPECT_EQ(Etiquetas(r), (QStringList{"Encabezado = 'ORIGINAL'", "Encabezado = 'DUPLICADO'"}));
}

// A copy whose layout is missing is told once and skipped; the others print.
TEST_F(ImpresionTest, AMissingLayoutIsToldOnceAndTheOtherCopiesPrint) {
    layouts({"STK5.rpt", "pe1.rpt", "pe3.rpt"});
    // Copies 1 and 2 share pe1, copy 3 has pe3 and the null fourth name is stored as NULL. With
    // pe1 gone, a warning for each copy would give more boxes than the two expected below.
    reporte(QStringLiteral("FermiatPE"), {QStringLiteral("pe1"), QStringLiteral("pe1"), QStringLiteral("pe3"), QString()});
    impresora(QStringLiteral("PE"), QStringLiteral("X"), QString(), QStringLiteral("4"), QStringLiteral("Impresora"));
    // Copy 4 repeats copy 3 (general row), so the copy of pe1 removed is told once.
    QFile::remove(P() + QStringLiteral("pe1.rpt"));
    // One answer for each of the two boxes expected, queued before the print that opens them.
    scriptedDialogs().answers({1, 1});
    Pedido p;
    p.imprime();
    const auto& cajas = scriptedDialogs().boxes();
    ASSERT_EQ(cajas.size(), 2u);
    // The table's file is missing when the files are chosen...
    EXPECT_EQ(cajas[0].text, QStringLiteral("No se encuentra el Archivo ") + P() + QStringLiteral("pe1.rpt (FermiatPE) por favor "
                                                                                                   "verifique la configuración de "
                                                                                                   "Reportes\r\n Se tomara en su "
                                                                                                   "lugar el formulario ") +
                                  P() + QStringLiteral("FermiatPE.rpt"));
    EXPECT_EQ(cajas[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(cajas[0].icon, Ui::vbCritical);
    // ...and its stand-in is missing too when the copies print.
    EXPECT_EQ(cajas[1].text, QStringLiteral("No se encuentra el Formulario ") + P() + QStringLiteral("FermiatPE.rpt"));
    EXPECT_EQ(cajas[1].title, QStringLiteral("Atención"));
    EXPECT_EQ(cajas[1].icon, Ui::vbInformation);
    const auto r = reportes();
    // Copies 1 and 2 drop out and 3 and 4 go on. Their labels follow the copy number and not the
    // position among the printed reports, so the first sheet out reads TRIPLICADO.
    EXPECT_EQ(Archivos(r, P()), (QStringList{"pe3.rpt", "pe3.rpt"}));
    EXPECT_EQ(Etiquetas(r), (QStringList{"Encabezado = 'TRIPLICADO'", "Encabezado = 'TRIPLICADO'"}));
}

// Purchase credit notes get their sub-reports in the copies but not when the
// caller names one layout, which prints once without a label.
TEST_F(ImpresionTest, OneNamedLayoutPrintsOnce) {
    // NCCP-A.rpt joins the type and the letter, the last character of the voucher id
    // 000100000001A.
    layouts({"NCCP-A.rpt", "Otro.rpt"});
    impresora(QStringLiteral("NCCP"), QStringLiteral("A"), QString(), QStringLiteral("3"), QStringLiteral("Impresora"));
    Pedido p;
    p.TC = QStringLiteral("NCCP");
    p.IdComprobante = QStringLiteral("000100000001A");
    p.imprime();
    ASSERT_EQ(reportes().size(), 3u);
    // The three sub-report slots keep their positions: the first and the third are filled and the
    // middle one stays empty.
    EXPECT_EQ(reportes().front().subinformes, (QStringList{"RP_CPTESER", "", "RP_CpteObs"}));

    llamadas_.clear();
    Pedido q = Pedido();
    q.TC = QStringLiteral("NCCP");
    q.IdComprobante = QStringLiteral("000100000001A");
    // The printer row still asks for three copies; naming the layout reduces them to one.
    q.Formulario = P() + QStringLiteral("Otro.rpt");
    q.imprime();
    ASSERT_EQ(reportes().size(), 1u);
    EXPECT_EQ(reportes().front().archivo, P() + QStringLiteral("Otro.rpt"));
    EXPECT_EQ(reportes().front().subinformes, (QStringList{"", "", ""}));
    EXPECT_EQ(reportes().front().formulas, (QStringList{"", "", "", "", ""}));

    llamadas_.clear();
    Pedido f;
    // Named without a folder, and no such file exists. The usual layouts of PE are created below,
    // so the empty report list proves that a bad name isn't replaced by one of them.
    f.Formulario = QStringLiteral("NoExiste.rpt");
    scriptedDialogs().answer(1);
    layout(QStringLiteral("STK5.rpt"));
    layout(QStringLiteral("FermiatPE.rpt"));
    f.imprime();
    EXPECT_TRUE(reportes().empty());
    EXPECT_EQ(scriptedDialogs().texts(), QStringList{"No se encuentra el Formulario NoExiste.rpt"});
}

// An electronic voucher: its copy count, and its header formulas.
TEST_F(ImpresionTest, ElectronicVouchersTakeTheirCopiesAndHeader) {
    // Only the first pair spells out std::pair: it fixes the element type, and the braces after it
    // convert to that. The blanks around the street must be gone from the header formula, and the
    // accented values go through fromUtf8 to be read correctly.
    for (const auto& [clave, valor] :
         {std::pair{"NOMBRE", "Empresa"}, {"cuit", "30-1"}, {"CALLE", " Colón "}, {"NUMERO", "12"}, {"CPOSTAL", "5000"},
          {"Localidad", "Córdoba"}, {"PROVINCIA", "Córdoba"}, {"TELEFONO", "351"}, {"NROINGRESOSBRUTOS", "904-1"},
          {"INICIOACTIVIDADES", "01/02/2003"}})
        setting(QLatin1String(clave), QString::fromUtf8(valor));
    layout(QStringLiteral("FCE-B.rpt"));
    exec(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, fecha_CPTE) VALUES ('FCE', '000200000001B', "
                        "'01/01/2026')"));
    // Asks for three copies, yet one is expected below: for this voucher the count comes from the
    // setting and not from the printer row.
    impresora(QStringLiteral("FCE"), QStringLiteral("B"), QString(), QStringLiteral("3"), QStringLiteral("Impresora"));
    Pedido p;
    p.TC = QStringLiteral("FCE");
    p.IdComprobante = QStringLiteral("000200000001B");
    p.imprime();
    // Without the setting "copias_efactura" one copy.
    ASSERT_EQ(reportes().size(), 1u);
    // The formula names don't match their contents: Localidad carries the gross income number,
    // Direccion the start of activities, Encabezado the joined address and CodigoPostal the copy
    // label.
    EXPECT_EQ(reportes().front().formulas,
              (QStringList{"NombreEmpresa='Empresa'", "Localidad='Ingresos Brutos: 904-1'",
                           "Direccion='Inicio de Actividades: 01/02/2003'",
                           QString::fromUtf8("Encabezado='Colón 12 (5000) Córdoba - Córdoba Tel:351'"), "CodigoPostal='ORIGINAL'"}));

    llamadas_.clear();
    // Inserted only after the first print, so that print ran without the setting. The same request
    // now gives two copies, the second labelled DUPLICADO.
    setting(QStringLiteral("copias_efactura"), QStringLiteral("2"));
    p.imprime();
    ASSERT_EQ(reportes().size(), 2u);
    EXPECT_EQ(reportes().back().formulas.value(4), QStringLiteral("CodigoPostal='DUPLICADO'"));
}

// One row of the destination table. nombre becomes part of the test's name, so it may hold only
// letters and digits. A destinoPedido of -1 leaves the choice to the printer row or, failing that,
// to the engine.
struct CasoDestino {
    const char* nombre;
    const char* destinoDefault;  // nullptr: no printer row
    int destinoPedido;
    int destinoMotor;  // what the engine held before the call
    int esperado;      // the engine's destination of the report; -1 nothing printed
};

// In the first four rows the engine starts on a destination other than the expected one, so a
// leftover value can't make them pass. "impresora" in lower case shows that case is ignored. The
// fiscal printer wins even over a destination given by the caller, where the plain printer word
// doesn't.
const CasoDestino kDestinos[] = {
    {"Screen", "Pantalla", -1, MotorReportes::DestinoImpresora, MotorReportes::DestinoPantalla},
    {"Printer", "impresora", -1, MotorReportes::DestinoPantalla, MotorReportes::DestinoImpresora},
    {"Mail", "E-M@ail", -1, MotorReportes::DestinoPantalla, MotorReportes::DestinoCorreo},
    {"NoneIsTheScreen", "Ninguno", -1, MotorReportes::DestinoCorreo, MotorReportes::DestinoPantalla},
    {"NoRowKeepsTheCallersDestination", nullptr, -1, MotorReportes::DestinoCorreo, MotorReportes::DestinoCorreo},
    {"AnUnknownWordKeepsTheCallersDestination", "Fax", -1, MotorReportes::DestinoImpresora, MotorReportes::DestinoImpresora},
    {"AGivenDestinationIsUsedUnchanged", "Impresora", MotorReportes::DestinoCorreo, MotorReportes::DestinoPantalla,
     MotorReportes::DestinoCorreo},
    {"Selective", "Selectivo", -1, MotorReportes::DestinoPantalla, -1},
    {"FiscalPrinter", "Controlador Fiscal:", MotorReportes::DestinoPantalla, MotorReportes::DestinoPantalla, -1},
};

// WithParamInterface adds only the parameter, as ImpresionTest already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class DestinosTest : public ImpresionTest, public ::testing::WithParamInterface<CasoDestino> {};

TEST_P(DestinosTest, TheConfiguredWordDecides) {
    const CasoDestino& c = GetParam();
    layouts({"STK5.rpt", "FermiatPE.rpt"});
    if (c.destinoDefault)
        impresora(QStringLiteral("PE"), QStringLiteral("X"), QStringLiteral("Laser|USB"), QStringLiteral("1"),
                  QLatin1String(c.destinoDefault));
    // Has to come before the print and replaces the screen destination that SetUp leaves.
    gMotorReportes().setDestino(c.destinoMotor);
    Pedido p;
    p.Destino = qint16(c.destinoPedido);
    p.imprime();
    const auto r = reportes();
    if (c.esperado < 0) {
        EXPECT_TRUE(r.empty());
    } else {
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r.front().destino, c.esperado);
        EXPECT_EQ(p.Destino, c.esperado);
        // Paper and the preview (whose button prints) take the voucher's printer.
        const bool conImpresora =
            c.esperado == MotorReportes::DestinoImpresora || c.esperado == MotorReportes::DestinoPantalla;
        // For mail the name stays as SetUp cleared it, even when the row names "Laser".
        EXPECT_EQ(r.front().nombreImpresora, conImpresora ? QStringLiteral("Laser") : QString());
    }
    // The closing 30 comes once even when nothing was printed, as with Selective and
    // FiscalPrinter.
    EXPECT_EQ(fines(), QList<int>{30});
    EXPECT_TRUE(tickets_.empty());
}

INSTANTIATE_TEST_SUITE_P(Destinos, DestinosTest, ::testing::ValuesIn(kDestinos),
                         [](const ::testing::TestParamInfo<CasoDestino>& i) { return std::string(i.param.nombre); });

// An order printer named among other words takes the ticket instead of a report.
TEST_F(ImpresionTest, OrderPrintersTakeATicket) {
    // Report layouts exist for these types, so an empty report list below means that the ticket
    // took the report's place, not that a file was lacking.
    layouts({"STK5.rpt", "FermiatPE.rpt", "COMANDA.rpt", "COMANDA_COCINA.rpt", "COMANDA_BAR.rpt", "COMANDA_BAR2.rpt", "NP-X.rpt"});
    struct {
        const char* tc;
        // The type the ticket carries: the four variants of PE all become plain PE, while NP stays
        // as it is.
        const char* tcTicket;
        bool cocina, barra;
    } casos[] = {{"PECO", "PE", true, false}, {"PEBA", "PE", false, true}, {"PEBR", "PE", false, true},
                 {"PEC", "PE", false, false}, {"PE", "PE", false, false},  {"NP", "NP", false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tc);
        // Leaves each case with its own row only; the row of the previous case would otherwise
        // still be there.
        db_->exec(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
        // Kitchen orders of type "PEC" take the settings of "PE".
        impresora(QLatin1String(c.tc) == QLatin1String("PEC") ? QStringLiteral("PE") : QLatin1String(c.tc), QStringLiteral("X"), QString(), QStringLiteral("1"),
                  QStringLiteral("Cocina: Comandera Principal"));
        llamadas_.clear();
        tickets_.clear();
        Pedido p;
        p.TC = QLatin1String(c.tc);
        p.imprime();
        ASSERT_EQ(tickets_.size(), 1u);
        EXPECT_EQ(tickets_[0].tc, QLatin1String(c.tcTicket));
        EXPECT_EQ(tickets_[0].id, QStringLiteral("000100000123X"));
        EXPECT_EQ(tickets_[0].comandera, QStringLiteral("Cocina: Comandera Principal"));
        // The printer text says "Cocina" in all six cases, but the flag is set for PECO alone: it
        // follows the voucher type and not the printer's name.
        EXPECT_EQ(tickets_[0].cocina, c.cocina);
        EXPECT_EQ(tickets_[0].barra, c.barra);
        EXPECT_TRUE(reportes().empty());
        EXPECT_EQ(fines(), QList<int>{30});
    }
}

// Accounting vouchers preview their entries, one report per entry, and end
// each with 10; an entry of period 0 is still picked by its own number.
TEST_F(ImpresionTest, AccountingVouchersPrintTheirEntries) {
    tipo(QStringLiteral("AS"), QStringLiteral("CONTABLE"));
    // The quote is doubled because setting() pastes the value into an SQL literal. One quote is
    // stored, and the formula below shows one.
    setting(QStringLiteral("NOMBRE"), QStringLiteral("O''Higgins S.A."));
    // Four rows make two reports. Accounts 1 and 2 share entry 41 of month 12 and print once,
    // account 3 is entry 7 of month 11, and account 4 is dated the 13th, outside the requested
    // 14/12/2026.
    db_->script(QStringLiteral(
                    "INSERT INTO MV_ASIENTOS (Cuenta, Mes_Operativo, [Numero Asiento], Fecha, TC, SUCURSAL, NUMERO, LETRA, "
                    "PERIODO) VALUES ('1', 12, 41, '2026-12-14 00:00:00', 'AS', '0001', '00000007', 'X', 2026), "
                    "('2', 12, 41, '2026-12-14 00:00:00', 'AS', '0001', '00000007', 'X', 2026), "
                    "('3', 11, 7, '2026-12-14 00:00:00', 'AS', '0001', '00000007', 'X', 0), "
                    "('4', 10, 3, '2026-12-13 00:00:00', 'AS', '0001', '00000007', 'X', 2026)"),
                QStringLiteral("admin"));
    // The id 000100000007X cut into branch 0001, number 00000007 and letter X.
    const QString voucher = QStringLiteral(
        "{MV_ASIENTOS.TC} = 'AS' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00000007' AND "
        "{MV_ASIENTOS.LETRA} = 'X'");
    for (const char* formulario : {"", "Asientos con Centro de Costo"}) {
        SCOPED_TRACE(formulario);
        llamadas_.clear();
        Pedido p;
        p.TC = QStringLiteral("AS");
        p.IdComprobante = QStringLiteral("000100000007X");
        p.Fecha = QStringLiteral("14/12/2026");
        p.Formulario = QLatin1String(formulario);
        p.imprime();
        EXPECT_TRUE(p.EsContable);
        const auto r = reportes();
        ASSERT_EQ(r.size(), 2u);
        QStringList selecciones{r[0].seleccion, r[1].seleccion};
        // Sorted because the order of the two entries isn't part of the check. The text with
        // PERIODO then comes before the one starting with TC. Entry 7 has period 0 and therefore
        // no PERIODO condition.
        selecciones.sort();
        EXPECT_EQ(selecciones,
                  (QStringList{QStringLiteral("{MV_ASIENTOS.PERIODO} = '2026' AND ") + voucher +
                                   QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = 12 AND {MV_ASIENTOS.NUMERO ASIENTO} = 41"),
                               voucher + QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = 11 AND {MV_ASIENTOS.NUMERO ASIENTO} = 7")}));
        const bool cc = *formulario != 0;
        for (const LlamadaMotor& l : r) {
            // Entry reports reach the engine by bare name, without the folder and extension that
            // voucher layouts carry.
            EXPECT_EQ(l.archivo, cc ? QStringLiteral("AsientoCCosto") : QStringLiteral("Asientos"));
            EXPECT_EQ(l.subinformes, (QStringList{cc ? QStringLiteral("AsientoSueldosCC") : QString(), QString(), QString()}));
            EXPECT_EQ(l.formulas, (QStringList{"EMPRESA = 'O'Higgins S.A.'", "ENQUEMONEDA = '1'", "", "", ""}));
            EXPECT_EQ(l.orden, QStringList{QString()});
            EXPECT_EQ(l.destino, MotorReportes::DestinoPantalla);
        }
        EXPECT_EQ(fines(), (QList<int>{10, 10}));
    }
    // Types printed as entries whatever their system.
    for (const char* tc : {"NCPE", "rn"}) {
        // This test registers neither type as CONTABLE, so the flag comes from the code itself,
        // and "rn" shows that case is ignored. With no entries stored for them, not even a closing
        // call is recorded.
        llamadas_.clear();
        Pedido p;
        p.TC = QLatin1String(tc);
        p.imprime();
        EXPECT_TRUE(p.EsContable) << tc;
        EXPECT_TRUE(llamadas_.empty()) << tc;
    }
}

// Orders print again the lines of a rule's categories or units on its printer,
// after every copy.
TEST_F(ImpresionTest, OrdersPrintTheirRuleLinesAgainAfterEachCopy) {
    layout(QStringLiteral("NP-X.rpt"));
    impresora(QStringLiteral("NP"), QStringLiteral("X"), QStringLiteral("Caja|COM1"), QStringLiteral("2"), QStringLiteral("Impresora"));
    // The unit is stored padded, '   1', like the categories below, while the rules write plain 1
    // and 10; the match has to ignore the padding.
    exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, UNegocio) VALUES ('NP', '000100000005X', '   1')"));
    exec(QStringLiteral("INSERT INTO V_TA_RUBROS (IDRubro, DESCRIPCION) VALUES ('  10', 'Bebidas'), ('  20', 'Cocina')"));
    exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, idrubro) VALUES ('AGUA', 'Agua', '  10'), "
                        "('SODA', 'Soda', '  10'), ('PIZZA', 'Pizza', '  20')"));
    // AGUA appears on two lines of the order but must appear only once in the extra filter.
    exec(QStringLiteral("INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION) VALUES "
                        "('NP', '000100000005X', 0, 'AGUA', 'Agua'), ('NP', '000100000005X', 0, 'PIZZA', 'Pizza'), "
                        "('NP', '000100000005X', 0, 'SODA', 'Soda'), ('NP', '000100000005X', 0, 'AGUA', 'Agua')"));
    // The value is printer and port; the auxiliary value is categories, a bar, then units. The
    // stray comma and blank in "10, " must not count as a category. Both sides have to match: the
    // next rule also names category 10 but unit 2, and prints nothing.
    setting(QStringLiteral("NPS_IMPRESION_BAR"), QStringLiteral("Barra | COM3"), QStringLiteral("10, |1"));
    // A rule for another unit, one without a filter and a key that only looks alike.
    setting(QStringLiteral("NPS_IMPRESION_OTRA"), QStringLiteral("Otra|COM4"), QStringLiteral("10|2"));
    setting(QStringLiteral("NPS_IMPRESION_VACIA"), QStringLiteral("Vacia|COM5"), QStringLiteral(" , | "));
    // In an SQL LIKE pattern an underscore matches any character, so this key would slip through
    // an unescaped NPS_IMPRESION_ pattern and print PIZZA on a third printer.
    setting(QStringLiteral("NPSXIMPRESIONX"), QStringLiteral("Falsa|COM6"), QStringLiteral("20|"));

    Pedido p;
    p.TC = QStringLiteral("NP");
    p.IdComprobante = QStringLiteral("000100000005X");
    p.imprime();
    const auto r = reportes();
    ASSERT_EQ(r.size(), 4u);
    // Left empty by the caller and filled in by the print.
    const QString seleccion = p.FormulaSeleccion;
    const QString extra = QStringLiteral("(") + seleccion +
                          QStringLiteral(") AND ( {AUX_MV_CPTE.IDARTICULO}='AGUA'  OR  {AUX_MV_CPTE.IDARTICULO}='SODA' )");
    // Copy 0 is calls 0 and 1, copy 1 is calls 2 and 3. Checking the voucher of copy 1 shows that
    // the printer and the selection went back to the voucher's own after the bar's report.
    for (int copia : {0, 1}) {
        const LlamadaMotor& voucher = r[size_t(copia * 2)];
        const LlamadaMotor& bar = r[size_t(copia * 2 + 1)];
        const QString etiqueta = copia == 0 ? QStringLiteral("Encabezado = 'ORIGINAL'") : QStringLiteral("Encabezado = 'DUPLICADO'");
        EXPECT_EQ(voucher.seleccion, seleccion);
        EXPECT_EQ(voucher.nombreImpresora, QStringLiteral("Caja"));
        EXPECT_EQ(voucher.formulas.value(3), etiqueta);
        EXPECT_EQ(bar.archivo, P() + QStringLiteral("NP-X.rpt"));
        EXPECT_EQ(bar.seleccion, extra);
        EXPECT_EQ(bar.nombreImpresora, QStringLiteral("Barra"));
        EXPECT_EQ(bar.puertoImpresora, QStringLiteral("COM3"));
        EXPECT_EQ(bar.formulas.value(3), etiqueta);
        EXPECT_EQ(bar.destino, MotorReportes::DestinoImpresora);
    }
}

}  // namespace
