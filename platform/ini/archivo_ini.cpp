/*
 * Looks up single keys in INI files. LeeClave finds the file, decodes its bytes to text and scans
 * it line by line, and it does all this again on each call, so edits to the file are seen without
 * a restart. The search folders are either those fixed through setCarpetas, held in one static
 * list, or the default ones worked out when asked for.
 */
#include "platform/ini/archivo_ini.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

namespace ArchivoIni {

namespace {

QStringList& carpetasFijadas() {
    static QStringList carpetas;
    return carpetas;
}

// The file of that name in the folder, whatever the case of its name.
QString buscaEnCarpeta(const QString& carpeta, const QString& nombre) {
    if (carpeta.isEmpty()) return QString();
    QDir dir(carpeta);
    // The exact name is tried first, so where "datos.ini" and "DATOS.INI" both exist the one asked
    // for wins; the listing is read only when that fails.
    if (QFileInfo(dir.filePath(nombre)).isFile()) return dir.filePath(nombre);
    const QStringList archivos = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : archivos)
        if (f.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    return QString();
}

QString ubicaArchivo(const QString& archivo) {
    if (archivo.isEmpty()) return QString();
    // A name with a folder is taken as a path: backslashes become slashes, the search folders are
    // not used, and case is left to the file system.
    if (archivo.contains(QLatin1Char('/')) || archivo.contains(QLatin1Char('\\'))) {
        const QString ruta = QString(archivo).replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QFileInfo(ruta).isFile() ? ruta : QString();
    }
    for (const QString& carpeta : Carpetas()) {
        const QString ruta = buscaEnCarpeta(carpeta, archivo);
        if (!ruta.isEmpty()) return ruta;
    }
    return QString();
}

// INI files written on other systems are often in the Windows ANSI code page;
// a text that is not valid UTF-8 is read as Latin-1.
QString decodifica(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE")) {
        auto decoder = QStringDecoder(QStringDecoder::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    // The byte order mark is cut off, otherwise it would stand before the first "[" and that
    // section would not be recognised.
    QByteArray datos = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    auto utf8 = QStringDecoder(QStringDecoder::Utf8);
    QString texto = utf8(datos);
    if (!utf8.hasError()) return texto;
    return QString::fromLatin1(datos);
}

// Both ends must carry the same quote: "a b" loses its pair, a value quoted on one side only stays
// as it is. The length test keeps a lone quote character from counting as both ends.
QString quitaComillas(const QString& valor) {
    if (valor.size() >= 2 && ((valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"'))) ||
                              (valor.startsWith(QLatin1Char('\'')) && valor.endsWith(QLatin1Char('\'')))))
        return valor.mid(1, valor.size() - 2);
    return valor;
}

}  // namespace

QStringList Carpetas() {
    if (!carpetasFijadas().isEmpty()) return carpetasFijadas();
    QStringList carpetas;
    // The program's folder is known only once an application object exists.
    if (QCoreApplication::instance()) carpetas << QCoreApplication::applicationDirPath();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (!config.isEmpty()) carpetas << config;
    return carpetas;
}

void setCarpetas(const QStringList& carpetas) { carpetasFijadas() = carpetas; }

QString LeeClave(const QString& archivo, const QString& seccion, const QString& clave, const QString& porDefecto) {
    const QString ruta = ubicaArchivo(archivo);
    if (ruta.isEmpty()) return porDefecto;
    QFile file(ruta);
    if (!file.open(QIODevice::ReadOnly)) return porDefecto;
    const QString texto = decodifica(file.readAll());

    const QString seccionBuscada = seccion.trimmed();
    const QString claveBuscada = clave.trimmed();
    bool enSeccion = false;
    // The lines are views into texto, which has to outlive the loop. Trimming each one also
    // removes the "\r" of Windows line ends.
    for (QStringView linea : QStringView(texto).split(QLatin1Char('\n'))) {
        linea = linea.trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char(';')) || linea.startsWith(QLatin1Char('#'))) continue;
        if (linea.startsWith(QLatin1Char('['))) {
            const qsizetype cierre = linea.indexOf(QLatin1Char(']'));
            // For "[Red]" the bracket closes at 4, so three characters are taken from position 1.
            // A header with no closing bracket counts up to the end of its line.
            const QStringView nombre = cierre < 0 ? linea.mid(1) : linea.mid(1, cierre - 1);
            enSeccion = nombre.trimmed().compare(seccionBuscada, Qt::CaseInsensitive) == 0;
            continue;
        }
        // Keys above the first header belong to no section and are passed over. A section that
        // appears twice is searched in both places.
        if (!enSeccion) continue;
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        if (linea.left(igual).trimmed().compare(claveBuscada, Qt::CaseInsensitive) != 0) continue;
        // The first match wins. Only the first "=" separates, so "ruta=a=b" gives "a=b". A key
        // with nothing after the sign returns an empty text, not the default. Quotes go after
        // trimming, so spaces inside them are kept.
        return quitaComillas(linea.mid(igual + 1).trimmed().toString());
    }
    return porDefecto;
}

}  // namespace ArchivoIni
