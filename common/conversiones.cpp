/*
 * Converts between typed or stored texts and amounts, dates, flags and times, and holds small
 * helpers that blank a grid row, test files and copy them. Dates go through LeeFecha, so validity
 * tests, statement texts and time readings accept the same date forms. Amounts and times take
 * their decimals and separator from two replaceable readers, called when a formatting needs them.
 * Copying follows the piece sizes of PlanCopia and reports failure as false rather than as an
 * error.
 */
#include "common/conversiones.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QObject>
#include <QTableWidget>
#include <QTime>
#include <cmath>

#include "common/numeros.h"
#include "common/regional.h"
#include "common/utilidades.h"
#include "platform/db/date_text.h"
#include "platform/error.h"

namespace ModGlobal {

// Until CargaConfiguracion replaces them, both readers answer " ", like a key with no row:
// MinutosAHora then uses ":" and FmtMoneda the region's decimals.
std::function<QString()> LeeSeparadorHora = [] { return QStringLiteral(" "); };
std::function<QString()> LeeCantidadDecimales = [] { return QStringLiteral(" "); };

namespace {

// "Object doesn't support this property or method".
constexpr long SinMiembro = 438;

QString ajuste(const std::function<QString()>& lector) { return lector ? lector() : QStringLiteral(" "); }

// The digits of a whole number grouped by thousands with `separador`.
QString agrupa(const QString& digitos, QChar separador) {
    QString resultado;
    const int n = int(digitos.size());
    for (int i = 0; i < n; ++i) {
        // Separators fall where a multiple of three digits remains: in 1234567 before the 2 and
        // the 5, giving 1.234.567 with "." as separator.
        if (i > 0 && (n - i) % 3 == 0) resultado += separador;
        resultado += digitos.at(i);
    }
    return resultado;
}

// A whole number written with at least two digits ("#####00"): 5 gives 05, -5 gives -05.
QString dosDigitos(qint32 valor) {
    // Widened to 64 bits first, since the lowest 32-bit value has no positive counterpart.
    const QString digitos = QStringLiteral("%1").arg(qAbs(qint64(valor)), 2, 10, QLatin1Char('0'));
    return valor < 0 ? QLatin1Char('-') + digitos : digitos;
}

// Decimal hours written "#####.00" with a "." whatever the region: two
// decimals rounded half away from zero, no leading zero (0.25 gives ".25").
QString horasDecimales(double horas) {
    // Rounding to hundredths before splitting lets the carry reach the hours: 1.999 becomes 200
    // hundredths and reads 2.00.
    const double centesimas = std::round(std::fabs(horas) * 100.0);
    const qint64 entero = qint64(centesimas) / 100;
    const qint64 fraccion = qint64(centesimas) % 100;
    QString texto = (entero > 0 ? QString::number(entero) : QString()) + QLatin1Char('.') +
                    QStringLiteral("%1").arg(fraccion, 2, 10, QLatin1Char('0'));
    // No sign when the value rounds to zero: -0.001 gives .00.
    return horas < 0 && centesimas > 0 ? QLatin1Char('-') + texto : texto;
}

// The time of day a text shows when it reads as a date or a time.
bool leeFechaOHora(const QString& texto, QTime* hora) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    static const char* const horas[] = {"H:m", "H:m:s", "h:m AP", "h:m:s AP", "h:mAP", "h:m:sAP"};
    for (const char* f : horas) {
        const QTime h = QTime::fromString(t, QLatin1String(f));
        if (h.isValid()) {
            *hora = h;
            return true;
        }
    }
    // A date, read as every typed date is, with its time when it has one.
    const QDateTime fecha = LeeFecha(t);
    if (!fecha.isValid()) return false;
    *hora = fecha.time();
    return true;
}

double lecturaSimple(const QString& hora) {
    const int dosPuntos = int(hora.indexOf(QLatin1Char(':')));
    // 26:15 gives 15 + 60 * 26 = 1575; with no colon the text is taken as hours, so 2 gives 120.
    if (dosPuntos >= 0) return Numeros::Val(hora.mid(dosPuntos + 1)) + 60.0 * Numeros::Val(hora.left(dosPuntos));
    return 60.0 * Numeros::Val(hora);
}

}  // namespace

QString FormatoFechaHora() { return QStringLiteral("dd/MM/yy HH:mm"); }
QString FormatoFecha() { return QStringLiteral("dd/MM/yy"); }
QString FormatoHora() { return QStringLiteral("HH:mm"); }

QString FmtMoneda(const QString& importe, int codigoDecimales, bool separadorMiles) {
    // 1. Nothing to format.
    if (codigoDecimales == -3) return importe;
    return FmtMoneda(Utilidades::ValorNumerico(importe), codigoDecimales, separadorMiles);
}

