#include "common/programas_suite.h"

#include "common/nombre_programa.h"

namespace ModGlobal {

namespace {
QString& nombreFijado() {
    static QString nombre;
    return nombre;
}
}  // namespace

QStringList ProgramasMaestroArticulos() { return {QStringLiteral("Articulos"), QStringLiteral("MaestroArticulos")}; }

QStringList ProgramasFacturacion() {
    return {QStringLiteral("Facturacion"), QStringLiteral("Ventas"), QStringLiteral("PuntoDeVenta"),
            QStringLiteral("Mostrador")};
}

QStringList ProgramasSinDefinicionesConsulta() {
    return {QStringLiteral("Consultas"), QStringLiteral("Tablero"), QStringLiteral("Informes")};
}

QString ProgramaEnCurso() {
    if (!nombreFijado().isEmpty()) return nombreFijado();
    return NombreEjecutable();
}

void setProgramaEnCurso(const QString& nombre) { nombreFijado() = nombre; }

bool EsProgramaDe(const QStringList& programas) {
    const QString nombre = ProgramaEnCurso();
    return !nombre.isEmpty() && programas.contains(nombre, Qt::CaseInsensitive);
}

}  // namespace ModGlobal
