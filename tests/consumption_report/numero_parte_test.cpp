// The report's number as the storekeeper types it, by keys, down to what
// the save stores: a text that reads as no number of a voucher key is
// refused in its own box, which asks again; blanks around it and a
// lower-case letter read as the key the book writes; a number typed names
// the report stored under it, whoever stored it and whenever; and the
// replace question names what the correction changes that the screen does
// not show. Another workstation is this test program started again on a
// test of its own, which is skipped in an ordinary run.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include "consumption_report/frm_pwd_tecnico.h"
#include "estacion_prueba.h"
#include "filas_consulta.h"
#include "parte_por_teclado.h"
#include "ventana_fixture.h"

namespace {

using namespace EstacionesProceso;

const QString kOrden102 = QStringLiteral("OT  000100000102X 0");
const QString kReemplaza = QStringLiteral("¿Desea reemplazar el parte grabado por el de la pantalla?");

QString hoy() { return Regional::TextoFechaCorta(QDate::currentDate()); }

// The replace question of a report, with what else it names before asking.
QString pregunta(const char* parte, int grabados, int enPantalla, const QString& ademas = QString()) {
    return QStringLiteral("El parte %1 ya está grabado.\nRenglones grabados: %2. Renglones en pantalla: %3.\n")
               .arg(QString::fromLatin1(parte))
               .arg(grabados)
               .arg(enPantalla) +
           ademas + kReemplaza;
}
QString noEsHoy(const char* fecha) {
    return QStringLiteral("El parte se grabará con fecha %1, que no es la de hoy (%2).\n")
        .arg(QString::fromLatin1(fecha), hoy());
}

// Another workstation: the demo company's window in a process of its own,
// which types its header (and the number given, when one is), one air
// filter, and saves by F5, answering every box with its first button (Sí to
// a replace question) and giving the technician's password when asked;
// then tells whether the report was stored and every box it showed.
TEST(NumeroOtraEstacion, Graba) {
    const QString numero = QString::fromLocal8Bit(qgetenv("FERMIAT_OTRA_NUMERO"));
    if (qEnvironmentVariableIsEmpty("FERMIAT_OTRA_ESTACION")) GTEST_SKIP() << "started by NumeroParteTest";
    EstacionPrueba estacion;
    FrmMvFermiat* ventana = estacion.abre(60);
    ASSERT_NE(ventana, nullptr);
    FrmMvFermiat& w = *ventana;
    auto& dialogos = estacion.dialogos;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    if (!numero.isEmpty()) ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, numero));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ParteTeclado::Linea(w, QStringLiteral("4712"), QStringLiteral("1"));
    dialogos->answerWith([](const ScriptedDialogs::Box& b) {
        return Ui::buttonsOf(b.style) == Ui::vbYesNo ? int(Ui::vbYes) : int(Ui::vbOK);
    });
    dialogos->modalWith([](QWidget& v) {
        auto* d = dynamic_cast<frmPWDTecnico*>(&v);
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->txtPassword, QStringLiteral("1234"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    ParteTeclado::Graba(w);
    dice(QStringLiteral("GRABADO ") + (w.HayError ? QStringLiteral("NO") : QStringLiteral("SI")));
    for (const auto& b : dialogos->boxes()) dice(QStringLiteral("AVISO ") + b.text);
    cierra(dialogos);
}

class NumeroParteTest : public VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        base().exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'AsientosXStock'"));
    }

    // A header box clicked, its text typed over by keys and left with Enter.
    static void tipeaCaja(FrmMvFermiat& w, const char* dataField, const QString& texto) {
        Ui::TextBox* b = w.Campo(QString::fromLatin1(dataField));
        ASSERT_NE(b, nullptr) << dataField;
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, texto);
        ASSERT_EQ(b->text(), texto) << "the box did not take every key";
        QTest::keyClick(b, Qt::Key_Return);
    }

    // Report 1 as a storekeeper stores it on the 9th: two air filters, with remarks.
    void guardaParteUno(FrmMvFermiat& w) {
        tipeaCaja(w, "FECHA", QStringLiteral("09/12/2026"));
        tipeaCaja(w, "ControladoPor", QStringLiteral("Entrega principal"));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
        ParteTeclado::Linea(w, QStringLiteral("4711"), QStringLiteral("2"));
        ParteTeclado::Graba(w);
        ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    }

    QStringList consulta(const QString& sql) { return filasConsulta(base().conexion(), sql); }
    // Everything the saves wrote of branch 0001 (the demo's own reports are
    // of branch 0002): movement rows, audit rows, accounting entries by their
    // number, and the book.
    QStringList escrito() {
        QStringList out;
        for (const char* sql :
             {"SELECT 'mov', IdComprobante, TRIM(IdArticulo), Cantidad FROM V_MV_STOCK WHERE TC = 'PE' AND "
              "IdComprobante LIKE '0001%' ORDER BY ID",
              "SELECT 'aud', IdComprobante, Tipo_accion FROM V_MV_CPTEAcciones WHERE IdComprobante LIKE '0001%' ORDER "
              "BY ID",
              "SELECT 'asiento', SUCURSAL || NUMERO || LETRA, COUNT(*) FROM MV_ASIENTOS WHERE TC = 'PE' GROUP BY "
              "SUCURSAL, NUMERO, LETRA ORDER BY 2",
              "SELECT 'libro', X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'"})
            out << consulta(QString::fromLatin1(sql));
        return out;
    }

    // Another workstation saves its report now (the number typed, when one is given).
    void otraEstacionGraba(const QString& numero, QStringList* avisos = nullptr) {
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("FERMIAT_DATA"), base().folder());
        entorno.insert(QStringLiteral("FERMIAT_OTRA_ESTACION"), QStringLiteral("1"));
        entorno.insert(QStringLiteral("FERMIAT_OTRA_NUMERO"), numero);
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(entorno);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=NumeroOtraEstacion.Graba")});
        ASSERT_TRUE(p.waitForStarted(30000));
        const QStringList lineas = salida(p);
        ASSERT_EQ(dichas(lineas, QStringLiteral("GRABADO ")), QStringList{"SI"}) << lineas.join(u'\n').toStdString();
        if (avisos) *avisos = dichas(lineas, QStringLiteral("AVISO "));
    }

    static QStringList cabecera(FrmMvFermiat& w) {
        return {campo(w, "FECHA"), campo(w, "IdDeposito"), campo(w, "IdMotivoStock"), campo(w, "IdTecnico"),
                campo(w, "ControladoPor")};
    }
};

