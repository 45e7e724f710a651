#include "common/consultas_qvt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/texto_ansi.h"
#include "common/utilidades.h"
#include "platform/error.h"

namespace ModGlobal {

namespace {

constexpr long kErrorEntradaSalida = 57;  // device I/O error

// A field: cut at its width, blank-filled to it.
QByteArray campo(const QString& texto, int largo) {
    return TextoAnsi::Codifica(texto.left(largo)).leftJustified(largo, ' ', true);
}

// A fixed-width field as text, without its trailing NULs and blanks.
QString limpia(const QByteArray& bytes) { return Utilidades::LimpiaCadenaFija(TextoAnsi::Decodifica(bytes)); }

QString sinBlancos(const QString& s) {
    qsizetype inicio = 0, fin = s.size();
    while (inicio < fin && s.at(inicio) == u' ') ++inicio;
    while (fin > inicio && s.at(fin - 1) == u' ') --fin;
    return s.mid(inicio, fin - inicio);
}

[[noreturn]] void errorDeApertura(const QFile& archivo, const QString& ruta) {
    if (!QFileInfo(ruta).absoluteDir().exists())
        throw AppError(AppError::PathNotFound, QStringLiteral("No se ha encontrado la ruta de acceso: ") + ruta);
    throw AppError(AppError::PermissionDenied,
                   QStringLiteral("Permiso denegado: ") + ruta + QStringLiteral(" (") + archivo.errorString() + u')');
}

bool esIdentificador(const QString& nombre) {
    const QString n = sinBlancos(nombre);
    if (n.isEmpty()) return false;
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

}  // namespace

QStringList RegistroConsulta::Columnas() const {
    QStringList columnas;
    for (const QString& parte : Campos.split(u'|'))
        if (!sinBlancos(parte).isEmpty()) columnas << sinBlancos(parte);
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

QList<RegistroConsulta> DefinicionesConsultas() {
    auto def = [](const char* titulo, const char* vista, const char* campos) {
        return RegistroConsulta{sinBlancos(QString::fromLatin1(titulo)), QString::fromLatin1(vista),
                                sinBlancos(QString::fromLatin1(campos)), QString()};
    };
    return {
        def("ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"),
        def("CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"),
        def("PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"),
        def("CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"),
        def("VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"),
        def("TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"),
        def("MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"),
        def("CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"),
        def("TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"),
        def("UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"),
        def("DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"),
    };
}

void CreaArchivoConsultas(const QString& ruta) {
    QFile archivo(ruta);
    // Reading and writing: an existing file keeps what it holds.
    if (!archivo.open(QIODevice::ReadWrite)) errorDeApertura(archivo, ruta);
    for (const RegistroConsulta& definicion : DefinicionesConsultas()) {
        // After the last whole record: a broken tail is written over.
        const qint64 posicion = archivo.size() / RegistroConsulta::Largo * RegistroConsulta::Largo;
        const QByteArray bytes = definicion.Codifica();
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
    for (qsizetype desde = 0; desde + RegistroConsulta::Largo <= contenido.size(); desde += RegistroConsulta::Largo)
        registros << RegistroConsulta::Decodifica(contenido.mid(desde, RegistroConsulta::Largo));
    return registros;
}

std::optional<RegistroConsulta> BuscaDefinicionConsulta(const QString& ruta, const QString& tabla) {
    for (const RegistroConsulta& r : LeeArchivoConsultas(ruta))
        if (r.Vista.compare(sinBlancos(tabla), Qt::CaseInsensitive) == 0) return r;
    return std::nullopt;
}

bool DefinicionSegura(const RegistroConsulta& definicion) {
    if (!esIdentificador(definicion.Vista)) return false;
    const QStringList columnas = definicion.Columnas();
    if (columnas.isEmpty()) return false;
    for (const QString& columna : columnas)
        if (!esIdentificador(columna)) return false;
    return true;
}

}  // namespace ModGlobal
