/*
 * Turns a report layout written as JSON into a checked Diseno, or raises AppError naming the file
 * and the path of the offending key. CargaDiseno reads the file and hands its bytes to LeeDiseno,
 * which drives one Lector through page, data, formulas, groups and sections in that order. The
 * order matters because field references are resolved to indexes into d.campos, and formula and
 * group names are checked against what has been read so far. Fields are therefore only appended,
 * so an index given out early stays valid. The first problem found ends the reading, and no partly
 * filled Diseno reaches the caller.
 */
#include "platform/report/report_layout.h"

#include "platform/error.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSet>

namespace Reportes {

// Both parts are compared without case, and the result is a position in campos that other
// structures store as their field reference. Reordering or removing entries of campos would make
// those stored positions point at other fields. An unknown field gives -1 instead of an error,
// which columnas uses to detect duplicates.
int Diseno::buscaCampo(const QString& alias, const QString& nombre) const {
    for (int i = 0; i < campos.size(); ++i) {
        if (campos[i].alias.compare(alias, Qt::CaseInsensitive) == 0 &&
            campos[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Table 0 is the main view and table n is the lookup at position n - 1, so aliasTabla(2) reads
// busquedas[1]. The number must come from a field of this same Diseno, since at() requires a valid
// position.
QString Diseno::aliasTabla(int tabla) const { return tabla == 0 ? alias : busquedas.at(tabla - 1).alias; }

// Also applied to aliases, formula names and sub-report names, so a change here widens or narrows
// those too. A dot is refused, which keeps the split of ALIAS.FIELD at its first dot unambiguous.
bool EsNombreVista(const QString& nombre) {
    if (nombre.isEmpty() || nombre.size() > 128) return false;
    for (int i = 0; i < nombre.size(); ++i) {
        const QChar c = nombre[i];
        // isLetterOrNumber alone would accept accented and other non-ASCII letters, so the code
        // limit of 128 is what keeps names to plain ASCII. The @ passes only as the first
        // character: @total is accepted, to@tal is not.
        const bool ok = (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || (i == 0 && c == u'@');
        if (!ok) return false;
    }
    // The empty name was already refused above, so reading the first character is valid here.
    return !nombre[0].isDigit();
}

// Looser than EsNombreVista: blanks, hyphens and a leading digit pass, so "2-Unit Price" is a
// valid column. A name of blanks alone fails, but outer blanks of other names are neither removed
// nor refused. A dot is still refused.
bool EsNombreColumna(const QString& nombre) {
    if (nombre.trimmed().isEmpty() || nombre.size() > 128) return false;
    for (const QChar c : nombre) {
        const bool ok = (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' || c == u' ' || c == u'-';
        if (!ok) return false;
    }
    return true;
}

namespace {

// Reads one file's JSON, checking every key and type; a failure names the
// file and the key as a path ("sections.detail.items[2].font.size").
class Lector {
public:
    // The name is kept just for the error messages; Lector never opens the file.
    explicit Lector(QString archivo) : archivo_(std::move(archivo)) {}

    // Being noreturn, it lets the readers below check first and then use the value without an else
    // branch or a dummy return.
    [[noreturn]] void falla(const QString& clave, const QString& motivo) const {
        throw AppError(AppError::InvalidArgument, QStringLiteral("El informe ") + archivo_ +
                                                      QStringLiteral(" no es válido: ") + clave +
                                                      QStringLiteral(": ") + motivo);
    }

    // Keys are matched with exact case, so "Page" is unknown where "page" is expected. Refusing
    // unknown keys turns a misspelt optional key into an error; otherwise it would be ignored and
    // the default used unnoticed.
    void soloClaves(const QJsonObject& o, const QString& ruta, std::initializer_list<const char*> permitidas) const {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool conocida = false;
            for (const char* p : permitidas) conocida = conocida || it.key() == QLatin1String(p);
            if (!conocida) falla(une(ruta, it.key()), QStringLiteral("clave desconocida"));
        }
    }

    static QString une(const QString& ruta, const QString& clave) {
        // The root has an empty path, so its members read "page" and not ".page".
        return ruta.isEmpty() ? clave : ruta + QLatin1Char('.') + clave;
    }

    QJsonObject objeto(const QJsonValue& v, const QString& ruta) const {
        if (!v.isObject()) falla(ruta, QStringLiteral("debe ser un objeto"));
        return v.toObject();
    }
    QJsonArray lista(const QJsonValue& v, const QString& ruta) const {
        if (!v.isArray()) falla(ruta, QStringLiteral("debe ser una lista"));
        return v.toArray();
    }
    QString texto(const QJsonValue& v, const QString& ruta) const {
        if (!v.isString()) falla(ruta, QStringLiteral("debe ser un texto"));
        return v.toString();
    }
    // The minimum is inclusive and there is no upper limit here; a caller that needs one, such as
    // the font size, tests it afterwards.
    double numero(const QJsonValue& v, const QString& ruta, double minimo = -1e9) const {
        if (!v.isDouble()) falla(ruta, QStringLiteral("debe ser un número"));
        if (v.toDouble() < minimo) falla(ruta, QStringLiteral("no puede ser menor que ") + QString::number(minimo));
        return v.toDouble();
    }
    bool logico(const QJsonValue& v, const QString& ruta) const {
        if (!v.isBool()) falla(ruta, QStringLiteral("debe ser true o false"));
        return v.toBool();
    }
    // An optional member: its value when present.
    template <typename F>
    void siHay(const QJsonObject& o, const QString& ruta, const char* clave, F&& lee) const {
        const QJsonValue v = o.value(QLatin1String(clave));
        // A JSON null is not undefined, so "wrap": null still reaches the reader and fails its
        // type check. To get the default, the key has to be left out.
        if (!v.isUndefined()) lee(v, une(ruta, QLatin1String(clave)));
    }
    QJsonValue requerido(const QJsonObject& o, const QString& ruta, const char* clave) const {
        const QJsonValue v = o.value(QLatin1String(clave));
        // Tests presence alone; the type is checked by the reader that receives the value, which
        // is where a null fails.
        if (v.isUndefined()) falla(une(ruta, QLatin1String(clave)), QStringLiteral("falta"));
        return v;
    }

    // "ALIAS.FIELD" as a declared field.
    int campo(const Diseno& d, const QJsonValue& v, const QString& ruta) const {
        const QString t = texto(v, ruta);
        const int punto = t.indexOf(QLatin1Char('.'));
        // indexOf gives -1 without a dot and 0 when the alias is empty, so both "PRICE" and
        // ".PRICE" stop here.
        if (punto <= 0) falla(ruta, QStringLiteral("se espera VISTA.CAMPO"));
        // Only fields already in d.campos can be found, so whoever calls this must have read the
        // declarations first. For "V.A.B" the column looked for is "A.B", which cannot have been
        // declared because column names hold no dot.
        const int i = d.buscaCampo(t.left(punto), t.mid(punto + 1));
        if (i < 0) falla(ruta, QStringLiteral("el campo ") + t + QStringLiteral(" no está declarado en los datos"));
        return i;
    }

    // A bare string or number is a literal; otherwise the value must be an object whose first
    // recognised key, in the order of the branches below, picks the kind. Each branch then lists
    // its own permitted keys, so {"field": ..., "trim": ...} is taken as a field and fails on
    // trim. Operands are read by recursion, which lets expressions nest.
    Expresion expresion(const Diseno& d, const QJsonValue& v, const QString& ruta) const {
        Expresion e;
        if (v.isString()) {
            e.texto = v.toString();
            return e;
        }
        if (v.isDouble()) {
            e.numero = v.toDouble();
            e.esNumero = true;
            return e;
        }
        const QJsonObject o = objeto(v, ruta);
        siHay(o, ruta, "format", [&](const QJsonValue& f, const QString& r) { e.formato = texto(f, r); });
        // Reads an operand by key. When the key is missing the value is undefined, which is
        // neither text, number nor object, so the recursive call fails with the path of that key;
        // this is how a missing "then" is reported.
        auto uno = [&](const char* clave) { return expresion(d, o.value(QLatin1String(clave)), une(ruta, QLatin1String(clave))); };
        if (o.contains(QLatin1String("field"))) {
            soloClaves(o, ruta, {"field", "format"});
            e.tipo = Expresion::Campo;
            e.campo = campo(d, o.value(QLatin1String("field")), une(ruta, QStringLiteral("field")));
        } else if (o.contains(QLatin1String("formula"))) {
            soloClaves(o, ruta, {"formula", "format"});
            e.tipo = Expresion::Formula;
            e.nombre = texto(o.value(QLatin1String("formula")), une(ruta, QStringLiteral("formula")));
            bool declarada = false;
            // Needs d.formulas complete, which is why LeeDiseno reads the formulas before groups
            // and sections.
            for (const auto& f : d.formulas) declarada = declarada || f.first.compare(e.nombre, Qt::CaseInsensitive) == 0;
            if (!declarada) falla(une(ruta, QStringLiteral("formula")), QStringLiteral("fórmula no declarada: ") + e.nombre);
        } else if (o.contains(QLatin1String("setting"))) {
            soloClaves(o, ruta, {"setting", "format"});
            e.tipo = Expresion::Ajuste;
            // The setting name is checked for being text and nothing more; an unknown name does
            // not fail at load.
            e.nombre = texto(o.value(QLatin1String("setting")), une(ruta, QStringLiteral("setting")));
        } else if (o.contains(QLatin1String("special"))) {
            soloClaves(o, ruta, {"special", "format"});
            const QString s = texto(o.value(QLatin1String("special")), une(ruta, QStringLiteral("special")));
            if (s == QLatin1String("pageNumber")) e.tipo = Expresion::Pagina;
            else if (s == QLatin1String("pageCount")) e.tipo = Expresion::Paginas;
            else if (s == QLatin1String("printDate")) e.tipo = Expresion::FechaImpresion;
            else falla(une(ruta, QStringLiteral("special")), QStringLiteral("se espera pageNumber, pageCount o printDate"));
        } else if (o.contains(QLatin1String("concat"))) {
            soloClaves(o, ruta, {"concat", "format"});
            e.tipo = Expresion::Concatena;
            const QString r = une(ruta, QStringLiteral("concat"));
            const QJsonArray partes = lista(o.value(QLatin1String("concat")), r);
            // The position goes into the path, so an error in the second part reads
            // "...concat[1]". An empty list is accepted and leaves the expression without
            // operands.
            for (int i = 0; i < partes.size(); ++i)
                e.args.push_back(expresion(d, partes[i], r + QLatin1Char('[') + QString::number(i) + QLatin1Char(']')));
        } else if (o.contains(QLatin1String("substr"))) {
            soloClaves(o, ruta, {"substr", "start", "length", "format"});
            e.tipo = Expresion::Subcadena;
            e.args.push_back(uno("substr"));
            // Positions count from 1. The conversion to int drops decimals, so 2.7 becomes 2; a
            // length of 0 is allowed.
            siHay(o, ruta, "start", [&](const QJsonValue& n, const QString& r) { e.desde = int(numero(n, r, 1)); });
            siHay(o, ruta, "length", [&](const QJsonValue& n, const QString& r) { e.largo = int(numero(n, r, 0)); });
        } else if (o.contains(QLatin1String("trim"))) {
            soloClaves(o, ruta, {"trim", "format"});
            e.tipo = Expresion::Recorta;
            e.args.push_back(uno("trim"));
        } else if (o.contains(QLatin1String("abs"))) {
            soloClaves(o, ruta, {"abs", "format"});
            e.tipo = Expresion::Absoluto;
            e.args.push_back(uno("abs"));
        } else if (o.contains(QLatin1String("ifEqual"))) {
            soloClaves(o, ruta, {"ifEqual", "then", "else", "format"});
            e.tipo = Expresion::SiIgual;
            const QString r = une(ruta, QStringLiteral("ifEqual"));
            const QJsonArray par = lista(o.value(QLatin1String("ifEqual")), r);
            if (par.size() != 2) falla(r, QStringLiteral("se esperan dos expresiones"));
            e.args.push_back(expresion(d, par[0], r + QStringLiteral("[0]")));
            e.args.push_back(expresion(d, par[1], r + QStringLiteral("[1]")));
            e.args.push_back(uno("then"));
            // args has four entries in fixed order: the two compared values, the result when
            // equal, the result otherwise. An omitted "else" is filled with a default Expresion so
            // that the fourth position exists in both cases.
            e.args.push_back(o.contains(QLatin1String("else")) ? uno("else") : Expresion{});
        } else if (o.contains(QLatin1String("sum"))) {
            soloClaves(o, ruta, {"sum", "over", "format"});
            e.tipo = Expresion::Suma;
            e.args.push_back(uno("sum"));
            // "report" must be written in that exact case and leaves e.grupo as it was, the same
            // as omitting "over". Group names match in any case, and the loop has no break, so
            // among groups of equal name the last one wins. The failure test relies on e.grupo
            // being negative until a group matches.
            siHay(o, ruta, "over", [&](const QJsonValue& g, const QString& r) {
                const QString nombre = texto(g, r);
                if (nombre == QLatin1String("report")) return;
                for (int i = 0; i < d.grupos.size(); ++i)
                    if (d.grupos[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) e.grupo = i;
                if (e.grupo < 0) falla(r, QStringLiteral("se espera report o el nombre de un grupo"));
            });
        } else {
            falla(ruta, QStringLiteral("expresión desconocida (se espera field, formula, setting, special, concat, "
                                       "substr, trim, abs, ifEqual o sum)"));
        }
        return e;
    }

    // Starts from a default Fuente and overwrites just the members present, so {"bold": true}
    // keeps the default family and size.
    Fuente fuente(const QJsonValue& v, const QString& ruta) const {
        Fuente f;
        const QJsonObject o = objeto(v, ruta);
        soloClaves(o, ruta, {"family", "size", "bold", "italic"});
        siHay(o, ruta, "family", [&](const QJsonValue& x, const QString& r) {
            f.familia = texto(x, r);
            if (f.familia != QLatin1String("sans") && f.familia != QLatin1String("serif") &&
                f.familia != QLatin1String("mono"))
                falla(r, QStringLiteral("se espera sans, serif o mono"));
        });
        siHay(o, ruta, "size", [&](const QJsonValue& x, const QString& r) {
            f.tamano = numero(x, r, 1);
            // Together with the minimum passed to numero, sizes from 1 to 200 are accepted, both
            // ends included.
            if (f.tamano > 200) falla(r, QStringLiteral("tamaño excesivo"));
        });
        siHay(o, ruta, "bold", [&](const QJsonValue& x, const QString& r) { f.negrita = logico(x, r); });
        siHay(o, ruta, "italic", [&](const QJsonValue& x, const QString& r) { f.cursiva = logico(x, r); });
        return f;
    }

    // The type and the position are read before the kind is known, so a missing x is reported
    // ahead of an unknown key. The permitted keys differ by kind and are checked in each branch,
    // which is why each list repeats type, x and y.
    Elemento elemento(const Diseno& d, const QJsonValue& v, const QString& ruta) const {
        Elemento e;
        const QJsonObject o = objeto(v, ruta);
        const QString tipo = texto(requerido(o, ruta, "type"), une(ruta, QStringLiteral("type")));
        // For a required key, requerido is called just to fail when it is absent; the value itself
        // is read by siHay on the next line. An optional key that is absent leaves the destination
        // with its default. Negative values fail, so coordinates cannot go left of or above the
        // origin.
        auto pos = [&](const char* clave, double& destino, bool obligatorio) {
            if (obligatorio) requerido(o, ruta, clave);
            siHay(o, ruta, clave, [&](const QJsonValue& x, const QString& r) { destino = numero(x, r, 0); });
        };
        pos("x", e.x, true);
        pos("y", e.y, true);
        if (tipo == QLatin1String("text")) {
            soloClaves(o, ruta, {"type", "x", "y", "width", "height", "value", "font", "align", "wrap"});
            e.tipo = Elemento::Texto;
            pos("width", e.ancho, true);
            pos("height", e.alto, true);
            e.valor = expresion(d, requerido(o, ruta, "value"), une(ruta, QStringLiteral("value")));
            siHay(o, ruta, "font", [&](const QJsonValue& x, const QString& r) { e.fuente = fuente(x, r); });
            siHay(o, ruta, "align", [&](const QJsonValue& x, const QString& r) {
                const QString a = texto(x, r);
                if (a == QLatin1String("left")) e.alineacion = Qt::AlignLeft;
                else if (a == QLatin1String("center")) e.alineacion = Qt::AlignHCenter;
                else if (a == QLatin1String("right")) e.alineacion = Qt::AlignRight;
                else falla(r, QStringLiteral("se espera left, center o right"));
            });
            siHay(o, ruta, "wrap", [&](const QJsonValue& x, const QString& r) { e.ajusta = logico(x, r); });
        } else if (tipo == QLatin1String("line")) {
            soloClaves(o, ruta, {"type", "x", "y", "x2", "y2", "thickness"});
            e.tipo = Elemento::Linea;
            pos("x2", e.x2, true);
            pos("y2", e.y2, true);
            pos("thickness", e.grosor, false);
        } else if (tipo == QLatin1String("box")) {
            soloClaves(o, ruta, {"type", "x", "y", "width", "height", "thickness", "fill"});
            e.tipo = Elemento::Recuadro;
            pos("width", e.ancho, true);
            pos("height", e.alto, true);
            pos("thickness", e.grosor, false);
            siHay(o, ruta, "fill", [&](const QJsonValue& x, const QString& r) {
                e.relleno = texto(x, r);
                // Static, so the pattern is compiled once and shared by later boxes. It takes six
                // hexadecimal digits: #FFCC00 passes, while #FC0 and colour names fail.
                static const QRegularExpression color(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
                if (!color.match(e.relleno).hasMatch()) falla(r, QStringLiteral("se espera un color #rrggbb"));
            });
        } else if (tipo == QLatin1String("image")) {
            soloClaves(o, ruta, {"type", "x", "y", "width", "height", "file", "field"});
            e.tipo = Elemento::Imagen;
            pos("width", e.ancho, true);
            pos("height", e.alto, true);
            siHay(o, ruta, "file", [&](const QJsonValue& x, const QString& r) {
                e.archivo = texto(x, r);
                // Only a plain file name passes: "logo.png" does, whereas "img/logo.png",
                // "..\logo.png" and ".logo" fail.
                if (e.archivo.contains(QLatin1Char('/')) || e.archivo.contains(QLatin1Char('\\')) ||
                    e.archivo.startsWith(QLatin1Char('.')))
                    falla(r, QStringLiteral("se espera el nombre de un archivo de la carpeta de informes"));
            });
            siHay(o, ruta, "field", [&](const QJsonValue& x, const QString& r) { e.campoImagen = campo(d, x, r); });
            // Equality of the two tests means both sources are given or neither is. With file
            // "a.png" and no field it compares false with true and passes; with both it compares
            // false with false and fails. An empty file text counts as not given, and a missing
            // field relies on campoImagen starting negative.
            if (e.archivo.isEmpty() == (e.campoImagen < 0))
                falla(ruta, QStringLiteral("una imagen lleva file o field (uno de los dos)"));
        } else if (tipo == QLatin1String("subreport")) {
            soloClaves(o, ruta, {"type", "x", "y", "width", "height", "report", "link", "always"});
            e.tipo = Elemento::Subinforme;
            pos("width", e.ancho, true);
            // Unlike text, boxes and images, a sub-report may leave out its height and keep the
            // default.
            pos("height", e.alto, false);
            e.informe = texto(requerido(o, ruta, "report"), une(ruta, QStringLiteral("report")));
            // The view name rule admits no dot or separator, so the report is named without
            // extension: "Detail" passes and "Detail.rpt" fails.
            if (!EsNombreVista(e.informe)) falla(une(ruta, QStringLiteral("report")), QStringLiteral("nombre de informe no válido"));
            siHay(o, ruta, "always", [&](const QJsonValue& x, const QString& r) { e.siempre = logico(x, r); });
            // Each key is a field of this layout and each value a field of the sub-report. The
            // first is resolved to an index at once; the second stays as text and is tested for a
            // dot alone, because the sub-report's own layout is not loaded here.
            siHay(o, ruta, "link", [&](const QJsonValue& x, const QString& r) {
                const QJsonObject vinculos = objeto(x, r);
                for (auto it = vinculos.begin(); it != vinculos.end(); ++it) {
                    const QString rr = une(r, it.key());
                    const int padre = campo(d, QJsonValue(it.key()), rr);
                    const QString hijo = texto(it.value(), rr);
                    if (!hijo.contains(QLatin1Char('.'))) falla(rr, QStringLiteral("se espera VISTA.CAMPO del subinforme"));
                    e.vinculos.push_back({padre, hijo});
                }
            });
        } else {
            falla(une(ruta, QStringLiteral("type")), QStringLiteral("se espera text, line, box, image o subreport"));
        }
        return e;
    }

    // Used for group headers and footers as well as for the page sections. Items are resolved
    // against d as it stands, so fields, formulas and group names must be filled in before the
    // call.
    Seccion seccion(const Diseno& d, const QJsonValue& v, const QString& ruta) const {
        Seccion s;
        // Tells a section that is present, even one of height 0 without items, from one the layout
        // leaves out.
        s.existe = true;
        const QJsonObject o = objeto(v, ruta);
        soloClaves(o, ruta, {"height", "items"});
        s.alto = numero(requerido(o, ruta, "height"), une(ruta, QStringLiteral("height")), 0);
        siHay(o, ruta, "items", [&](const QJsonValue& x, const QString& r) {
            const QJsonArray items = lista(x, r);
            for (int i = 0; i < items.size(); ++i)
                s.elementos.push_back(elemento(d, items[i], r + QLatin1Char('[') + QString::number(i) + QLatin1Char(']')));
        });
        return s;
    }

    // Changes d.pagina in place, in a fixed order that does not depend on the order of the keys:
    // roll defaults, size, orientation, margins and then the check of the result.
    void pagina(Diseno& d, const QJsonValue& v, const QString& ruta) const {
        const QJsonObject o = objeto(v, ruta);
        soloClaves(o, ruta, {"size", "orientation", "margins", "rollWidth"});
        Pagina& p = d.pagina;
        if (o.contains(QLatin1String("rollWidth"))) {
            // A roll has a width of its own, and a later size or orientation would overwrite it or
            // swap it with the zero height.
            if (o.contains(QLatin1String("size")) || o.contains(QLatin1String("orientation")))
                falla(une(ruta, QStringLiteral("rollWidth")), QStringLiteral("un rollo no lleva size ni orientation"));
            p.rollo = true;
            p.ancho = numero(o.value(QLatin1String("rollWidth")), une(ruta, QStringLiteral("rollWidth")), 20);
            // Height 0 stands for a roll without fixed length, so checks against the page height
            // must test rollo first. The 3 mm margins are roll defaults that an explicit "margins"
            // can still replace below.
            p.alto = 0;
            p.izquierdo = p.derecho = 3;
            p.superior = p.inferior = 3;
        }
        siHay(o, ruta, "size", [&](const QJsonValue& x, const QString& r) {
            const QString t = texto(x, r);
            // Sizes are upright, in millimetres. The comma operator keeps both assignments inside
            // one branch of the if chain.
            if (t == QLatin1String("A4")) p.ancho = 210, p.alto = 297;
            else if (t == QLatin1String("A5")) p.ancho = 148, p.alto = 210;
            else if (t == QLatin1String("Letter")) p.ancho = 215.9, p.alto = 279.4;
            else if (t == QLatin1String("Legal")) p.ancho = 215.9, p.alto = 355.6;
            else falla(r, QStringLiteral("se espera A4, A5, Letter o Legal"));
        });
        siHay(o, ruta, "orientation", [&](const QJsonValue& x, const QString& r) {
            const QString t = texto(x, r);
            // Has to follow the size: A4 becomes 297 by 210 only when the swap comes second.
            // Without a size it swaps the default page measures.
            if (t == QLatin1String("landscape")) std::swap(p.ancho, p.alto);
            else if (t != QLatin1String("portrait")) falla(r, QStringLiteral("se espera portrait o landscape"));
        });
        siHay(o, ruta, "margins", [&](const QJsonValue& x, const QString& r) {
            const QJsonObject m = objeto(x, r);
            soloClaves(m, r, {"left", "top", "right", "bottom"});
            siHay(m, r, "left", [&](const QJsonValue& n, const QString& rr) { p.izquierdo = numero(n, rr, 0); });
            siHay(m, r, "top", [&](const QJsonValue& n, const QString& rr) { p.superior = numero(n, rr, 0); });
            siHay(m, r, "right", [&](const QJsonValue& n, const QString& rr) { p.derecho = numero(n, rr, 0); });
            siHay(m, r, "bottom", [&](const QJsonValue& n, const QString& rr) { p.inferior = numero(n, rr, 0); });
        });
        // Some width must remain: on A4 upright, margins of 105 and 105 add up to 210 and fail.
        // Top and bottom are skipped for a roll, whose height of 0 would make them fail for any
        // value. Swapped measures are already in place, so landscape is checked as it will be
        // used.
        if (p.izquierdo + p.derecho >= p.ancho || (!p.rollo && p.superior + p.inferior >= p.alto))
            falla(une(ruta, QStringLiteral("margins")), QStringLiteral("los márgenes no dejan lugar para el informe"));
    }

    void columnas(Diseno& d, int tabla, const QString& alias, const QJsonValue& v, const QString& ruta) const {
        const QJsonArray lista_ = lista(v, ruta);
        for (int i = 0; i < lista_.size(); ++i) {
            const QString r = ruta + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            const QString nombre = texto(lista_[i], r);
            if (!EsNombreColumna(nombre)) falla(r, QStringLiteral("nombre de campo no válido: ") + nombre);
            // The search covers the entries added earlier in this same loop, so "Price" followed
            // by "PRICE" in one table is a duplicate. The same column under another alias is
            // accepted.
            if (d.buscaCampo(alias, nombre) >= 0) falla(r, QStringLiteral("campo repetido: ") + nombre);
            d.campos.push_back({tabla, alias, nombre});
        }
    }

    // Reads a required key that must follow the view name rule; callers use it for "alias" only
    // after finding the key present.
    QString nombreVista(const QJsonObject& o, const QString& ruta, const char* clave) const {
        const QString r = une(ruta, QLatin1String(clave));
        const QString t = texto(requerido(o, ruta, clave), r);
        if (!EsNombreVista(t)) falla(r, QStringLiteral("nombre no válido: ") + t);
        return t;
    }

    // Fields enter d.campos table by table, the main view first and then each lookup in list
    // order. Joins and sort keys are resolved against what is there at that moment, so moving
    // these steps changes which references are accepted.
    void datos(Diseno& d, const QJsonValue& v, const QString& ruta) const {
        const QJsonObject o = objeto(v, ruta);
        soloClaves(o, ruta, {"view", "alias", "fields", "lookups", "sort"});
        d.vista = nombreVista(o, ruta, "view");
        d.alias = o.contains(QLatin1String("alias")) ? nombreVista(o, ruta, "alias") : d.vista;
        columnas(d, 0, d.alias, requerido(o, ruta, "fields"), une(ruta, QStringLiteral("fields")));
        // Kept in upper case because buscaCampo ignores case; two tables sharing an alias would
        // make ALIAS.FIELD ambiguous. The main view's alias takes part, so looking up the same
        // view again needs an alias of its own.
        QSet<QString> alias{d.alias.toUpper()};
        siHay(o, ruta, "lookups", [&](const QJsonValue& x, const QString& r) {
            const QJsonArray busquedas = lista(x, r);
            for (int i = 0; i < busquedas.size(); ++i) {
                const QString rb = r + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
                const QJsonObject b = objeto(busquedas[i], rb);
                soloClaves(b, rb, {"view", "alias", "join", "fields"});
                Busqueda busqueda;
                busqueda.vista = nombreVista(b, rb, "view");
                busqueda.alias = b.contains(QLatin1String("alias")) ? nombreVista(b, rb, "alias") : busqueda.vista;
                if (alias.contains(busqueda.alias.toUpper())) falla(une(rb, QStringLiteral("alias")), QStringLiteral("alias repetido"));
                alias.insert(busqueda.alias.toUpper());
                const QString rj = une(rb, QStringLiteral("join"));
                const QJsonObject union_ = objeto(requerido(b, rb, "join"), rj);
                if (union_.isEmpty()) falla(rj, QStringLiteral("falta al menos un campo de unión"));
                for (auto it = union_.begin(); it != union_.end(); ++it) {
                    const QString rc = une(rj, it.key());
                    // The left side of a join may be a field of the main view or of an earlier
                    // lookup. The current lookup's own fields are not in d.campos yet, so it
                    // cannot join to itself.
                    const int propio = campo(d, QJsonValue(it.key()), rc);
                    const QString columna = texto(it.value(), rc);
                    if (!EsNombreColumna(columna)) falla(rc, QStringLiteral("nombre de campo no válido: ") + columna);
                    // The right side is a bare column name of the looked-up view. It need not
                    // appear in that lookup's "fields", and its existence is not checked here.
                    busqueda.union_.push_back({propio, columna});
                }
                // Must come before columnas, which takes the new size as the table number: the
                // first lookup makes the size 1, and aliasTabla(1) leads back to busquedas[0].
                d.busquedas.push_back(busqueda);
                columnas(d, int(d.busquedas.size()), busqueda.alias, requerido(b, rb, "fields"), une(rb, QStringLiteral("fields")));
            }
        });
        // Read last, so a sort key can name a field of a lookup as well as one of the main view.
        // The list order is kept in d.orden.
        siHay(o, ruta, "sort", [&](const QJsonValue& x, const QString& r) {
            const QJsonArray orden = lista(x, r);
            for (int i = 0; i < orden.size(); ++i) {
                const QString ro = r + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
                const QJsonObject s = objeto(orden[i], ro);
                soloClaves(s, ro, {"field", "descending"});
                Orden clave;
                clave.campo = campo(d, requerido(s, ro, "field"), une(ro, QStringLiteral("field")));
                siHay(s, ro, "descending", [&](const QJsonValue& y, const QString& ry) { clave.descendente = logico(y, ry); });
                d.orden.push_back(clave);
            }
        });
    }

private:
    QString archivo_;
};

}  // namespace

// The archive name serves messages, d.archivo and d.nombre; the content comes entirely from json,
// so a layout can be parsed without a file on disk.
Diseno LeeDiseno(const QByteArray& json, const QString& archivo) {
    Lector l(archivo);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // fromJson returns a null document when it cannot parse, and the offset then takes the place
    // of the key path in the message.
    if (doc.isNull())
        l.falla(QStringLiteral("posición ") + QString::number(error.offset), error.errorString());
    if (!doc.isObject()) l.falla(QStringLiteral("(raíz)"), QStringLiteral("debe ser un objeto"));
    const QJsonObject raiz = doc.object();
    l.soloClaves(raiz, QString(), {"page", "data", "formulas", "groups", "sections"});

    Diseno d;
    d.archivo = archivo;
    // Removes the folder and the last extension only: "informes/Ventas.2.rpt" gives "Ventas.2".
    d.nombre = QFileInfo(archivo).completeBaseName();
    l.siHay(raiz, QString(), "page", [&](const QJsonValue& v, const QString& r) { l.pagina(d, v, r); });
    // Must precede formulas, groups and sections, since group fields and the fields inside
    // expressions are looked up in what this fills.
    l.datos(d, l.requerido(raiz, QString(), "data"), QStringLiteral("data"));
    l.siHay(raiz, QString(), "formulas", [&](const QJsonValue& v, const QString& r) {
        const QJsonObject f = l.objeto(v, r);
        // QJsonObject iterates in key order, so d.formulas follows the sorted names and not the
        // order written in the layout. The formula text is stored as it is, without being
        // interpreted.
        for (auto it = f.begin(); it != f.end(); ++it) {
            const QString rf = Lector::une(r, it.key());
            if (!EsNombreVista(it.key())) l.falla(rf, QStringLiteral("nombre de fórmula no válido"));
            d.formulas.push_back({it.key(), l.texto(it.value(), rf)});
        }
    });
    // Groups first without their sections, so a sum in any section can name them.
    QJsonArray grupos;
    l.siHay(raiz, QString(), "groups", [&](const QJsonValue& v, const QString& r) {
        // Kept outside the lambda because the second pass needs the same objects to read the
        // headers and footers.
        grupos = l.lista(v, r);
        for (int i = 0; i < grupos.size(); ++i) {
            const QString rg = r + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            const QJsonObject g = l.objeto(grupos[i], rg);
            l.soloClaves(g, rg, {"name", "field", "header", "footer"});
            Grupo grupo;
            grupo.nombre = l.texto(l.requerido(g, rg, "name"), Lector::une(rg, QStringLiteral("name")));
            grupo.campo = l.campo(d, l.requerido(g, rg, "field"), Lector::une(rg, QStringLiteral("field")));
            d.grupos.push_back(grupo);
        }
    });
    // Positions in grupos and d.grupos match, as the first pass added one Grupo per entry. It also
    // checked that each entry is an object, so toObject needs no new check. Without "groups" the
    // list is empty and nothing runs.
    for (int i = 0; i < grupos.size(); ++i) {
        const QString rg = QStringLiteral("groups[") + QString::number(i) + QLatin1Char(']');
        const QJsonObject g = grupos[i].toObject();
        l.siHay(g, rg, "header", [&](const QJsonValue& v, const QString& r) { d.grupos[i].cabecera = l.seccion(d, v, r); });
        l.siHay(g, rg, "footer", [&](const QJsonValue& v, const QString& r) { d.grupos[i].pie = l.seccion(d, v, r); });
    }
    const QString rs = QStringLiteral("sections");
    // The "sections" object is required, yet each section inside it is optional, so an empty
    // object passes this step.
    const QJsonObject secciones = l.objeto(l.requerido(raiz, QString(), "sections"), rs);
    l.soloClaves(secciones, rs, {"pageHeader", "columnHeader", "detail", "reportFooter", "pageFooter"});
    l.siHay(secciones, rs, "pageHeader", [&](const QJsonValue& v, const QString& r) { d.cabeceraPagina = l.seccion(d, v, r); });
    l.siHay(secciones, rs, "columnHeader", [&](const QJsonValue& v, const QString& r) { d.cabeceraColumnas = l.seccion(d, v, r); });
    l.siHay(secciones, rs, "detail", [&](const QJsonValue& v, const QString& r) { d.detalle = l.seccion(d, v, r); });
    l.siHay(secciones, rs, "reportFooter", [&](const QJsonValue& v, const QString& r) { d.pieInforme = l.seccion(d, v, r); });
    l.siHay(secciones, rs, "pageFooter", [&](const QJsonValue& v, const QString& r) { d.piePagina = l.seccion(d, v, r); });

    // A roll is left out because its height is 0.
    if (!d.pagina.rollo) {
        const double util = d.pagina.alto - d.pagina.superior - d.pagina.inferior;
        // Heights that exactly fill the page fail too. On A4 with 10 mm margins above and below,
        // 277 mm are usable: sections of 20, 10, 10 and 237 add up to 277 and are refused, while a
        // detail of 236 passes. Group sections and the report footer are not counted.
        if (d.cabeceraPagina.alto + d.cabeceraColumnas.alto + d.piePagina.alto + d.detalle.alto >= util)
            l.falla(rs, QStringLiteral("las cabeceras y pies no dejan lugar para el detalle"));
    }
    return d;
}

// A file that cannot be opened for whatever reason is reported as not found. Content errors come
// from LeeDiseno with a different code, InvalidArgument, so callers can tell the two apart.
Diseno CargaDiseno(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(AppError::FileNotFound, QStringLiteral("No se encuentra el informe ") + archivo);
    return LeeDiseno(f.readAll(), archivo);
}

}  // namespace Reportes