// A text typed into a box of the number, and the box's refusal.
struct Tipeo {
    const char* caja;
    const char* texto;
    QString rechazo;
};

QString numeroMalo(const char* t) {
    return QStringLiteral(
               "El número \"%1\" no es válido: debe ser un número de 1 a 99999999, escrito solo con dígitos.")
        .arg(QString::fromLatin1(t));
}
QString sucursalMala(const char* t) {
    return QStringLiteral("La sucursal \"%1\" no es válida: debe ser un número de 1 a 9999, escrito solo con dígitos.")
        .arg(QString::fromLatin1(t));
}

const Tipeo kMalos[] = {
    {"NUMERO", "1-1", numeroMalo("1-1")},
    {"NUMERO", "1.1.1", numeroMalo("1.1.1")},
    {"NUMERO", "-1", numeroMalo("-1")},
    {"NUMERO", "0", numeroMalo("0")},
    {"SUCURSAL", "-1", sucursalMala("-1")},
    {"SUCURSAL", "0", sucursalMala("0")},
    {"SUCURSAL", "9999", QStringLiteral("La sucursal 9999 no corresponde a ningún talonario del comprobante PE.")},
};

// Over stored report 1 (four filters issued, as the report) and for
// a new report 2: every form of the number that reads as no key is refused
// in its box, which keeps it and the focus, brings no stored header back,
// and takes the right value typed over it. The number pasted with blanks
// around it and the letter typed in lower case read as the book's key: the
// stored report is corrected in place (one voucher, one entry, the book
// untouched), the new one stored under 2 and the book moved to 3.
class NumeroTipeadoTest : public NumeroParteTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NumeroTipeadoTest, WhatReadsAsNoKeyIsRefusedWhereTypedAndTheKeyIsWhatIsStored) {
    const bool sobreGuardado = GetParam();
    FrmMvFermiat& w = abre();
    ASSERT_NO_FATAL_FAILURE(guardaParteUno(w));
    const QString correcto = sobreGuardado ? QStringLiteral("1") : QStringLiteral("2");

