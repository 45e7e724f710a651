// Saves that fail where the storekeeper cannot see: a setting the posting
// cannot read, and a disk that cannot confirm the commit. What the user is
// told afterwards is what happened, once, and the error log says what the
// program did without asking.
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "common/entorno.h"
#include "common/globals.h"
#include "consumption_report/frm_pwd_tecnico.h"
#include "filas_consulta.h"
#include "parte_por_teclado.h"
#include "support/disco_que_falla.h"
#include "support/temp_folder.h"
#include "ventana_fixture.h"

namespace {

const QString kOrden102 = QStringLiteral("OT  000100000102X 0");

class GrabacionFallasTest : public VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        // The error log in a folder of the test's own.
        for (const char* v : {"temp", "tmp", "TEMP", "TMP"}) entorno_.quita(v);
        entorno_.fija("temp", "x");
        entorno_.fija("tmp", logs_.path().toLocal8Bit());
    }

    // One air filter and two metres of cable of work order 0001-00000102-X.
    static void dosLineas(FrmMvFermiat& w) {
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::MarcaOrden(w, kOrden102));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1")));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 2, 7, QStringLiteral("2")));
    }

    QStringList consulta(const QString& sql) { return filasConsulta(base().conexion(), sql); }
    QStringList movimientos() {
        return consulta(
            QStringLiteral("SELECT IdArticulo, Cantidad FROM V_MV_STOCK WHERE TC = 'PE' AND "
                           "IdComprobante = '000100000001X' ORDER BY ID"));
    }
    QStringList auditoria() {
        return consulta(
            QStringLiteral("SELECT Tipo_accion FROM V_MV_CPTEAcciones WHERE IdComprobante = "
                           "'000100000001X' ORDER BY ID"));
    }
    int libro() {
        return base().valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")).toInt();
    }
    QStringList lineasLog() const {
        QFile f(logs_.file(QStringLiteral("QVERR.LOG")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

private:
    EntornoDePrueba entorno_;
    TempFolder logs_;
};

// The settings table goes missing once the report is typed. The one read
// of the settings a save makes fails, and so does every setting then read
// key by key: the first, before the write lock is taken, is asked at once;
// inside the transaction nothing is asked. Afterwards the failures inside
// it are shown once (not once per read), the save is told as not stored,
// and the log records each of those reads as held, not as an answer the
// user gave.
TEST_F(GrabacionFallasTest, ASettingThatCannotBeReadInsideTheSaveIsToldOnceAndLoggedAsHeld) {
    base().exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CONFIRMACIONTECNICO_PC', 'SI')"));
    FrmMvFermiat& w = abre();
    dosLineas(w);
    base().exec(QStringLiteral("ALTER TABLE TA_CONFIGURACION RENAME TO Configuracion_Aparte"));
    // The table is back once the second box shows: the transaction has ended.
    dialogos->onBox([&] {
        dialogos->onBox(
            [&] { base().exec(QStringLiteral("ALTER TABLE Configuracion_Aparte RENAME TO TA_CONFIGURACION")); });
    });
    dialogos->answers({Ui::vbAbort, Ui::vbOK, Ui::vbOK});
    boton(w, "GRABAR");

    const QStringList textos = dialogos->texts();
    ASSERT_EQ(textos.size(), 3) << textos.join(u'\n').toStdString();
    // The technician's setting, read before the lock: asked, and left unread.
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("Ha ocurrido el Siguiente Error ("))) << textos[0].toStdString();
    EXPECT_EQ(dialogos->boxes()[0].buttons & 0xF, Ui::vbAbortRetryIgnore);
    // The posting's, read under the lock: told once it is released.
    EXPECT_TRUE(textos[1].startsWith(QStringLiteral("Ha ocurrido el Siguiente Error ("))) << textos[1].toStdString();
    EXPECT_EQ(dialogos->boxes()[1].buttons, Ui::vbOKOnly);
    EXPECT_EQ(textos[2], QStringLiteral("El parte no se grabó: no se guardó ninguno de sus cambios."));
    EXPECT_TRUE(movimientos().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(libro(), 1);
    EXPECT_EQ(filas(w, {0}).size(), 3);

    // Each failed read has its line (beside the engine's own words): the
    // first with the user's answer, those under the lock held.
    const QStringList lineas = lineasLog();
    QStringList lecturas;
    for (const QString& l : lineas)
        if (l.contains(QStringLiteral(" Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error ("))) lecturas << l;
    ASSERT_GE(lecturas.size(), 3) << lineas.join(u'\n').toStdString();
    EXPECT_TRUE(lecturas[0].contains(QStringLiteral("Respondió"))) << lecturas[0].toStdString();
    for (const QString& l : lecturas.mid(1))
        EXPECT_TRUE(l.endsWith(
            QStringLiteral(" Retenido : no se preguntó al operador (transacción abierta); la rutina se abandonó")))
            << l.toStdString();

    // With the settings readable again the same report saves whole.
    dialogos->clear();
    dialogos->modal([&](QWidget& v) {
        auto* d = dynamic_cast<frmPWDTecnico*>(&v);
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->txtPassword, QStringLiteral("1234"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    boton(w, "GRABAR");
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(movimientos(), QStringList({"4712|-1", "CABLE-2.5|-2"}));
    EXPECT_EQ(auditoria(), QStringList({"A"}));
}

// The disk fails the last sync of the commit: whether the report is stored
// is not known from the commit, and its records may lie in the log, where
// an abnormal end would leave them to the next opening. The log is emptied
// at once, and the database opened again and read: the report is not there,
// the user is told so (never that nothing was stored without looking), the
// lines stay on screen, and F5 again stores the report once.
TEST_F(GrabacionFallasTest, ACommitTheDiskCannotConfirmIsCheckedByReadingTheDatabaseAgain) {
    DiscoQueFalla disco;
    FrmMvFermiat& w = abre();
    dosLineas(w);
    disco.FallaSincronizacionDelDiario();
    dialogos->answer(Ui::vbOK);
    boton(w, "GRABAR");
    EXPECT_EQ(disco.Fallas(), 1);
    ASSERT_EQ(dialogos->texts(),
              QStringList{"La base de datos no confirmó la grabación del parte 0001-00000001-X.\nAl volver a leerla, "
                          "el parte no figura grabado: sus renglones siguen en pantalla para grabarlo de nuevo."});
    EXPECT_EQ(dialogos->boxes()[0].icon, Ui::vbExclamation);
    // The log holds no record a later opening could find: at most its header.
    EXPECT_LE(QFileInfo(base().file(base().empresa()) + QStringLiteral("-wal")).size(), 32);
    EXPECT_TRUE(movimientos().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(libro(), 1);
    EXPECT_EQ(filas(w, {0}).size(), 3);
    EXPECT_FALSE(w.Grabando);

    // The connection opened again serves the next save.
    dialogos->clear();
    boton(w, "GRABAR");
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(movimientos(), QStringList({"4712|-1", "CABLE-2.5|-2"}));
    EXPECT_EQ(auditoria(), QStringList({"A"}));
    EXPECT_EQ(libro(), 2);
    EXPECT_TRUE(filas(w, {0}).isEmpty());
}

// When the database cannot even be opened again to look, the user is told
// the outcome is unknown and asked to check the report.
TEST_F(GrabacionFallasTest, ACommitThatCannotBeCheckedAsksTheUserToVerifyTheReport) {
    DiscoQueFalla disco;
    FrmMvFermiat& w = abre();
    dosLineas(w);
    disco.FallaSincronizacionDelDiario();
    disco.NiegaAperturasTrasLaFalla();
    dialogos->answer(Ui::vbOK);
    boton(w, "GRABAR");
    disco.NiegaAperturasTrasLaFalla(false);
    ASSERT_EQ(dialogos->texts(), QStringList{"No se pudo confirmar si el parte 0001-00000001-X se grabó; verifique "
                                             "el parte antes de volver a cargarlo."});
    EXPECT_EQ(filas(w, {0}).size(), 3);
    EXPECT_FALSE(w.Grabando);
    EXPECT_TRUE(movimientos().isEmpty());
}

}  // namespace
