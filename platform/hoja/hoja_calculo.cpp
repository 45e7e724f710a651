/*
 * Keeps spreadsheets in memory as ordered columns of cells, reads typed texts into numbers and
 * dates, works out the text a cell shows, and hands finished workbooks over as files. Cell setters
 * go through toca, which creates the cell on demand; readers look it up without creating it.
 * Setters that alter a cell's shown text or its size keep the column's widest text up to date, or
 * mark it for measuring again, and AutoAjustaColumnas relies on that. Libera writes and opens the
 * workbooks only if the application was made visible before the call.
 */
#include "platform/hoja/hoja_calculo.h"

#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "platform/db/value_text.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/error.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/report/report_render.h"

namespace Hoja {

namespace {

constexpr long ErrorHoja = 1004;
// The row and column limits of an .xlsx sheet; compruebaCelda refuses anything beyond them.
constexpr int FilasHoja = 1048576;
constexpr int ColumnasHoja = 16384;

// The day a date serial number counts from.
const QDate kDiaCero(1899, 12, 30);

AppError errorHoja(const QString& texto) { return AppError(ErrorHoja, texto, QStringLiteral("Hoja de cálculo")); }

// Asked for at each reading, so a separator set by the program counts from the next entry on. The
// text must not be empty.
QChar separadorDecimal() { return AyudaFormulario::SeparadorDecimal().at(0); }

// A number written as one is typed: sign, digits (thousands in groups of
// three, or none), the decimal separator and decimals. A leading zero before
// another digit keeps the text a text: it is a code, not an amount.
bool leeNumero(const QString& texto, double& numero) {
    // With a decimal comma the point groups thousands; with any other separator the comma does.
    const QChar decimal = separadorDecimal();
    const QChar miles = decimal == u',' ? u'.' : u',';
    // Both signs are escaped because a bare point in the pattern would match any character.
    const QString d = QRegularExpression::escape(QString(decimal));
    const QString m = QRegularExpression::escape(QString(miles));
    // With a decimal comma, "1.234,5", "0,5" and ",5" match. "0012", "1.23" (a group of two) and
    // "5," (no decimals) do not, nor does a number with a blank before it.
    const QRegularExpression forma(
        QStringLiteral("^[+-]?(?:(?:0|[1-9][0-9]*|[1-9][0-9]{0,2}(?:%1[0-9]{3})+)(?:%2[0-9]+)?|%2[0-9]+)$").arg(m, d));
    if (!forma.match(texto).hasMatch()) return false;
    QString t = texto;
    // The thousands signs must go before the decimal sign becomes a point: "1.234,5" turns into
    // "1234,5" and then "1234.5". In the other order both points would be removed, giving 12345.
    t.remove(miles);
    t.replace(decimal, u'.');
    bool ok = false;
    numero = t.toDouble(&ok);
    // Digits beyond the range of a double are refused, so such an entry stays a text.
    return ok && std::isfinite(numero);
}

// "yyyy/mm/dd" or "yyyy-mm-dd", a real day.
bool leeFecha(const QString& texto, QDate& fecha) {
    // The \2 asks for the same separator twice: "2024/1/5" matches and "2024/1-5" does not.
    static const QRegularExpression forma(QStringLiteral("^([0-9]{4})([/-])([0-9]{1,2})\\2([0-9]{1,2})$"));
    const auto m = forma.match(texto);
    if (!m.hasMatch()) return false;
    fecha = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    // A well-formed but impossible day such as 2023/02/30 fails here, and setValor then keeps the
    // text.
    return fecha.isValid();
}

bool esFecha(const QVariant& v) { return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime; }

// A number format that shows dates.
bool esFormatoFecha(const QString& formato) {
    // A format with only hours and minutes does not count as a date format.
    return formato.contains(u'd', Qt::CaseInsensitive) || formato.contains(u'y', Qt::CaseInsensitive);
}

// A date format of the spreadsheet as a Qt pattern: "m" is the month unless
// it follows the hours.
QString patronFecha(const QString& formato) {
    QString patron;
    // Stays set from an hour letter until the next day or year letter: "dd/mm/yyyy hh:mm" becomes
    // "dd/MM/yyyy hh:mm". Without it the minutes would show the month, since Qt reads MM as month
    // and mm as minutes.
    bool trasHora = false;
    for (QChar c : formato) {
        if (c == u'h' || c == u'H') trasHora = true;
        if (c == u'd' || c == u'y' || c == u'D' || c == u'Y') trasHora = false;
        patron += (c == u'm' && !trasHora) ? QChar(u'M') : c;
    }
    return patron;
}

// The inverse of SerialDeFecha: 45293.5 is noon on 2 January 2024.
QDateTime fechaDeSerial(double serial) {
    // floor, not truncation, keeps the fraction positive before day zero: -0.25 is day -1 plus
    // 0.75, 18:00 on 29/12/1899.
    const double dias = std::floor(serial);
    // Rounded to whole milliseconds, because the fraction of a double rarely hits them exactly. A
    // result of a full day is carried over by addMSecs.
    const qint64 ms = std::llround((serial - dias) * 86400000.0);
    return QDateTime(kDiaCero.addDays(qint64(dias)), QTime(0, 0)).addMSecs(ms);
}

}  // namespace

// ---------------------------------------------------------------- sheet

void HojaCalculo::compruebaCelda(int fila, int columna) {
    // Methods that deal with a whole column pass row 1, so that just the column is tested.
    if (fila < 1 || fila > FilasHoja || columna < 1 || columna > ColumnasHoja)
        throw errorHoja(QStringLiteral("Celda fuera de la hoja: fila %1, columna %2").arg(fila).arg(columna));
}

// Gives the cell for writing, creating it and its column if needed. The reference stays valid
// while other cells are added, as std::map does not move its elements; erasing the cell ends it.
Celda& HojaCalculo::toca(int fila, int columna) {
    // Checked first, so a bad position leaves no empty column behind.
    compruebaCelda(fila, columna);
    Columna& col = columnas_[columna];
    auto [it, nueva] = col.celdas.try_emplace(fila);
    // A new cell takes its column's format.
    if (nueva) it->second.formato = col.formato;
    return it->second;
}

// Lookup without a range check: a position outside the sheet gives nullptr, like an untouched
// cell.
const Celda* HojaCalculo::celda(int fila, int columna) const {
    const auto c = columnas_.find(columna);
    if (c == columnas_.end()) return nullptr;
    const auto f = c->second.celdas.find(fila);
    return f == c->second.celdas.end() ? nullptr : &f->second;
}

// Turns the value into its stored kind, updates the column's widest text, and finally drops the
// cell if nothing is left in it.
void HojaCalculo::setValor(int fila, int columna, const QVariant& valor) {
    Celda& c = toca(fila, columna);
    // Measured before the value changes, since cambiaTexto needs the old width to tell whether
    // this cell was the widest.
    const int antes = anchoTexto(fila, columna, c);
    QVariant v = valor;
    if (v.typeId() == QMetaType::QString) {
        const QString texto = v.toString();
        double numero = 0;
        QDate fecha;
        if (texto.trimmed().isEmpty())
            v = QVariant();
        else if (leeNumero(texto, numero))
            v = numero;
        else if (leeFecha(texto, fecha))
            v = fecha;
    } else if (!v.isNull() && !Db::isNumberValue(v) && !esFecha(v) && v.typeId() != QMetaType::Bool) {
        // Any other type is stored as its text, which is not read as a number or date.
        v = v.toString();
    }
    // A typed null, such as a null QDate, becomes the plain empty variant, so the other methods
    // need only test isValid.
    if (v.isNull()) v = QVariant();
    c.valor = v;
    Columna& col = columnas_[columna];
    cambiaTexto(col, antes, anchoTexto(fila, columna, c));
    // An emptied cell without a look of its own is no longer part of the sheet.
    const Celda sinAspecto;
    // Left in place, such a cell would still count in UltimaFila and UltimaColumna. One whose
    // format differs from the column's stays, even without a value. After the erase c no longer
    // refers to anything.
    if (!v.isValid() && c.formato == col.formato && c.negrita == sinAspecto.negrita && !c.colorLetra.isValid() &&
        c.tamanoLetra == 0 && c.relleno == 0 && !c.bordes)
        col.celdas.erase(fila);
}

QVariant HojaCalculo::Valor(int fila, int columna) const {
    compruebaCelda(fila, columna);
    const Celda* c = celda(fila, columna);
    return c ? c->valor : QVariant();
}

// The kind of the value decides first, then the format; a text ignores its number format.
QString HojaCalculo::Texto(int fila, int columna) const {
    compruebaCelda(fila, columna);
    const Celda* c = celda(fila, columna);
    if (!c || !c->valor.isValid()) return QString();
    const QVariant& v = c->valor;
    const QString& formato = c->formato;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    if (esFecha(v)) {
        if (formato.isEmpty()) return Reportes::TextoValor(v, QString());
        if (esFormatoFecha(formato)) return v.toDateTime().toString(patronFecha(formato));
        // A date under a plain number format shows its serial number, just as a number under a
        // date format shows a date below.
        return Reportes::TextoValor(SerialDeFecha(v), formato);
    }
    if (Db::isNumberValue(v)) {
        if (esFormatoFecha(formato)) return fechaDeSerial(v.toDouble()).toString(patronFecha(formato));
        return Reportes::TextoValor(v, formato);
    }
    return v.toString();
}

// c must be the stored cell at that position, because the text is read back through Texto while
// the size and bold come from c.
int HojaCalculo::anchoTexto(int fila, int columna, const Celda& c) const {
    if (!c.valor.isValid()) return 0;
    // Tenths of a character: bold and larger letters take more room.
    const double tamano = c.tamanoLetra > 0 ? c.tamanoLetra : tamanoHoja_;
    // Relative to 11 points: ten plain characters at 11 points measure 100, and at 22 points 200.
    const double factor = (c.negrita ? 1.1 : 1.0) * tamano / 11.0;
    // The small subtraction absorbs floating-point error, so that a product a hair above 110 does
    // not round up to 111.
    return int(std::ceil(Texto(fila, columna).size() * factor * 10.0 - 1e-6));
}

// Keeps anchoTexto equal to the widest text or at -1 without going through the column. With widths
// 120 and 80, growing the 80 to 130 stores 130, shrinking it to 50 changes nothing, and shrinking
// the 120 gives -1, as another cell may now be the widest.
void HojaCalculo::cambiaTexto(Columna& columna, int anterior, int nuevo) {
    if (columna.anchoTexto < 0) return;
    if (nuevo >= columna.anchoTexto)
        columna.anchoTexto = nuevo;
    else if (anterior == columna.anchoTexto && nuevo < anterior)
        columna.anchoTexto = -1;  // the widest text may be gone: measure again when asked
}

void HojaCalculo::setFormatoNumero(int fila, int columna, const QString& formato) {
    Celda& c = toca(fila, columna);
    // The same text can be longer or shorter under the new format, so it is measured on both sides
    // of the change.
    const int antes = anchoTexto(fila, columna, c);
    c.formato = formato;
    cambiaTexto(columnas_[columna], antes, anchoTexto(fila, columna, c));
}

QString HojaCalculo::FormatoNumero(int fila, int columna) const {
    compruebaCelda(fila, columna);
    if (const Celda* c = celda(fila, columna)) return c->formato;
    // An untouched cell reports the format it would get from toca when first written.
    return FormatoColumna(columna);
}

void HojaCalculo::setNegrita(int fila, int columna, bool negrita) {
    Celda& c = toca(fila, columna);
    const int antes = anchoTexto(fila, columna, c);
    c.negrita = negrita;
    cambiaTexto(columnas_[columna], antes, anchoTexto(fila, columna, c));
}

void HojaCalculo::setColorLetra(int fila, int columna, long color) {
    if (color < 0 || color > 0xFFFFFF) throw errorHoja(QStringLiteral("Color no válido: %1").arg(color));
    // Red is the lowest byte, so 255 is pure red. The colour does not alter the width, hence no
    // measuring.
    toca(fila, columna).colorLetra = QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void HojaCalculo::setTamanoLetra(int fila, int columna, double puntos) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(puntos >= 1 && puntos <= 409)) throw errorHoja(QStringLiteral("Tamaño de letra no válido"));
    Celda& c = toca(fila, columna);
    const int antes = anchoTexto(fila, columna, c);
    c.tamanoLetra = puntos;
    cambiaTexto(columnas_[columna], antes, anchoTexto(fila, columna, c));
}

