// The demo company's accounting entry printed through the voucher entry
// printing with the report files the program ships: with the cost-centre
// flag the entry carries its cost-centre allocations below its totals.
#include <QDir>

#include "common/globals.h"
#include "platform/forms/ayuda_formulario.h"
#include "printing/impresion.h"
#include "report/report_fixture.h"

namespace {

class AsientoCentroCostoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Amounts as an Argentine desktop shows them.
        AyudaFormulario::EstableceSeparadorDecimal(u',');
        ASSERT_TRUE(db_.conectaPrincipal());
        MotorReportes& motor = gMotorReportes();
        motor.setGrabador({});
        motor.setConexion(&gConexion());
        motor.setCarpetaReportes(CarpetaInformes());
        motor.setDestino(MotorReportes::DestinoPantalla);
    }
    void TearDown() override {
        gMotorReportes().setConexion(nullptr);
        gConexion().Desconecta();
        AyudaFormulario::EstableceSeparadorDecimal(u'.');
    }

    // Prints the entries of consumption report 0002-00000002 X of 25/11/2026
    // and gives the PDFs the screen destination left in the spool, by name.
    QStringList Imprime(bool conCentroDeCosto) {
        for (const QString& f : QDir(salida_.path()).entryList(QDir::Files)) QFile::remove(salida_.file(f));
        ModGlobal::ImprimeAsientosComprobante(QStringLiteral("PE"), QStringLiteral("000200000002X"),
                                              QStringLiteral("25/11/2026"), conCentroDeCosto);
        return QDir(salida_.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }
    QString Pdf(const QString& nombre) const { return salida_.file(nombre); }

    // One line per printed line, blanks folded, so a test reads what stands
    // beside what.
    static QStringList Lineas(const QString& texto) {
        QStringList lineas;
        for (QString l : texto.split(QLatin1Char('\n'))) {
            l = l.simplified();
            if (!l.isEmpty()) lineas << l;
        }
        return lineas;
    }
    static int Indice(const QStringList& lineas, const QString& parte) {
        for (int i = 0; i < lineas.size(); ++i)
            if (lineas[i].contains(parte)) return i;
        return -1;
    }

    TestDatabase db_{TestDatabase::Demo};
    TempFolder salida_;
    VariableEntorno spool_{"FERMIAT_SPOOL", salida_.path()};
};

// The entry's two lines and totals, then its two cost-centre lines with
// their total, on one page; without the flag the plain layout prints the
// same entry with no cost-centre lines.
TEST_F(AsientoCentroCostoTest, TheCostCentreLayoutAddsTheEntrysAllocations) {
    const QStringList pdfs = Imprime(true);
    ASSERT_EQ(pdfs.size(), 1) << pdfs.join(u' ').toStdString();
    EXPECT_TRUE(pdfs.first().startsWith(QLatin1String("AsientoCCosto-"))) << pdfs.first().toStdString();
    EXPECT_EQ(PaginasPdf(Pdf(pdfs.first())), 1);
    const QStringList l = Lineas(TextoPdf(Pdf(pdfs.first())));
    const QString todo = l.join(u'\n');
    for (const char* esperado :
         {"Servicios Técnicos del Centro S.R.L.", "ASIENTO CONTABLE", "Comprobante: PE 0002-00000002 X",
          "Fecha: 25/11/2026", "Importes en moneda local", "Asiento N° 1", "Período 2026 - Mes operativo 11",
          "5.1.01 Consumo en orden de trabajo 2.900,00", "1.3.02 Consumo en orden de trabajo 2.900,00",
          "Totales del asiento 2.900,00 2.900,00", "Imputación a centros de costo",
          "Centro de costo Cuenta Detalle Debe Haber", "1 5.1.01 Taller central 1.740,00",
          "2 5.1.01 Servicio en planta del cliente 1.160,00", "Total imputado a centros de costo 2.900,00"})
        EXPECT_NE(Indice(l, QString::fromUtf8(esperado)), -1) << esperado << "\n" << todo.toStdString();
    // The allocations stand below the entry's totals, in their sequence.
    const int totales = Indice(l, QStringLiteral("Totales del asiento"));
    const int taller = Indice(l, QStringLiteral("Taller central"));
    const int planta = Indice(l, QStringLiteral("Servicio en planta"));
    EXPECT_LT(totales, taller) << todo.toStdString();
    EXPECT_LT(taller, planta) << todo.toStdString();

    const QStringList simples = Imprime(false);
    ASSERT_EQ(simples.size(), 1);
    EXPECT_TRUE(simples.first().startsWith(QLatin1String("Asientos-"))) << simples.first().toStdString();
    const QString simple = TextoPdf(Pdf(simples.first()));
    EXPECT_TRUE(simple.contains(QStringLiteral("Totales del asiento"))) << simple.toStdString();
    for (const char* ausente : {"centros de costo", "Taller central", "Servicio en planta"})
        EXPECT_FALSE(simple.contains(QLatin1String(ausente))) << ausente << "\n" << simple.toStdString();
}

// The allocations are those of the printed entry alone: the same number in
// another month or period, or another number of the month, stay out; an
// entry without allocations says so instead of showing an empty table.
TEST_F(AsientoCentroCostoTest, OnlyTheEntrysOwnAllocationsPrint) {
    db_.exec(QStringLiteral(
        "INSERT INTO @ADMIN_MV_ASIENTOSCCOSTO (Cuenta, CentroCosto, Secuencia, MES_OPERATIVO, [NUMERO ASIENTO], Fecha, "
        "Detalle, PERIODO, TIPO_REG, [DEBE-HABER], Importe) VALUES "
        "('5.1.02', '   3', 1, 10, 1, '25/10/2026', 'Otro mes', 2026, '    ', 'D', 10), "
        "('5.1.02', '   3', 1, 11, 1, '25/11/2025', 'Otro periodo', 2025, '    ', 'D', 20), "
        "('5.1.02', '   3', 1, 11, 2, '26/11/2026', 'Otro asiento', 2026, '    ', 'H', 30)"));
    QStringList pdfs = Imprime(true);
    ASSERT_EQ(pdfs.size(), 1);
    const QString texto = TextoPdf(Pdf(pdfs.first()));
    EXPECT_TRUE(texto.contains(QStringLiteral("Taller central"))) << texto.toStdString();
    for (const char* ajeno : {"Otro mes", "Otro periodo", "Otro asiento", "5.1.02"})
        EXPECT_FALSE(texto.contains(QLatin1String(ajeno))) << ajeno << "\n" << texto.toStdString();

    db_.exec(QStringLiteral("DELETE FROM @ADMIN_MV_ASIENTOSCCOSTO WHERE [NUMERO ASIENTO] = 1"));
    pdfs = Imprime(true);
    ASSERT_EQ(pdfs.size(), 1);
    const QStringList l = Lineas(TextoPdf(Pdf(pdfs.first())));
    EXPECT_NE(Indice(l, QStringLiteral("Totales del asiento 2.900,00 2.900,00")), -1) << l.join(u'\n').toStdString();
    EXPECT_NE(Indice(l, QStringLiteral("El asiento no tiene imputaciones a centros de costo.")), -1)
        << l.join(u'\n').toStdString();
    EXPECT_EQ(Indice(l, QStringLiteral("Total imputado")), -1) << l.join(u'\n').toStdString();
}

}  // namespace
