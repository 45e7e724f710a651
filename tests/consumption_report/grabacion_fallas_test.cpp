// Saves that fail where the storekeeper cannot see: a setting the posting
// cannot read, and a disk that cannot confirm the commit. What the user is
// told afterwards is what happened, once, and the error log says what the
// program did without asking.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "common/entorno.h"
#include "common/globals.h"
#include "consumption_report/frm_pwd_tecnico.h"
#include "filas_consulta.h"
#include "parte_por_teclado.h"
#include "platform/db/sqlite_extension.h"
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
    // F5 again stores the report once, on the connection the program has.
    void grabaDeNuevo(FrmMvFermiat& w) {
        dialogos->clear();
        boton(w, "GRABAR");
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        EXPECT_EQ(movimientos(), QStringList({"4712|-1", "CABLE-2.5|-2"}));
        EXPECT_EQ(auditoria(), QStringList({"A"}));
        EXPECT_EQ(libro(), 2);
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
// key by key: those before the write lock is taken (the report's book and
// the technician's) are asked at once; inside the transaction nothing is
// asked. Afterwards the failures inside it are shown once (not once per
// read), the save is told as not stored, and the log records each of those
// reads as held, not as an answer the user gave.
TEST_F(GrabacionFallasTest, ASettingThatCannotBeReadInsideTheSaveIsToldOnceAndLoggedAsHeld) {
    base().exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CONFIRMACIONTECNICO_PC', 'SI')"));
    FrmMvFermiat& w = abre();
    dosLineas(w);
    base().exec(QStringLiteral("ALTER TABLE TA_CONFIGURACION RENAME TO Configuracion_Aparte"));
    // The table is back once the third box shows: the transaction has ended.
    dialogos->onBox([&] {
        dialogos->onBox([&] {
            dialogos->onBox(
                [&] { base().exec(QStringLiteral("ALTER TABLE Configuracion_Aparte RENAME TO TA_CONFIGURACION")); });
        });
    });
    dialogos->answers({Ui::vbAbort, Ui::vbAbort, Ui::vbOK, Ui::vbOK});
    boton(w, "GRABAR");

    const QStringList textos = dialogos->texts();
    ASSERT_EQ(textos.size(), 4) << textos.join(u'\n').toStdString();
    // The book's and the technician's settings, read before the lock: asked,
    // and left unread.
    for (int i : {0, 1}) {
        EXPECT_TRUE(textos[i].startsWith(QStringLiteral("Ha ocurrido el Siguiente Error ("))) << textos[i].toStdString();
        EXPECT_EQ(dialogos->boxes()[i].buttons & 0xF, Ui::vbAbortRetryIgnore);
    }
    // The posting's, read under the lock: told once it is released.
    EXPECT_TRUE(textos[2].startsWith(QStringLiteral("Ha ocurrido el Siguiente Error ("))) << textos[2].toStdString();
    EXPECT_EQ(dialogos->boxes()[2].buttons, Ui::vbOKOnly);
    EXPECT_EQ(textos[3], QStringLiteral("El parte no se grabó: no se guardó ninguno de sus cambios."));
    EXPECT_TRUE(movimientos().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(libro(), 1);
    EXPECT_EQ(filas(w, {0}).size(), 3);

    // Each failed read has its line (beside the engine's own words): the
    // first two with the user's answer, those under the lock held.
    const QStringList lineas = lineasLog();
    QStringList lecturas;
    for (const QString& l : lineas)
        if (l.contains(QStringLiteral(" Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error ("))) lecturas << l;
    ASSERT_GE(lecturas.size(), 4) << lineas.join(u'\n').toStdString();
    for (const QString& l : lecturas.mid(0, 2)) EXPECT_TRUE(l.contains(QStringLiteral("Respondió"))) << l.toStdString();
    for (const QString& l : lecturas.mid(2))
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

    // The connection serves the next save.
    grabaDeNuevo(w);
    EXPECT_TRUE(filas(w, {0}).isEmpty());
}

// The program keeps its connection through such a commit: it looks on it,
// and the next F5 stores the report even though the database file can no
// longer be opened anew.
TEST_F(GrabacionFallasTest, TheConnectionIsKeptSoTheNextSaveWorksAtOnce) {
    DiscoQueFalla disco;
    FrmMvFermiat& w = abre();
    dosLineas(w);
    disco.FallaSincronizacionDelDiario();
    disco.NiegaAperturasTrasLaFalla();
    dialogos->answer(Ui::vbOK);
    boton(w, "GRABAR");
    ASSERT_EQ(dialogos->texts(),
              QStringList{"La base de datos no confirmó la grabación del parte 0001-00000001-X.\nAl volver a leerla, "
                          "el parte no figura grabado: sus renglones siguen en pantalla para grabarlo de nuevo."});
    EXPECT_TRUE(movimientos().isEmpty());

    grabaDeNuevo(w);
    disco.NiegaAperturasTrasLaFalla(false);
}

// Another program holds a read transaction on the file while the disk fails
// the commit's sync, so the log cannot be emptied. Nothing waits on that
// program (no wait notice, no other workstation held behind the save): the
// records of the failed commit are cut off the log at once, and what the box
// says is what the database holds, now and at the next opening after every
// program ended abnormally (a copy of the files as they lie). When the disk
// goes on failing, the box says it cannot tell. Either way the next F5
// stores the report once.
struct CasoLector {
    const char* nombre;
    int fallas;  // the syncs of the log that fail from F5 on
    const char* aviso;
};
const CasoLector kCasosLector[] = {
    {"SeSabe", 1,
     "La base de datos no confirmó la grabación del parte 0001-00000001-X.\nAl volver a leerla, el parte no figura "
     "grabado: sus renglones siguen en pantalla para grabarlo de nuevo."},
    {"NoSePuedeSaber", 1000,
     "No se pudo confirmar si el parte 0001-00000001-X se grabó; verifique el parte antes de volver a cargarlo."},
};

class GrabacionConLectorTest : public GrabacionFallasTest, public ::testing::WithParamInterface<CasoLector> {
protected:
    // A raw connection of another program on the company file.
    sqlite3* otroPrograma() {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(base().file(base().empresa())).constData(), &db,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        Db::registerSqliteExtension(db);
        sqlite3_busy_timeout(db, 0);
        return db;
    }
    // A write of another program that leaves the settings as they were.
    static int escribe(sqlite3* db) {
        return sqlite3_exec(db,
                            "BEGIN IMMEDIATE; INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('OTRO', 'x'); "
                            "DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'OTRO'; COMMIT",
                            nullptr, nullptr, nullptr);
    }
    // How many movement and audit rows of report 1 a fresh opening of a
    // copy of the files as they lie now finds (the log's records included).
    QString alAbrirDeNuevo() {
        TempFolder copia;
        for (const QString& f : QDir(base().folder()).entryList(QDir::Files))
            if (!f.endsWith(QStringLiteral("-shm"))) QFile::copy(QDir(base().folder()).filePath(f), copia.file(f));
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(copia.file(base().empresa() + QStringLiteral(".db"))).constData(), &db,
                        SQLITE_OPEN_READWRITE, nullptr);
        Db::registerSqliteExtension(db);
        QStringList cuentas;
        for (const char* sql : {"SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '000100000001X'",
                                "SELECT COUNT(*) FROM V_MV_CPTEAcciones WHERE IdComprobante = '000100000001X'"}) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            cuentas << (sqlite3_step(st) == SQLITE_ROW ? QString::number(sqlite3_column_int(st, 0))
                                                       : QStringLiteral("?"));
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return cuentas.join(u'|');
    }
};

struct AvisoContado : Db::AvisoEspera {
    int esperas = 0;
    bool esperando(int) override {
        ++esperas;
        return true;
    }
    void terminada() override {}
};

TEST_P(GrabacionConLectorTest, WhatTheBoxSaysIsWhatTheDatabaseHoldsAndNobodyWaits) {
    const CasoLector& c = GetParam();
    DiscoQueFalla disco;
    AvisoContado aviso;
    Db::setAvisoEspera(&aviso);
    FrmMvFermiat& w = abre();
    dosLineas(w);
    sqlite3* lector = otroPrograma();
    // The other program writes, then reads in a transaction: it reads what
    // the log holds, which keeps the log from being emptied.
    ASSERT_EQ(sqlite3_exec(lector, "PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(escribe(lector), SQLITE_OK) << sqlite3_errmsg(lector);
    sqlite3_stmt* lectura = nullptr;
    ASSERT_EQ(sqlite3_exec(lector, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(lector, "SELECT COUNT(*) FROM V_MV_STOCK", -1, &lectura, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(lectura), SQLITE_ROW);

    disco.FallaSincronizacionDelDiario(c.fallas);
    dialogos->answer(Ui::vbOK);
    boton(w, "GRABAR");
    // The disk is mended.
    disco.FallaSincronizacionDelDiario(0);
    EXPECT_EQ(disco.Fallas() == 1, c.fallas == 1);
    EXPECT_EQ(dialogos->texts(), QStringList{QString::fromUtf8(c.aviso)});
    EXPECT_EQ(aviso.esperas, 0);
    EXPECT_EQ(filas(w, {0}).size(), 3);
    EXPECT_FALSE(w.Grabando);
    EXPECT_TRUE(movimientos().isEmpty());
    if (c.fallas == 1) EXPECT_EQ(alAbrirDeNuevo(), QStringLiteral("0|0"));

    // Another workstation's save goes through at once, the reader still reading.
    sqlite3* otraEstacion = otroPrograma();
    EXPECT_EQ(escribe(otraEstacion), SQLITE_OK) << sqlite3_errmsg(otraEstacion);
    sqlite3_close(otraEstacion);

    // The next F5 stores the report once, on the connection the program kept.
    grabaDeNuevo(w);
    EXPECT_EQ(alAbrirDeNuevo(), QStringLiteral("2|1"));
    sqlite3_finalize(lectura);
    sqlite3_exec(lector, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(lector);
    EXPECT_EQ(alAbrirDeNuevo(), QStringLiteral("2|1"));
    EXPECT_EQ(aviso.esperas, 0);
    Db::setAvisoEspera(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lector, GrabacionConLectorTest, ::testing::ValuesIn(kCasosLector),
                         [](const ::testing::TestParamInfo<CasoLector>& i) { return std::string(i.param.nombre); });

}  // namespace
