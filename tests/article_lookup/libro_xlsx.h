/*
 * Parses a zipped workbook completely in its constructor and then answers from memory. The raw
 * bytes are split into inflated members, and stream readers walk the XML parts to fill the lists
 * of shared texts and styles. The sheet is walked last, because each cell is resolved by position
 * in those lists at the moment it is read. No error is reported: a part that is absent leaves its
 * tables empty, and lookups then return default values.
 */
#pragma once

#include <zlib.h>

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>

// An .xlsx file read back as a user's spreadsheet program would see it: the
// cells of its first sheet with their values, number formats and looks, its
// column widths and its page orientation. Only what the tests look at.
class LibroXlsx {
public:
    struct Celda {
        QString tipo;     // "s" shared text, "n" number, "b" Boolean
        QString valor;    // the text, or the number as written
        QString formato;  // number format code ("" General)
        bool negrita = false;
        QString colorLetra;  // "FFFFFFFF" for white ("" automatic)
        QString relleno;     // solid fill colour ("" none)
        bool borde = false;
    };
    struct Columna {
        // Stays at -1 only when no col element covers the column, which tells "not stated" from a
        // stored width.
        double ancho = -1;
        bool oculta = false;
        QString formato;
    };

    explicit LibroXlsx(const QString& ruta) {
        QFile f(ruta);
        // A file that cannot be opened leaves all tables empty, so valido() answers false.
        if (!f.open(QIODevice::ReadOnly)) return;
        zip_ = f.readAll();
        // Has to come first: the three readers after it take their XML from miembros_, which is
        // filled here.
        leeDirectorio();
        leeTextos();
        leeEstilos();
        leeHoja();
    }

    bool valido() const { return !celdas_.isEmpty() || hojas_.size() > 0; }
    const QStringList& hojas() const { return hojas_; }
    bool apaisada() const { return apaisada_; }
    bool hojaActivaEsLaPrimera() const { return activaPrimera_; }

    // A cell by its reference ("A1"); an empty cell when absent.
    Celda celda(const QString& ref) const { return celdas_.value(ref); }
    bool existe(const QString& ref) const { return celdas_.contains(ref); }
    QString valor(const QString& ref) const { return celdas_.value(ref).valor; }
    // Every cell reference of a row ("3" gives A3, B3, ...), in order.
    QStringList fila(int fila) const {
        QStringList out;
        for (auto it = celdas_.cbegin(); it != celdas_.cend(); ++it)
            if (numeroFila(it.key()) == fila) out << it.key();
        // Within one row the digits are equal, so a shorter reference means fewer column letters.
        // Comparing size first puts Z3 before AA3, where plain text order would put AA3 before B3.
        std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        return out;
    }
    // Compares parsed numbers because the map sorts its keys as text, with A10 before A2. Without
    // cells the result is 0.
    int ultimaFila() const {
        int ultima = 0;
        for (auto it = celdas_.cbegin(); it != celdas_.cend(); ++it) ultima = std::max(ultima, numeroFila(it.key()));
        return ultima;
    }
    Columna columna(int numero) const { return columnas_.value(numero); }
    // A member of the file as stored ("xl/worksheets/sheet1.xml").
    QByteArray miembro(const QString& nombre) const { return miembros_.value(nombre); }

    static QString ref(int fila, int columna) {
        QString letras;
        // Column letters have no zero digit, hence the c - 1 in both places. Column 28 gives (27 %
        // 26) = 1, "B", then 27 / 26 = 1, "A", so "AB"; column 26 gives "Z" and stops at 0.
        for (int c = columna; c > 0; c = (c - 1) / 26) letras.prepend(QChar(u'A' + (c - 1) % 26));
        return letras + QString::number(fila);
    }

private:
    static int numeroFila(const QString& ref) {
        int i = 0;
        while (i < ref.size() && ref[i].isLetter()) ++i;
        return ref.mid(i).toInt();
    }
    quint32 u32(qsizetype at) const {
        const auto* p = reinterpret_cast<const uchar*>(zip_.constData() + at);
        // Zip numbers are little-endian. Each byte is widened to unsigned before the shift, so a
        // high top byte cannot run into the sign bit of an int.
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }
    quint16 u16(qsizetype at) const {
        const auto* p = reinterpret_cast<const uchar*>(zip_.constData() + at);
        return quint16(p[0] | p[1] << 8);
    }

