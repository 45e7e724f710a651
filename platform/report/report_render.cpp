/*
 * Composes a report into pages of drawings measured in millimetres, then paints those pages on a
 * printer, a PDF or an image. LeeFilas reads the rows with one SELECT, sorted so that the rows of
 * a group are adjacent, and Compositor walks them, laying out sections and breaking pages. Texts
 * that hold page numbers are filled in at the end, when the page count is known. Painting needs
 * neither the database nor the layout: PintaPagina scales the millimetres to the device, so the
 * outputs share the same page breaks.
 */
#include "platform/report/report_render.h"

#include "platform/db/conexion_bd.h"
#include "platform/db/value_text.h"
#include "platform/error.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/report/report_selection.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Reportes {

namespace {

// Layout measures text at a fixed resolution, so a report breaks its pages
// the same way on screen, in a PDF and on a printer.
constexpr double kDpiMedida = 1200.0;

// Nothing is drawn on this image; it only gives the font metrics a resolution. 1200 dpi becomes
// 47244 dots per metre, and the image is built once, on first use.
const QPaintDevice* dispositivoMedida() {
    static QImage imagen = [] {
        QImage i(8, 8, QImage::Format_RGB32);
        i.setDotsPerMeterX(int(std::lround(kDpiMedida / 0.0254)));
        i.setDotsPerMeterY(int(std::lround(kDpiMedida / 0.0254)));
        return i;
    }();
    return &imagen;
}

// The three families of a layout, from fonts with stable metrics that the
// install script brings (Liberation is metric-compatible with the usual
// office fonts; DejaVu stands in when it is missing).
QFont fuenteQt(const Fuente& f) {
    QFont q;
    if (f.familia == QLatin1String("serif")) {
        q.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
        q.setStyleHint(QFont::Serif);
    } else if (f.familia == QLatin1String("mono")) {
        q.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
        q.setStyleHint(QFont::Monospace);
    } else {
        // Any family name other than "serif" and "mono" ends here.
        q.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        q.setStyleHint(QFont::SansSerif);
    }
    // A size in points follows the resolution of the device, so the same font serves for measuring
    // and for painting.
    q.setPointSizeF(f.tamano);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    return q;
}

int banderasTexto(const Trazo& t) {
    // A wrapped text that grew reads from the top; one that fits sits in the
    // middle of its box like a single line.
    return int(t.alineacion) | (t.ajusta ? int(Qt::TextWordWrap) : 0) | (t.crecio ? int(Qt::AlignTop) : int(Qt::AlignVCenter));
}

// Wraps the text at the box width and gives the height it needs, in mm. The width is turned into
// measuring dots (50 mm is about 2362) and the rectangle is made so tall that it does not limit
// the result.
double altoTexto(const QString& texto, const Fuente& f, double anchoMm) {
    const double k = kDpiMedida / 25.4;
    const QFontMetricsF fm(fuenteQt(f), dispositivoMedida());
    const QRectF r = fm.boundingRect(QRectF(0, 0, anchoMm * k, 1e7), Qt::AlignLeft | Qt::TextWordWrap, texto);
    return r.height() / k;
}

// Reads a value as a number for sums and absolute values. Text is parsed with a decimal point,
// whatever separator is used for display; what cannot be read counts as 0, so one odd value does
// not stop a total.
double numeroDe(const QVariant& v) {
    if (Db::isNumberValue(v) || v.typeId() == QMetaType::Bool) return v.toDouble();
    bool ok = false;
    const double n = v.toString().trimmed().toDouble(&ok);
    return ok ? n : 0;
}

// Builds the text from the absolute value and adds the sign last, so the grouping loop sees digits
// only. With 1 fixed decimal, 1 optional, grouping and a decimal comma, 1234.5 becomes "1234.50",
// then "1234.5", then "1.234,5".
QString conSeparadores(double valor, int decimales, int opcionales, bool miles) {
    QString t = QString::number(std::fabs(valor), 'f', decimales + opcionales);
    if (opcionales > 0) {
        const int punto = t.indexOf(QLatin1Char('.'));
        int fin = t.size();
        while (fin > punto + 1 + decimales && t[fin - 1] == u'0') --fin;
        t.truncate(fin);
        // With no fixed decimals the trimming can stop right after the point: "5.00" is cut to
        // "5." and then to "5".
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    const QString sep = AyudaFormulario::SeparadorDecimal();
    int punto = t.indexOf(QLatin1Char('.'));
    QString entera = punto < 0 ? t : t.left(punto);
    const QString fraccion = punto < 0 ? QString() : t.mid(punto + 1);
    if (miles) {
        // The thousands separator is the one the decimal separator leaves free, so the two cannot
        // be confused.
        const QString milesSep = sep == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
        // Goes from right to left so that an insertion does not move the places still to come; i >
        // 0 keeps "123" from getting a leading separator.
        for (int i = entera.size() - 3; i > 0; i -= 3) entera.insert(i, milesSep);
    }
    QString r = entera;
    if (!fraccion.isEmpty()) r += sep + fraccion;
    // A negative value that rounds to zero loses its sign: -0.004 with two decimals gives "0,00",
    // not "-0,00".
    const bool cero = std::none_of(r.begin(), r.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (valor < 0 && !cero) r.prepend(QLatin1Char('-'));
    return r;
}

// What an expression is evaluated against: a row, the extent of its groups and the page numbers.
// It points at the compositor's rows without owning them, so a copy is valid only while that
// compositor lives.
struct Contexto {
    const QVector<QVector<QVariant>>* filas = nullptr;
    // -1 means no row, as in a report without data; fields then give null.
    int fila = -1;
    QVector<QPair<int, int>> rangos;  // per group: the rows of the group holding `fila`
    bool acumulado = false;           // sums run up to `fila` (detail, page sections)
    int pagina = 0, paginas = 0;
};

// Searches the arguments too, so a page number inside a concatenation also makes the whole text
// wait for the page count.
bool usaPaginas(const Expresion& e) {
    if (e.tipo == Expresion::Pagina || e.tipo == Expresion::Paginas) return true;
    for (const Expresion& a : e.args)
        if (usaPaginas(a)) return true;
    return false;
}

}  // namespace

double AnchoTexto(const QString& texto, const Fuente& fuente) {
    return QFontMetricsF(fuenteQt(fuente), dispositivoMedida()).horizontalAdvance(texto) * 25.4 / kDpiMedida;
}

// Chooses the text form by the type of the value; null gives an empty text. The format has an
// effect on numbers and dates only.
QString TextoValor(const QVariant& valor, const QString& formato) {
    if (!valor.isValid() || valor.isNull()) return QString();
    if (valor.typeId() == QMetaType::Bool) return valor.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    if (Db::isNumberValue(valor)) {
        const double n = valor.toDouble();
        if (formato.isEmpty()) {
            // At most 15 significant digits, no trailing zeros.
            QString t = Db::numberText(n);
            return t.replace(QLatin1Char('.'), AyudaFormulario::SeparadorDecimal());
        }
        // Only the "0" and "#" after the point and the presence of a comma count; the digits
        // before the point have no effect. "#,##0.00" turns 1234.5 into "1.234,50" when the
        // decimal separator is a comma.
        const int punto = formato.indexOf(QLatin1Char('.'));
        const QString decimales = punto < 0 ? QString() : formato.mid(punto + 1);
        return conSeparadores(n, int(decimales.count(QLatin1Char('0'))), int(decimales.count(QLatin1Char('#'))),
                              formato.contains(QLatin1Char(',')));
    }
    if (valor.typeId() == QMetaType::QDateTime) {
        const QDateTime f = valor.toDateTime();
        if (!formato.isEmpty()) return f.toString(formato);
        // A time of exactly midnight is taken as a date without a time.
        return f.time() == QTime(0, 0) ? f.toString(QStringLiteral("dd/MM/yyyy"))
                                      : f.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    }
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().toString(formato.isEmpty() ? QStringLiteral("dd/MM/yyyy") : formato);
    // Binary contents have no text form; images are drawn through their own element type.
    if (valor.typeId() == QMetaType::QByteArray) return QString();
    return valor.toString();
}

namespace {

// Lays out one report, or one sub-report, for one request. It keeps references to the connection,
// layout and request, which must outlive it, and its page state builds up as it works, so each
// composition needs a new object.
class Compositor {
public:
    Compositor(Db::ConexionBD& c, const Diseno& d, const Pedido& p, int profundidad = 0)
        : c_(c), d_(d), p_(p), profundidad_(profundidad) {
        // Names are stored in upper case and looked up the same way; if a name comes twice, the
        // last value stays.
        for (const auto& f : p.formulas) formulas_.insert(f.first.toUpper(), f.second);
    }

    Documento compone() {
        filas_ = LeeFilas(c_, d_, p_.seleccion, p_.orden);
        // Must follow the reading of the rows and precede the first contexto call, which looks up
        // these ranges.
        rangos();
        doc_.titulo = d_.nombre;
        doc_.ancho = d_.pagina.ancho;
        // Roll paper gets a height no content reaches; the real one is set below, once the last
        // section is placed.
        doc_.alto = d_.pagina.rollo ? 1e7 : d_.pagina.alto;
        // The lowest point the body may reach: on a 297 mm page with a 10 mm lower margin and a 15
        // mm footer, 272 mm.
        limite_ = doc_.alto - d_.pagina.inferior - (d_.piePagina.existe ? d_.piePagina.alto : 0);

        const int n = int(filas_.size());
        // A report without rows still gets one page, with its headers evaluated against no row.
        nuevaPagina(contexto(n > 0 ? 0 : -1, true));
        for (int i = 0; i < n; ++i) {
            // Headers open from the outer group to the inner one and footers close in reverse, so
            // the bands nest. Both take whole-group sums, while the detail takes running ones.
            for (int g = 0; g < d_.grupos.size(); ++g)
                if (d_.grupos[g].cabecera.existe && rangos_[g][i].first == i) emite(d_.grupos[g].cabecera, contexto(i, false));
            if (d_.detalle.existe) emite(d_.detalle, contexto(i, true));
            for (int g = int(d_.grupos.size()) - 1; g >= 0; --g)
                if (d_.grupos[g].pie.existe && rangos_[g][i].second == i) emite(d_.grupos[g].pie, contexto(i, false));
        }
        // Fields in the report footer show the last row. Without rows the context holds row -1 and
        // sums give 0.
        if (d_.pieInforme.existe) emite(d_.pieInforme, contexto(n - 1, false));
        cierraPagina();
        if (d_.pagina.rollo) doc_.alto = y_ + d_.pagina.inferior;

        // Only now is the page count final. The drawings are found by index because the lists they
        // sit in have grown since.
        for (const Diferido& x : diferidos_) {
            Contexto ctx = x.ctx;
            ctx.pagina = x.pagina + 1;
            ctx.paginas = int(doc_.paginas.size());
            doc_.paginas[x.pagina].trazos[x.trazo].texto = TextoValor(evalua(x.e, ctx), x.e.formato);
        }
        return doc_;
    }

    // The sub-report's sections one after another, from (0, 0).
    double componeAnidado(QVector<Trazo>& salida, const QString& condicion) {
        // The caller's selection and sort are written for the main report's fields, so a
        // sub-report is filtered by its link condition alone.
        filas_ = LeeFilas(c_, d_, QString(), {}, condicion);
        rangos();
        double y = 0;
        auto agrega = [&](const Seccion& s, const Contexto& ctx) {
            QVector<Trazo> t;
            QVector<QPair<int, Expresion>> dif;
            const double alto = banda(s, ctx, t, dif);
            for (Trazo& x : t) desplaza(x, 0, y);
            salida += t;
            y += alto;
        };
        const int n = int(filas_.size());
        // Pages belong to the parent report, so the page header and footer of the sub-layout are
        // not used here.
        if (d_.cabeceraColumnas.existe) agrega(d_.cabeceraColumnas, contexto(n > 0 ? 0 : -1, true));
        for (int i = 0; i < n; ++i)
            if (d_.detalle.existe) agrega(d_.detalle, contexto(i, true));
        if (d_.pieInforme.existe) agrega(d_.pieInforme, contexto(n - 1, false));
        return y;
    }

private:
    // A text waiting for the page count: its page and position there, and a copy of the context,
    // so it is evaluated later against the same row.
    struct Diferido {
        int pagina = 0;
        int trazo = 0;
        Expresion e;
        Contexto ctx;
    };

    // For every group and row, the first and last row of the group that holds it.
    void rangos() {
        const int n = int(filas_.size());
        rangos_ = QVector<QVector<QPair<int, int>>>(d_.grupos.size(), QVector<QPair<int, int>>(n));
        for (int g = 0; g < d_.grupos.size(); ++g) {
            int inicio = 0;
            // Runs one step past the last row, which closes the last group without separate code.
            for (int i = 0; i <= n; ++i) {
                bool corte = i == n;
                // A change in an outer group also ends the inner ones. For rows (A,1), (A,1),
                // (B,1) both groups get the ranges 0-1, 0-1, 2-2, although the inner value stays
                // the same.
                for (int h = 0; h <= g && !corte; ++h) {
                    const int campo = d_.grupos[h].campo;
                    // Trailing blanks and case do not start a new group: "Madrid " and "MADRID"
                    // belong together.
                    corte = i > 0 && filas_[i][campo].toString().trimmed().compare(
                                         filas_[i - 1][campo].toString().trimmed(), Qt::CaseInsensitive) != 0;
                }
                if (corte && i > 0) {
                    for (int k = inicio; k < i; ++k) rangos_[g][k] = {inicio, i - 1};
                    inicio = i;
                }
            }
        }
    }

    // Without a row the ranges are (0, -1), an empty span that makes group sums 0.
    Contexto contexto(int fila, bool acumulado) const {
        Contexto ctx;
        ctx.filas = &filas_;
        ctx.fila = fila;
        ctx.acumulado = acumulado;
        for (int g = 0; g < d_.grupos.size(); ++g)
            ctx.rangos.push_back(fila >= 0 ? rangos_[g][fila] : QPair<int, int>(0, -1));
        return ctx;
    }

    // Reads a setting once per compositor and keeps it, since a section may ask for it on each
    // row. A missing key is kept as an empty text, so it is not looked up again either.
    QString ajuste(const QString& clave) {
        const QString k = clave.toUpper();
        auto it = ajustes_.constFind(k);
        if (it != ajustes_.constEnd()) return *it;
        Db::RecordsetPtr rs;
        c_.AbreRecordset(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = ") +
                             Db::ConexionBD::FormateaLiteral(clave, QStringLiteral("'")),
                         rs);
        const QString valor = rs->Eof() ? QString() : rs->Fields(0).toString().trimmed();
        rs->Close();
        ajustes_.insert(k, valor);
        return valor;
    }

    // Returns the value in its own type where it can, so that numbers and dates are still
    // formatted by the caller; the text operations format their arguments first, each with its own
    // format.
    QVariant evalua(const Expresion& e, const Contexto& ctx) {
        switch (e.tipo) {
        case Expresion::Literal:
            return e.esNumero ? QVariant(e.numero) : QVariant(e.texto);
        case Expresion::Campo:
            return ctx.fila >= 0 ? (*ctx.filas)[ctx.fila][e.campo] : QVariant();
        case Expresion::Formula:
            return formulas_.value(e.nombre.toUpper());
        case Expresion::Ajuste:
            return ajuste(e.nombre);
        case Expresion::Pagina:
            return ctx.pagina;
        case Expresion::Paginas:
            return ctx.paginas;
        case Expresion::FechaImpresion:
            return QDateTime::currentDateTime();
        case Expresion::Concatena: {
            QString t;
            for (const Expresion& a : e.args) t += TextoValor(evalua(a, ctx), a.formato);
            return t;
        }
        case Expresion::Subcadena: {
            const QString t = TextoValor(evalua(e.args[0], ctx), e.args[0].formato);
            // The layout counts from 1 and QString from 0: from 3 with length 2, "ABCDEF" gives
            // "CD". A length of -1 takes the rest.
            return t.mid(e.desde - 1, e.largo);
        }
        case Expresion::Recorta:
            return TextoValor(evalua(e.args[0], ctx), e.args[0].formato).trimmed();
        case Expresion::Absoluto:
            return std::fabs(numeroDe(evalua(e.args[0], ctx)));
        case Expresion::SiIgual: {
            const QVariant a = evalua(e.args[0], ctx);
            const QVariant b = evalua(e.args[1], ctx);
            bool igual;
            // Two numbers are compared by value; any other pair by its text, without outer blanks
            // or case. A null therefore equals an empty text, and the number 5 equals the text
            // "5".
            if (Db::isNumberValue(a) && Db::isNumberValue(b))
                igual = a.toDouble() == b.toDouble();
            else
                igual = TextoValor(a, QString()).trimmed().compare(TextoValor(b, QString()).trimmed(),
                                                                   Qt::CaseInsensitive) == 0;
            const Expresion& r = igual ? e.args[2] : e.args[3];
            const QVariant v = evalua(r, ctx);
            // A branch with its own format is turned into text here; otherwise the raw value goes
            // on and the format of the enclosing expression can apply.
            return r.formato.isEmpty() ? v : QVariant(TextoValor(v, r.formato));
        }
        case Expresion::Suma: {
            int desde = 0, hasta = int(ctx.filas->size()) - 1;
            if (e.grupo >= 0 && e.grupo < ctx.rangos.size()) {
                desde = ctx.rangos[e.grupo].first;
                hasta = ctx.rangos[e.grupo].second;
            }
            // Running sums stop at the current row. In a group spanning rows 4 to 9, a detail line
            // on row 6 adds rows 4 to 6, while the group footer adds 4 to 9.
            if (ctx.acumulado) hasta = std::min(hasta, ctx.fila);
            double total = 0;
            // A copy, so the argument can be evaluated for each row in turn without changing the
            // caller's context.
            Contexto fila = ctx;
            for (int i = desde; i <= hasta && i >= 0; ++i) {
                fila.fila = i;
                total += numeroDe(evalua(e.args[0], fila));
            }
            return total;
        }
        }
        return {};
    }

    // Moves both shapes, so callers need not ask which one the drawing uses.
    static void desplaza(Trazo& t, double dx, double dy) {
        t.rect.translate(dx, dy);
        t.linea.translate(dx, dy);
    }

    // Lays out one section for one context: its drawings, from the section's
    // corner, and its height (a wrapped text or a sub-report makes it grow).
    double banda(const Seccion& s, const Contexto& ctx, QVector<Trazo>& salida,
                 QVector<QPair<int, Expresion>>& diferidos) {
        // The declared height is the minimum; only texts and sub-reports can raise it.
        double alto = s.alto;
        for (const Elemento& el : s.elementos) {
            Trazo t;
            switch (el.tipo) {
            case Elemento::Texto: {
                t.tipo = Trazo::Texto;
                t.fuente = el.fuente;
                t.alineacion = el.alineacion;
                t.ajusta = el.ajusta;
                double h = el.alto;
                if (usaPaginas(el.valor)) {
                    // The text stays empty for now, and the box keeps its declared height because
                    // the final text cannot be measured yet. The index counts within this section;
                    // coloca turns it into an index within the page.
                    diferidos.push_back({int(salida.size()), el.valor});
                } else {
                    t.texto = TextoValor(evalua(el.valor, ctx), el.valor.formato);
                    if (el.ajusta) {
                        const double necesario = altoTexto(t.texto, el.fuente, el.ancho);
                        // The 0.01 mm margin keeps rounding from counting as growth, which would
                        // move the text from the middle of its box to the top.
                        t.crecio = necesario > h + 0.01;
                        h = std::max(h, necesario);
                    }
                }
                t.rect = QRectF(el.x, el.y, el.ancho, h);
                alto = std::max(alto, el.y + h);
                break;
            }
            case Elemento::Linea:
                t.tipo = Trazo::Linea;
                t.linea = QLineF(el.x, el.y, el.x2, el.y2);
                t.grosor = el.grosor;
                break;
            case Elemento::Recuadro:
                t.tipo = Trazo::Recuadro;
                t.rect = QRectF(el.x, el.y, el.ancho, el.alto);
                t.grosor = el.grosor;
                if (!el.relleno.isEmpty()) t.relleno = QColor(el.relleno);
                break;
            case Elemento::Imagen: {
                t.tipo = Trazo::Imagen;
                t.rect = QRectF(el.x, el.y, el.ancho, el.alto);
                if (!el.archivo.isEmpty()) {
                    const QString ruta = p_.carpeta + el.archivo;
                    if (!t.imagen.load(ruta))
                        throw AppError(AppError::FileNotFound, QStringLiteral("No se puede leer la imagen ") + ruta +
                                                                   QStringLiteral(" del informe ") + d_.archivo);
                } else if (ctx.fila >= 0) {
                    const QVariant v = (*ctx.filas)[ctx.fila][el.campoImagen];
                    t.imagen = QImage::fromData(v.toByteArray());
                }
                // A field without a readable image leaves no drawing, whereas an image file that
                // cannot be loaded has already raised an error above.
                if (t.imagen.isNull()) continue;
                break;
            }
            case Elemento::Subinforme: {
                if (!el.siempre && !p_.subinformes.contains(el.informe, Qt::CaseInsensitive)) continue;
                alto = std::max(alto, el.y + subinforme(el, ctx, salida));
                // The sub-report has added its own drawings to the output, so the empty t must not
                // follow them.
                continue;
            }
            }
            salida.push_back(t);
        }
        return alto;
    }

    double subinforme(const Elemento& el, const Contexto& ctx, QVector<Trazo>& salida) {
        // The main report is at depth 0, so three levels may nest below it. This also ends the
        // recursion of a sub-report that includes itself.
        if (profundidad_ >= 3)
            throw AppError(AppError::InvalidArgument, QStringLiteral("Subinformes anidados en exceso en ") + d_.archivo);
        // Declared before the nested compositor, which keeps a reference to it.
        const Diseno hijo = CargaDiseno(p_.carpeta + el.informe + QStringLiteral(".rpt"));
        QStringList condiciones;
        for (const auto& v : el.vinculos) {
            // The child's side of a link is written as alias and column, divided at the first
            // point.
            const int punto = v.second.indexOf(QLatin1Char('.'));
            const int campo = hijo.buscaCampo(v.second.left(punto), v.second.mid(punto + 1));
            if (campo < 0)
                throw AppError(AppError::InvalidArgument, QStringLiteral("El subinforme ") + hijo.archivo +
                                                              QStringLiteral(" no declara el campo ") + v.second);
            const QVariant valor = ctx.fila >= 0 ? (*ctx.filas)[ctx.fila][v.first] : QVariant();
            condiciones << ColumnaSql(hijo, campo) + QStringLiteral(" = ") +
                               Db::ConexionBD::FormateaLiteral(valor, Db::isNumberValue(valor) ? QStringLiteral("@") : QStringLiteral("'"));
        }
        // The copy keeps the folder and the list of requested sub-reports, so deeper levels follow
        // the same choices; the formulas are replaced by the child's default values.
        Pedido pedido = p_;
        pedido.formulas = hijo.formulas;
        Compositor anidado(c_, hijo, pedido, profundidad_ + 1);
        QVector<Trazo> trazos;
        const double alto = anidado.componeAnidado(trazos, condiciones.join(QStringLiteral(" AND ")));
        // Still relative to the parent section's corner; the caller moves the whole section to its
        // place.
        for (Trazo& t : trazos) desplaza(t, el.x, el.y);
        salida += trazos;
        return std::max(alto, el.alto);
    }

    // Lays the section out, adds it to the last page at height y, and leaves y_ just below it.
    void coloca(const Seccion& s, const Contexto& ctx, double y) {
        QVector<Trazo> t;
        QVector<QPair<int, Expresion>> dif;
        const double alto = banda(s, ctx, t, dif);
        auto& pagina = doc_.paginas.last().trazos;
        // Deferred texts are numbered within the section, so they are shifted by what the page
        // already holds: with 12 drawings there, number 2 becomes 14.
        const int base = int(pagina.size());
        for (Trazo& x : t) desplaza(x, d_.pagina.izquierdo, y);
        pagina += t;
        for (const auto& x : dif) diferidos_.push_back({int(doc_.paginas.size()) - 1, base + x.first, x.second, ctx});
        y_ = y + alto;
    }

    void nuevaPagina(const Contexto& ctx) {
        doc_.paginas.push_back({});
        y_ = d_.pagina.superior;
        if (d_.cabeceraPagina.existe) coloca(d_.cabeceraPagina, ctx, y_);
        if (d_.cabeceraColumnas.existe) coloca(d_.cabeceraColumnas, ctx, y_);
        // Marks where the body begins, which lets emite tell whether anything has been printed
        // below the headers.
        inicioCuerpo_ = y_;
    }

    void cierraPagina() {
        if (!d_.piePagina.existe) return;
        // The footer belongs to the last row printed on this page, not to the row that caused the
        // break, so its running sums end there.
        Contexto ctx = contexto(ultimaFila_, true);
        // On sheets the footer has a fixed place at the bottom, however full the page is; on a
        // roll it follows the contents.
        coloca(d_.piePagina, ctx, d_.pagina.rollo ? y_ : doc_.alto - d_.pagina.inferior - d_.piePagina.alto);
    }

    void emite(const Seccion& s, const Contexto& ctx) {
        // Measure first, so a band that does not fit moves whole to the next page.
        QVector<Trazo> t;
        QVector<QPair<int, Expresion>> dif;
        const double alto = banda(s, ctx, t, dif);
        // A band too tall for any page is printed where it stands when the body is still empty,
        // since a new page would give it no more room. The small tolerance absorbs rounding in the
        // added heights.
        if (!d_.pagina.rollo && y_ + alto > limite_ + 1e-6 && y_ > inicioCuerpo_ + 1e-6) {
            // The old page must be closed first, because coloca draws on the last page of the
            // list.
            cierraPagina();
            nuevaPagina(ctx);
        }
        // The section is laid out a second time here, so banda must give the same height for the
        // same context and leave no state that changes the result.
        coloca(s, ctx, y_);
        // Updated after the break, so that cierraPagina above still saw the row of the previous
        // band.
        if (ctx.fila >= 0) ultimaFila_ = ctx.fila;
    }

    Db::ConexionBD& c_;
    const Diseno& d_;
    const Pedido& p_;
    int profundidad_;
    QHash<QString, QString> formulas_;
    QHash<QString, QString> ajustes_;
    QVector<QVector<QVariant>> filas_;
    // Indexed by group, then by row.
    QVector<QVector<QPair<int, int>>> rangos_;
    Documento doc_;
    QVector<Diferido> diferidos_;
    // All in mm from the top of the page: the next free position, the lower limit of the body and
    // its start.
    double y_ = 0, limite_ = 0, inicioCuerpo_ = 0;
    int ultimaFila_ = -1;
};

}  // namespace

QVector<QVector<QVariant>> LeeFilas(Db::ConexionBD& conexion, const Diseno& d, const QString& seleccion,
                                    const QStringList& orden, const QString& condicionExtra) {
    QStringList columnas;
    // The columns follow the order of d.campos, so a field's index is also its place in each row;
    // evalua and rangos rely on that.
    for (int i = 0; i < d.campos.size(); ++i) columnas << ColumnaSql(d, i) + QStringLiteral(" AS c") + QString::number(i);
    QString sql = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + d.vista +
                  QStringLiteral(" t0");
    for (int b = 0; b < d.busquedas.size(); ++b) {
        // t0 is the source view, so look-up 0 becomes t1, matching the table numbers of the
        // declared fields.
        const QString t = QStringLiteral("t") + QString::number(b + 1);
        QStringList union_;
        for (const auto& u : d.busquedas[b].union_)
            union_ << t + QStringLiteral(".[") + u.second + QStringLiteral("] = ") + ColumnaSql(d, u.first);
        // A left join keeps a source row that has no match in the look-up view; its columns from
        // there come back null.
        sql += QStringLiteral(" LEFT JOIN ") + d.busquedas[b].vista + QLatin1Char(' ') + t + QStringLiteral(" ON ") +
               union_.join(QStringLiteral(" AND "));
    }
    QStringList donde;
    const QString condicion = CondicionSeleccion(d, seleccion);
    // The parentheses keep an OR inside one condition from mixing with the AND that joins the two.
    if (!condicion.isEmpty()) donde << QLatin1Char('(') + condicion + QLatin1Char(')');
    if (!condicionExtra.isEmpty()) donde << QLatin1Char('(') + condicionExtra + QLatin1Char(')');
    if (!donde.isEmpty()) sql += QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "));

    // Groups hold together first; then the caller's sort, then the layout's own.
    QStringList claves;
    // The group columns must lead the sort, because rangos compares neighbouring rows only and
    // would otherwise split a group into several.
    for (const Grupo& g : d.grupos) claves << ColumnaSql(d, g.campo);
    const QVector<Orden> deLlamada = OrdenLlamada(d, orden);
    for (const QVector<Orden>* lista : {&deLlamada, &d.orden})
        for (const Orden& o : *lista) claves << ColumnaSql(d, o.campo) + (o.descendente ? QStringLiteral(" DESC") : QString());
    if (!claves.isEmpty()) sql += QStringLiteral(" ORDER BY ") + claves.join(QStringLiteral(", "));

    Db::RecordsetPtr rs;
    conexion.AbreRecordset(sql, rs);
    QVector<QVector<QVariant>> filas;
    while (!rs->Eof()) {
        QVector<QVariant> fila(d.campos.size());
        for (int i = 0; i < d.campos.size(); ++i) fila[i] = rs->Fields(i);
        filas.push_back(std::move(fila));
        rs->MoveNext();
    }
    rs->Close();
    return filas;
}

Documento Compone(Db::ConexionBD& conexion, const Diseno& diseno, const Pedido& pedido) {
    return Compositor(conexion, diseno, pedido).compone();
}

// k is the number of device units per mm. Fonts are not scaled by it, as their size is in points,
// so the device's own resolution has to agree with k.
void PintaPagina(QPainter& p, const PaginaCompuesta& pagina, double k) {
    p.save();
    for (const Trazo& t : pagina.trazos) {
        const QRectF r(t.rect.x() * k, t.rect.y() * k, t.rect.width() * k, t.rect.height() * k);
        switch (t.tipo) {
        case Trazo::Texto:
            p.setPen(t.color.isValid() ? t.color : QColor(Qt::black));
            p.setFont(fuenteQt(t.fuente));
            p.drawText(r, banderasTexto(t), t.texto);
            break;
        case Trazo::Linea:
            // Flat ends make a thick line stop exactly at its end points.
            p.setPen(QPen(Qt::black, t.grosor * k, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QLineF(t.linea.p1() * k, t.linea.p2() * k));
            break;
        case Trazo::Recuadro:
            // A pen of width 0 would still draw a thin line in Qt, so a box without a border needs
            // no pen at all.
            p.setPen(t.grosor > 0 ? QPen(Qt::black, t.grosor * k) : QPen(Qt::NoPen));
            p.setBrush(t.relleno.isValid() ? QBrush(t.relleno) : QBrush(Qt::NoBrush));
            p.drawRect(r);
            p.setBrush(Qt::NoBrush);
            break;
        case Trazo::Imagen: {
            // Fits the image into its box without distortion and centres it: a square image in a
            // 40 by 20 box is drawn 20 by 20, starting 10 from the left.
            QSizeF s = QSizeF(t.imagen.size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.topLeft() + QPointF((r.width() - s.width()) / 2, (r.height() - s.height()) / 2), s),
                        t.imagen);
            break;
        }
        }
    }
    p.restore();
}

void PintaDocumento(const Documento& doc, QPagedPaintDevice& destino) {
    const bool apaisado = doc.ancho > doc.alto;
    // The page size is given upright and turned by the orientation: a 297 by 210 report becomes
    // 210 by 297, landscape.
    const QSizeF vertical = apaisado ? QSizeF(doc.alto, doc.ancho) : QSizeF(doc.ancho, doc.alto);
    // Set before the painter begins, so the first page already has this size. The margins are 0
    // because the drawings include them.
    destino.setPageLayout(QPageLayout(QPageSize(vertical, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                      apaisado ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&destino))
        throw AppError(75, QStringLiteral("No se pudo abrir el destino del informe ") + doc.titulo);
    p.setRenderHint(QPainter::Antialiasing);
    const double k = destino.logicalDpiX() / 25.4;
    for (int i = 0; i < doc.paginas.size(); ++i) {
        // The device opens its first page by itself when painting begins, so only the following
        // ones are asked for.
        if (i > 0) destino.newPage();
        PintaPagina(p, doc.paginas[i], k);
    }
    p.end();
}

void GuardaPdf(const Documento& doc, const QString& archivo) {
    QPdfWriter pdf(archivo);
    pdf.setResolution(600);
    pdf.setTitle(doc.titulo);
    pdf.setCreator(QStringLiteral("Fermiat"));
    PintaDocumento(doc, pdf);
    // Painting gives no error when the file cannot be written in full, so a missing or empty file
    // is what reveals a failure here.
    if (!QFileInfo(archivo).isFile() || QFileInfo(archivo).size() == 0)
        throw AppError(75, QStringLiteral("No se pudo escribir el archivo ") + archivo);
}

QImage ImagenPagina(const Documento& doc, int pagina, double dpi) {
    const double k = dpi / 25.4;
    // Rounded up, so the last partial pixel of the page is not cut off.
    QImage imagen(QSize(int(std::ceil(doc.ancho * k)), int(std::ceil(doc.alto * k))), QImage::Format_RGB32);
    // The image must carry the same resolution as k; otherwise the text would keep its size while
    // its boxes follow the zoom.
    imagen.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    imagen.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A page number outside the document gives a blank white sheet rather than an error.
    if (pagina >= 0 && pagina < doc.paginas.size()) PintaPagina(p, doc.paginas[pagina], k);
    return imagen;
}

}  // namespace Reportes
