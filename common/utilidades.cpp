/*
 * Fits codes to key widths, turns field values and regional texts into numbers, and offers small
 * text, path, window and dialog helpers. The number readers share one path: Null gives zero,
 * numeric variants are taken directly, and other values go through the regional parsing in
 * Numeros. The field readers at first try a short cut for whole numbers and otherwise write the
 * value as text and read that back. Most functions keep no state; the exceptions are the
 * per-thread store of fitted codes and the process-wide flag of the busy cursor, which
 * CursorEspera switches and LiberaFormulario clears.
 */
#include "common/utilidades.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "common/conversiones.h"
#include "common/numeros.h"
#include "common/oculta_clave.h"
#include "common/regional.h"
#include "common/textos_recientes.h"
#include "platform/db/conexion_bd.h"
#include "platform/texto.h"
#include "platform/ui/traduccion.h"

namespace Utilidades {

namespace {

// A code made only of digits (a sign allowed), blanks around it ignored.
bool esNumeroEntero(const QString& texto) {
    const QStringView t = QStringView(texto).trimmed();
    int i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) ++i;
    // A sign alone, an empty text or one of blanks only ends here, so none of them counts as a
    // number.
    if (i >= t.size()) return false;
    for (; i < t.size(); ++i)
        if (!Texto::EsDigito(t.at(i))) return false;
    return true;
}

// Bool is left out on purpose of the callers: they give True as -1 and test it themselves. A text
// of digits is no number here either. Moneda is a registered type without a built-in constant, so
// its id is compared in the default branch.
bool esNumero(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return v.typeId() == qMetaTypeId<Moneda>();
    }
}

double comoDouble(const QVariant& v) {
    if (v.typeId() == qMetaTypeId<Moneda>()) return v.value<Moneda>().toDouble();
    return v.toDouble();
}

// The key stream of our encoding: one byte per position.
unsigned char clave(int posicion) { return static_cast<unsigned char>((0xA7 + 31 * posicion) & 0xFF); }

// The blanks and the code written into one text of the width, made once and
// filled in place.
QString ajustaCodigo(const QString& codigo, int ancho) {
    // Needs a code shorter than the width, which FormateaCodigo checks; otherwise `relleno` would
    // be negative. With width 4, "12" has relleno 2 and starts at 2, giving two blanks and "12";
    // "AB" starts at 0 and gets its two blanks behind.
    const qsizetype n = codigo.size();
    const qsizetype relleno = ancho - n;
    const qsizetype desde = esNumeroEntero(codigo) ? relleno : 0;
    // The text starts with undefined contents, so the three writes below must cover it whole:
    // blanks up to `desde`, the n characters of the code, blanks up to `ancho`.
    QString ajustado(ancho, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(ajustado.data());
    std::fill(out, out + desde, u' ');
    std::copy_n(reinterpret_cast<const char16_t*>(codigo.constData()), n, out + desde);
    std::fill(out + desde + n, out + ancho, u' ');
    return ajustado;
}

}  // namespace

QString FormateaCodigo(const QString& codigo, int ancho) {
    if (codigo.size() >= ancho) return codigo;
    // A save fits the same codes to the same widths at several steps: the
    // widths of the keys are kept apart, each with its codes fitted lately.
    constexpr int kAnchos[] = {4, 15, 25};
    // The store's key is the code alone, without the width, so each width needs a store of its
    // own: "12" fitted to 4 and to 15 are different texts. Being thread_local, the stores need no
    // lock. One that reaches 512 codes is emptied before the next is added.
    thread_local TextosRecientes<512> recientes[std::size(kAnchos)];
    for (size_t i = 0; i < std::size(kAnchos); ++i)
        if (kAnchos[i] == ancho)
            return recientes[i](codigo, [ancho](const QString& c) { return ajustaCodigo(c, ancho); });
    // Any other width is worked out at each call. A width used often can join kAnchos, and its
    // store is then sized with the array.
    return ajustaCodigo(codigo, ancho);
}

QVariant ValorCampo(const QVariant& valor, const QVariant& siNulo) {
    if (!valor.isValid() || valor.isNull()) return siNulo;
    return valor;
}

QString ValorCampoTexto(const QVariant& valor) { return Numeros::TextoDeValor(valor); }

QString TextoCampo(const Db::Recordset& rs, int indice) {
    QString texto;
    // False means the field was not delivered as text, and the variant route below gives its
    // default text instead.
    if (rs.TextoCampo(indice, texto)) return texto;
    return ValorCampoTexto(rs.Fields(indice));
}