    // The central directory: where each member's data lies.
    void leeDirectorio() {
        // The end record takes at least 22 bytes and may be followed by a comment of any length up
        // to 65535, so its signature is sought backwards from the last place it can start.
        qsizetype fin = zip_.size() - 22;
        while (fin >= 0 && u32(fin) != 0x06054b50) --fin;
        if (fin < 0) return;
        const int entradas = u16(fin + 10);
        qsizetype p = u32(fin + 16);
        for (int i = 0; i < entradas && u32(p) == 0x02014b50; ++i) {
            const int metodo = u16(p + 10);
            // Sizes are taken from the central entry, since a local header may hold zeros when the
            // sizes were written after the data.
            const quint32 comprimido = u32(p + 20), tamano = u32(p + 24);
            const int largo = u16(p + 28), extra = u16(p + 30), comentario = u16(p + 32);
            const quint32 local = u32(p + 42);
            const QString nombre = QString::fromUtf8(zip_.mid(p + 46, largo));
            // The local header has 30 fixed bytes plus its own name and extra lengths. The extra
            // field can differ in length from the central one, so both lengths are read again
            // here.
            const qsizetype datos = local + 30 + u16(local + 26) + u16(local + 28);
            miembros_.insert(nombre, descomprime(zip_.mid(datos, comprimido), metodo, tamano));
            p += 46 + largo + extra + comentario;
        }
    }
    static QByteArray descomprime(const QByteArray& datos, int metodo, quint32 tamano) {
        if (metodo == 0) return datos;
        QByteArray out(qsizetype(tamano), '\0');
        z_stream z{};
        // Negative window bits select raw deflate, the form zip members use; with the positive
        // value zlib would expect its own header and fail.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return {};
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
        z.avail_in = uInt(datos.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        // One call must finish the stream, as the output buffer already has the full size from the
        // directory. Any other result yields an empty array, which looks the same as an absent
        // member.
        const int r = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return r == Z_STREAM_END ? out : QByteArray();
    }

    void leeTextos() {
        QXmlStreamReader x(miembros_.value(QStringLiteral("xl/sharedStrings.xml")));
        QString actual;
        bool dentro = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si") {
                dentro = true;
                actual.clear();
            } else if (x.isStartElement() && x.name() == u"t" && dentro) {
                // A text with mixed looks is split into several t elements, so the pieces are
                // joined until the si ends.
                actual += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                // Empty texts are appended too, because cells refer to a text by its position.
                textos_ << actual;
                dentro = false;
            }
        }
    }

    void leeEstilos() {
        // Built-in number formats the library writes by number.
        QHash<int, QString> formatos{{0, QString()}, {4, QStringLiteral("#,##0.00")}};
        QStringList fuentesNegrita, fuentesColor, rellenos;
        QList<bool> bordes;
        QXmlStreamReader x(miembros_.value(QStringLiteral("xl/styles.xml")));
        QString seccion;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            const auto n = x.name();
            const auto a = x.attributes();
            if (n == u"numFmt")
                formatos.insert(a.value(QLatin1String("numFmtId")).toInt(),
                                a.value(QLatin1String("formatCode")).toString());
            // The section lasts until the next of these names. Listing cellStyleXfs keeps its xf
            // entries out of estilos_, and fonts inside later differential styles are ignored
            // because the section is still cellXfs.
            if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs")
                seccion = n.toString();
            if (seccion == u"fonts") {
                if (n == u"font") {
                    // Both font lists grow together, one entry per font, so one fontId indexes
                    // either of them.
                    fuentesNegrita << QString();
                    fuentesColor << QString();
                }
                if (n == u"b") fuentesNegrita.last() = QStringLiteral("b");
                // A colour given by theme or index has no rgb attribute and stays "", like an
                // automatic one.
                if (n == u"color" && a.hasAttribute(QLatin1String("rgb")))
                    fuentesColor.last() = a.value(QLatin1String("rgb")).toString();
            }
            if (seccion == u"fills") {
                if (n == u"fill") rellenos << QString();
                if (n == u"fgColor" && a.hasAttribute(QLatin1String("rgb")))
                    rellenos.last() = a.value(QLatin1String("rgb")).toString();
            }
            if (seccion == u"borders") {
                if (n == u"border") bordes << false;
                // One thin left or top side is enough to count as bordered; other line styles and
                // sides are not looked at.
                if ((n == u"left" || n == u"top") && a.value(QLatin1String("style")) == u"thin") bordes.last() = true;
            }
            if (seccion == u"cellXfs" && n == u"xf") {
                Celda e;
                // A format number that is neither declared nor in the starting table gives "", the
                // same as General.
                e.formato = formatos.value(a.value(QLatin1String("numFmtId")).toInt());
                const int fuente = a.value(QLatin1String("fontId")).toInt();
                e.negrita = fuentesNegrita.value(fuente) == u"b";
                e.colorLetra = fuentesColor.value(fuente);
                e.relleno = rellenos.value(a.value(QLatin1String("fillId")).toInt());
                e.borde = bordes.value(a.value(QLatin1String("borderId")).toInt());
                estilos_ << e;
            }
        }
    }

    void leeHoja() {
        QXmlStreamReader libro(miembros_.value(QStringLiteral("xl/workbook.xml")));
        while (!libro.atEnd()) {
            libro.readNext();
            if (libro.isStartElement() && libro.name() == u"sheet")
                hojas_ << libro.attributes().value(QLatin1String("name")).toString();
            // Without an activeTab attribute toInt() gives 0, so the first sheet counts as active,
            // matching the format's default.
            if (libro.isStartElement() && libro.name() == u"workbookView")
                activaPrimera_ = libro.attributes().value(QLatin1String("activeTab")).toInt() == 0;
        }
        QXmlStreamReader x(miembros_.value(QStringLiteral("xl/worksheets/sheet1.xml")));
        QString ref;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            const auto a = x.attributes();
            if (x.name() == u"col") {
                Columna c;
                c.ancho = a.value(QLatin1String("width")).toDouble();
                c.oculta = a.value(QLatin1String("hidden")) == u"1";
                c.formato = estilos_.value(a.value(QLatin1String("style")).toInt()).formato;
                // One col element can span several columns: min 2 and max 4 store the same data
                // under 2, 3 and 4.
                for (int i = a.value(QLatin1String("min")).toInt(); i <= a.value(QLatin1String("max")).toInt(); ++i)
                    columnas_.insert(i, c);
            } else if (x.name() == u"c") {
                ref = a.value(QLatin1String("r")).toString();
                // Starts from a copy of the style entry; a cell without an s attribute uses entry
                // 0.
                Celda c = estilos_.value(a.value(QLatin1String("s")).toInt());
                c.tipo =
                    a.hasAttribute(QLatin1String("t")) ? a.value(QLatin1String("t")).toString() : QStringLiteral("n");
                c.valor.clear();
                // Stored before any value is seen, so a cell that is blank but styled still
                // exists, with an empty valor.
                celdas_.insert(ref, c);
            } else if (x.name() == u"v") {
                const QString v = x.readElementText();
                Celda& c = celdas_[ref];
                // For shared text the v element holds an index into textos_; other types keep the
                // characters as written, so a true Boolean reads "1".
                c.valor = c.tipo == u"s" ? textos_.value(v.toInt()) : v;
            } else if (x.name() == u"pageSetup") {
                apaisada_ = a.value(QLatin1String("orientation")) == u"landscape";
            }
        }
    }

    QByteArray zip_;
    QHash<QString, QByteArray> miembros_;
    QStringList textos_;
    // Indexed by the s attribute of cells and the style attribute of columns; tipo and valor stay
    // empty here.
    QList<Celda> estilos_;
    QMap<QString, Celda> celdas_;
    QMap<int, Columna> columnas_;
    QStringList hojas_;
    bool apaisada_ = false;
    bool activaPrimera_ = true;
};