// Sizes given to single cells are wiped, so setTamanoLetra must come after this call to have a
// lasting effect.
void HojaCalculo::setTamanoLetraHoja(double puntos) {
    if (!(puntos >= 1 && puntos <= 409)) throw errorHoja(QStringLiteral("Tamaño de letra no válido"));
    tamanoHoja_ = puntos;
    for (auto& [numero, columna] : columnas_) {
        for (auto& [fila, c] : columna.celdas) c.tamanoLetra = 0;
        columna.anchoTexto = -1;
    }
}

void HojaCalculo::setRelleno(int fila, int columna, int indicePaleta) {
    // Index 0 is refused as well, so a fill can be replaced but not taken away here.
    if (!ColorPaleta(indicePaleta).isValid())
        throw errorHoja(QStringLiteral("Índice de color no válido: %1").arg(indicePaleta));
    toca(fila, columna).relleno = indicePaleta;
}

void HojaCalculo::setBordes(int fila1, int columna1, int fila2, int columna2) {
    // Both corners are checked before the first cell is touched, so a bad range changes nothing.
    // They may come in any order.
    compruebaCelda(fila1, columna1);
    compruebaCelda(fila2, columna2);
    // Empty cells in the range are created too and from then on count as used.
    for (int f = std::min(fila1, fila2); f <= std::max(fila1, fila2); ++f)
        for (int c = std::min(columna1, columna2); c <= std::max(columna1, columna2); ++c) toca(f, c).bordes = true;
}

