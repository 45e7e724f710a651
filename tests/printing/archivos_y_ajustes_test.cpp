/*
 * Checks what the ModGlobal printing lookups choose from database rows, settings and files on
 * disk: a voucher's layouts, its printer settings, the company shown in a header and the summary
 * of how an invoice was paid. Each test first seeds rows and files through the fixture's helpers,
 * then calls one lookup and compares what it returns or writes into its reference arguments. The
 * layout tests run through elige and relativos, which turn one call into a list of five names: the
 * returned one, then the four entries of the file array. Message boxes are scripted, so an answer
 * has to be queued before the call that opens the box.
 */
#include "impresion_prueba.h"

#include "common/moneda.h"

namespace {

using ModGlobal::ArchivosReporte;

// Keeps both outputs of one NombreReporte call together, because the returned name and the file
// array can differ, as the unit "norte" case shows.
struct Eleccion {
    QString resultado;
    ArchivosReporte archivos;
};

class ArchivosTest : public ImpresionTest {
protected:
    // An empty equipo makes the lookup use this workstation's own row; id is needed only where the
    // choice depends on the voucher itself, such as its unit or its electronic record.
    Eleccion elige(const QString& nombre, const QString& equipo = QString(), const QString& id = QString()) {
        Eleccion e;
        e.resultado = ModGlobal::NombreReporte(nombre, equipo, &e.archivos, id);
        return e;
    }
    // Names relative to the program's folder.
    QStringList relativos(const Eleccion& e) const {
        // QString::remove edits in place, so it works on a copy and e stays intact. A path outside
        // the program's folder keeps its full text and would show up in a failed comparison.
        QStringList r{QString(e.resultado).remove(P())};
        for (const QString& a : e.archivos) r << QString(a).remove(P());
        return r;
    }
};

// Which row and which files: this workstation's row, the general row, the
// payment settlement's fallback rows and no row at all.
TEST_F(ArchivosTest, RowsOfTheReportTable) {
    // Each file has its own name, so the expected lists tell which row or fallback supplied each
    // choice. There is no ND-A.rpt, which leaves that voucher with nothing but its row.
    layouts({"a1.rpt", "a2.rpt", "g1.rpt", "g3.rpt", "FC-A.rpt", "o1.rpt", "Otro.rpt", "liq.rpt"});
    // The workstation's row is keyed by workstation, bar and name. Its files mix a bare name,
    // which comes out with ".rpt" added, with a full path, and the second and fourth are empty to
    // exercise the fallback of a copy.
    reporte(Equipo() + QStringLiteral("|FC-A"), {QStringLiteral("a1"), QString(), P() + QStringLiteral("a2.rpt"), QString()});
    reporte(QStringLiteral("FC-A"), {QStringLiteral("g1"), QString(), QStringLiteral("g3"), QString()});
    reporte(QStringLiteral("ND-A"), {QStringLiteral("g1"), QString(), QStringLiteral("g3"), QString()});
    // The row is stored under PG-X but asked for below as "liqopg", so finding "liq" proves both
    // the switch to the payments' row and that case is ignored.
    reporte(QStringLiteral("PG-X"), {QStringLiteral("liq"), QStringLiteral("liq"), QStringLiteral("liq"), QStringLiteral("liq")});

    // A workstation row: a copy without a file gets the name's own layout.
    EXPECT_EQ(relativos(elige(QStringLiteral("FC-A"))), (QStringList{"a1.rpt", "a1.rpt", "FC-A.rpt", "a2.rpt", "FC-A.rpt"}));
    // Another workstation asked for: the general row, each file by itself.
    EXPECT_EQ(relativos(elige(QStringLiteral("FC-A"), QStringLiteral("OTRA|PC"))),
              (QStringList{"g1.rpt", "g1.rpt", "FC-A.rpt", "g3.rpt", "FC-A.rpt"}));
    // No workstation row: the general row, whose empty copies repeat the one before.
    EXPECT_EQ(relativos(elige(QStringLiteral("ND-A"))), (QStringList{"g1.rpt", "g1.rpt", "g1.rpt", "g3.rpt", "g3.rpt"}));
    // "LiqOPG" without a row of its own takes the payments' row.
    EXPECT_EQ(relativos(elige(QStringLiteral("liqopg"))), (QStringList{"liq.rpt", "liq.rpt", "liq.rpt", "liq.rpt", "liq.rpt"}));
    // Not configured: the name's layout for every copy.
    EXPECT_EQ(relativos(elige(QStringLiteral("Otro"))), (QStringList{"Otro.rpt", "Otro.rpt", "Otro.rpt", "Otro.rpt", "Otro.rpt"}));
    // Every choice above must be settled without a message, including those for copies that had no
    // file of their own.
    EXPECT_TRUE(scriptedDialogs().boxes().empty());
}

// A row written for Windows is found by its file name in the program's folder,
// whatever the case.
TEST_F(ArchivosTest, AWindowsPathIsFoundByItsFileName) {
    // The extension is in upper case here and in lower case in the row, so an exact comparison of
    // names would fail even after the Windows folder is dropped.
    layout(QStringLiteral("Remito.RPT"));
    reporte(QStringLiteral("RM-X"), {QStringLiteral("C:\\Reportes\\remito.rpt")});
    const Eleccion e = elige(QStringLiteral("RM-X"));
    // The choice returns the row's text unchanged. Only the existence check and the report engine
    // translate it to the file on disk.
    EXPECT_EQ(e.resultado, QStringLiteral("C:\\Reportes\\remito.rpt"));
    EXPECT_TRUE(ModGlobal::ExisteReporte(e.resultado));
    // The resolved path carries the spelling found on disk, "Remito.RPT", not the row's
    // "remito.rpt"; a file system that tells case apart needs this to open it.
    EXPECT_EQ(gMotorReportes().RutaInforme(e.resultado), P() + QStringLiteral("Remito.RPT"));
    EXPECT_TRUE(scriptedDialogs().boxes().empty());
}

// The fallbacks of a voucher's name: its type's layout, the purchases'
// layout, and at last the message and the name's own file.
TEST_F(ArchivosTest, FallbacksOfAnUnconfiguredVoucher) {
    layouts({"FC.RPT", "CpteCompras.RPT"});
    // Registers FCC as a purchase type. FC gets no such entry, which is why it cannot reach
    // CpteCompras.RPT once its own layout is removed.
    tipo(QStringLiteral("FCC"), QStringLiteral("Compras"));
    // No FC-A.rpt exists, so the letter is dropped and the type's FC.RPT is taken.
    EXPECT_EQ(relativos(elige(QStringLiteral("FC-A"))).first(), QStringLiteral("FC.RPT"));
    EXPECT_EQ(relativos(elige(QStringLiteral("FCC-A"))).first(), QStringLiteral("CpteCompras.RPT"));
    // A name without a letter goes through the same purchase fallback as FCC-A.
    EXPECT_EQ(relativos(elige(QStringLiteral("FCC"))).first(), QStringLiteral("CpteCompras.RPT"));

    // FC.RPT gone and FC no purchase: one message for all five choices.
    QFile::remove(P() + QStringLiteral("FC.RPT"));
    scriptedDialogs().answer(1);
    // FC-A.rpt does not exist either: the last fallback returns the name's file without requiring
    // it to be there.
    EXPECT_EQ(relativos(elige(QStringLiteral("FC-A"))), (QStringList(5, QStringLiteral("FC-A.rpt"))));
    // ASSERT rather than EXPECT, since the next check indexes the first box.
    ASSERT_EQ(scriptedDialogs().boxes().size(), 1u);
    EXPECT_EQ(scriptedDialogs().boxes()[0].text,
              QStringLiteral("No se encuentra el Archivo ") + P() +
                  QStringLiteral(".rpt (FC-A) por favor verifique la configuración de Reportes\r\n Se tomara en su lugar el "
                                 "formulario ") +
                  P() + QStringLiteral("FC-A.rpt"));
}

// A delivery note of letter "R" takes its unit's layout, or the electronic
// layouts' folder when its unit has no folder.
TEST_F(ArchivosTest, DeliveryNotesOfLetterR) {
    // The file vacia/x.txt only makes that folder exist without a layout in it, which is a
    // different case from a unit with no folder at all.
    layouts({"RM-R.rpt", "norte/RM-R.rpt", "efc/RM-R.rpt", "vacia/x.txt"});
    // Unit codes are stored padded to four characters, while the vouchers below hold a plain '1',
    // '2' or '3', so the lookup has to match the two forms.
    exec(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, ruta_reporte) VALUES ('   1', '%1'), ('   2', '%2'), ('   3', NULL)")
             .arg(P() + QStringLiteral("norte"), P() + QStringLiteral("vacia")));
    // An identifier is four digits of branch, eight of number and the letter: 0001, 00000001 and
    // R. The fourth voucher has no unit.
    exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, UNegocio) VALUES ('RM', '000100000001R', '1'), "
                        "('RM', '000100000002R', '2'), ('RM', '000100000003R', '3'), ('RM', '000100000004R', NULL)"));
    setting(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), P() + QStringLiteral("efc"));
    struct {
        const char* id;
        // Five names in relativos' order. For unit 1 the returned name stays RM-R.rpt while the
        // four files move to norte; for unit 3, without a folder, all five come from efc; unit 2's
        // folder lacks the layout, so all five stay with the program's own.
        QStringList esperado;
    } casos[] = {
        {"000100000001R", {"RM-R.rpt", "norte/RM-R.rpt", "norte/RM-R.rpt", "norte/RM-R.rpt", "norte/RM-R.rpt"}},
        {"000100000002R", QStringList(5, QStringLiteral("RM-R.rpt"))},
        {"000100000003R", QStringList(5, QStringLiteral("efc/RM-R.rpt"))},
        {"000100000004R", QStringList(5, QStringLiteral("RM-R.rpt"))},
        {"", QStringList(5, QStringLiteral("RM-R.rpt"))},
    };
    for (const auto& c : casos) {
        // Adds the voucher's identifier to a failure message, as the cases share one assertion.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(relativos(elige(QStringLiteral("RM-R"), QString(), QLatin1String(c.id))), c.esperado);
    }
}