// The codes: -3 gives the plain default text, -2 no decimals, -1 the configured count, 0 the
// region's currency decimals, and a positive number is the count itself. A configured 0 also falls
// to the region, so -2 is the way to ask for none.
QString FmtMoneda(Moneda importe, int codigoDecimales, bool separadorMiles) {
    if (codigoDecimales == -3) return Numeros::TextoPorDefecto(importe);
    // 2. The decimals.
    int decimales = codigoDecimales;
    if (codigoDecimales == -1) decimales = Numeros::AEntero16(Numeros::Val(ajuste(LeeCantidadDecimales)));
    if (codigoDecimales == -2)
        decimales = 0;
    else if (decimales == 0)
        decimales = Regional::DecimalesMoneda();
    if (decimales < 0) throw AppError(AppError::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
    // 3-4. The amount with four decimals, rounded and written.
    const Moneda::Cifras c = importe.Redondea(decimales).Digitos();
    // The digits come with four decimals: a count of 2 keeps the first two, a count of 6 adds two
    // zeros at the end.
    const QString fraccion =
        decimales <= 4 ? c.decimales.left(decimales) : c.decimales + QString(decimales - 4, QLatin1Char('0'));
    QString texto = separadorMiles ? agrupa(c.entero, Regional::SeparadorMiles()) : c.entero;
    // 5. No decimals: no separator after the units.
    if (decimales > 0) texto += Regional::SeparadorDecimal() + fraccion;
    return c.negativo ? QLatin1Char('-') + texto : texto;
}

QDateTime LeeFecha(const QString& texto) {
    if (!texto.contains(u'/') && !texto.contains(u'-') && !texto.contains(u'.')) return {};
    const Regional::OrdenFecha orden = Regional::OrdenFechaCorta();
    QString t = texto.trimmed();
    // A year written first with four digits ("2026/12/15", "2026.12.15")
    // is read as the ISO form, whatever separates its parts.
    if (t.size() > 4 && (t.at(4) == u'/' || t.at(4) == u'.')) {
        const QChar separador = t.at(4);
        const qsizetype segundo = t.indexOf(separador, 5);
        // Forms such as 12/1/2026 also have a separator at index 4, but none after it, and so keep
        // their day and month order.
        if (segundo > 0) {
            t[4] = u'-';
            t[segundo] = u'-';
        }
    }
    const QString iso = Db::isoDateText(t, orden == Regional::OrdenFecha::MesDiaAnio);
    if (iso.isNull()) return {};
    return QDateTime::fromString(iso, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Writes day before month whatever the region, drops a midnight time, and returns a text it cannot
// read unchanged: with a month-first region 12/15/2026 becomes 15/12/2026.
QString FechaDeSentencia(const QString& texto) {
    const QDateTime fecha = LeeFecha(texto);
    if (!fecha.isValid()) return texto;
    return fecha.time() == QTime(0, 0) ? fecha.toString(QStringLiteral("dd/MM/yyyy"))
                                       : fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

bool EsFecha(const QString& texto) { return LeeFecha(texto).isValid(); }

// The default decides which list is searched, so a text in neither list, such as an empty one,
// gives the default.
bool TextoABooleano(const QString& texto, bool porDefectoVerdadero) {
    static const QStringList falsas = {QStringLiteral("FALSE"), QStringLiteral("FALSO"), QStringLiteral("0"),
                                       QStringLiteral("NO"), QStringLiteral("N")};
    static const QStringList verdaderas = {QStringLiteral("TRUE"), QStringLiteral("VERDADERO"), QStringLiteral("1"),
                                           QStringLiteral("SI"), QStringLiteral("S")};
    const QString t = texto.toUpper();
    return porDefectoVerdadero ? !falsas.contains(t) : verdaderas.contains(t);
}

// Tries the readings in order: 8:30 is a time of day and gives 510, 26:15 is not and goes to
// lecturaSimple for 1575. A time's seconds are dropped, and horas and minutos count only when hora
// is blank and simple is off.
double HoraAMinutos(const QString& hora, const QString& horas, const QString& minutos, bool simple) {
    if (simple) return lecturaSimple(hora);
    QTime t;
    if (leeFechaOHora(hora, &t)) return 60.0 * t.hour() + t.minute();
    if (!hora.trimmed().isEmpty()) return lecturaSimple(hora);
    const double h = Numeros::Val(horas), m = Numeros::Val(minutos);
    if (h > 0 || m > 0) return 60.0 * h + m;
    return 0;
}

QString MinutosAHora(double minutos, qint32& horas, qint32& resto, bool forzarDosPuntos) {
    QString separador = ajuste(LeeSeparadorHora);
    if (forzarDosPuntos || separador.trimmed().isEmpty()) separador = QStringLiteral(":");
    // In decimal form 90 gives 1.50, and horas and resto are left as the caller passed them;
    // otherwise 90 sets them to 1 and 30 and gives 01:30.
    if (separador == QLatin1String(".")) return horasDecimales(minutos / 60.0);
    const qint32 total = Numeros::AEntero32(minutos);
    horas = total / 60;
    resto = total % 60;
    return dosDigitos(horas) + separador + dosDigitos(resto);
}

QString MinutosAHora(double minutos, bool forzarDosPuntos) {
    qint32 horas = 0, resto = 0;
    return MinutosAHora(minutos, horas, resto, forzarDosPuntos);
}

void LimpiaFilaGrilla(QObject& grilla, qint32 fila, qint32 primeraColumna) {
    const QMetaObject* meta = grilla.metaObject();
    // The grid is reached by method name, so its control type need not be known here; the
    // signature must be in Qt's normalised form, without spaces, to be found.
    int metodo = meta->indexOfMethod("setTextMatrix(int,int,QString)");
    if (metodo < 0) metodo = meta->indexOfMethod("SetTextMatrix(int,int,QString)");
    auto* tabla = qobject_cast<QTableWidget*>(&grilla);
    QVariant cols = grilla.property("Cols");
    if (!cols.isValid() && meta->indexOfMethod("Cols()") >= 0) {
        int n = 0;
        if (QMetaObject::invokeMethod(&grilla, "Cols", Qt::DirectConnection, Q_RETURN_ARG(int, n))) cols = n;
    }
    // Needs a way to write a cell and a column count; past this check tabla is valid wherever the
    // other one is missing.
    if ((metodo < 0 && !tabla) || (!cols.isValid() && !tabla))
        throw AppError(SinMiembro, QStringLiteral("Object doesn't support this property or method"));
    const int columnas = cols.isValid() ? cols.toInt() : tabla->columnCount();
    for (int c = primeraColumna; c <= columnas - 1; ++c) {
        if (metodo >= 0) {
            meta->method(metodo).invoke(&grilla, Qt::DirectConnection, Q_ARG(int, fila), Q_ARG(int, c),
                                        Q_ARG(QString, QString()));
        } else if (QTableWidgetItem* celda = tabla->item(fila, c)) {
            celda->setText(QString());
        }
    }
}

bool PuedeAbrirArchivo(const QString& ruta) {
    if (ruta.isEmpty() || QFileInfo(ruta).isDir()) return false;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return false;
    archivo.close();
    return true;
}

bool ExisteArchivo(const QString& ruta) {
    QString sinComillas = ruta;
    return PuedeAbrirArchivo(sinComillas.remove(QLatin1Char('"')));
}

// The remainder goes first, then two halves per 32768-byte block: 100000 gives 1696 and six pieces
// of 16384. From 512 MiB (16384 blocks) on, the count passes 32767 and raises the overflow error.
std::vector<qint64> PlanCopia(qint64 longitud) {
    constexpr qint64 Bloque = 32768;
    std::vector<qint64> piezas{longitud % Bloque};
    const qint64 bloques = (longitud / Bloque) * 2;
    if (bloques > 32767) throw AppError(AppError::Overflow, QStringLiteral("Overflow"));
    piezas.insert(piezas.end(), size_t(bloques), Bloque / 2);
    return piezas;
}

bool CopiaArchivo(const QString& origen, const QString& destino) {
    // 1. No source: nothing is touched.
    if (!ExisteArchivo(origen)) return false;
    // Copying a file onto itself would empty it before reading it.
    const QFileInfo infoOrigen(origen), infoDestino(destino);
    // Canonical paths resolve links and relative parts, so two spellings of one file are caught; a
    // missing destination has none to compare.
    if (infoDestino.exists() && infoOrigen.canonicalFilePath() == infoDestino.canonicalFilePath()) return false;
    try {
        // 2. Source for reading; destination created empty, then for writing.
        QFile entrada(origen), salida(destino);
        if (!entrada.open(QIODevice::ReadOnly)) return false;
        if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        salida.close();
        if (!salida.open(QIODevice::WriteOnly)) return false;
        // 3. The pieces in file order.
        for (qint64 pieza : PlanCopia(entrada.size())) {
            if (pieza == 0) continue;
            const QByteArray datos = entrada.read(pieza);
            if (datos.size() != pieza || salida.write(datos) != pieza) return false;
        }
        // 4.
        salida.close();
        // Buffered data may be written out only on close, so the error is checked after it.
        return salida.error() == QFileDevice::NoError;
    } catch (const AppError&) {
        // 5. Both files are closed as they go out of scope.
        return false;
    }
}

}  // namespace ModGlobal