    for (const Tipeo& t : kMalos) {
        SCOPED_TRACE(std::string(t.caja) + " = " + t.texto);
        dialogos->clear();
        dialogos->answer(Ui::vbOK);
        ASSERT_NO_FATAL_FAILURE(tipeaCaja(w, t.caja, QString::fromLatin1(t.texto)));
        ASSERT_EQ(dialogos->texts(), QStringList{t.rechazo});
        EXPECT_EQ(dialogos->boxes()[0].icon, Ui::vbCritical);
        EXPECT_EQ(dialogos->boxes()[0].title, QStringLiteral("Aviso al operador..."));
        Ui::TextBox* caja = w.Campo(QString::fromLatin1(t.caja));
        EXPECT_EQ(w.focusWidget(), caja);
        EXPECT_EQ(caja->text(), QString::fromLatin1(t.texto));
        EXPECT_EQ(campo(w, "FECHA"), hoy());
        // The box asks again: the right value typed over it goes on.
        dialogos->clear();
        ASSERT_NO_FATAL_FAILURE(
            tipeaCaja(w, t.caja, QString::fromLatin1(t.caja) == u"SUCURSAL" ? QStringLiteral("1") : correcto));
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        EXPECT_NE(w.focusWidget(), caja);
    }
    EXPECT_EQ(campo(w, "SUCURSAL"), QStringLiteral("0001"));

    // The number pasted with blanks around it, the letter in lower case.
    Ui::TextBox* numero = w.Campo(QStringLiteral("NUMERO"));
    QGuiApplication::clipboard()->setText(u' ' + correcto + u' ');
    QTest::mouseClick(numero, Qt::LeftButton);
    QTest::keyClick(numero, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(numero, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(numero->text(), u' ' + correcto + u' ');
    QTest::keyClick(numero, Qt::Key_Return);
    EXPECT_EQ(numero->text(), QStringLiteral("0000000") + correcto);
    ASSERT_NO_FATAL_FAILURE(tipeaCaja(w, "LETRA", QStringLiteral("x")));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(campo(w, "LETRA"), QStringLiteral("X"));
    EXPECT_EQ(w.Modifica, sobreGuardado);
    EXPECT_EQ(cabecera(w)[4], sobreGuardado ? QStringLiteral("Entrega principal") : QString());

    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ParteTeclado::Linea(w, QStringLiteral("4711"), QStringLiteral("3"));
    if (sobreGuardado) dialogos->answer(Ui::vbYes);
    ParteTeclado::Graba(w);
    if (sobreGuardado) {
        ASSERT_EQ(dialogos->texts(), QStringList{pregunta("0001-00000001-X", 1, 1, noEsHoy("09/12/2026"))});
        EXPECT_EQ(escrito(), QStringList({"mov|000100000001X|4711|-3", "aud|000100000001X|A", "aud|000100000001X|M",
                                          "asiento|000100000001X|2", "libro|2"}));
    } else {
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        EXPECT_EQ(escrito(), QStringList({"mov|000100000001X|4711|-2", "mov|000100000002X|4711|-3",
                                          "aud|000100000001X|A", "aud|000100000002X|A", "asiento|000100000001X|2",
                                          "asiento|000100000002X|2", "libro|3"}));
    }
    EXPECT_EQ(campo(w, "NUMERO"), sobreGuardado ? QStringLiteral("00000002") : QStringLiteral("00000003"));
}

INSTANTIATE_TEST_SUITE_P(Partes, NumeroTipeadoTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& i) {
    return i.param ? std::string("SobreElParteGrabado") : std::string("ParaUnParteNuevo");
});

// Another workstation stores the report this window proposed; the
// storekeeper here types that number to correct it: the stored header comes
// back, the save asks and replaces it. No second report is stored, and no
// goods go out twice.
TEST_F(NumeroParteTest, TheProposedNumberTypedAfterAnotherWorkstationStoredItIsACorrection) {
    FrmMvFermiat& w = abre();
    ASSERT_EQ(campo(w, "NUMERO"), QStringLiteral("00000001"));
    ASSERT_NO_FATAL_FAILURE(otraEstacionGraba(QString()));
    ASSERT_EQ(escrito(),
              QStringList({"mov|000100000001X|4712|-1", "aud|000100000001X|A", "asiento|000100000001X|2", "libro|2"}));

    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, QStringLiteral("1")));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_TRUE(w.Modifica);
    EXPECT_EQ(cabecera(w), QStringList({hoy(), "1", "1", "1", ""}));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ParteTeclado::Linea(w, QStringLiteral("4711"), QStringLiteral("2"));
    dialogos->answer(Ui::vbYes);
    ParteTeclado::Graba(w);
    EXPECT_EQ(dialogos->texts(), QStringList{pregunta("0001-00000001-X", 1, 1)});
    EXPECT_EQ(escrito(), QStringList({"mov|000100000001X|4711|-2", "aud|000100000001X|A", "aud|000100000001X|M",
                                      "asiento|000100000001X|2", "libro|2"}));
}

