#include "common/regional.h"

#include <QLocale>
#include <clocale>
#include <optional>

#include "platform/db/date_text.h"
#include "platform/forms/ayuda_formulario.h"

namespace Regional {

namespace {

std::optional<Ajustes>& enVigor() {
    static std::optional<Ajustes> ajustes;
    return ajustes;
}

// Currency decimals as the locale writes an amount: the digits after its
// decimal separator. A locale that writes none gives 0.
int decimalesDeMoneda(const QLocale& locale) {
    const QString texto = locale.toCurrencyString(1.0);
    const QString punto = locale.decimalPoint();
    const int donde = texto.lastIndexOf(punto);
    if (punto.isEmpty() || donde < 0) return 0;
    int digitos = 0;
    for (int i = donde + int(punto.size()); i < texto.size() && texto.at(i).isDigit(); ++i) ++digitos;
    return digitos;
}

QChar primerCaracter(const QString& texto, QChar siVacio) { return texto.isEmpty() ? siVacio : texto.at(0); }

// The first character of a date or time pattern that is no field letter.
QChar separadorDe(const QString& patron, QChar siNinguno) {
    for (QChar c : patron)
        if (!c.isLetter()) return c;
    return siNinguno;
}

}  // namespace

Ajustes Ajustes::ComaDecimal() { return {QLatin1Char(','), QLatin1Char('.'), QStringLiteral("dd/MM/yyyy"), 2}; }

Ajustes Ajustes::PuntoDecimal() { return {QLatin1Char('.'), QLatin1Char(','), QStringLiteral("dd/MM/yyyy"), 2}; }

Ajustes DelSistema() { return DeLocale(QLocale::system()); }

Ajustes DeLocale(const QLocale& locale) {
    Ajustes a;
    a.separadorDecimal = primerCaracter(locale.decimalPoint(), QLatin1Char('.'));
    a.separadorMiles = primerCaracter(locale.groupSeparator(),
                                      a.separadorDecimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','));
    // The neutral "C" locale writes month names; it keeps the day-first numeric default.
    const QString fecha = locale.dateFormat(QLocale::ShortFormat);
    if (locale.language() != QLocale::C && !fecha.isEmpty()) a.formatoFechaCorta = fecha;
    a.decimalesMoneda = decimalesDeMoneda(locale);
    if (locale.language() != QLocale::C)
        a.separadorHora = separadorDe(locale.timeFormat(QLocale::ShortFormat), a.separadorHora);
    return a;
}

const Ajustes& Actuales() {
    auto& a = enVigor();
    if (!a) a = DelSistema();
    return *a;
}

QChar SeparadorDecimal() { return Actuales().separadorDecimal; }
QChar SeparadorMiles() { return Actuales().separadorMiles; }
QString FormatoFechaCorta() { return Actuales().formatoFechaCorta; }
int DecimalesMoneda() { return Actuales().decimalesMoneda; }
QChar SeparadorFecha() { return separadorDe(Actuales().formatoFechaCorta, QLatin1Char('/')); }
QChar SeparadorHora() { return Actuales().separadorHora; }

OrdenFecha OrdenFechaCorta() {
    for (QChar c : Actuales().formatoFechaCorta) {
        if (c == u'd') return OrdenFecha::DiaMesAnio;
        if (c == u'M') return OrdenFecha::MesDiaAnio;
        if (c == u'y') return OrdenFecha::AnioMesDia;
    }
    return OrdenFecha::DiaMesAnio;
}

QString OrdenFechaEnPalabras() {
    const QString s = SeparadorFecha();
    switch (OrdenFechaCorta()) {
        case OrdenFecha::MesDiaAnio:
            return QStringLiteral("mes") + s + QStringLiteral("día") + s + QStringLiteral("año");
        case OrdenFecha::AnioMesDia:
            return QStringLiteral("año") + s + QStringLiteral("mes") + s + QStringLiteral("día");
        case OrdenFecha::DiaMesAnio:
            break;
    }
    return QStringLiteral("día") + s + QStringLiteral("mes") + s + QStringLiteral("año");
}

QString TextoFechaCorta(const QDate& fecha) {
    QString formato = Actuales().formatoFechaCorta;
    // "yy" alone, not part of "yyyy": the year as two digits.
    const bool dosCifras = formato.contains(QLatin1String("yy")) && !formato.contains(QLatin1String("yyyy"));
    if (dosCifras && Db::fullYear(fecha.year() % 100) != fecha.year())
        formato.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return fecha.toString(formato);
}

// The platform's boxes and lists read and show numbers with the same separator.
void Fija(const Ajustes& ajustes) {
    enVigor() = ajustes;
    AyudaFormulario::EstableceSeparadorDecimal(ajustes.separadorDecimal);
}

void Restablece() {
    enVigor().reset();
    AyudaFormulario::EstableceSeparadorDecimal(Actuales().separadorDecimal);
}

void NumerosNeutrosEnBibliotecaC() { std::setlocale(LC_NUMERIC, "C"); }

Fijacion::Fijacion(const Ajustes& ajustes) : anteriores_(Actuales()) { Fija(ajustes); }

Fijacion::~Fijacion() { Fija(anteriores_); }

}  // namespace Regional
