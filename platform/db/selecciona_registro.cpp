#include "platform/db/conexion_bd.h"
#include "platform/visor/consultas_qvt.h"
#include "platform/visor/dialogo_seleccion.h"

// The database class's pick list, over the same dialog as the look-up
// definitions component. Table and column names come from the program's own
// look-up rules; they are still checked to be plain identifiers before they
// are put into a statement.
namespace Db {

namespace {

void exigeIdentificador(const QString& nombre) {
    if (!Visor::EsIdentificador(nombre))
        throw AppError(AppError::InvalidArgument, QStringLiteral("Nombre no válido para la consulta: ") + nombre,
                       QStringLiteral("ConexionBD"));
}

}  // namespace

void ConexionBD::SeleccionaRegistro(const QString& tabla, int& /*numero*/, QString& clave, const QString& campoExtra,
                                    const QString& campoDescripcion, QString& filtro) {
    const QString campoClave = clave.trimmed();
    if (campoClave.isEmpty()) return;
    exigeIdentificador(tabla);

    // 1. Only a key that names a column of the table opens the list: any other
    //    text is a key already chosen (or a value the caller typed).
    if (!Visor::EsIdentificador(campoClave)) return;
    {
        RecordsetPtr vacio;
        AbreRecordset(QStringLiteral("select * from ") + tabla.trimmed() + QStringLiteral(" where 1=0"), vacio);
        const bool esColumna = vacio->HasField(campoClave);
        CierraRecordset(vacio);
        if (!esColumna) return;
    }

    // 2. The columns: description(s), key, extra.
    QStringList columnas;
    for (const QString& parte : campoDescripcion.split(u',')) {
        const QString columna = parte.trimmed();
        if (columna.isEmpty() || columna == QStringLiteral("*")) continue;
        exigeIdentificador(columna);
        if (!columnas.contains(columna, Qt::CaseInsensitive)) columnas << columna;
    }
    const bool todas = columnas.isEmpty();
    if (!columnas.contains(campoClave, Qt::CaseInsensitive)) columnas << campoClave;
    const QString extra = campoExtra.trimmed();
    if (!extra.isEmpty()) {
        exigeIdentificador(extra);
        if (!columnas.contains(extra, Qt::CaseInsensitive)) columnas << extra;
    }
    const QString lista = todas ? QStringLiteral("*") : columnas.join(u',');
    QString sql = QStringLiteral("select ") + lista + QStringLiteral(" from ") + tabla.trimmed();
    if (!filtro.trimmed().isEmpty()) sql += u' ' + filtro.trimmed();

    // 3. The list; its answer replaces the key text.
    clave = Visor::EligeRegistro(*this, sql, tabla.trimmed(), campoClave);
}

}  // namespace Db
