/*
 * Reads, writes and checks look-up definitions kept as records of one fixed size. Codifica and
 * Decodifica must walk the fields in the same order and widths, since nothing in the file marks
 * where a field begins. Appending and reading both count in whole records of Largo bytes, so an
 * incomplete tail is never taken for a definition. A search reads the whole file anew on each
 * call.
 */
#include "platform/visor/consultas_qvt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/error.h"
#include "platform/texto.h"
#include "platform/visor/texto_ansi.h"

namespace Visor {

namespace {

constexpr long kErrorEntradaSalida = 57;  // device I/O error

// A field: cut at its width, blank-filled to it.
QByteArray campo(const QString& texto, int largo) {
    // Cut first in characters and then, by the last argument, in bytes, so the result is exactly
    // `largo` bytes whatever the text; a longer field would shift the ones after it.
    return TextoAnsi::Codifica(texto.left(largo)).leftJustified(largo, ' ', true);
}

// A fixed-width field as text, without its trailing NULs and blanks.
QString limpia(const QByteArray& bytes) { return Texto::SinRelleno(TextoAnsi::Decodifica(bytes)); }

[[noreturn]] void errorDeApertura(const QFile& archivo, const QString& ruta) {
    // A missing folder is told apart here; any other failure to open is reported as permission
    // denied, with the system's text added.
    if (!QFileInfo(ruta).absoluteDir().exists())
        throw AppError(AppError::PathNotFound, QStringLiteral("No se ha encontrado la ruta de acceso: ") + ruta);
    throw AppError(AppError::PermissionDenied,
                   QStringLiteral("Permiso denegado: ") + ruta + QStringLiteral(" (") + archivo.errorString() + u')');
}

}  // namespace

bool EsIdentificador(const QString& nombre) {
    const QString n = Texto::Recorta(nombre);
    if (n.isEmpty()) return false;
    // Tracks whether the scan is inside brackets: "[ID ARTICULO]" passes, "ID ARTICULO" fails at
    // the blank, and "[ID" fails at the end because the bracket is still open.
    bool enCorchetes = false;
    for (QChar c : n) {
        if (c == u'[') {
            if (enCorchetes) return false;
            enCorchetes = true;
        } else if (c == u']') {
            if (!enCorchetes) return false;
            enCorchetes = false;
        } else if (c == u' ') {
            if (!enCorchetes) return false;
        } else if (!c.isLetterOrNumber() && c != u'_' && c != u'@') {
            return false;
        }
    }
    return !enCorchetes;
}

QStringList RegistroConsulta::Columnas() const {
    QStringList columnas;
    // "|DESCRIPCION|IDARTICULO|" splits into four parts; the empty ones at both ends are dropped,
    // leaving two columns.
    for (const QString& parte : Campos.split(u'|'))
        if (!Texto::Recorta(parte).isEmpty()) columnas << Texto::Recorta(parte);
    return columnas;
}

QByteArray RegistroConsulta::Codifica() const {
    QByteArray bytes;
    bytes.reserve(Largo);
    bytes += campo(Titulo, LargoTitulo);
    bytes += campo(Vista, LargoVista);
    bytes += campo(Campos, LargoCampos);
    bytes += campo(Filtro, LargoFiltro);
    bytes += "\r\n";
    return bytes;
}

RegistroConsulta RegistroConsulta::Decodifica(const QByteArray& bytes) {
    // Brought to exactly one record: short input is filled with NULs, which limpia strips, so its
    // absent fields come out empty.
    const QByteArray b = bytes.leftJustified(Largo, '\0', true);
    RegistroConsulta r;
    int desde = 0;
    r.Titulo = limpia(b.mid(desde, LargoTitulo));
    desde += LargoTitulo;
    r.Vista = limpia(b.mid(desde, LargoVista));
    desde += LargoVista;
    r.Campos = limpia(b.mid(desde, LargoCampos));
    desde += LargoCampos;
    r.Filtro = limpia(b.mid(desde, LargoFiltro));
    return r;
}

void AgregaRegistros(const QString& ruta, const QList<RegistroConsulta>& registros) {
    QFile archivo(ruta);
    // Reading and writing: an existing file keeps what it holds.
    if (!archivo.open(QIODevice::ReadWrite)) errorDeApertura(archivo, ruta);
    // The size is read again for each record, so they follow one another. A file of 3,000 bytes
    // holds two whole records: the next one goes at 2,404 and covers the 596 bytes left over.
    for (const RegistroConsulta& registro : registros) {
        // After the last whole record: a broken tail is written over.
        const qint64 posicion = archivo.size() / RegistroConsulta::Largo * RegistroConsulta::Largo;
        const QByteArray bytes = registro.Codifica();
        if (!archivo.seek(posicion) || archivo.write(bytes) != bytes.size() || !archivo.flush())
            throw AppError(kErrorEntradaSalida, QStringLiteral("Error de E/S en el dispositivo: ") + ruta +
                                                    QStringLiteral(" (") + archivo.errorString() + u')');
    }
    archivo.close();
}

QList<RegistroConsulta> LeeArchivoConsultas(const QString& ruta) {
    QList<RegistroConsulta> registros;
    if (!QFileInfo::exists(ruta)) return registros;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) errorDeApertura(archivo, ruta);
    const QByteArray contenido = archivo.readAll();
    // Stops when less than a whole record remains, the same tail AgregaRegistros writes over.
    for (qsizetype desde = 0; desde + RegistroConsulta::Largo <= contenido.size(); desde += RegistroConsulta::Largo)
        registros << RegistroConsulta::Decodifica(contenido.mid(desde, RegistroConsulta::Largo));
    return registros;
}

std::optional<RegistroConsulta> BuscaDefinicionConsulta(const QString& ruta, const QString& tabla) {
    for (const RegistroConsulta& r : LeeArchivoConsultas(ruta))
        if (r.Vista.compare(Texto::Recorta(tabla), Qt::CaseInsensitive) == 0) return r;
    return std::nullopt;
}

bool DefinicionSegura(const RegistroConsulta& definicion) {
    if (!EsIdentificador(definicion.Vista)) return false;
    const QStringList columnas = definicion.Columnas();
    // A definition without columns has nothing to show, so it is refused like one with a bad name.
    if (columnas.isEmpty()) return false;
    for (const QString& columna : columnas)
        if (!EsIdentificador(columna)) return false;
    return true;
}

}  // namespace Visor
