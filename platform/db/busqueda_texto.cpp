#include "platform/db/busqueda_texto.h"

#include <sqlite3.h>

#include <QHash>
#include <algorithm>
#include <vector>

#include "platform/db/conexion_bd.h"
#include "platform/db/schema_setup.h"
#include "platform/db/stored_rows.h"

namespace Db::BusquedaTexto {

namespace {

const char* const kIndice = "V_MA_ARTICULOS_TEXTO_IDX";
// The index of the folded texts' codes, as the engine names the one the
// script's UNIQUE makes.
const char* const kIndiceDeCodigos = "sqlite_autoindex_V_MA_ARTICULOS_TEXTO_1";
const char* const kPrefijo = "p_";

bool ejecuta(sqlite3* db, const QByteArray& sql) {
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

struct Columna {
    QString nombre;  // as the table spells it
    QString tipo;    // as declared
};

// The columns of a table, by upper-case name.
QHash<QString, Columna> columnasDe(sqlite3* db, const char* tabla) {
    QHash<QString, Columna> columnas;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?1)", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, tabla, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            Columna c{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))};
            columnas.insert(c.nombre.toUpper(), c);
        }
    }
    sqlite3_finalize(st);
    return columnas;
}

// The first value of a statement as a whole number; -1 when it fails.
qint64 entero(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    qint64 valor = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        valor = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return valor;
}

// The characters a number, a date or a flag can show (numbers as
// 1,5 / -2.5E+20, dates as 31/12/2024 23:59:00): a text with none other
// than these may be shown by a column the index does not hold.
const QString kDeNumeros = QStringLiteral("0123456789 :./,+-eE");

// The candidates the index is asked to list at most.
constexpr int kCandidatos = 20000;

}  // namespace