// A number typed for a new report that another workstation stores before
// the save: the save's check finds it stored and asks before replacing it;
// and when the other workstation stores it while this save is being made
// (here while the technician confirms it), nothing is stored, the
// storekeeper is told, and the next save asks.
TEST_F(NumeroParteTest, ATypedNumberAnotherWorkstationStoresMeanwhileIsNeverStoredTwice) {
    base().exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CONFIRMACIONTECNICO_PC', 'SI')"));
    FrmMvFermiat& w = abre();
    const auto confirma = [&](std::function<void()> mientras) {
        dialogos->modal([=](QWidget& v) {
            auto* d = dynamic_cast<frmPWDTecnico*>(&v);
            ASSERT_NE(d, nullptr);
            QTest::keyClicks(d->txtPassword, QStringLiteral("1234"));
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
            if (mientras) mientras();
        });
    };

    // Stored by the other workstation between the number's check and F5.
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, QStringLiteral("5")));
    ASSERT_TRUE(w.Nuevo);
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ParteTeclado::Linea(w, QStringLiteral("4711"), QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(otraEstacionGraba(QStringLiteral("5")));
    confirma(nullptr);
    dialogos->answer(Ui::vbYes);
    ParteTeclado::Graba(w);
    EXPECT_EQ(dialogos->texts(), QStringList{pregunta("0001-00000005-X", 1, 1)});
    EXPECT_EQ(escrito(), QStringList({"mov|000100000005X|4711|-1", "aud|000100000005X|A", "aud|000100000005X|M",
                                      "asiento|000100000005X|2", "libro|6"}));

    // Stored by the other workstation while this save is being made.
    dialogos->clear();
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, QStringLiteral("7")));
    ASSERT_TRUE(w.Nuevo);
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ParteTeclado::Linea(w, QStringLiteral("4711"), QStringLiteral("3"));
    confirma([this] { ASSERT_NO_FATAL_FAILURE(otraEstacionGraba(QStringLiteral("7"))); });
    dialogos->answer(Ui::vbOK);
    ParteTeclado::Graba(w);
    EXPECT_EQ(dialogos->texts(),
              QStringList{"Otra terminal acaba de grabar un parte con el número 0001-00000007-X.\nNo se grabó nada de "
                          "este parte: al volver a grabarlo se le preguntará si reemplaza al grabado."});
    EXPECT_EQ(consulta(QStringLiteral("SELECT TRIM(IdArticulo), Cantidad FROM V_MV_STOCK WHERE TC = 'PE' AND "
                                      "IdComprobante IN ('000100000007X', '000100000008X') ORDER BY ID")),
              QStringList({"4712|-1"}));
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"4711|3"}));

    dialogos->clear();
    confirma(nullptr);
    dialogos->answer(Ui::vbYes);
    ParteTeclado::Graba(w);
    ASSERT_EQ(dialogos->boxes().size(), 1u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogos->texts()[0].startsWith(QStringLiteral("El parte 0001-00000007-X ya está grabado.")));
    EXPECT_EQ(consulta(QStringLiteral(
                  "SELECT IdComprobante, TRIM(IdArticulo), Cantidad FROM V_MV_STOCK WHERE TC = "
                  "'PE' AND IdComprobante LIKE '0001%' AND IdComprobante >= '000100000007X' ORDER BY ID")),
              QStringList({"000100000007X|4711|-3"}));
}

