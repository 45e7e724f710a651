/*
 * Loads the company's tables through BaseCruda into hashes that then answer lookups without
 * touching the database. Each row arrives as one string with its columns parted by '|', and is cut
 * up by position, so the order of a SELECT's columns and the indexes below it must change
 * together. Keys are normalised on loading and again on asking, which is what lets typed text
 * match. A full read ends by reading the saved selections, which can also be refreshed alone.
 */
#include "jornada/maestro.h"

#include "jornada/base_cruda.h"

namespace Jornada {

namespace {

QStringList campos(const QString& fila) { return fila.split(u'|'); }

}  // namespace

void Maestro::lee(BaseCruda& base) {
    // Emptied first, as each table below is, so a second read leaves no rows from the one before.
    articulos_.clear();
    for (const QString& f : base.filas(QStringLiteral(
             "SELECT IDARTICULO, DESCRIPCION, TRIM(IDUNIDAD), IFNULL(Costo, 0), IFNULL(cuentacontableC, ''), "
             "IFNULL(USALOTE, 0), IFNULL(USASERIE, 0), UPPER(IFNULL(PROCEDENCIA, '')) FROM V_MA_ARTICULOS"))) {
        const QStringList c = campos(f);
        Articulo a;
        a.codigo = c[0];
        a.descripcion = c[1];
        a.unidad = c[2];
        a.costo = c[3].toDouble();
        a.cuenta = c[4].trimmed();
        a.lote = c[5].toInt() != 0;
        a.serie = c[6].toInt() != 0;
        a.kit = c[7].trimmed() == u"KIT";
        // Only the key is normalised: a stored "   ab1" is found under "AB1" while codigo keeps
        // its blanks.
        articulos_.insert(clave(a.codigo), a);
    }
    equivalencias_.clear();
    // A row "AB1|CJ|12" becomes key "AB1|CJ" with value 12, the same key equivalencia() builds.
    for (const QString& f : base.filas(QStringLiteral(
             "SELECT UPPER(TRIM(IdArticulo)), UPPER(TRIM(IDUNIDAD)), Coeficiente FROM S_TA_EQUIV")))
        equivalencias_.insert(f.section(u'|', 0, 1), f.section(u'|', 2, 2).toDouble());
    formulas_.clear();
    for (const QString& f : base.filas(QStringLiteral(
             "SELECT UPPER(TRIM(IDARTICULO)), UPPER(TRIM(IdArticuloInsumo)), Cantidad FROM V_MA_INSUMOS")))
        formulas_[f.section(u'|', 0, 0)].append({f.section(u'|', 1, 1), f.section(u'|', 2, 2).toDouble()});
    motivos_.clear();
    for (const QString& f :
         base.filas(QStringLiteral("SELECT TRIM(IdMotivoStock), TRIM(IFNULL(CuentaContable, '')) FROM V_TA_MotivoStock")))
        motivos_.insert(f.section(u'|', 0, 0), f.section(u'|', 1, 1));
    tecnicos_.clear();
    for (const QString& f : base.filas(QStringLiteral("SELECT TRIM(IdTecnico), Nombre FROM V_TA_Tecnicos")))
        tecnicos_.insert(f.section(u'|', 0, 0), f.section(u'|', 1, 1));
    depositos_ = base.filas(QStringLiteral("SELECT TRIM(IDDeposito) FROM V_TA_DEPOSITO"));
    ordenes_.clear();
    for (const QString& f : base.filas(QStringLiteral(
             "SELECT UPPER(TC || IDCOMPROBANTE || ' ' || IdComplemento), id, UPPER(TRIM(IdArticulo)), TRIM(IdUnidad), "
             "Cantidad FROM V_MV_CpteInsumos ORDER BY id"))) {
        const QStringList c = campos(f);
        ordenes_[c[0]].append({c[1].toLongLong(), c[2], c[3], c[4].toDouble()});
    }
    depositoDefecto_ = base.valor(QStringLiteral("SELECT TRIM(VALOR) FROM TA_CONFIGURACION WHERE CLAVE = 'DEPOSITODEFAULT'"));
    motivoDefecto_ = base.valor(QStringLiteral("SELECT TRIM(VALOR) FROM TA_CONFIGURACION WHERE CLAVE = 'MOTIVOSTOCKDEFAULT'"));
    leeSelecciones(base);
}

void Maestro::leeSelecciones(BaseCruda& base) {
    selecciones.clear();
    nombresSeleccion.clear();
    for (const QString& f : base.filas(QStringLiteral(
             "SELECT c.nombre, UPPER(TRIM(d.IdArticulo)), d.Cantidad, TRIM(d.IdUnidad) FROM V_CPTES_MODELO_CAB c "
             "LEFT JOIN V_CPTES_MODELO_DET d ON d.IdCpteModelo = c.IdCpteModelo WHERE c.TCDefault = '@@@@' ORDER BY "
             "c.IdCpteModelo, d.rowid"))) {
        const QStringList c = campos(f);
        nombresSeleccion.insert(c[0].trimmed().toCaseFolded(), c[0].trimmed());
        // operator[] makes the entry even when the LEFT JOIN brought no article, so a selection
        // without lines is still listed, with an empty list.
        QList<LineaSeleccion>& lineas = selecciones[c[0].trimmed().toCaseFolded()];
        if (!c[1].isEmpty()) lineas.append({c[1], c[2].toDouble(), c[3]});
    }
}

// The pointer looks into articulos_, so it must not be kept across another lee().
const Articulo* Maestro::articulo(const QString& codigo) const {
    const auto it = articulos_.constFind(clave(codigo));
    return it == articulos_.constEnd() ? nullptr : &*it;
}

double Maestro::equivalencia(const QString& articulo, const QString& unidad) const {
    const Articulo* a = this->articulo(articulo);
    // The article's own unit counts as 1 before the table is consulted, so it needs no row there.
    if (a && unidad.trimmed().compare(a->unidad, Qt::CaseInsensitive) == 0) return 1;
    return equivalencias_.value(clave(articulo) + u'|' + unidad.trimmed().toUpper());
}

}  // namespace Jornada