// An electronic voucher prints with the QR code from the configured date on.
TEST_F(ArchivosTest, ElectronicVouchersAndTheQrDate) {
    // The sur folder has no layout without QR, so the voucher expected there must be dated on or
    // after the starting date.
    layouts({"FC-B.rpt", "efc/eFC-B.RPT", "efc/eFC-B_SINQR.RPT", "sur/eFC-B.RPT"});
    setting(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), P() + QStringLiteral("efc"));
    setting(QStringLiteral("FechaInicioeFacQR"), QStringLiteral("10/12/2026"));
    // The first two vouchers sit on either side of the limit: 10/12/2026 is the starting day
    // itself and already prints with QR, 09/12/2026 is one day early and takes the _SINQR layout.
    exec(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, fecha_CPTE) VALUES "
                        "('FC', '000100000001B', '10/12/2026'), ('FC', '000100000002B', '09/12/2026'), "
                        "('FC', '000200000003B', '10/12/2026'), ('FC', '000300000004B', '10/12/2026')"));
    // Units are matched by PDV, the first four digits of the identifier. Both get the same folder,
    // because arg replaces every %1, so usaefc is the only difference that can send 0003 back to
    // the settings' folder.
    exec(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, PDV, usaefc, ruta_reporte) VALUES "
                        "('   2', '0002', 1, '%1'), ('   3', '0003', 0, '%1')")
             .arg(P() + QStringLiteral("sur")));
    EXPECT_EQ(relativos(elige(QStringLiteral("FC-B"), QString(), QStringLiteral("000100000001B"))),
              QStringList(5, QStringLiteral("efc/eFC-B.RPT")));
    EXPECT_EQ(relativos(elige(QStringLiteral("FC-B"), QString(), QStringLiteral("000100000002B"))),
              QStringList(5, QStringLiteral("efc/eFC-B_SINQR.RPT")));
    // Point of sale 0002 belongs to a unit that issues electronic vouchers, so its folder wins
    // over the one in the settings.
    EXPECT_EQ(relativos(elige(QStringLiteral("FC-B"), QString(), QStringLiteral("000200000003B"))),
              QStringList(5, QStringLiteral("sur/eFC-B.RPT")));
    // A unit that does not issue them takes the settings' folder.
    EXPECT_EQ(relativos(elige(QStringLiteral("FC-B"), QString(), QStringLiteral("000300000004B"))),
              QStringList(5, QStringLiteral("efc/eFC-B.RPT")));
    // Not electronic: the table's files.
    EXPECT_EQ(relativos(elige(QStringLiteral("FC-B"), QString(), QStringLiteral("000100000009B"))),
              QStringList(5, QStringLiteral("FC-B.rpt")));
}