void HojaCalculo::setAnchoColumna(int columna, double caracteres) {
    compruebaCelda(1, columna);
    if (!(caracteres >= 0 && caracteres <= AnchoMaximo))
        throw errorHoja(QStringLiteral("Ancho de columna no válido: %1").arg(caracteres));
    columnas_[columna].ancho = caracteres;
}

double HojaCalculo::AnchoColumna(int columna) const {
    compruebaCelda(1, columna);
    const auto c = columnas_.find(columna);
    // A column known only for its format or cells still has the width -1 and reports the default.
    return c == columnas_.end() || c->second.ancho < 0 ? AnchoPorDefecto : c->second.ancho;
}

// New cells copy the column's format in toca; existing ones are overwritten here, including those
// that had been given a format of their own.
void HojaCalculo::setFormatoColumna(int columna, const QString& formato) {
    compruebaCelda(1, columna);
    Columna& col = columnas_[columna];
    col.formato = formato;
    bool cambio = false;
    for (auto& [fila, c] : col.celdas) {
        if (c.formato == formato) continue;
        c.formato = formato;
        cambio = true;
    }
    // One new measuring at the next adjustment replaces a comparison per cell.
    if (cambio) col.anchoTexto = -1;
}

QString HojaCalculo::FormatoColumna(int columna) const {
    compruebaCelda(1, columna);
    const auto c = columnas_.find(columna);
    return c == columnas_.end() ? QString() : c->second.formato;
}

