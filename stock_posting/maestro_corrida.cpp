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

namespace {

// The engine's text comparison for an ASCII code: case and trailing blanks
// ignored. Empty when the code is not plain ASCII or is the word NULL (which
// the callers' literals treat differently).
QString claveAscii(const QString& codigo) {
    QString t = codigo;
    while (!t.isEmpty() && t.back() == u' ') t.chop(1);
    for (QChar ch : t)
        if (ch.unicode() > 0x7E || ch.unicode() < 0x20) return QString();
    t = t.toLower();
    if (t.trimmed() == u"null") return QString();
    return t;
}

constexpr int kCodigosPorLectura = 250;

}  // namespace

void CorridaStock::leeMaestro() {
    QList<QString> codigos;
    QSet<QString> vistos;
    for (int r = 1; r < grilla.Rows(); ++r) {
        const QString codigo = ajusta(grilla.TextMatrix(r, 0), 25);
        const QString clave = claveAscii(codigo);
        if (clave.isEmpty() || vistos.contains(clave)) continue;
        vistos.insert(clave);
        codigos.append(codigo);
    }
    QHash<QString, ArticuloCorrida> leidos;
    for (qsizetype desde = 0; desde < codigos.size(); desde += kCodigosPorLectura) {
        QString lista;
        const qsizetype hasta = std::min(codigos.size(), desde + kCodigosPorLectura);
        for (qsizetype i = desde; i < hasta; ++i) {
            if (i > desde) lista += u',';
            lista += ModGlobal::LiteralTexto(codigos[i]);
        }
        Db::RecordsetPtr rs;
        gConexion().AbreRecordset(
            QStringLiteral("SELECT a.IDARTICULO, a.CUENTAPROVEEDOR, a.Costo, a.PROCEDENCIA, CASE WHEN EXISTS (SELECT 1 "
                           "FROM V_MA_INSUMOS i WHERE i.IDARTICULO = a.IDARTICULO) THEN 1 ELSE 0 END AS TIENE_INSUMOS "
                           "FROM V_MA_ARTICULOS a WHERE a.IDARTICULO IN (") %
                lista % u')',
            rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString clave = claveAscii(Utilidades::ValorCampoTexto(rs->Fields(0)));
            if (clave.isEmpty()) continue;
            ArticuloCorrida art;
            art.cuentaProveedor = Utilidades::ValorCampoTexto(rs->Fields(1)).trimmed();
            art.costo = Utilidades::ValorNumerico(Utilidades::ValorCampoTexto(rs->Fields(2)));
            art.procedencia = Utilidades::ValorCampoTexto(rs->Fields(3)).trimmed();
            art.tieneInsumos = rs->Fields(4).toInt() == 1;
            leidos.insert(clave, art);
        }
        gConexion().CierraRecordset(rs);
    }
    // Kept only once every read succeeded: a failed read raises, and a
    // repeated step reads again.
    maestro = std::move(leidos);
    maestroLeido = true;
}

const ArticuloCorrida* CorridaStock::articuloDelMaestro(const QString& codigo) {
    if (!maestroLeido) leeMaestro();
    const QString clave = claveAscii(codigo);
    if (clave.isEmpty()) return nullptr;
    auto it = maestro.constFind(clave);
    return it == maestro.constEnd() ? nullptr : &*it;
}
