// While a long operation runs, the keyboard and mouse of every window shown
// when it began are set aside, whichever window they were given to: keys,
// clicks, mnemonics and shortcuts are dropped, and the windows still paint.
// A window shown after it began (the operation's own box or dialog) takes
// its input, and once it ends every window takes input again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "platform/ui/bloqueo_entrada.h"

namespace {

// A window with a box, a button with a mnemonic and an F2 shortcut, each
// counting what reaches it.
struct Ventana {
    explicit Ventana(const QString& nombre) {
        w.setObjectName(nombre);
        auto* l = new QVBoxLayout(&w);
        caja = new QLineEdit;
        boton = new QPushButton(QStringLiteral("&Vaciar"));
        l->addWidget(caja);
        l->addWidget(boton);
        QObject::connect(boton, &QPushButton::clicked, [this] { ++clics; });
        auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), &w);
        QObject::connect(f2, &QShortcut::activated, [this] { ++atajos; });
    }
    void muestra() {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    void activa() {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        caja->setFocus();
    }
    // A key typed, a click, Alt+V and F2, as a user gives them.
    void usa() {
        activa();
        QTest::keyClicks(caja, QStringLiteral("x"));
        QTest::mouseClick(boton, Qt::LeftButton);
        QTest::keyClick(caja, Qt::Key_V, Qt::AltModifier);
        // A mnemonic shows its button pressed for a moment before it clicks.
        QTest::qWait(250);
        QTest::keyClick(caja, Qt::Key_F2);
    }
    QString cuenta() const { return caja->text() + u'|' + QString::number(clics) + u'|' + QString::number(atajos); }

    QWidget w;
    QLineEdit* caja = nullptr;
    QPushButton* boton = nullptr;
    int clics = 0;
    int atajos = 0;
};

TEST(BloqueoEntrada, EveryWindowShownWhenItBeganIsSetAsideAndOnlyLaterOnesTakeInput) {
    Ventana parte(QStringLiteral("parte")), consulta(QStringLiteral("consulta")), oculta(QStringLiteral("oculta"));
    parte.muestra();
    consulta.muestra();
    std::unique_ptr<Ventana> caja;
    {
        Ui::BloqueoEntrada bloqueo;
        const QList<QWidget*> apartadas = bloqueo.Ventanas();
        EXPECT_TRUE(apartadas.contains(&parte.w));
        EXPECT_TRUE(apartadas.contains(&consulta.w));
        EXPECT_FALSE(apartadas.contains(&oculta.w));

        // Both windows of the program, whichever is active, take nothing.
        for (Ventana* v : {&parte, &consulta}) {
            SCOPED_TRACE(v->w.objectName().toStdString());
            v->usa();
            EXPECT_EQ(v->cuenta(), QStringLiteral("|0|0"));
            // They still paint.
            EXPECT_FALSE(v->w.grab().isNull());
        }
        // A window shown meanwhile (a box of the operation, a dialog shown
        // only now) takes its input.
        oculta.muestra();
        oculta.usa();
        EXPECT_EQ(oculta.cuenta(), QStringLiteral("x|2|1"));
        caja = std::make_unique<Ventana>(QStringLiteral("caja"));
        caja->muestra();
        caja->usa();
        EXPECT_EQ(caja->cuenta(), QStringLiteral("x|2|1"));
        // Nor does a window set aside close (its close box, Alt+F4).
        EXPECT_FALSE(consulta.w.close());
        EXPECT_TRUE(consulta.w.isVisible());
    }
    // Afterwards every window takes input again, and closes.
    EXPECT_TRUE(oculta.w.close());
    EXPECT_TRUE(consulta.w.close());
    consulta.muestra();
    for (Ventana* v : {&parte, &consulta}) {
        SCOPED_TRACE(v->w.objectName().toStdString());
        v->usa();
        EXPECT_EQ(v->cuenta(), QStringLiteral("x|2|1"));
    }
}

}  // namespace
