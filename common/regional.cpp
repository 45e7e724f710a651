/*
 * Holds one set of regional settings for the process and derives separators, date order and date
 * texts from it. The set is filled from the system locale at the first read or replaced by Fija,
 * and the accessors go through Actuales, so a change shows at their next call. Fija and Restablece
 * also hand the decimal separator to the platform's forms, which keeps both sides in step.
 */
#include "common/regional.h"

#include <QLocale>
#include <clocale>
#include <optional>

#include "platform/db/date_text.h"
#include "platform/forms/ayuda_formulario.h"

namespace Regional {

namespace {

// Empty means not read yet. Restablece returns to that state, and the next call to Actuales fills
// it again.
std::optional<Ajustes>& enVigor() {
    static std::optional<Ajustes> ajustes;
    return ajustes;
}

// Currency decimals as the locale writes an amount: the digits after its
// decimal separator. A locale that writes none gives 0.
int decimalesDeMoneda(const QLocale& locale) {
    // For "1,00 €" the last "," is followed by two digits, which gives 2; "¥1" has no separator
    // and gives 0. The last one is taken because a currency symbol before the amount may contain
    // the same character.
    const QString texto = locale.toCurrencyString(1.0);
    const QString punto = locale.decimalPoint();
    const int donde = texto.lastIndexOf(punto);
    if (punto.isEmpty() || donde < 0) return 0;
    int digitos = 0;
    // Stops at the first character that is no digit, so a symbol after the amount is not counted.
    for (int i = donde + int(punto.size()); i < texto.size() && texto.at(i).isDigit(); ++i) ++digitos;
    return digitos;
}

// The locale gives its separators as texts, while the settings hold a single character.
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
    // Without a group separator the fallback is chosen to differ from the decimal one: "." beside
    // a decimal ",", otherwise ",".
    a.separadorMiles = primerCaracter(locale.groupSeparator(),
                                      a.separadorDecimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','));
    // The neutral "C" locale writes month names; it keeps the day-first numeric default.
    const QString fecha = locale.dateFormat(QLocale::ShortFormat);
    if (locale.language() != QLocale::C && !fecha.isEmpty()) a.formatoFechaCorta = fecha;
    a.decimalesMoneda = decimalesDeMoneda(locale);
    // "H.mm" gives "."; a pattern without any separator keeps the default ":".
    if (locale.language() != QLocale::C)
        a.separadorHora = separadorDe(locale.timeFormat(QLocale::ShortFormat), a.separadorHora);
    return a;
}

const Ajustes& Actuales() {
    auto& a = enVigor();
    // The reference points into the shared set, so a caller that needs the values past a Fija or
    // Restablece must copy them, as Fijacion does.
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
    // The first field letter decides: "yyyy-MM-dd" stops at "y". Case matters, since "M" is the
    // month in a Qt pattern and "m" the minutes.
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
        // Day first leaves the switch and shares the final return, so a text comes back in every
        // case.
        case OrdenFecha::DiaMesAnio:
            break;
    }
    return QStringLiteral("día") + s + QStringLiteral("mes") + s + QStringLiteral("año");
}

namespace {

// A short date form made of days, months and years in digits between
// separators ("dd/MM/yyyy", "d-M-yy"), read once: lists show a date in
// every row, and the toolkit would read the form again for each.
struct FormaFecha {
    QString texto;
    // Each part: a field ('d', 'M', 'y') and its digits, or a separator.
    struct Parte {
        // Zero marks a separator; then only separador counts.
        char campo;
        int cifras;
        QChar separador;
    };
    QList<Parte> partes;
    bool directa = false;

