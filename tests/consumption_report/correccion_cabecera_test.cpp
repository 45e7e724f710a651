// A stored report corrected a week later, by keys: its number brings its
// header back (date, depot, reason, technician, remarks), so a correction
// that does not touch the header stores the report as it was dated, with its
// remarks, and its accounting entry stays on that date. A date changed on
// purpose is stored, and the replace question names it beside the line
// counts, and names a date to store that is not today's.
#include <QDir>
#include <QTest>

#include "filas_consulta.h"
#include "parte_por_teclado.h"
#include "ventana_fixture.h"

namespace {

class CorreccionCabeceraTest : public VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        base().exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'AsientosXStock'"));
    }

    // A header box clicked, its text typed over and left with Enter.
    static void tipeaCabecera(FrmMvFermiat& w, const char* dataField, const QString& texto) {
        Ui::TextBox* b = w.Campo(QString::fromLatin1(dataField));
        ASSERT_NE(b, nullptr) << dataField;
        QTest::mouseClick(b, Qt::LeftButton);
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, texto);
        QTest::keyClick(b, Qt::Key_Return);
    }

    // The header as the boxes and the names beside them show it.
    static QStringList cabecera(FrmMvFermiat& w) {
        return {campo(w, "FECHA"),        campo(w, "IdDeposito"), w.LblDescDeposito->text(), campo(w, "IdMotivoStock"),
                w.lblMotivoStock->text(), campo(w, "IdTecnico"),  w.LblTecnico->text(),      campo(w, "ControladoPor")};
    }

    QStringList consulta(const QString& sql) { return filasConsulta(base().conexion(), sql); }
    // Report 1's rows: date (yyyy-mm-dd), depot, reason, technician, article, quantity, remarks.
    QStringList filasParte() {
        return consulta(QStringLiteral(
            "SELECT SUBSTRING(Fecha, 1, 10), TRIM(IdDeposito), TRIM(IdMotivoStock), TRIM(IdTecnico), TRIM(IdArticulo), "
            "Cantidad, "
            "ControladoPor FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '000100000001X' ORDER BY ID"));
    }
    // Report 1's accounting lines: date, account, side, amount.
    QStringList asiento() {
        return consulta(QStringLiteral(
            "SELECT SUBSTRING(Fecha, 1, 10), Cuenta, [DEBE-HABER], Importe FROM MV_ASIENTOS WHERE TC = 'PE' AND "
            "SUCURSAL = '0001' AND NUMERO = '00000001' ORDER BY Secuencia, ID"));
    }
};

// How a correction treats the stored date: untouched, or changed on purpose.
struct CasoFecha {
    const char* nombre;
    const char* fechaNueva;  // typed over the stored date; nullptr: untouched
    const char* pregunta;
    const char* fechaGuardada;
};

// The questions name the date the report is stored with, which is not
// today's (%1).
const CasoFecha kCasosFecha[] = {
    {"SinTocarLaCabecera", nullptr,
     "El parte 0001-00000001-X ya está grabado.\nRenglones grabados: 1. Renglones en pantalla: 2.\nEl parte se "
     "grabará con fecha 09/12/2026, que no es la de hoy (%1).\n¿Desea reemplazar el parte grabado por el de la "
     "pantalla?",
     "2026-12-09"},
    {"ConOtraFecha", "02/01/2027",
     "El parte 0001-00000001-X ya está grabado.\nRenglones grabados: 1. Renglones en pantalla: 2.\nFecha "
     "grabada: 09/12/2026. Fecha nueva: 02/01/2027.\nEl parte se grabará con fecha 02/01/2027, que no es la de hoy "
     "(%1).\n¿Desea reemplazar el parte grabado por el de la pantalla?",
     "2027-01-02"},
};

class CorreccionFechaTest : public CorreccionCabeceraTest, public ::testing::WithParamInterface<CasoFecha> {};

// Report 1 stored on the 9th with remarks, corrected later: the number brings
// the stored header back, the question names the line counts (and the dates
// only when they differ), and the rows and the entry are stored with the
// header the screen holds.
TEST_P(CorreccionFechaTest, ACorrectionKeepsTheStoredHeaderUnlessItIsChanged) {
    const CasoFecha& c = GetParam();
    FrmMvFermiat& w = abre();
    tipeaCabecera(w, "FECHA", QStringLiteral("09/12/2026"));
    tipeaCabecera(w, "ControladoPor", QStringLiteral("Entrega principal"));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711"));
    ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1"));
    ParteTeclado::Graba(w);
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    ASSERT_EQ(filasParte(), QStringList({"2026-12-09|1|1|1|4711|-1|Entrega principal"}));
    const QStringList entrada = asiento();
    ASSERT_EQ(entrada.size(), 2);
    for (const QString& l : entrada) EXPECT_TRUE(l.startsWith(QStringLiteral("2026-12-09"))) << l.toStdString();

    // The next report starts from an empty header; the number brings report 1's back.
    EXPECT_EQ(campo(w, "ControladoPor"), QString());
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, QStringLiteral("1")));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    ASSERT_TRUE(w.Modifica);
    EXPECT_EQ(cabecera(w), QStringList({"09/12/2026", "1", "Depósito Central", "1", "Consumo en orden de trabajo", "1",
                                        "Juan Pérez", "Entrega principal"}));

    // The header as the storekeeper sees it once the number is checked.
    const QString carpeta = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
    QDir().mkpath(carpeta);
    EXPECT_TRUE(w.grab().save(carpeta + QStringLiteral("/FrmMvFermiat_correccion_%1.png").arg(c.nombre)));

    if (c.fechaNueva) tipeaCabecera(w, "FECHA", QString::fromLatin1(c.fechaNueva));
    ParteTeclado::Clic(w.CmdBuscar);
    ASSERT_TRUE(w.MSFlexGrid2->isEnabled());
    ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711"));
    ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("2"));
    ParteTeclado::TipeaCelda(w, 2, 0, QStringLiteral("4712"));
    ParteTeclado::TipeaCelda(w, 2, 7, QStringLiteral("1"));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();

    dialogos->answer(Ui::vbYes);
    ParteTeclado::Graba(w);
    ASSERT_EQ(dialogos->boxes().size(), 1u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(dialogos->boxes()[0].text,
              QString::fromUtf8(c.pregunta).arg(Regional::TextoFechaCorta(QDate::currentDate())));
    const QString fecha = QString::fromLatin1(c.fechaGuardada);
    EXPECT_EQ(filasParte(),
              QStringList({fecha + "|1|1|1|4711|-2|Entrega principal", fecha + "|1|1|1|4712|-1|Entrega principal"}));
    // The entry is replaced, on the date the report is stored with.
    EXPECT_EQ(asiento(), QStringList({fecha + "|5.1.01|D|3481", fecha + "|1.3.01|H|3481"}));
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEAcciones WHERE IdComprobante = "
                                      "'000100000001X'")),
              QStringList({"2"}));
}

