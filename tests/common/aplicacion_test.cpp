#include "common/aplicacion.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "entorno.h"
#include "platform/error.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace {

// A box whose key handler fails on "x" and types every other key.
class CajaQueFalla : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_X) throw AppError(AppError::InvalidArgument, QStringLiteral("Argumento no válido"));
        QLineEdit::keyPressEvent(e);
    }
};

// A shown window with a failing box and a button whose click fails with a
// plain library exception; the error log goes to a folder of the test's own.
class AplicacionTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : {"temp", "tmp", "TEMP", "TMP"}) entorno.quita(v);
        entorno.fija("temp", "x");
        entorno.fija("tmp", carpeta.path().toLocal8Bit());
        ventana.setObjectName(QStringLiteral("frmPrueba"));
        caja->setObjectName(QStringLiteral("txtFalla"));
        boton->setObjectName(QStringLiteral("cmdFalla"));
        auto* capa = new QVBoxLayout(&ventana);
        capa->addWidget(caja);
        capa->addWidget(boton);
        QObject::connect(boton, &QPushButton::clicked, [] { throw std::runtime_error("vector::_M_range_check"); });
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        caja->setFocus();
    }
    QString log() const {
        QFile f(carpeta.file(QStringLiteral("QVERR.LOG")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    EntornoDePrueba entorno;
    TempFolder carpeta;
    ScriptedDialogsScope dialogos;
    QWidget ventana;
    CajaQueFalla* caja = new CajaQueFalla(&ventana);
    QPushButton* boton = new QPushButton(QStringLiteral("Falla"), &ventana);
};

}  // namespace

// The tests' main runs the program's own application, so every window test
// sees a handler's failure as the program does.
TEST(Aplicacion, IsTheApplicationOfTheTests) { EXPECT_NE(dynamic_cast<Aplicacion*>(qApp), nullptr); }

// A key, a click and a timer whose handlers fail: each failure is reported
// (a box and a line in QVERR.LOG) and the window goes on taking keys.
TEST_F(AplicacionTest, AHandlersFailureIsReportedAndTheProgramGoesOn) {
    dialogos->answers({Ui::vbOK, Ui::vbOK, Ui::vbOK});
    QTest::keyClicks(caja, QStringLiteral("axb"));
    EXPECT_EQ(caja->text(), QStringLiteral("ab"));

    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_TRUE(ventana.isVisible());

    bool siguio = false;
    QTimer::singleShot(0, &ventana, [] { throw AppError(9, QStringLiteral("Subíndice fuera del intervalo")); });
    QTimer::singleShot(5, &ventana, [&] { siguio = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return siguio; }));

    ASSERT_EQ(dialogos->boxes().size(), 3u) << dialogos->texts().join(u'\n').toStdString();
    const auto& cajas = dialogos->boxes();
    EXPECT_EQ(cajas[0].text, QStringLiteral("Ha ocurrido el Siguiente Error (5) Argumento no válido"));
    EXPECT_EQ(cajas[0].title, QStringLiteral("Fermiat - frmPrueba.txtFalla Aviso al operador!!! - 2 "));
    EXPECT_EQ(cajas[0].style, Ui::vbOKOnly | Ui::vbCritical);
    EXPECT_EQ(cajas[1].text, QStringLiteral("Ha ocurrido el Siguiente Error (51) vector::_M_range_check"));
    EXPECT_EQ(cajas[1].title, QStringLiteral("Fermiat - frmPrueba.cmdFalla Aviso al operador!!! - 2 "));
    EXPECT_EQ(cajas[2].text, QStringLiteral("Ha ocurrido el Siguiente Error (9) Subíndice fuera del intervalo"));

    const QString lineas = log();
    EXPECT_EQ(lineas.count(QStringLiteral("\r\n")), 3) << lineas.toStdString();
    EXPECT_TRUE(lineas.contains(QStringLiteral(" Rutina: - frmPrueba.txtFalla Mensaje Ha ocurrido el Siguiente "
                                               "Error (5) Argumento no válido Respondió : \r\n")))
        << lineas.toStdString();

    // The window still works.
    QTest::keyClicks(caja, QStringLiteral("c"));
    EXPECT_EQ(caja->text(), QStringLiteral("abc"));
    EXPECT_EQ(dialogos->boxes().size(), 3u);
}
