/*
 * Turns the caller's arguments into one SELECT and a title, shows its rows through EligeRegistro
 * and keeps the key picked. A usable definition from the file decides the statement first; failing
 * that come the caller's statement, origen as a SELECT, and origen as a table name, in that order.
 * The key column must be set before Muestra, and the results are read after it returns.
 */
#include "platform/visor/visor_consultas.h"

#include "platform/error.h"
#include "platform/visor/consultas_qvt.h"
#include "platform/visor/dialogo_seleccion.h"

namespace Visor {

namespace {

bool esSelect(const QString& texto) {
    const QString t = texto.trimmed();
    // The character after the word must be a space, so a table called "selecciones" or "select_x"
    // is not taken for a statement; the size test keeps at(6) within the text.
    return t.startsWith(QStringLiteral("select"), Qt::CaseInsensitive) && (t.size() == 6 || t.at(6).isSpace());
}

// The table a SELECT text reads: the word after its last " from ".
QString tablaDeSentencia(const QString& sql) {
    const qsizetype desde = sql.lastIndexOf(QStringLiteral(" from "), -1, Qt::CaseInsensitive);
    if (desde < 0) return QString();
    // The 6 is the length of " from ": "select a from t where b = 1" gives "t".
    return sql.mid(desde + 6).trimmed().section(u' ', 0, 0);
}

}  // namespace

void VisorConsultas::Muestra(const QString& origen, const QStringList* /*coleccion*/, const QString& /*texto3*/,
                             const QString& /*texto4*/, const QString& filtro, const QString& sentencia, int /*numero*/,
                             const QString& texto8) {
    // Cleared before any exit, so an inactive component or an error never leaves the previous pick
    // to be read as a new one.
    seleccion_.clear();
    sentencia_.clear();
    titulo_.clear();
    if (!activo_) return;
    if (!conexion_)
        throw AppError(AppError::ObjectRequired, QStringLiteral("El visor de consultas no tiene conexión"),
                       QStringLiteral("VisorConsultas"));

    const QString clave = campoClave_.trimmed();
    QString sql;
    QString titulo;

    // 1. A definition of the file that names the table, when it is safe to use.
    if (!esSelect(origen) && !archivoConsultas_.isEmpty() && EsIdentificador(clave)) {
        const auto definicion = BuscaDefinicionConsulta(archivoConsultas_, origen);
        if (definicion && DefinicionSegura(*definicion)) {
            QStringList columnas = definicion->Columnas();
            // EligeRegistro finds the key by name among the columns read, so it is added when the
            // definition omits it: column nombre with key codigo reads "select nombre,codigo from
            // ...".
            if (!columnas.contains(clave, Qt::CaseInsensitive)) columnas << clave;
            sql = QStringLiteral("select ") + columnas.join(u',') + QStringLiteral(" from ") +
                  definicion->Vista.trimmed() + u' ' + filtro;
            titulo = definicion->Titulo;
        }
    }
    // 2. Otherwise the statement the caller built, or the one origen is.
    if (sql.isEmpty()) {
        // The filter is not added to a complete statement, only to the one built from a table name
        // below.
        if (!sentencia.trimmed().isEmpty()) {
            sql = sentencia;
        } else if (esSelect(origen)) {
            sql = origen;
        } else if (EsIdentificador(origen)) {
            sql = QStringLiteral("select * from ") + origen.trimmed() + u' ' + filtro;
        } else {
            throw AppError(AppError::InvalidArgument, QStringLiteral("Consulta no válida: ") + origen,
                           QStringLiteral("VisorConsultas"));
        }
        titulo = esSelect(origen) ? tablaDeSentencia(origen) : origen.trimmed();
    }
    if (!texto8.trimmed().isEmpty()) titulo = texto8.trimmed();
    if (titulo.isEmpty()) titulo = QStringLiteral("Consulta");

    // Kept before the list opens, so both remain readable after a cancel or a failing statement.
    sentencia_ = sql;
    titulo_ = titulo;
    seleccion_ = EligeRegistro(*conexion_, sql, titulo, clave);
}

}  // namespace Visor
