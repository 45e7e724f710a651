/*
 * Checks what a print request hands to the report engine: the record selection, sort field, layout
 * file, sub-reports and formulas. A table holds one row per kind of voucher, and a parameterised
 * test turns each row into a request, prints it and compares the recorded engine call with the
 * row. Further tests cover types that have no layout and the header formulas built from settings
 * and database rows. The request is also an output, since printing writes the final selection and
 * sort field back into it.
 */
#include "impresion_prueba.h"

namespace {

// One voucher print as a family of the report choice builds it.
struct CasoFamilia {
    // Also becomes the name of the test case, so it must be unique and made of letters and digits
    // only.
    const char* nombre;
    const char* tc;
    const char* reporte;         // the name the caller asks for
    // Asks for the whole type instead of one voucher. Not every family obeys: the rows for PEC,
    // LQ, CBCT and OC set it and still expect the voucher's id in the selection.
    bool sinFiltro;
    // What happens to it depends on the family: the NP row keeps it in front and joins its own
    // with AND, T3 keeps it only when there is no voucher filter, and LQ, OPG and PG replace it.
    const char* seleccionPrevia;  // what the caller passes in
    // Compared exactly, so leading and double blanks count. Where the type is padded it is filled
    // to four characters, as in 'FC  ', while the stock selections use a bare 'PE'.
    const char* seleccion;        // the selection the engine gets ("@K" this workstation, "@G" the key)
    const char* orden;            // element 0 of the sort list
    const char* archivo;          // the layout printed, in the program's folder; "" none
    // Two bars alone stand for three empty names; "RP_CPTESER||RP_CpteObs" leaves the middle one
    // empty.
    const char* subinformes;      // the three joined by "|"
    // The position matters as well as the text: in "|||Encabezado = 'ORIGINAL'|" the heading is
    // the fourth entry, with an empty one after it.
    const char* formulas;         // the five joined by "|"
};

const char* const kId = "000100000123A";
// Adjacent string literals are joined by the compiler, which a constant cannot take part in, so
// the id is repeated as a macro for the table. It has to stay equal to kId, which the request
// uses.
#define ID "000100000123A"
const CasoFamilia kFamilias[] = {
    {"Invoice", "FC", "", false, "",
     " {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '" ID "' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND "
     "{Aux_MV_CPte.USUARIO} = '@K'",
     "", "FC-A.rpt", "||", "|||Encabezado = 'ORIGINAL'|"},
    {"InvoiceOfTheWholeType", "FC", "", true, "", " {V_MV_CPTE.TC} = 'FC  '", "", "FC-A.rpt", "||",
     "|||Encabezado = 'ORIGINAL'|"},
    {"CallerSelectionStaysInFront", "NP", "", false, "{V_MV_CPTE.FECHA} = 1",
     "{V_MV_CPTE.FECHA} = 1 AND  {V_MV_CPTE.TC} = 'NP  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '" ID
     "' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '@K'",
     "", "NP-A.rpt", "||", "|||Encabezado = 'ORIGINAL'|"},
    {"SecondWorkOrderLayout", "OT", "OT2", false, "",
     " {V_MV_CPTE.TC} = 'OT  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '" ID "' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND "
     "{Aux_MV_CPte.USUARIO} = '@K'",
     "", "OT-A2.rpt", "||", "|||Encabezado = 'ORIGINAL'|"},
    {"ProductionOrder", "OP", "", false, "", " {V_MV_CPTE.TC} = 'OP  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '" ID "' ",
     "+{V_Mv_CpteInsumos.Id}", "OP-A.rpt", "opSub||", "||||"},
    {"ProductionOrderOfTheWholeType", "OP", "", true, "", " {V_MV_CPTE.TC} = 'OP  '", "+{V_Mv_CpteInsumos.Id}",
     "OP-A.rpt", "opSub||", "||||"},
    {"ConsumptionReport", "PE", "PC", false, "", " {V_MV_STOCK.TC} = 'PE' AND {V_MV_STOCK.IDCOMPROBANTE} = '" ID "' ", "",
     "FermiatPE.rpt", "||", "|||Encabezado = 'ORIGINAL'|"},
    {"ConsumptionReportsOfTheWholeType", "PE", "PC", true, "", " {V_MV_STOCK.TC} = 'PE'", "", "FermiatPE.rpt", "||",
     "|||Encabezado = 'ORIGINAL'|"},
    {"PurchaseReceipt", "IR", "", false, "", " {V_MV_STOCK.TC} = 'IR' AND {V_MV_STOCK.IDCOMPROBANTE} = '" ID "' ", "",
     "IR-OC.rpt", "||", "|||Encabezado = 'ORIGINAL'|"},
    {"KitchenOrder", "PEC", "", true, "", "{V_MV_CPTE.IDCOMPROBANTE} = '" ID "' AND {V_MV_CPTE.TC} = 'PE'", "",
     "COMANDA.rpt", "||", "|||Encabezado = 'ORIGINAL'|"},
    {"KitchenTicket", "PECO", "", false, "", "{V_MV_CPTE.IDCOMPROBANTE} = '" ID "' AND {V_MV_CPTE.TC} = 'PE'", "",
     "COMANDA_COCINA.rpt", "||", "|||Encabezado = 'ORIGINAL'|"},
    {"BarTicket", "PEBA", "", false, "", "{V_MV_CPTE.IDCOMPROBANTE} = '" ID "' AND {V_MV_CPTE.TC} = 'PE'", "",
     "COMANDA_BAR.rpt", "||", "|||Encabezado = 'ORIGINAL'|"},
    {"SecondBarTicket", "PEBR", "", false, "", "{V_MV_CPTE.IDCOMPROBANTE} = '" ID "' AND {V_MV_CPTE.TC} = 'PE'", "",
     "COMANDA_BAR2.rpt", "||", "|||Encabezado = 'ORIGINAL'|"},
    {"ThirdParties", "T3", "", false, "{X.Y} = 1", "({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '" ID "' )", "",
     "RP_MV_3ros.rpt", "||",
     "Empresa='Servicios del Sur'|Direccion = 'San Martín 120  3 B'|Localidad= 'Rosario'|CodigoPostal= '2000'|"
     "Telefono= 'Telefono:0341 555-1234'"},
    {"ThirdPartiesOfTheWholeTypeKeepTheCallersSelection", "T3", "", true, "{X.Y} = 1", "{X.Y} = 1", "", "RP_MV_3ros.rpt",
     "||",
     "Empresa='Servicios del Sur'|Direccion = 'San Martín 120  3 B'|Localidad= 'Rosario'|CodigoPostal= '2000'|"
     "Telefono= 'Telefono:0341 555-1234'"},
    {"Settlement", "LQ", "", true, "{X.Y} = 1", "{V_MV_CPTE.IDCOMPROBANTE} = '" ID "' AND {V_MV_CPTE.TC} = 'OT'", "",
     "RP_Liq_Com.rpt", "||",
     "Empresa='Servicios del Sur'|Direccion = 'San Martín 120  3 B'|Localidad= 'Rosario'|CodigoPostal= '2000'|"
     "Telefono= 'Telefono:0341 555-1234'"},
    {"StockListing", "STK5", "", false, "", "", "", "STK5-A.rpt", "||", "|||Encabezado = 'ORIGINAL'|"},
    {"WithholdingOfAPayment", "OPG", "RETIGAN", false, "{X.Y} = 1",
     "{V_MV_CPTE.TC} = 'OPG ' AND  {V_MV_CPTE.IDCOMPROBANTE} = '" ID "' and {AUX_MV_CPTE.USUARIO} = '@G'", "", "OPG-A.rpt",
     "||", "||||"},
    {"WithholdingOfAPaymentOfTheWholeType", "OPG", "RETIVA", true, "", "{V_MV_CPTE.TC} = 'OPG '", "", "OPG-A.rpt", "||",
     "||||"},
    {"PaymentWithItsOwnLayout", "PG", "PAGOS", false, "{X.Y} = 1",
     "{V_MV_CPTE.TC} = 'PG  ' AND  {V_MV_CPTE.IDCOMPROBANTE} = '" ID "'", "", "PAGOS.rpt", "||", "||||"},
    {"WithholdingSettlementOfAPayment", "PGFP", "RETSUSS", false, "",
     "{AUX_MV_CPTE.TC} = 'PGFP' AND {AUX_MV_CPTE.USUARIO} = '@G' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '" ID
     "' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0",
     "", "LiqOPG.rpt", "||", "||||"},
    {"CashReceiptWhateverTheFilter", "CBCT", "", true, "",
     " {AUX_MV_CPTE.TC} = 'CBCT' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '" ID "' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  "
     "{AUX_MV_CPTE.USUARIO} = '@G'",
     "", "CBCT-A.rpt", "||", "|||Encabezado = 'ORIGINAL'|"},
    {"WorkOrderAuthorisation", "AutOt", "", false, "",
     " {V_MV_CPTE.TC} = 'OT  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '" ID "' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND "
     "{Aux_MV_CPte.USUARIO} = '@K'",
     "+{Aux_Mv_Cpte.ID}", "AutOT.rpt", "||", "|||Encabezado = 'ORIGINAL'|"},
    {"PurchaseOrder", "OC", "", true, "", "{C_MV_CPTE.IDCOMPROBANTE} = '" ID "' AND {C_MV_CPTE.TC} = 'OC'", "", "OC-A.rpt",
     "RP_CPTESER||RP_CpteObs", "||||"},
    {"PurchaseSettlement", "LQCO", "", false, "", "{C_MV_CPTE.IDCOMPROBANTE} = '" ID "' AND {C_MV_CPTE.TC} = 'LQCO'", "",
     "LQCO-A.rpt", "||", "|||Encabezado = 'ORIGINAL'|"},
};
#undef ID

// A class of its own adds the table row as a parameter, while the plain tests below go on using
// ImpresionTest directly.
class FamiliasTest : public ImpresionTest, public ::testing::WithParamInterface<CasoFamilia> {};

// Every family's selection, sort field, layout, sub-reports and formulas, as
// the engine receives them, byte for byte.
TEST_P(FamiliasTest, SelectsTheVoucherAndItsLayout) {
    const CasoFamilia& c = GetParam();
    // The company data shows up in the T3 and LQ rows, where street, number, floor and flat become
    // 'San Martín 120  3 B' and the blanks around the telephone number are gone.
    setting(QStringLiteral("Nombre"), QStringLiteral("Servicios del Sur"));
    for (const auto& [clave, valor] : {std::pair{"CALLE", "San Martín"}, {"NUMERO", "120"}, {"PISO", "3"},
                                       {"Departamento", "B"}, {"LOCALIDAD", "Rosario"}, {"CPOSTAL", "2000"},
                                       {"TELEFONO", " 0341 555-1234 "}})
        setting(QLatin1String(clave), QString::fromUtf8(valor));
    // The layouts of all families are present for each row, so a wrong choice shows up as a wrong
    // file name and not as a missing form. With OT-A.rpt and OT-A2.rpt side by side, the second
    // can only be chosen because the caller asked for OT2.
    layouts({"STK5.rpt", "FermiatPE.rpt", "FC-A.rpt", "NP-A.rpt", "OT-A.rpt", "OT-A2.rpt", "OP-A.rpt", "IR-OC.rpt",
             "COMANDA.rpt", "COMANDA_COCINA.rpt", "COMANDA_BAR.rpt", "COMANDA_BAR2.rpt", "RP_MV_3ros.rpt", "RP_Liq_Com.rpt",
             "STK5-A.rpt", "OPG-A.rpt", "PAGOS.rpt", "LiqOPG.rpt", "CBCT-A.rpt", "AutOT.rpt", "OC-A.rpt", "LQCO-A.rpt"});

    Pedido p;
    p.TC = QLatin1String(c.tc);
    p.IdComprobante = QLatin1String(kId);
    p.Reporte = QLatin1String(c.reporte);
    p.SinFiltroComprobante = c.sinFiltro;
    p.FormulaSeleccion = QString::fromUtf8(c.seleccionPrevia);
    p.imprime();

    const auto r = reportes();
    // Stops the test here when nothing or too much was printed, since front() needs an element.
    ASSERT_EQ(r.size(), 1u);
    const LlamadaMotor& l = r.front();
    QString seleccion = QString::fromUtf8(c.seleccion);
    // The workstation and its key are known only at run time, so the table carries marks that are
    // replaced before comparing.
    seleccion.replace(QStringLiteral("@K"), Equipo()).replace(QStringLiteral("@G"), gClaveEquipo);
    EXPECT_EQ(l.seleccion, seleccion);
    EXPECT_EQ(p.FormulaSeleccion, seleccion) << "the caller sees the final selection";
    // value(0) gives an empty text when the list has no entries, so an empty sort field in the
    // table accepts both a missing entry and a blank one.
    EXPECT_EQ(l.orden.value(0), QLatin1String(c.orden));
    EXPECT_EQ(p.CamposOrden.value(0), QLatin1String(c.orden));
    EXPECT_EQ(l.archivo, P() + QLatin1String(c.archivo));
    // Joining before the comparison checks the number of entries too, because a missing empty one
    // would cost a bar.
    EXPECT_EQ(l.subinformes.join(QLatin1Char('|')), QLatin1String(c.subinformes));
    EXPECT_EQ(l.formulas.join(QLatin1Char('|')), QString::fromUtf8(c.formulas));
    // The request names no destination, so this is what it uses when the caller leaves that open.
    EXPECT_EQ(l.destino, MotorReportes::DestinoPantalla);
    EXPECT_EQ(fines(), QList<int>{30});
}

INSTANTIATE_TEST_SUITE_P(Familias, FamiliasTest, ::testing::ValuesIn(kFamilias),
                         [](const ::testing::TestParamInfo<CasoFamilia>& i) { return std::string(i.param.nombre); });

// A type outside the families (and a payment that is no withholding) has no
// layout: the operator is told and nothing is printed, but the job ends.
TEST_F(ImpresionTest, ATypeWithoutLayoutsPrintsNothingAndSaysSo) {
    // OPG has a layout in the table above only together with a withholding report such as RETIGAN;
    // here no report is named.
    for (const char* tc : {"ZZ", "OPG"}) {
        SCOPED_TRACE(tc);
        // Both the recorded calls and, at the end of the round, the boxes are cleared, so that the
        // counts below belong to one type.
        llamadas_.clear();
        // The answer has to be waiting before imprime shows its box.
        scriptedDialogs().answer(1);
        Pedido p;
        p.TC = QLatin1String(tc);
        p.IdComprobante = QStringLiteral("000100000007A");
        p.imprime();
        EXPECT_TRUE(reportes().empty());
        ASSERT_EQ(scriptedDialogs().boxes().size(), 1u);
        EXPECT_EQ(scriptedDialogs().boxes().back().text, QStringLiteral("No se encuentra el Formulario "));
        EXPECT_EQ(scriptedDialogs().boxes().back().title, QStringLiteral("Atención"));
        EXPECT_EQ(fines(), QList<int>{30});
        scriptedDialogs().clear();
    }
}

// The header formulas: company, address, tax condition and number, the
// caller's own, and the payment footer of invoices; stock vouchers none.
TEST_F(ImpresionTest, HeaderFormulasOfTheCompanyTheCallerAndThePayment) {
    // The business unit inserted below replaces the name and the tax number given here, so
    // 'Empresa General' and 30-1 must not appear. Address and telephone still come from these
    // settings, and CONDIVA is a code whose description is looked up.
    for (const auto& [clave, valor] :
         {std::pair{"NOMBRE", "Empresa General"}, {"cuit", "30-1"}, {"CALLE", "Colón"}, {"NUMERO", "12"}, {"PISO", "1"},
          {"Departamento", "A"}, {"LOCALIDAD", "Córdoba"}, {"CPOSTAL", "5000"}, {"TELEFONO", "351"}, {"CONDIVA", "1"}})
        setting(QLatin1String(clave), QString::fromUtf8(valor));
    exec(QStringLiteral("INSERT INTO TA_CONDIVA (Codigo, DESCRIPCION) VALUES ('1', 'Responsable Inscripto')"));
    // The unit's code is stored with leading blanks and the voucher holds a plain '2'; the two
    // still have to match.
    exec(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, razon_social, CUIT) VALUES ('   2', 'Sucursal Norte', '30-2')"));
    // The payment rows that follow name this voucher in parts: branch 0001, number 00000001 and
    // letter A.
    exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, UNegocio) VALUES ('FC', '000100000001A', '2')"));
    // A receipt paid it: 150 cash and 50 by card, less 20 of change.
    exec(QStringLiteral("INSERT INTO mv_aplicacion (tc, Sucursal, Numero, letra, sucursal_origen, numero_origen, letra_origen) "
                        "VALUES ('CBCT', '0001', '00000009', 'X', '0001', '00000001', 'A')"));
    db_->script(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, DESCRIPCION) VALUES ('1.1', 'Caja'), ('1.2', 'Visa')"),
                QStringLiteral("admin"));
    // Credits are taken off the debits of the same account: 170 - 20 = 150 for Caja. Visa keeps
    // 50.5. The footer prints them as "150" and "50,5", without padding the decimals, and names
    // each account by its description.
    exec(QStringLiteral("INSERT INTO MV_ASIENTOS (Cuenta, TC, SUCURSAL, NUMERO, LETRA, [DEBE-HABER], Importe, MedioDePago) VALUES "
                        "('1.1', 'CBCT', '0001', '00000009', 'X', 'D', 170, 'EF'), "
                        "('1.1', 'CBCT', '0001', '00000009', 'X', 'H', 20, 'EF'), "
                        "('1.2', 'CBCT', '0001', '00000009', 'X', 'D', 50.5, 'TJ')"));
    layout(QStringLiteral("FC-A.rpt"));
    layout(QStringLiteral("STK5.rpt"));
    layout(QStringLiteral("FermiatPE.rpt"));

    Pedido p;
    p.TC = QStringLiteral("FC");
    p.IdComprobante = QStringLiteral("000100000001A");
    // The empty second entry is deliberate: it is handed on in its place and not skipped.
    p.FormulasAdicionales = {QStringLiteral("Vendedor = 'Ana'"), QString()};
    p.imprime();
    ASSERT_EQ(reportes().size(), 1u);
    // The order is fixed: seven company entries, the caller's two, the payment footer and a
    // closing empty one, eleven in all.
    EXPECT_EQ(reportes().front().formulasMotor,
              (QStringList{QStringLiteral("NombreEmpresa = 'Sucursal Norte'"), QStringLiteral("Direccion = 'Colón 12  1 A'"),
                           QStringLiteral("Localidad= 'Córdoba'"), QStringLiteral("CodigoPostal= '5000'"),
                           QStringLiteral("Telefono= 'Telefono:351'"), QStringLiteral("Condicion IVA= 'IVA:Responsable Inscripto'"),
                           QStringLiteral("CUIT= 'CUIT:30-2'"), QStringLiteral("Vendedor = 'Ana'"), QString(),
                           QStringLiteral("PieDePagina = 'Su pago: Caja 150 Visa 50,5'"), QString()}));

    // A stock voucher hands over one empty entry.
    llamadas_.clear();
    Pedido pe;
    pe.FormulasAdicionales = {QStringLiteral("Vendedor = 'Ana'")};
    pe.imprime();
    ASSERT_EQ(reportes().size(), 1u);
    // The expected list has one empty text, which is not the same as an empty list; the caller's
    // Vendedor formula is dropped as well.
    EXPECT_EQ(reportes().front().formulasMotor, QStringList{QString()});
}

}  // namespace