// Report 1 issued two lines of work order 102, ticked. Corrected by ticking
// the order again, the lines keep their links and the question names none;
// corrected with the same articles typed by code, the question names the
// order whose lines lose their link, and the order shows them pending again.
TEST_F(NumeroParteTest, TheQuestionNamesTheWorkOrderWhoseLinesACorrectionDrops) {
    FrmMvFermiat& w = abre();
    QStringList aplicables;
    const auto deLaOrden = [&] {
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::MarcaOrden(w, kOrden102));
        if (aplicables.isEmpty()) aplicables = filas(w, {0, 23});
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1")));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 2, 7, QStringLiteral("2")));
    };
    const auto origenes = [&] {
        return consulta(
            QStringLiteral("SELECT TRIM(IdArticulo), IFNULL(TRIM(Tc_Origen), ''), "
                           "IFNULL(TRIM(IdComprobante_Origen), '') FROM V_MV_STOCK WHERE TC = 'PE' AND "
                           "IdComprobante = '000100000001X' ORDER BY ID"));
    };
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    deLaOrden();
    ParteTeclado::Graba(w);
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    const QStringList vinculadas = {"4712|OT|000100000102X", "CABLE-2.5|OT|000100000102X"};
    ASSERT_EQ(origenes(), vinculadas);

    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    deLaOrden();
    dialogos->answer(Ui::vbYes);
    ParteTeclado::Graba(w);
    EXPECT_EQ(dialogos->texts(), QStringList{pregunta("0001-00000001-X", 2, 2)});
    EXPECT_EQ(origenes(), vinculadas);

    dialogos->clear();
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4712")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 2, 0, QStringLiteral("CABLE-2.5")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 2, 7, QStringLiteral("2")));
    dialogos->answer(Ui::vbNo);
    ParteTeclado::Graba(w);
    const QString desvincula = pregunta(
        "0001-00000001-X", 2, 2,
        QStringLiteral("Renglones grabados contra la orden de trabajo 0001-00000102-X no están en pantalla con esa "
                       "orden: al reemplazarlo, la orden los volverá a mostrar pendientes.\n"));
    EXPECT_EQ(dialogos->texts(), QStringList{desvincula});
    EXPECT_EQ(origenes(), vinculadas);
    dialogos->clear();
    dialogos->answer(Ui::vbYes);
    ParteTeclado::Graba(w);
    EXPECT_EQ(dialogos->texts(), QStringList{desvincula});
    EXPECT_EQ(origenes(), QStringList({"4712||", "CABLE-2.5||"}));

    // The next report is offered the order's lines as before report 1 issued them.
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::MarcaOrden(w, kOrden102));
    EXPECT_EQ(filas(w, {0, 23}), aplicables);
}