double ValorCampoNumero(const QVariant& valor) { return ValorMoneda(valor); }

// What the variant route gives a text: no text is a number of its own.
Moneda ValorNumerico(const QString& valor) { return Numeros::MonedaRegional(valor); }

// The order of the tests matters. Moneda comes before esNumero, which accepts it too, so that an
// amount is returned as it is and not passed through a double. Bool needs its own test because
// esNumero refuses it and it would otherwise be parsed as a text.
Moneda ValorNumerico(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return Moneda();
    if (valor.typeId() == qMetaTypeId<Moneda>()) return valor.value<Moneda>();
    if (valor.typeId() == QMetaType::Bool) return Moneda(valor.toBool() ? -1 : 0);
    if (esNumero(valor)) return Moneda::DesdeDouble(valor.toDouble());
    return Numeros::MonedaRegional(valor.toString());
}

double ValorMoneda(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return 0.0;
    if (valor.typeId() == QMetaType::Bool) return valor.toBool() ? -1.0 : 0.0;
    if (esNumero(valor)) return comoDouble(valor);
    return Numeros::ValorRegional(valor.toString());
}

namespace {

// A field's whole number below 1E+14: its default text is its digits alone,
// which read back as the same number (zero without its sign), so it is
// taken as it stands rather than written and read again.
bool enteroCortoDeCampo(const QVariant& valor, qint64* entero) {
    constexpr double kEnteroCorto = 1e14;
    double d = 0;
    switch (valor.typeId()) {
        case QMetaType::Double:
            d = *static_cast<const double*>(valor.constData());
            // Infinity equals its own truncation, so it needs the isfinite test. A fraction such
            // as 2.5 is refused and takes the text route.
            if (!std::isfinite(d) || d != std::trunc(d)) return false;
            break;
        case QMetaType::Int:
            d = *static_cast<const int*>(valor.constData());
            break;
        case QMetaType::LongLong:
            // A 64-bit number may be rounded here, but only above 2^53 (about 9E+15); those are
            // refused by the limit below, so each number accepted is exact.
            d = double(*static_cast<const qlonglong*>(valor.constData()));
            break;
        default:
            return false;
    }
    // The limit also keeps the conversion to qint64 below within range, and lets
    // ValorNumericoDeCampo multiply by 10000 without overflow.
    if (std::fabs(d) >= kEnteroCorto) return false;
    *entero = qint64(d);
    return true;
}

}  // namespace

double ValorMonedaDeCampo(const QVariant& valor) {
    if (qint64 entero = 0; enteroCortoDeCampo(valor, &entero)) return double(entero);
    return ValorMoneda(ValorCampoTexto(valor));
}

Moneda ValorNumericoDeCampo(const QVariant& valor) {
    // Moneda counts in ten-thousandths, so 25 is passed as 250000. The largest whole number
    // accepted, 99999999999999, becomes just under 1E+18, which fits in a qint64.
    if (qint64 entero = 0; enteroCortoDeCampo(valor, &entero)) return Moneda::DesdeDiezmilesimos(entero * 10000);
    return ValorNumerico(ValorCampoTexto(valor));
}

qint32 ValorEntero(const QVariant& valor) { return Numeros::AEntero32(ValorMoneda(valor)); }

QString QuitaCaracteres(const QString& texto, const QString& c1, const QString& c2, const QString& c3,
                        const QString& c4) {
    // Only the first character of each argument counts: "ab" removes every "a" and leaves the "b".
    // Case matters.
    QString resultado = texto;
    for (const QString* c : {&c1, &c2, &c3, &c4})
        if (!c->isEmpty()) resultado.remove(c->at(0));
    return resultado;
}

QString Reemplaza(const QString& texto, const QString& buscar, const QString& reemplazo) {
    // QString::replace with an empty search text would insert the replacement between the
    // characters, hence the early return.
    if (buscar.isEmpty()) return texto;
    QString resultado = texto;
    return resultado.replace(buscar, reemplazo, Qt::CaseSensitive);
}

QString AgregaBarra(const QString& ruta) {
    if (ruta.isEmpty()) return ruta;
    if (ruta.endsWith(QLatin1Char('/')) || ruta.endsWith(QLatin1Char('\\'))) return ruta;
    // A path that mixes both separators, or has none, such as "datos", gets "/".
    const bool soloBarrasInvertidas = ruta.contains(QLatin1Char('\\')) && !ruta.contains(QLatin1Char('/'));
    return ruta + (soloBarrasInvertidas ? QLatin1Char('\\') : QLatin1Char('/'));
}

