// The report's date on four desktops, driven by keys: the date box shows the
// desktop's short date, the picker opens on the day the box shows, the
// work-order search reads its from-date as the box shows it, and the save
// stores the date that is on screen.
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "common/regiones.h"
#include "parte_por_teclado.h"
#include "ventana_en_region.h"

// Texts and dates in failure messages as they read.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const QDateTime& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }

namespace {

// Dates are tried on two more desktops, of other date orders.
const Escritorio kEscritoriosDeFechas[] = {
    {"C", "C.UTF-8", "C"},
    {"es_AR", "es_AR.UTF-8", "es_AR"},
    {"en_US", "en_US.UTF-8", "en_US"},
    {"de_DE", "de_DE.UTF-8", "de_DE"},
};

class FechasRegionTest : public VentanaEnEscritorioTest {
protected:

    // A date as the desktop writes its short form, as the toolkit tells it
    // (the neutral locale's numeric form is day first with four digits).
    QString comoEscritorio(const QDate& fecha) const {
        const QLocale locale(QString::fromLatin1(GetParam().localeQt));
        if (locale.language() == QLocale::C) return fecha.toString(QStringLiteral("dd/MM/yyyy"));
        return locale.toString(fecha, QLocale::ShortFormat);
    }

    // A header box's text replaced by keys.
    static void tipeaCaja(FrmMvFermiat& w, const char* dataField, const QString& texto) {
        Ui::TextBox* box = w.Campo(QString::fromLatin1(dataField));
        ASSERT_NE(box, nullptr) << dataField;
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (texto.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, texto);
    }
};

TEST_P(FechasRegionTest, ThePickerOpensOnTheBoxsDateAndTheSaveStoresTheDateOnScreen) {
    const QDate hoy = QDate::currentDate();
    const struct {
        const char* nombre;
        QDate fecha;
        bool buscaOrdenes;  // the date also typed as the search's from-date
        QStringList ordenes;
    } casos[] = {
        {"today", hoy, false, {}},
        {"a day up to the 12th", QDate(2026, 12, 5), true, {"000200000007X 0"}},
        {"a day after the 12th",
         QDate(2026, 11, 16),
         true,
         {"000100000102X 0", "000100000103X 0", "000100000103X 1", "000200000007X 0"}},
    };
    FrmMvFermiat& w = abre();
    // A new report is dated today, in the desktop's form.
    EXPECT_EQ(campo(w, "FECHA"), comoEscritorio(hoy));

    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->clear();
        const QString texto = comoEscritorio(c.fecha);
        ASSERT_NO_FATAL_FAILURE(tipeaCaja(w, "FECHA", texto));

        // F3 opens the picker on the month of the box's date, that day chosen;
        // accepted, the box shows the same date.
        int anio = 0, mes = 0;
        QDate elegida;
        dialogos->modal([&](QWidget& ventana) {
            auto* calendario = ventana.findChild<QCalendarWidget*>(QStringLiteral("Calendario"));
            ASSERT_NE(calendario, nullptr);
            anio = calendario->yearShown();
            mes = calendario->monthShown();
            elegida = calendario->selectedDate();
            auto* aceptar = ventana.findChild<QPushButton*>(QStringLiteral("CmdAceptar"));
            ASSERT_NE(aceptar, nullptr);
            QTest::mouseClick(aceptar, Qt::LeftButton);
            auto* dialogo = qobject_cast<QDialog*>(&ventana);
            ASSERT_NE(dialogo, nullptr);
            EXPECT_EQ(dialogo->result(), QDialog::Accepted);
        });
        QTest::keyClick(w.Campo(QStringLiteral("FECHA")), Qt::Key_F3);
        EXPECT_EQ(anio, c.fecha.year());
        EXPECT_EQ(mes, c.fecha.month());
        EXPECT_EQ(elegida, c.fecha);
        EXPECT_EQ(campo(w, "FECHA"), texto);

        // The work orders from that date on, the date read as the box shows it.
        ASSERT_NO_FATAL_FAILURE(tipeaCaja(w, "FechaDesde", c.buscaOrdenes ? texto : QString()));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::Cabecera(w));
        if (c.buscaOrdenes) {
            QStringList ordenes;
            for (int i = 1; i <= w.lvwDB->ListItems().Count(); ++i) ordenes << w.lvwDB->ListItems().Item(i).Text();
            EXPECT_EQ(ordenes, c.ordenes);
        }

        // One line, saved with F5: its movement row carries the date on screen.
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("CABLE-2.5")));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("2")));
        const QString id = campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA");
        ParteTeclado::Graba(w);
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
        const QString donde = QStringLiteral(" FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '") + id + u'\'';
        EXPECT_EQ(base().valor(QStringLiteral("SELECT COUNT(*)") + donde).toInt(), 1);
        EXPECT_EQ(base().valor(QStringLiteral("SELECT Fecha") + donde).toDateTime(), QDateTime(c.fecha, QTime(0, 0)));
    }
}

// The picker highlights the box's own day, so the arrow keys move from it:
// F3, Up and Enter date the report a week earlier, whatever day the
// desktop's week starts on.
TEST_P(FechasRegionTest, TheArrowKeysOfThePickerMoveFromTheBoxsDay) {
    const QDate fechas[] = {QDate(2026, 12, 16), QDate(2026, 11, 1), QDate(2026, 12, 6)};
    FrmMvFermiat& w = abre();
    for (const QDate& fecha : fechas) {
        SCOPED_TRACE(fecha.toString(Qt::ISODate).toStdString());
        ASSERT_NO_FATAL_FAILURE(tipeaCaja(w, "FECHA", comoEscritorio(fecha)));
        QDate resaltada, trasLaFlecha;
        dialogos->modal([&](QWidget& ventana) {
            ventana.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
            auto* calendario = ventana.findChild<QCalendarWidget*>(QStringLiteral("Calendario"));
            ASSERT_NE(calendario, nullptr);
            resaltada = calendario->selectedDate();
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            ASSERT_TRUE(calendario->isAncestorOf(foco));
            QTest::keyClick(foco, Qt::Key_Up);
            trasLaFlecha = calendario->selectedDate();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(w.Campo(QStringLiteral("FECHA")), Qt::Key_F3);
        EXPECT_EQ(resaltada, fecha);
        EXPECT_EQ(trasLaFlecha, fecha.addDays(-7));
        EXPECT_EQ(campo(w, "FECHA"), comoEscritorio(fecha.addDays(-7)));
        EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Escritorios, FechasRegionTest, ::testing::ValuesIn(kEscritoriosDeFechas),
                         [](const ::testing::TestParamInfo<Escritorio>& i) { return std::string(i.param.nombre); });

}  // namespace
