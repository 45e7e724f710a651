#pragma once

#include <QChar>
#include <QDate>
#include <QString>

class QLocale;

// The workstation's regional settings that numbers, amounts and dates follow.
// They are read once from the system locale at first use; tests pin them so a
// table of cases runs the same under a "." and under a "," decimal region.
namespace Regional {

struct Ajustes {
    QChar separadorDecimal = QLatin1Char('.');
    QChar separadorMiles = QLatin1Char(',');
    // Qt date pattern of the short date form ("dd/MM/yyyy").
    QString formatoFechaCorta = QStringLiteral("dd/MM/yyyy");
    // Number of decimals of a currency amount.
    int decimalesMoneda = 2;
    // The separator between hours and minutes of a time.
    QChar separadorHora = QLatin1Char(':');

    // A region writing 1.234,50 and one writing 1,234.50; both with day-first dates.
    static Ajustes ComaDecimal();
    static Ajustes PuntoDecimal();
};

// The settings the system locale gives, and those a desktop set to the
// given locale gives.
Ajustes DelSistema();
Ajustes DeLocale(const QLocale& locale);

// The settings in force.
const Ajustes& Actuales();
QChar SeparadorDecimal();
QChar SeparadorMiles();
QString FormatoFechaCorta();
int DecimalesMoneda();
// The separator of the short date form (its first character that is not a
// letter; "/" when it has none) and the one of times.
QChar SeparadorFecha();
QChar SeparadorHora();

// The order of day, month and year in the short date form, as a date is
// typed and shown.
enum class OrdenFecha { DiaMesAnio, MesDiaAnio, AnioMesDia };
OrdenFecha OrdenFechaCorta();
// The order in words, with the form's separator ("día/mes/año").
QString OrdenFechaEnPalabras();

// A date as the windows show it: the short date form, with the year in four
// digits when the form's two would be read back as another century.
QString TextoFechaCorta(const QDate& fecha);

// Pins the settings in force (tests, or a caller that knows better); the
// platform's boxes and lists follow them.
void Fija(const Ajustes& ajustes);
// Back to the system's settings.
void Restablece();

// The C library formats and reads numbers with a point whatever the desktop:
// files written through it (workbooks) keep their own format, while the
// windows show numbers in the region's form through Qt and these settings.
// The toolkit's application object takes the user's locale for the C library
// as it starts; the program calls this right after creating it.
void NumerosNeutrosEnBibliotecaC();

// Pins settings for the lifetime of the object and puts the previous ones back.
class Fijacion {
public:
    explicit Fijacion(const Ajustes& ajustes);
    ~Fijacion();
    Fijacion(const Fijacion&) = delete;
    Fijacion& operator=(const Fijacion&) = delete;

private:
    Ajustes anteriores_;
};

}  // namespace Regional