// A configured file that is missing is told once, not once per choice.
TEST_F(ArchivosTest, AMissingConfiguredFileIsToldOnce) {
    layout(QStringLiteral("PE.rpt"));
    // Only the first file is given. The other copies depend on the same missing file, so a check
    // made per copy would open several boxes.
    reporte(QStringLiteral("PE"), {P() + QStringLiteral("perdido.rpt")});
    scriptedDialogs().answer(1);
    EXPECT_EQ(relativos(elige(QStringLiteral("PE"))), QStringList(5, QStringLiteral("PE.rpt")));
    EXPECT_EQ(scriptedDialogs().boxes().size(), 1u);
}

// The printer settings of a type and letter: this workstation first.
TEST_F(ImpresionTest, PrinterSettingsOfATypeAndWorkstation) {
    // The blanks around the printer and the destination are deliberate: the expected values below
    // have none, so the lookup must trim them. Without a workstation argument this is the general
    // row.
    impresora(QStringLiteral("FC"), QStringLiteral("A"), QStringLiteral(" General|LPT1 "), QStringLiteral("2"),
              QStringLiteral(" Pantalla "));
    impresora(QStringLiteral("FC"), QStringLiteral("A"), QStringLiteral("Propia|USB"), QStringLiteral("3"), QStringLiteral("Impresora"),
              Equipo());
    // Letter B has a row only for another workstation, which must not be used for this one.
    impresora(QStringLiteral("FC"), QStringLiteral("B"), QStringLiteral("Ajena|USB"), QStringLiteral("3"), QStringLiteral("Impresora"),
              QStringLiteral("OTRA|PC"));
    // Letter C has a row whose values are all NULL, unlike a letter with no row. Letter E asks for
    // 40000 copies, above the 32767 a qint16 can hold.
    exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault) "
                        "VALUES ('FC', 'C', NULL, NULL, NULL, NULL, NULL), ('FC', 'E', NULL, 'X', 40000, 0, '')"));
    // The B and C cases separate "no row" from "a row of NULLs": without a row the printer and
    // copies are cleared but lines and destination keep their previous 77 and "previo", while a
    // row of NULLs clears all four.
    struct Caso {
        const char* letra;
        const char* usuario;
        const char* impresora;
        int copias;
        int lineas;
        const char* destino;
    } casos[] = {
        {"A", "", "Propia|USB", 3, 0, "Impresora"},
        {"A", "OTRA|PC", "General|LPT1", 2, 0, "Pantalla"},
        {"B", "", "", 0, 77, "previo"},
        {"C", "", "", 0, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.letra);
        // Starting values that no row contains show whether the lookup wrote an output or left it
        // alone.
        QString impresora = QStringLiteral("previa"), destino = QStringLiteral("previo"), usuario = QLatin1String(c.usuario);
        qint16 copias = 9, lineas = 77;
        ModGlobal::ObtieneImpresoraComprobante(QStringLiteral("FC"), QLatin1String(c.letra), impresora, copias, lineas, destino,
                                               usuario);
        EXPECT_EQ(impresora, QLatin1String(c.impresora));
        EXPECT_EQ(copias, c.copias);
        EXPECT_EQ(lineas, c.lineas);
        EXPECT_EQ(destino, QLatin1String(c.destino));
        // The workstation argument is also an output: passed empty, it comes back as this
        // workstation's key; otherwise it is unchanged.
        EXPECT_EQ(usuario, *c.usuario ? QLatin1String(c.usuario) : Equipo());
    }
    // Copies beyond a 16-bit count go to the error reporter; Abort leaves.
    scriptedDialogs().answer(3);
    QString impresora, destino, usuario;
    qint16 copias = 0, lineas = 0;
    ModGlobal::ObtieneImpresoraComprobante(QStringLiteral("FC"), QStringLiteral("E"), impresora, copias, lineas, destino, usuario);
    ASSERT_EQ(scriptedDialogs().boxes().size(), 1u);
    EXPECT_TRUE(scriptedDialogs().boxes()[0].title.contains(QStringLiteral("ObtieneImpresoraComprobante")));
    // The printer was already assigned when the copy count failed to convert, so the outputs are
    // partly filled after an error and copias keeps its 0.
    EXPECT_EQ(impresora, QStringLiteral("X"));
    EXPECT_EQ(copias, 0);
}

