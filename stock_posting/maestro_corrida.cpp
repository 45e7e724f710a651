#include <QStringBuilder>

#include "common/globals.h"
#include "common/utilidades.h"
#include "platform/ui/flex_grid.h"
#include "stock_posting/corrida_stock.h"
#include "stock_posting/literales_stock.h"

// The article master rows a posting run needs, read for the whole grid in a
// few statements instead of one per movement row. Only plain ASCII codes are
// kept: for them the database's text comparison is exactly "without case and
// trailing blanks", so the key here finds the row the engine would find.
// Any other code (and a code the read did not return) is left to the
// caller's own look-up.

using namespace LiteralesStock;

void CorridaStock::leeMaestro() {
    QList<QString> codigos;
    codigos.reserve(grilla.Rows());
    QList<QString> clavesFila;
    clavesFila.reserve(grilla.Rows());
    QSet<QString> claves;
    claves.reserve(grilla.Rows());
    QList<QString> celdas;
    celdas.reserve(grilla.Rows());
    for (int r = 1; r < grilla.Rows(); ++r) {
        celdas.append(grilla.textoCelda(r, 0));
        codigos.append(ajusta(celdas.last(), 25));
        clavesFila.append(ModGlobal::ClaveCodigoAscii(codigos.last()));
        if (!clavesFila.last().isEmpty()) claves.insert(clavesFila.last());
    }
    // The save's check has just read them.
    if (const QHash<QString, ArticuloCorrida>* leidas = Stock::MaestroDeGrabacion::Filas(claves)) {
        maestro = *leidas;
    } else {
        QHash<QString, ArticuloCorrida> leidos;
        leidos.reserve(codigos.size());
        ModGlobal::LeePorCodigos(codigos,
                                 QStringLiteral("SELECT a.IDARTICULO, ") + Stock::ColumnasMaestroCorrida() +
                                     QStringLiteral(" FROM V_MA_ARTICULOS a WHERE a.IDARTICULO "),
                                 [&](Db::Recordset& rs, const QString& clave) {
                                     leidos.insert(clave, Stock::ArticuloCorridaDeFila(rs, 1));
                                 });
        // Kept only once every read succeeded: a failed read raises, and a
        // repeated step reads again.
        maestro = std::move(leidos);
    }
    maestroLeido = true;
    // Each grid row's article, found here once: the rows look it up by
    // their row (maestro is not changed again in the run, so the rows stay
    // where they are).
    maestroFila.resize(grilla.Rows());
    for (int r = 1; r < grilla.Rows(); ++r) {
        const QString& clave = clavesFila[r - 1];
        const auto it = clave.isEmpty() ? maestro.constEnd() : maestro.constFind(clave);
        maestroFila[r] = {codigos[r - 1], it == maestro.constEnd() ? nullptr : &*it, !clave.isEmpty(), celdas[r - 1]};
    }
}

const ArticuloCorrida* CorridaStock::articuloDelMaestro(const QString& codigo) {
    if (!maestroLeido) leeMaestro();
    const QString clave = ModGlobal::ClaveCodigoAscii(codigo);
    if (clave.isEmpty()) return nullptr;
    auto it = maestro.constFind(clave);
    return it == maestro.constEnd() ? nullptr : &*it;
}

const ArticuloCorrida* CorridaStock::articuloDeFila(int fila, const QString& codigo) {
    if (!maestroLeido) leeMaestro();
    if (fila > 0 && fila < maestroFila.size()) {
        const MaestroDeFila& m = maestroFila[fila];
        if (m.clave && m.codigo == codigo) return m.articulo;
    }
    return articuloDelMaestro(codigo);
}

const CorridaStock::MaestroDeFila* CorridaStock::maestroDeFila(int fila) {
    if (!maestroLeido) leeMaestro();
    if (fila <= 0 || fila >= maestroFila.size()) return nullptr;
    const MaestroDeFila& m = maestroFila[fila];
    if (!m.clave || grilla.textoCelda(fila, 0) != m.celda) return nullptr;
    return &m;
}

QString CorridaStock::codigo4(const QString& de) {
    for (const Ajustado& a : std::as_const(ajustados))
        if (a.de == de) return a.hecho;
    QString hecho = Utilidades::FormateaCodigo(de, 4);
    // A run with many units keeps the first few: the rest are fitted each time.
    if (ajustados.size() < ajustados.capacity()) ajustados.append({de, hecho});
    return hecho;
}
