// A consumption report saved through the toolbar with its print box ticked,
// on the demo company: the load-witness voucher is previewed, or printed on
// the queue its printer row names.
#include <QDir>
#include <QProcess>

#include "consumption_report/clic_buscar.h"
#include "consumption_report/ventana_fixture.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/ui/check_box.h"
#include "support/servidor_cups.h"

namespace {

QString TextoDePdf(const QString& archivo) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << archivo.toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

class GrabacionImprimeTest : public VentanaTest {
protected:
    // The next report (0001-00000001 X) with one air filter and two metres
    // of cable of work order 0001-00000102 X, saved.
    void GrabaConLaCasillaMarcada() {
        FrmMvFermiat& w = arranca();
        escribe(w, "IdDeposito", QStringLiteral("1"));
        escribe(w, "IdMotivoStock", QStringLiteral("1"));
        escribe(w, "IdTecnico", QStringLiteral("1"));
        w.CmdBuscar->setEnabled(true);
        ClicBuscar(w);
        marca(w, QStringLiteral("OT  000100000102X 0"));
        w.MSFlexGrid2->setTextMatrix(1, 7, QStringLiteral("1"));
        w.MSFlexGrid2->setTextMatrix(2, 7, QStringLiteral("2"));
        ASSERT_EQ(w.ChkImprimir->Value(), Ui::CheckBox::vbChecked);
        boton(w, "GRABAR");
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    }
    static void EsElParte(const QString& texto, const char* etiqueta) {
        for (const char* esperado : {"0001-00000001 X", "Filtro de aire", "Cable unipolar 2,5 mm", etiqueta})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    }
};

// No printer row: the save's screen destination stays, and offscreen the
// preview of the original is the spool's PDF.
TEST_F(GrabacionImprimeTest, WithoutAPrinterRowTheOriginalIsPreviewed) {
    base().exec(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
    GrabaConLaCasillaMarcada();
    const QStringList pdfs = QDir(spool_.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EsElParte(TextoDePdf(QDir(spool_.path()).filePath(pdfs.first())), "ORIGINAL");
}

// A printer row of this workstation naming a queue, two copies: both reach
// the queue, each with its label.
TEST_F(GrabacionImprimeTest, TwoCopiesReachThePrinterQueueWithTheirLabels) {
    ServidorCups cups;
    ASSERT_TRUE(cups.error().isEmpty()) << "No se pudo iniciar un servidor CUPS privado para la prueba: "
                                        << cups.error().toStdString();
    base().exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, "
                               "DestinoDefault) VALUES ('PE', 'X', '%1', 'FermiatPDF|IPP', 2, 0, 'Impresora')")
                    .arg(DatosEquipo::NombreEquipo() + QLatin1Char('|') + DatosEquipo::UsuarioWindows()));
    GrabaConLaCasillaMarcada();
    const QStringList trabajos = cups.espera(2);
    ASSERT_EQ(trabajos.size(), 2) << cups.log().toStdString();
    QStringList etiquetas;
    for (const QString& t : trabajos) {
        const QString texto = TextoDePdf(t);
        EsElParte(texto, "");
        etiquetas << (texto.contains(QStringLiteral("DUPLICADO")) ? QStringLiteral("DUPLICADO")
                      : texto.contains(QStringLiteral("ORIGINAL")) ? QStringLiteral("ORIGINAL")
                                                                   : QStringLiteral("?"));
    }
    etiquetas.sort();
    EXPECT_EQ(etiquetas, (QStringList{QStringLiteral("DUPLICADO"), QStringLiteral("ORIGINAL")}));
    EXPECT_TRUE(QDir(spool_.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

}  // namespace