INSTANTIATE_TEST_SUITE_P(Fechas, CorreccionFechaTest, ::testing::ValuesIn(kCasosFecha),
                         [](const ::testing::TestParamInfo<CasoFecha>& i) { return std::string(i.param.nombre); });

// Answering "No" stores nothing, and the header the number brought back
// stays on screen as the storekeeper left it.
TEST_F(CorreccionCabeceraTest, AnsweringNoKeepsTheStoredReportAndTheScreen) {
    FrmMvFermiat& w = abre();
    tipeaCabecera(w, "FECHA", QStringLiteral("09/12/2026"));
    tipeaCabecera(w, "ControladoPor", QStringLiteral("Entrega principal"));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711"));
    ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1"));
    ParteTeclado::Graba(w);
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    const QStringList guardado = filasParte();
    const QStringList entrada = asiento();

    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, QStringLiteral("1")));
    tipeaCabecera(w, "ControladoPor", QStringLiteral("Entrega corregida"));
    ParteTeclado::Clic(w.CmdBuscar);
    ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711"));
    ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("3"));
    dialogos->answer(Ui::vbNo);
    ParteTeclado::Graba(w);
    ASSERT_EQ(dialogos->boxes().size(), 1u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(filasParte(), guardado);
    EXPECT_EQ(asiento(), entrada);
    EXPECT_EQ(campo(w, "FECHA"), QStringLiteral("09/12/2026"));
    EXPECT_EQ(campo(w, "ControladoPor"), QStringLiteral("Entrega corregida"));
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"4711|3"}));

    // Saved after all, with the remarks as changed.
    dialogos->clear();
    dialogos->answer(Ui::vbYes);
    ParteTeclado::Graba(w);
    ASSERT_EQ(dialogos->boxes().size(), 1u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(filasParte(), QStringList({"2026-12-09|1|1|1|4711|-3|Entrega corregida"}));
}

// A number checked in between, even one refused (the kit's component voucher,
// a letter no book has), ends the stored header the boxes were given: typed
// back, report 1 brings its own date again over the one typed meanwhile.
TEST_F(CorreccionCabeceraTest, ANumberTypedBackAfterAnotherBringsItsHeaderAgain) {
    FrmMvFermiat& w = abre();
    tipeaCabecera(w, "FECHA", QStringLiteral("09/12/2026"));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ParteTeclado::Linea(w, QStringLiteral("KIT-SERVICE"), QStringLiteral("1"));
    ParteTeclado::Graba(w);
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();

    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, QStringLiteral("1")));
    ASSERT_EQ(campo(w, "FECHA"), QStringLiteral("09/12/2026"));
    // Number 2 holds the kit's components: refused, the report stays unloaded.
    dialogos->answer(Ui::vbOK);
    ParteTeclado::Numero(w, QStringLiteral("2"));
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_TRUE(dialogos->boxes()[0].text.contains(QStringLiteral("guarda los insumos de los kits")))
        << dialogos->boxes()[0].text.toStdString();
    tipeaCabecera(w, "FECHA", QStringLiteral("27/11/2026"));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, QStringLiteral("1")));
    EXPECT_EQ(campo(w, "FECHA"), QStringLiteral("09/12/2026"));

    // The same through a letter no book has, typed and then put right.
    tipeaCabecera(w, "FECHA", QStringLiteral("27/11/2026"));
    dialogos->answer(Ui::vbOK);
    tipeaCabecera(w, "LETRA", QStringLiteral("Z"));
    ASSERT_EQ(dialogos->boxes().size(), 2u);
    EXPECT_EQ(dialogos->boxes()[1].text, QStringLiteral("La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M"));
    tipeaCabecera(w, "LETRA", QStringLiteral("X"));
    EXPECT_EQ(campo(w, "FECHA"), QStringLiteral("09/12/2026"));
    EXPECT_EQ(dialogos->boxes().size(), 2u) << dialogos->texts().join(u'\n').toStdString();
}

}  // namespace