// The company of a printed header: the unit's pair, else the settings.
TEST_F(ImpresionTest, CompanyNameAndTaxNumber) {
    setting(QStringLiteral("NOMBRE"), QStringLiteral("Empresa"));
    setting(QStringLiteral("cuit"), QStringLiteral("30-1"));
    // Unit 1 is complete, unit 2 lacks the tax number and unit 3 lacks the name, so each half of
    // the pair is tested missing.
    exec(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, razon_social, CUIT) VALUES ('   1', 'Norte', '30-2'), "
                        "('   2', 'Sin CUIT', NULL), ('   3', NULL, '30-3')"));
    // A unit's name counts only together with its tax number: unit 2 gives Empresa and 30-1, both
    // from the settings. The tax number stands alone, so unit 3 gives Empresa with 30-3. A name
    // passed in, "Dada", is kept while the number is still looked up.
    struct {
        const char* unidad;
        const char* razonPrevia;
        const char* razon;
        const char* cuit;
    } casos[] = {{"1", "", "Norte", "30-2"},    {"2", "", "Empresa", "30-1"}, {"3", "", "Empresa", "30-3"},
                 {"9", "", "Empresa", "30-1"},  {"", "", "Empresa", "30-1"},  {"", "Dada", "Dada", "30-1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.unidad);
        QString razon = QLatin1String(c.razonPrevia), cuit;
        ModGlobal::ObtieneRazonSocialCuit(QLatin1String(c.unidad), razon, cuit);
        EXPECT_EQ(razon, QLatin1String(c.razon));
        EXPECT_EQ(cuit, QLatin1String(c.cuit));
    }
    // With the settings gone as well, both outputs become a single blank, not an empty string.
    db_->exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
    QString razon, cuit;
    ModGlobal::ObtieneRazonSocialCuit(QString(), razon, cuit);
    EXPECT_EQ(razon, QStringLiteral(" "));
    EXPECT_EQ(cuit, QStringLiteral(" "));
}