// Sets widths once, from the texts as they are now; later changes to cells do not widen the
// column.
void HojaCalculo::AutoAjustaColumnas() {
    for (auto& [numero, columna] : columnas_) {
        if (columna.ancho == 0) continue;
        // Only columns marked -1 are gone through cell by cell; the others already know their
        // widest text.
        if (columna.anchoTexto < 0) {
            columna.anchoTexto = 0;
            for (const auto& [fila, c] : columna.celdas)
                columna.anchoTexto = std::max(columna.anchoTexto, anchoTexto(fila, numero, c));
        }
        // Without a text the width stays. Otherwise ten characters at 11 points, measured as 100,
        // give 1071 / 100 = 10.71, and very long texts stop at AnchoMaximo.
        if (columna.anchoTexto == 0) continue;
        // The text and a little room on either side.
        columna.ancho = std::min(AnchoMaximo, std::round(columna.anchoTexto * 10.0 + 71.0) / 100.0);
    }
}

void HojaCalculo::setOrientacion(Orientacion orientacion) {
    // An enum can hold a number cast from elsewhere, so values other than the two are refused.
    if (orientacion != Vertical && orientacion != Apaisada)
        throw errorHoja(QStringLiteral("Orientación no válida: %1").arg(int(orientacion)));
    orientacion_ = orientacion;
}

int HojaCalculo::UltimaFila() const {
    int ultima = 0;
    for (const auto& [numero, columna] : columnas_)
        if (!columna.celdas.empty()) ultima = std::max(ultima, columna.celdas.rbegin()->first);
    return ultima;
}