PartesRuta DescomponeRuta(const QString& ruta) {
    PartesRuta p;
    // The last separator of either kind is the cut. Without one, `corte` is -1, so the folder is
    // empty and the file name is the whole path.
    const int corte = int(std::max(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char('\\'))));
    p.carpeta = ruta.left(corte + 1);
    p.archivo = ruta.mid(corte + 1);
    const int punto = int(p.archivo.lastIndexOf(QLatin1Char('.')));
    // Only the last dot separates: "b.tar.gz" gives "b.tar" and "gz". A dot in first place starts
    // the name, so ".perfil" has no extension; "a." gives "a" and an empty one.
    if (punto > 0) {
        p.nombre = p.archivo.left(punto);
        p.extension = p.archivo.mid(punto + 1);
    } else {
        p.nombre = p.archivo;
    }
    return p;
}

QString LimpiaCadenaFija(const QString& texto) { return Texto::SinRelleno(texto); }

// Numbers are compared by value only when both sides are numeric. A number against a text is
// compared through its default text, so 5 matches "5" but not "5.0".
bool EstaEnLista(const QVariant& valor, const QVariantList& lista) {
    for (const QVariant& elemento : lista) {
        if (esNumero(valor) && esNumero(elemento)) {
            if (comoDouble(valor) == comoDouble(elemento)) return true;
        } else if (Numeros::TextoDeValor(valor).compare(Numeros::TextoDeValor(elemento), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

void PreparaFormulario(QWidget& ventana, int) {
    QRect marco;
    // The parent may be a control inside a window, so its top-level window is the one used for
    // centring.
    if (QWidget* padre = ventana.parentWidget() ? ventana.parentWidget()->window() : nullptr)
        marco = padre->frameGeometry();
    else if (QScreen* pantalla = ventana.screen() ? ventana.screen() : QGuiApplication::primaryScreen())
        marco = pantalla->availableGeometry();
    // With neither a parent nor a screen the rectangle stays empty and the window is left where it
    // is.
    if (!marco.isValid()) return;
    const QSize tam = ventana.frameGeometry().size();
    ventana.move(marco.x() + (marco.width() - tam.width()) / 2, marco.y() + (marco.height() - tam.height()) / 2);
}

// CursorEspera(0) does nothing when the cursor is already off, so this may be called at every
// close.
void LiberaFormulario(QWidget&, const QString&) { CursorEspera(0); }

int MuestraError(const AppError& error, int botones, const QString& rutina) {
    // The description is inserted last, so a "%1" or "%2" within it is shown as written and not
    // taken for a marker.
    const QString texto = QStringLiteral("Se ha producido el error %1:\r\n%2")
                              .arg(error.number())
                              .arg(ModGlobal::OcultaClaves(error.description()).trimmed());
    const QString titulo = rutina.isEmpty() ? error.source() : error.source() + QStringLiteral(" - ") + rutina;
    return Ui::MsgBox(texto, botones, titulo);
}

// The routine's name is captured by copy because the reporter is used after this call has
// returned.
Steps::Reporter ReportaCon(const QString& rutina) {
    return [rutina](const AppError& e) { return MuestraError(e, Ui::vbAbortRetryIgnore | Ui::vbCritical, rutina); };
}

// Each UTF-8 byte is combined by XOR with the key byte of its position and written as two digits,
// so "ñ", two bytes long, gives four. Equal letters at neighbouring positions give different
// pairs. Texts already stored depend on `clave`: changing it makes them decode to something else.
QString Codifica(const QString& texto) {
    const QByteArray bytes = texto.toUtf8();
    QByteArray mezclados(bytes.size(), '\0');
    for (int i = 0; i < bytes.size(); ++i) mezclados[i] = char(static_cast<unsigned char>(bytes[i]) ^ clave(i));
    return QString::fromLatin1(mezclados.toHex().toUpper());
}

QString Decodifica(const QString& codificado) {
    // The check has to come before fromHex, which skips characters that are not hexadecimal and
    // would decode a damaged text without any error. Lower-case digits are accepted, and an empty
    // text decodes to an empty one.
    const bool valido = codificado.size() % 2 == 0 && std::all_of(codificado.begin(), codificado.end(), [](QChar c) {
                            return isxdigit(c.unicode()) && c.unicode() < 128;
                        });
    if (!valido)
        throw AppError(AppError::InvalidArgument, QStringLiteral("Texto codificado no válido"),
                       QStringLiteral("Utilidades"));
    const QByteArray mezclados = QByteArray::fromHex(codificado.toLatin1());
    QByteArray bytes(mezclados.size(), '\0');
    // XOR with the same key byte a second time restores the original byte, so the positions must
    // be counted from 0 as in Codifica.
    for (int i = 0; i < mezclados.size(); ++i) bytes[i] = char(static_cast<unsigned char>(mezclados[i]) ^ clave(i));
    return QString::fromUtf8(bytes);
}

// Unlike FormateaCodigo, the result never exceeds the width: "12345" in 3 gives "123", while "12"
// in 4 gets two leading blanks. A width of zero or less gives an empty text.
QString AlineaDerecha(const QString& texto, int ancho) {
    if (ancho <= 0) return QString();
    if (texto.size() >= ancho) return texto.left(ancho);
    return QString(ancho - texto.size(), QLatin1Char(' ')) + texto;
}

QString AlineaIzquierda(const QString& texto, int ancho) {
    if (ancho <= 0) return QString();
    if (texto.size() >= ancho) return texto.left(ancho);
    return texto + QString(ancho - texto.size(), QLatin1Char(' '));
}

int CuentaPalabras(const QString& texto) {
    int palabras = 0;
    bool dentro = false;
    for (QChar c : texto) {
        if (Texto::EsBlanco(c)) {
            dentro = false;
        } else if (!dentro) {
            // A word is counted on its first character only; `dentro` stays set until the next
            // blank, so several blanks in a row add nothing.
            dentro = true;
            ++palabras;
        }
    }
    return palabras;
}

QString LimpiaTexto(const QString& texto) {
    QString limpio;
    limpio.reserve(texto.size());
    for (QChar c : texto)
        if (c.category() != QChar::Other_Control) limpio.append(c);
    return limpio.trimmed();
}

// The reference does not keep the recordset alive: the caller must hold its shared_ptr while using
// it.
Db::Recordset& Abierto(const std::shared_ptr<Db::Recordset>& rs) {
    if (!rs) throw AppError(AppError::ObjectRequired, QStringLiteral("Object required"));
    return *rs;
}

namespace {
// One flag for the whole process, telling whether CursorEspera has a cursor of its own on Qt's
// stack.
bool& cursorEncendido() {
    static bool encendido = false;
    return encendido;
}
}  // namespace

void CursorEspera(int encender) {
    bool& encendido = cursorEncendido();
    // Qt stacks override cursors and each needs its own restore. The flag lets at most one be
    // pushed from here, and restores only that one.
    if (encender != 0 && !encendido) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        encendido = true;
    } else if (encender == 0 && encendido) {
        QApplication::restoreOverrideCursor();
        encendido = false;
    }
}

bool PideFecha(QString& fecha) {
    // The date the box shows, read as a typed one is (its order and the
    // century of a two-digit year).
    QDate inicial = ModGlobal::LeeFecha(fecha).date();
    // An empty or unreadable text gives an invalid date, and the calendar opens on today.
    if (!inicial.isValid()) inicial = QDate::currentDate();

    QDialog dialogo;
    dialogo.setObjectName(QStringLiteral("FrmPideFecha"));
    dialogo.setWindowTitle(QStringLiteral("Fecha"));
    // The controls created with new belong to the dialog, which destroys them when it goes out of
    // scope.
    auto* calendario = new QCalendarWidget(&dialogo);
    calendario->setObjectName(QStringLiteral("Calendario"));
    // Month and day names in Spanish, as every other text, whatever the
    // desktop, and the week from Monday as that language has it. The
    // language goes first: it lays the month out again, and a day chosen
    // before would stay highlighted (and the arrow keys move) on the cell it
    // had in the desktop's layout, a day off on a week from Sunday.
    const QLocale idioma = Ui::LocaleDeNombres();
    calendario->setLocale(idioma);
    calendario->setFirstDayOfWeek(idioma.firstDayOfWeek());
    calendario->setSelectedDate(inicial);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    botones->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CmdAceptar"));
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CmdCancelar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    // Activating a day, by double click or Enter, accepts the dialog as the button does.
    QObject::connect(calendario, &QCalendarWidget::activated, &dialogo, &QDialog::accept);
    auto* disposicion = new QVBoxLayout(&dialogo);
    disposicion->addWidget(calendario);
    disposicion->addWidget(botones);
    PreparaFormulario(dialogo);

    // Any way out other than accepting returns before `fecha` is touched. The calendar still
    // exists after the dialog closes, so its date can be read below.
    if (Ui::ShowModal(dialogo) != QDialog::Accepted) return false;
    fecha = Regional::TextoFechaCorta(calendario->selectedDate());
    return true;
}

}  // namespace Utilidades