// An annulled report (annulled by another program of the suite) corrected
// with its own header: the question says it becomes current again and that
// it is stored with its old date, and the rows stored are current.
TEST_F(NumeroParteTest, TheQuestionNamesAnAnnulledReportBecomingCurrentAndItsOldDate) {
    base().exec(QStringLiteral(
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, fecha, IdDeposito, IdArticulo, "
        "Descripcion, IdUnidad, Cantidad, IdMotivoStock, IdTecnico, Anulado) VALUES "
        "('PE  ', '000100000050X', 0, 1, '2026-12-01 00:00:00', '   1', '                     4711', 'Filtro', "
        "'UN  ', -1, '   1', '   1', 1)"));
    base().exec(QStringLiteral(
        "INSERT INTO V_MV_CPTEAcciones (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, "
        "SYSTEMUSER) VALUES ('PE  ', '000100000050X', 0, 'B', '2026-12-02 17:45:00', 'luis', 'DEPO2', 'DEMO')"));
    FrmMvFermiat& w = abre();
    dialogos->answer(Ui::vbOK);
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, QStringLiteral("50")));
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_TRUE(dialogos->texts()[0].startsWith(QStringLiteral("El Comprobante Fue Anulado Previamente")));
    EXPECT_EQ(cabecera(w), QStringList({"01/12/2026", "1", "1", "1", ""}));

    dialogos->clear();
    ParteTeclado::Clic(w.CmdBuscar);
    ParteTeclado::Linea(w, QStringLiteral("4711"), QStringLiteral("2"));
    dialogos->answers({Ui::vbOK, Ui::vbYes});
    ParteTeclado::Graba(w);
    ASSERT_EQ(dialogos->boxes().size(), 2u) << dialogos->texts().join(u'\n').toStdString();
    // The annulment warning shows again as the save checks the number.
    EXPECT_TRUE(dialogos->texts()[0].startsWith(QStringLiteral("El Comprobante Fue Anulado Previamente")));
    EXPECT_EQ(dialogos->texts()[1],
              pregunta("0001-00000050-X", 1, 1,
                       noEsHoy("01/12/2026") + QStringLiteral("El parte grabado está anulado: al reemplazarlo vuelve a "
                                                              "quedar vigente.\n")));
    EXPECT_EQ(consulta(QStringLiteral("SELECT SUBSTRING(Fecha, 1, 10), TRIM(IdArticulo), Cantidad, IFNULL(Anulado, 0) "
                                      "FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '000100000050X'")),
              QStringList({"2026-12-01|4711|-2|0"}));
}

// A correction that takes every line off a stored report: the question says
// the report is left without lines and prints no witness voucher; none is
// printed.
TEST_F(NumeroParteTest, AReportEmptiedByACorrectionPrintsNoWitnessVoucher) {
    FrmMvFermiat& w = abre();
    ASSERT_NO_FATAL_FAILURE(guardaParteUno(w));
    const auto impresos = [&] { return QDir(spool_.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(); };
    ASSERT_EQ(impresos(), 1);

    ASSERT_NO_FATAL_FAILURE(ParteTeclado::Numero(w, QStringLiteral("1")));
    ParteTeclado::Clic(w.CmdBuscar);
    dialogos->answer(Ui::vbYes);
    ParteTeclado::Graba(w);
    EXPECT_EQ(dialogos->texts(),
              QStringList{pregunta("0001-00000001-X", 1, 0,
                                   noEsHoy("09/12/2026") + QStringLiteral("El parte quedará sin renglones y no se "
                                                                          "imprimirá su comprobante testigo.\n"))});
    EXPECT_EQ(escrito(), QStringList({"aud|000100000001X|A", "aud|000100000001X|M", "libro|2"}));
    EXPECT_EQ(impresos(), 1);
    EXPECT_EQ(campo(w, "NUMERO"), QStringLiteral("00000002"));
}

}  // namespace