int HojaCalculo::UltimaColumna() const {
    int ultima = 0;
    for (const auto& [numero, columna] : columnas_)
        if (!columna.celdas.empty()) ultima = numero;
    return ultima;
}

// ---------------------------------------------------------------- workbook

Libro::Libro(QString nombre, int hojas) : nombre_(std::move(nombre)) {
    // HojaActiva reads the first sheet without a check, so hojas must be at least 1;
    // setHojasPorLibroNuevo keeps to that.
    for (int i = 1; i <= hojas; ++i) hojas_.push_back(std::make_unique<HojaCalculo>(QStringLiteral("Hoja%1").arg(i)));
}

HojaCalculo& Libro::Hoja(int indice) {
    if (indice < 1 || indice > CantidadHojas()) throw errorHoja(QStringLiteral("No existe la hoja %1").arg(indice));
    return *hojas_[size_t(indice - 1)];
}

// ---------------------------------------------------------------- application

std::function<QString()> Aplicacion::CarpetaLibros = [] { return DatosEquipo::CarpetaTemporal(); };

std::function<void(const QString&)> Aplicacion::AbreArchivo = [](const QString& ruta) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(ruta)))
        throw errorHoja(QStringLiteral("No hay un programa de hojas de cálculo para abrir ") + ruta);
};

// Fails early, before any sheet is filled, if there would be nowhere to write. The folder is kept,
// so changing CarpetaLibros later affects new applications only.
std::unique_ptr<Aplicacion> Aplicacion::Crea() {
    const QString carpeta = CarpetaLibros ? CarpetaLibros() : QString();
    if (carpeta.isEmpty())
        throw AppError(429, QStringLiteral("No se puede crear la hoja de cálculo: no hay carpeta temporal"),
                       QStringLiteral("Hoja de cálculo"));
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<Aplicacion>(new Aplicacion(carpeta));
}

void Aplicacion::setHojasPorLibroNuevo(int hojas) {
    if (hojas < 1 || hojas > 255) throw errorHoja(QStringLiteral("Cantidad de hojas no válida: %1").arg(hojas));
    // Workbooks already added keep their sheets.
    hojasNuevas_ = hojas;
}

// The returned reference outlives later additions, since the list holds pointers; it ends with
// Libera.
Libro& Aplicacion::AgregaLibro() {
    libros_.push_back(std::make_unique<Libro>(QStringLiteral("Libro%1").arg(libros_.size() + 1), hojasNuevas_));
    activo_ = int(libros_.size()) - 1;
    return *libros_.back();
}

Libro& Aplicacion::LibroActivo() {
    if (activo_ < 0)
        throw AppError(91, QStringLiteral("No hay ningún libro abierto"), QStringLiteral("Hoja de cálculo"));
    return *libros_[size_t(activo_)];
}

void Aplicacion::Libera() {
    std::vector<std::unique_ptr<Libro>> libros;
    // The list is emptied before anything can fail. If writing or opening throws, the application
    // already holds no workbook, and those not yet written are discarded.
    libros.swap(libros_);
    activo_ = -1;
    if (!visible_) return;
    const QDir carpeta(carpeta_);
    for (const auto& libro : libros) {
        QString ruta;
        // The search starts again at 1 for each workbook and relies on the previous one being on
        // disk. With Libro1.xlsx already there, two workbooks become Libro2.xlsx and Libro3.xlsx,
        // so the file number can differ from Nombre.
        for (int n = 1; ruta.isEmpty() || QFileInfo::exists(ruta); ++n)
            ruta = carpeta.filePath(QStringLiteral("Libro%1.xlsx").arg(n));
        libro->Guarda(ruta);
        AbreArchivo(ruta);
    }
}

// 2 January 2024 at 06:00 gives 45293.25; a plain QDate counts as midnight and gives a whole
// number.
double SerialDeFecha(const QVariant& fecha) {
    const QDateTime f = fecha.toDateTime();
    return double(kDiaCero.daysTo(f.date())) + f.time().msecsSinceStartOfDay() / 86400000.0;
}

QColor ColorPaleta(int indice) {
    // The spreadsheet's standard palette, as red, green and blue.
    static const unsigned kPaleta[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
        0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
        0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
    };
    // The invalid colour is how setRelleno recognises a bad index.
    if (indice < 1 || indice > 56) return QColor();
    return QColor::fromRgb(QRgb(kPaleta[indice - 1]));
}

}  // namespace Hoja