bool alDia(sqlite3* db, const QString& root) {
    QByteArray script;
    if (!LeeScript(root, kScript, &script)) return false;
    // Every table and trigger of the script, stored as the script has it.
    for (const QString& sentencia : SentenciasDeScript(script)) {
        if (!sentencia.startsWith(QStringLiteral("CREATE "))) continue;
        sqlite3_stmt* st = nullptr;
        bool igual = false;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM main.sqlite_master WHERE sql = ?1", -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray texto = sentencia.toUtf8();
            sqlite3_bind_text(st, 1, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
            igual = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
        if (!igual) return false;
    }
    return true;
}

bool crea(sqlite3* db, const QString& root) {
    QByteArray script;
    if (!LeeScript(root, kScript, &script)) return false;
    if (!tieneMaestro(db)) return false;
    if (!ejecuta(db, "SAVEPOINT fm_indice_texto")) return false;
    if (!ejecuta(db, script)) {
        ejecuta(db, "ROLLBACK TO fm_indice_texto");
        ejecuta(db, "RELEASE fm_indice_texto");
        return false;
    }
    return ejecuta(db, "RELEASE fm_indice_texto");
}

int indexaNotados(sqlite3* db, int porVez) {
    // The noted codes of this pass, the same in each statement: nothing else
    // writes the notes inside the transaction. The file's statistics may
    // come from before the index was built (an import that ends with
    // ANALYZE counts the folded texts as the few of then): the folded texts
    // are read by their code's index, which the engine would otherwise pass
    // over for reading all of them at every pass of the build, and the
    // master's rows are looked up from the codes.
    const QByteArray lote = "(SELECT IDARTICULO FROM V_MA_ARTICULOS_TEXTO_PEND ORDER BY IDARTICULO LIMIT " +
                            QByteArray::number(porVez) + ')';
    const QByteArray porCodigo =
        " FROM V_MA_ARTICULOS_TEXTO INDEXED BY " + QByteArray(kIndiceDeCodigos) + " WHERE IDARTICULO IN " + lote;
    QByteArray columnas, plegadas;
    // The index's columns in their order, each the fold of the master's column.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return -1;
    }
    sqlite3_bind_text(st, 1, kIndice, -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QByteArray nombre(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        columnas += ", " + nombre;
        plegadas += ", fm_plegado(a." + nombre.mid(int(qstrlen(kPrefijo))) + ')';
    }
    sqlite3_finalize(st);
    if (columnas.isEmpty()) return -1;

    const qint64 notados = entero(
        db, "SELECT count(*) FROM (SELECT 1 FROM V_MA_ARTICULOS_TEXTO_PEND LIMIT " + QByteArray::number(porVez) + ')');
    if (notados <= 0) return int(notados);
    const QByteArray pasos[] = {
        // The entries of the noted codes leave the index with the texts they were indexed by.
        "INSERT INTO V_MA_ARTICULOS_TEXTO_IDX (V_MA_ARTICULOS_TEXTO_IDX, rowid" + columnas + ") SELECT 'delete', fila" +
            columnas + porCodigo,
        "DELETE" + porCodigo,
        // The articles under those codes come in as they stand now.
        "INSERT INTO V_MA_ARTICULOS_TEXTO (IDARTICULO" + columnas + ") SELECT a.IDARTICULO" + plegadas + " FROM " +
            lote + " AS l CROSS JOIN V_MA_ARTICULOS AS a ON a.IDARTICULO = l.IDARTICULO",
        "INSERT INTO V_MA_ARTICULOS_TEXTO_IDX (rowid" + columnas + ") SELECT fila" + columnas + porCodigo,
        "DELETE FROM V_MA_ARTICULOS_TEXTO_PEND WHERE IDARTICULO IN " + lote,
    };
    for (const QByteArray& paso : pasos)
        if (!ejecuta(db, paso)) return -1;
    return int(notados);
}

bool hayNotados(sqlite3* db) { return entero(db, "SELECT EXISTS (SELECT 1 FROM V_MA_ARTICULOS_TEXTO_PEND)") == 1; }

bool demasiadosNotados(sqlite3* db) {
    return entero(db, "SELECT count(*) FROM (SELECT 1 FROM V_MA_ARTICULOS_TEXTO_PEND LIMIT " +
                          QByteArray::number(kCandidatos) + ')') >= kCandidatos;
}

bool tieneMaestro(sqlite3* db) {
    return entero(db, "SELECT count(*) FROM main.sqlite_master WHERE type = 'table' AND name = 'V_MA_ARTICULOS'") == 1;
}

QByteArray identificador(const QString& nombre) {
    return '"' + QString(nombre).replace(u'"', QStringLiteral("\"\"")).toUtf8() + '"';
}

namespace {

// What the index is asked for a search: the query of its columns, and the
// conditions of the master's other columns.
struct Pregunta {
    QString consulta;  // empty when no column of the index is searched
    QStringList otras;
};

// The rows of the folded texts that the index matches with `consulta`, in
// their order, into `filas` (when given), while they are fewer than
// `maximo`. False when they are not, and as soon as the matches read so far
// show there would be more than twice that many: counted to the end, a text
// that one article in ten holds would cost as much as reading the master for
// it, which finds its first rows at once. The matches of the first stretch
// of rows (a sixty-fourth of them) are read before that is judged. False
// too once one of the stretches that the read `l` begins with holds as many
// matches as it looks for, and when a statement fails.
bool coincidencias(sqlite3* db, const QString& consulta, qint64 maximo, const Lectura& l, std::vector<qint64>* filas) {
    std::vector<qint64> propias;
    if (!filas) filas = &propias;
    filas->clear();
    sqlite3_stmt* st = nullptr;
    qint64 desde = 0, hasta = -1;
    if (sqlite3_prepare_v2(db,
                           "SELECT (SELECT min(fila) FROM V_MA_ARTICULOS_TEXTO), (SELECT max(fila) FROM "
                           "V_MA_ARTICULOS_TEXTO)",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
        desde = sqlite3_column_int64(st, 0);
        hasta = sqlite3_column_int64(st, 1);
    }
    sqlite3_finalize(st);
    st = nullptr;
    const double todas = double(hasta) - double(desde) + 1;
    const QByteArray sql =
        QByteArray("SELECT rowid FROM ") + kIndice + " WHERE " + kIndice + " MATCH ?1 ORDER BY rowid";
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    bool pocas = rc == SQLITE_OK;
    if (pocas) {
        const QByteArray texto = consulta.toUtf8();
        sqlite3_bind_text(st, 1, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
        int tramo = -1, enTramo = 0;  // the read's stretch of the last match, and its matches
        while (pocas && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            const qint64 fila = sqlite3_column_int64(st, 0);
            filas->push_back(fila);
            const double leidas = double(fila) - double(desde) + 1;
            const double cuantas = double(filas->size());
            pocas = qint64(filas->size()) < maximo && (leidas * 64 < todas || cuantas * todas < 2.0 * maximo * leidas);
            // A match outside the rows counted (an entry the index kept of
            // a folded text deleted by hand) counts as past those stretches.
            int suyo = l.aLaVez;
            if (leidas >= 1 && leidas <= todas) suyo = int((leidas - 1) * l.tramos / todas);
            enTramo = suyo == tramo ? enTramo + 1 : 1;
            tramo = suyo;
            pocas = pocas && !(tramo < l.aLaVez && enTramo >= l.porTramo);
        }
        pocas = pocas && rc == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    return pocas;
}

// The question for the index, or false where it cannot answer (a column it
// does not hold, a text that fewer than three characters or a number could
// show) or where it would list more than kCandidatos candidates, among them
// the articles still noted, or where `l` would find them sooner (see
// coincidencias). With `filas` the rows of the folded texts it matches.
bool pregunta(sqlite3* db, const QStringList& columnas, const QString& plegado, Pregunta* p,
              const Lectura& l = Lectura(), std::vector<qint64>* filas = nullptr) {
    // The index holds every three characters: a shorter text is never found in it.
    if (plegado.toUcs4().size() < 3) return false;
    const QHash<QString, Columna> maestro = columnasDe(db, "V_MA_ARTICULOS");
    const QHash<QString, Columna> indice = columnasDe(db, kIndice);
    if (maestro.isEmpty() || indice.isEmpty()) return false;
    bool soloNumeros = true;
    for (QChar c : plegado)
        if (!kDeNumeros.contains(c)) soloNumeros = false;
    // A flag is shown as "Sí" or "No".
    const bool esBandera = QStringLiteral("si").contains(plegado) || QStringLiteral("no").contains(plegado);

    QStringList filtro;  // the index's columns the text is looked for in
    for (const QString& columna : columnas) {
        const QString nombre = columna.toUpper();
        if (!maestro.contains(nombre)) return false;
        const Kind tipo = kindOf(maestro.value(nombre).tipo);
        if (tipo == Kind::Text) {
            const QString enIndice = QString::fromLatin1(kPrefijo).toUpper() + nombre;
            if (!indice.contains(enIndice)) return false;
            filtro << indice.value(enIndice).nombre;
            continue;
        }
        // A number, a date or a flag shows only the characters above (a flag
        // "Sí" or "No") whatever it holds, unless it holds a text or bytes,
        // which are shown as stored.
        if (soloNumeros || (tipo == Kind::Bool && esBandera)) return false;
        const QString c = QString::fromUtf8(identificador(maestro.value(nombre).nombre));
        p->otras << QStringLiteral("typeof(%1) = 'blob' OR %1 GLOB '*[^0-9 :./,+eE-]*'").arg(c);
    }
    if (filtro.isEmpty()) return !p->otras.isEmpty();
    p->consulta = u'{' + filtro.join(u' ') + QStringLiteral("} : \"") +
                  QString(plegado).replace(u'"', QStringLiteral("\"\"")) + u'"';

    // Articles still noted count as candidates, so a large import, or a
    // master whose index is still being built, is read as without the
    // index; they are counted first, as the index is not asked then. Past
    // kCandidatos candidates the caller compares the rows itself.
    const qint64 notados = entero(db, "SELECT count(*) FROM (SELECT 1 FROM V_MA_ARTICULOS_TEXTO_PEND LIMIT " +
                                          QByteArray::number(kCandidatos) + ')');
    if (notados < 0 || notados >= kCandidatos) return false;
    return coincidencias(db, p->consulta, kCandidatos - notados, l, filas);
}

// The master's rows of the articles still noted (Null for a code no longer
// in the master). Each lookup by a code is a query of one table by its
// unique key, which the engine plans without its statistics.
const char* const kFilasNotadas =
    "SELECT (SELECT a.rowid FROM V_MA_ARTICULOS AS a WHERE a.IDARTICULO = p.IDARTICULO) FROM "
    "V_MA_ARTICULOS_TEXTO_PEND AS p";

// The row numbers of the master, in a condition as it stands in the FROM of
// the list's query.
QString filaDelMaestro(bool enOrdenDeFilas) {
    return QStringLiteral("V_MA_ARTICULOS.rowid") + (enOrdenDeFilas ? QString() : QStringLiteral(" + 0"));
}

}  // namespace

QString filasCandidatas(const QString& pregunta) {
    return QStringLiteral(
               "SELECT (SELECT a.rowid FROM V_MA_ARTICULOS AS a WHERE a.IDARTICULO = (SELECT t.IDARTICULO FROM "
               "V_MA_ARTICULOS_TEXTO AS t WHERE t.fila = i.rowid)) FROM V_MA_ARTICULOS_TEXTO_IDX AS i WHERE "
               "i.V_MA_ARTICULOS_TEXTO_IDX MATCH %1 UNION ALL %2")
        .arg(pregunta, QString::fromLatin1(kFilasNotadas));
}

QString condicion(sqlite3* db, const QStringList& columnas, const QString& plegado, bool enOrdenDeFilas) {
    Pregunta p;
    if (!pregunta(db, columnas, plegado, &p)) return QString();
    QStringList partes;
    if (!p.consulta.isEmpty())
        // The candidates' rows, found again on every run. A list of row
        // numbers is read in their order; elsewhere "+ 0" keeps it from
        // choosing the rows, and each row the query reads is checked
        // against it.
        partes << filaDelMaestro(enOrdenDeFilas && p.otras.isEmpty()) + QStringLiteral(" IN (") +
                      filasCandidatas(ConexionBD::FormateaLiteral(p.consulta, QStringLiteral("'"))) + u')';
    partes += p.otras;
    return u'(' + partes.join(QStringLiteral(" OR ")) + u')';
}

bool candidatas(sqlite3* db, const QStringList& columnas, const QString& plegado, const Lectura& l, Candidatas* c) {
    Pregunta p;
    c->textos.clear();
    if (!pregunta(db, columnas, plegado, &p, l, &c->textos)) return false;
    c->delIndice = !p.consulta.isEmpty();
    c->otras = p.otras;
    return true;
}

bool filasDeTextos(sqlite3* db, const qint64* textos, size_t cuantos, std::vector<qint64>* filas) {
    // Each folded text by its row number, and its article by its code: one
    // query of one table each, which the engine plans by its key whatever
    // the file's statistics say.
    sqlite3_stmt* texto = nullptr;
    sqlite3_stmt* articulo = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT IDARTICULO FROM V_MA_ARTICULOS_TEXTO WHERE fila = ?1", -1, &texto,
                                 nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, "SELECT rowid FROM V_MA_ARTICULOS WHERE IDARTICULO = ?1", -1, &articulo,
                                 nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < cuantos; ++i) {
        sqlite3_bind_int64(texto, 1, textos[i]);
        int rc = sqlite3_step(texto);
        if (rc == SQLITE_ROW) {
            sqlite3_bind_value(articulo, 1, sqlite3_column_value(texto, 0));
            rc = sqlite3_step(articulo);
            if (rc == SQLITE_ROW) filas->push_back(sqlite3_column_int64(articulo, 0));
            ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
            sqlite3_reset(articulo);
        } else {
            ok = rc == SQLITE_DONE;
        }
        sqlite3_reset(texto);
    }
    sqlite3_finalize(texto);
    sqlite3_finalize(articulo);
    return ok;
}

bool filasNotadas(sqlite3* db, std::vector<qint64>* filas) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, kFilasNotadas, -1, &st, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (sqlite3_column_type(st, 0) != SQLITE_NULL) filas->push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

QString condicionDeFilas(std::vector<qint64> filas, const QStringList& otras, bool delIndice, bool enOrdenDeFilas) {
    QStringList partes;
    if (delIndice) {
        std::sort(filas.begin(), filas.end());
        filas.erase(std::unique(filas.begin(), filas.end()), filas.end());
        QString numeros;
        numeros.reserve(qsizetype(filas.size()) * 8);
        for (qint64 f : filas) {
            if (!numeros.isEmpty()) numeros += u',';
            numeros += QString::number(f);
        }
        partes << filaDelMaestro(enOrdenDeFilas && otras.isEmpty()) + QStringLiteral(" IN (") + numeros + u')';
    }
    partes += otras;
    return u'(' + partes.join(QStringLiteral(" OR ")) + u')';
}

}  // namespace Db::BusquedaTexto
