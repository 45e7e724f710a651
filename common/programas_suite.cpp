/*
 * Tells which program of the suite is running and what follows from it, by comparing names with
 * fixed lists. ProgramaEnCurso settles the name, a pinned text first and the executable's name
 * otherwise, and EsProgramaDe relies on that choice. The pinned name is the one piece of state;
 * the lists are built anew at each call.
 */
#include "common/programas_suite.h"

#include <utility>

#include "common/nombre_programa.h"

namespace ModGlobal {

namespace {
QString& nombreFijado() {
    // Built at first use, so the order in which other globals start does not matter.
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

QString NombreComunPrograma(const QString& nombre) {
    static const std::pair<const char*, const char*> variantes[] = {
        {"FacturacionA", "Facturacion"},
        {"FacturacionB", "Facturacion"},
        {"FacturacionElectronica", "Facturacion"},
        {"VentasMostrador", "Ventas"},
        {"VentasRemotas", "Ventas"},
        {"PuntoDeVenta2", "PuntoDeVenta"},
        {"PuntoDeVentaTactil", "PuntoDeVenta"},
        {"MaestroArticulosLite", "MaestroArticulos"},
        {"InformesWeb", "Informes"},
    };
    // The whole name must match, not its beginning: "ventasremotas" gives "Ventas", while
    // "VentasRemotas2" comes back unchanged. One pass is enough, since no common name is itself a
    // variant.
    for (const auto& [variante, comun] : variantes)
        if (nombre.compare(QLatin1String(variante), Qt::CaseInsensitive) == 0) return QString::fromLatin1(comun);
    return nombre;
}

QStringList ProgramasSinTarea() {
    return {QStringLiteral("Tablero"),      QStringLiteral("Consultas"), QStringLiteral("Actualizador"),
            QStringLiteral("Instalador"),   QStringLiteral("Monitor"),   QStringLiteral("Sincronizador"),
            QStringLiteral("Servicio"),     QStringLiteral("Etiquetas"), QStringLiteral("Balanza"),
            QStringLiteral("RelojControl"), QStringLiteral("Importador")};
}

QString ProgramaRespaldo() { return QStringLiteral("Respaldo"); }

QString ProgramaEnCurso() {
    if (!nombreFijado().isEmpty()) return nombreFijado();
    return NombreEjecutable();
}

void setProgramaEnCurso(const QString& nombre) { nombreFijado() = nombre; }

bool EsProgramaDe(const QStringList& programas) {
    const QString nombre = ProgramaEnCurso();
    // An empty name belongs to no list, even one holding an empty text.
    return !nombre.isEmpty() && programas.contains(nombre, Qt::CaseInsensitive);
}

}  // namespace ModGlobal
