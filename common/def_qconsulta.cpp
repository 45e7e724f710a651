/*
 * Runs a table look-up from the choice of columns to the picked key. The name parameters carry
 * data both ways: EligeColumnas rewrites them, the statement is built from the result, and
 * CampoClave goes in as a column name and comes out as the picked value. Both ways of showing the
 * list use the one viewer object, which is told the key column before it is shown.
 */
#include "common/def_qconsulta.h"

#include <QFileInfo>

#include "common/carpeta_programa.h"
#include "common/globals_visor.h"
#include "common/programas_suite.h"
#include "common/utilidades.h"
#include "platform/texto.h"

namespace Def_QConsulta {

namespace {

// A plain file at the path; hidden files do not count.
bool hayDefiniciones(const QString& ruta) {
    const QFileInfo info(ruta);
    return info.exists() && info.isFile() && !info.isHidden();
}

}  // namespace

QString RutaArchivoConsultas() {
    return Utilidades::AgregaBarra(ModGlobal::CarpetaPrograma()) + QStringLiteral("consultas.qvt");
}

void ConsultaTabla(QString& Tabla, QString& CampoDescripcion, QString& CampoClave, QString& CampoExtra,
                   bool MostrarSiempre, const QString& Where) {
    // 1. The columns.
    EligeColumnas(Tabla, CampoDescripcion, CampoClave, CampoExtra);

    // 2. The definitions file.
    const QString ruta = RutaArchivoConsultas();
    Visor::VisorConsultas& visor = gVisorConsultas();

    // 3. The list.
    if (hayDefiniciones(ruta) && !ModGlobal::EsProgramaDe(ModGlobal::ProgramasSinDefinicionesConsulta())) {
        // EligeColumnas has no rule for these two names, so without this the caller's key column
        // would stand.
        if (Tabla.compare(QStringLiteral("VT_CLIENTES"), Qt::CaseInsensitive) == 0 ||
            Tabla.compare(QStringLiteral("VT_PROVEEDORES"), Qt::CaseInsensitive) == 0)
            CampoClave = QStringLiteral("CODIGO");
        const QString sentencia = SentenciaConsulta(Tabla, CampoDescripcion, CampoClave, Where);
        visor.setCampoClave(CampoClave);
        visor.Muestra(Tabla, nullptr, QString(), QString(), Where, sentencia, 0, QString());
    } else {
        // Leaves before the last step, so CampoClave still holds a column name here, not a picked
        // key.
        if (!MostrarSiempre) return;
        // A blank description would give "select ,CODIGO from", which is no valid statement.
        if (Texto::Recorta(CampoDescripcion).isEmpty()) CampoDescripcion = QStringLiteral(" * ");
        visor.setCampoClave(CampoClave);
        visor.Muestra(SentenciaConsulta(Tabla, CampoDescripcion, CampoClave, Where), nullptr, QString(), QString(),
                      QString(), QString(), 0, QString());
    }

    // 4. The picked key.
    CampoClave = visor.Seleccion().isEmpty() ? QString() : visor.Seleccion();
}

}  // namespace Def_QConsulta