    // Splits the pattern into runs of one letter and single separators: "d/M/yy" becomes five
    // parts. Anything else clears directa and ends the loop, and TextoFechaCorta then leaves the
    // date to Qt, so partes may be incomplete whenever directa is false.
    explicit FormaFecha(const QString& forma) : texto(forma), directa(true) {
        for (qsizetype i = 0; i < texto.size() && directa;) {
            const QChar c = texto.at(i);
            if (c == u'd' || c == u'M' || c == u'y') {
                qsizetype j = i;
                while (j < texto.size() && texto.at(j) == c) ++j;
                const int n = int(j - i);
                // "ddd" and "MMM" stand for names, not digits, so longer runs of days or months
                // are refused; a year must have two or four letters.
                directa = c == u'y' ? (n == 2 || n == 4) : n <= 2;
                partes.append({char(c.unicode()), n, QChar()});
                i = j;
            } else if (c == u'/' || c == u'-' || c == u'.' || c == u' ') {
                partes.append({0, 0, c});
                ++i;
            } else {
                directa = false;
            }
        }
    }

    QString escribe(const QDate& fecha) const {
        QString resultado;
        resultado.reserve(texto.size() + 2);
        // Collects the digits from the right, pads with zeros and appends them reversed: 7 with
        // two digits is stored as "7", "0" and written "07". The buffer holds four digits, which
        // is why TextoFechaCorta lets only years 1 to 9999 through.
        auto cifras = [&](int valor, int cuantas) {
            char16_t c[4];
            int n = 0;
            do {
                c[n++] = char16_t(u'0' + valor % 10);
                valor /= 10;
            } while (valor != 0 && n < 4);
            while (n < cuantas) c[n++] = u'0';
            while (n > 0) resultado.append(QChar(c[--n]));
        };
        for (const Parte& parte : partes) {
            switch (parte.campo) {
                case 'd':
                    cifras(fecha.day(), parte.cifras);
                    break;
                case 'M':
                    cifras(fecha.month(), parte.cifras);
                    break;
                case 'y':
                    // Two digits are kept only when Db::fullYear turns them back into the same
                    // year. If it reads 45 as 1945, the year 2045 is written in full.
                    if (parte.cifras == 4 || Db::fullYear(fecha.year() % 100) != fecha.year())
                        cifras(fecha.year(), 4);
                    else
                        cifras(fecha.year() % 100, 2);
                    break;
                default:
                    resultado.append(parte.separador);
            }
        }
        return resultado;
    }
};

}  // namespace

QString TextoFechaCorta(const QDate& fecha) {
    QString formato = Actuales().formatoFechaCorta;
    static thread_local FormaFecha forma{QString()};
    // Each thread keeps the last form it read and parses again only when the pattern changes. The
    // null test is needed because Qt holds a null text equal to an empty one, so an empty pattern
    // would otherwise look already read.
    if (forma.texto != formato || forma.texto.isNull()) forma = FormaFecha(formato);
    if (forma.directa && fecha.isValid() && fecha.year() >= 1 && fecha.year() <= 9999) return forma.escribe(fecha);
    // "yy" alone, not part of "yyyy": the year as two digits.
    const bool dosCifras = formato.contains(QLatin1String("yy")) && !formato.contains(QLatin1String("yyyy"));
    // The same rule as in FormaFecha::escribe, for patterns left to Qt: "dd MMM yy" becomes "dd
    // MMM yyyy" for such a year. An invalid date gives an empty text.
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
    // The reset must come first, or Actuales would return the pinned settings instead of reading
    // the system's.
    enVigor().reset();
    AyudaFormulario::EstableceSeparadorDecimal(Actuales().separadorDecimal);
}

// Changes the number category alone, for the whole process; dates and text keep the user's locale.
void NumerosNeutrosEnBibliotecaC() { std::setlocale(LC_NUMERIC, "C"); }

// The copy is made before the body pins the new settings. If none were read yet, Actuales reads
// the system's first, so there is always a set to put back. Nested objects must end in reverse
// order, as scopes make them do.
Fijacion::Fijacion(const Ajustes& ajustes) : anteriores_(Actuales()) { Fija(ajustes); }

Fijacion::~Fijacion() { Fija(anteriores_); }

}  // namespace Regional