// How an invoice was paid, from every receipt applied to it.
TEST_F(ImpresionTest, PaymentSummaryOfAnInvoice) {
    db_->script(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, DESCRIPCION) VALUES ('A', 'Caja'), ('B', 'Banco'), ('T', 'Visa')"),
                QStringLiteral("admin"));
    // Links a receipt of letter X to an invoice of letter A, both in branch 0001; tc is the
    // receipt's type, not the invoice's.
    const auto aplica = [this](const char* recibo, const char* tc, const char* factura) {
        exec(QStringLiteral("INSERT INTO mv_aplicacion (tc, Sucursal, Numero, letra, sucursal_origen, numero_origen, letra_origen) "
                            "VALUES ('%1', '0001', '%2', 'X', '0001', '%3', 'A')")
                 .arg(QLatin1String(tc), QLatin1String(recibo), QLatin1String(factura)));
    };
    // importe and medio go into the SQL without quotes, so callers pass NULL as it is and must
    // quote a payment method themselves, as in "'EF'".
    const auto linea = [this](const char* recibo, const char* tc, const char* cuenta, const char* dh, const char* importe,
                              const char* medio) {
        exec(QStringLiteral("INSERT INTO MV_ASIENTOS (Cuenta, TC, SUCURSAL, NUMERO, LETRA, [DEBE-HABER], Importe, MedioDePago) "
                            "VALUES ('%1', '%2', '0001', '%3', 'X', '%4', %5, %6)")
                 .arg(QLatin1String(cuenta), QLatin1String(tc), QLatin1String(recibo), QLatin1String(dh), QLatin1String(importe),
                      QLatin1String(medio)));
    };
    // 1: two cash lines on one account; 2: cash on A then B; 3: A, B, A;
    // 4: two receipts, one line without amount; 5: card only; 6: "FP" pays with "CBFP".
    aplica("00000011", "CBCT", "00000001");
    // A credit line is subtracted and the method's case is ignored: 100 - 30 = 70. The line on B
    // has no payment method and adds nothing.
    linea("00000011", "CBCT", "A", "D", "100", "'EF'");
    linea("00000011", "CBCT", "A", "H", "30", "'ef'");
    linea("00000011", "CBCT", "B", "D", "1", "NULL");
    aplica("00000021", "CBCT", "00000002");
    // Cash on two accounts, 10 + 5 = 15, has no single account to name, so the description
    // expected is the generic "EFECTIVO".
    linea("00000021", "CBCT", "A", "D", "10", "'EF'");
    linea("00000021", "CBCT", "B", "D", "5", "'EF'");
    aplica("00000031", "CBCT", "00000003");
    linea("00000031", "CBCT", "A", "D", "10", "'EF'");
    linea("00000031", "CBCT", "B", "D", "5", "'EF'");
    linea("00000031", "CBCT", "A", "D", "1", "'EF'");
    aplica("00000041", "CBCT", "00000004");
    aplica("00000042", "CBCT", "00000004");
    // Amounts add up across both receipts, and the line without amount counts as zero: 10 + 7.25 =
    // 17.25.
    linea("00000041", "CBCT", "A", "D", "10", "'EF'");
    linea("00000042", "CBCT", "A", "D", "7.25", "'EF'");
    linea("00000042", "CBCT", "A", "D", "NULL", "'EF'");
    aplica("00000051", "CBCT", "00000005");
    linea("00000051", "CBCT", "T", "D", "80", "'TJ'");
    // Invoice number 6 is asked for twice below: as FP it finds this CBFP receipt and its 3 by
    // card, as FC it finds nothing.
    aplica("00000061", "CBFP", "00000006");
    linea("00000061", "CBFP", "T", "D", "3", "'TJ'");
    struct {
        const char* tc;
        const char* factura;
        double efectivo, tarjeta;
        const char* descEfectivo;
        const char* descTarjeta;
    } casos[] = {{"FC", "000100000001A", 70, 0, "Caja", ""},      {"FC", "000100000002A", 15, 0, "EFECTIVO", ""},
                 {"FC", "000100000003A", 16, 0, "Caja", ""},      {"FC", "000100000004A", 17.25, 0, "Caja", ""},
                 {"FC", "000100000005A", 0, 80, "", "Visa"},      {"FP", "000100000006A", 0, 3, "", "Visa"},
                 {"FC", "000100000006A", 0, 0, "", ""},           {"FC", "000100000009A", 0, 0, "", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.factura);
        // The 99 and "x" must be overwritten even when no receipt applies, as for invoice 9, where
        // zeros and empty descriptions are expected.
        Moneda efectivo = 99, tarjeta = 99;
        QString de = QStringLiteral("x"), dt = QStringLiteral("x");
        ModGlobal::ObtieneMediosDePago(QLatin1String(c.tc), QLatin1String(c.factura), efectivo, tarjeta, de, dt);
        EXPECT_EQ(efectivo, Moneda::DesdeDouble(c.efectivo));
        EXPECT_EQ(tarjeta, Moneda::DesdeDouble(c.tarjeta));
        EXPECT_EQ(de, QLatin1String(c.descEfectivo));
        EXPECT_EQ(dt, QLatin1String(c.descTarjeta));
    }
}

}  // namespace
