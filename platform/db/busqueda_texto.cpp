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
    // writes the notes inside the transaction.
    const QByteArray lote = "(SELECT IDARTICULO FROM V_MA_ARTICULOS_TEXTO_PEND ORDER BY IDARTICULO LIMIT " +
                            QByteArray::number(porVez) + ')';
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
            columnas + " FROM V_MA_ARTICULOS_TEXTO WHERE IDARTICULO IN " + lote,
        "DELETE FROM V_MA_ARTICULOS_TEXTO WHERE IDARTICULO IN " + lote,
        // The articles under those codes come in as they stand now.
        "INSERT INTO V_MA_ARTICULOS_TEXTO (IDARTICULO" + columnas + ") SELECT a.IDARTICULO" + plegadas +
            " FROM V_MA_ARTICULOS AS a WHERE a.IDARTICULO IN " + lote,
        "INSERT INTO V_MA_ARTICULOS_TEXTO_IDX (rowid" + columnas + ") SELECT fila" + columnas +
            " FROM V_MA_ARTICULOS_TEXTO WHERE IDARTICULO IN " + lote,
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

// The question for the index, or false where it cannot answer (a column it
// does not hold, a text that fewer than three characters or a number could
// show) or where it would list more than kCandidatos candidates, among them
// the articles still noted.
bool pregunta(sqlite3* db, const QStringList& columnas, const QString& plegado, Pregunta* p) {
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
    // index; they are counted first, as the index is not asked then. The
    // index lists every candidate before the first row is read, in some
    // tens of milliseconds for kCandidatos of them; past that many the
    // caller compares the rows itself.
    const qint64 notados = entero(db, "SELECT count(*) FROM (SELECT 1 FROM V_MA_ARTICULOS_TEXTO_PEND LIMIT " +
                                          QByteArray::number(kCandidatos) + ')');
    if (notados < 0 || notados >= kCandidatos) return false;
    sqlite3_stmt* st = nullptr;
    qint64 todos = -1;
    const QByteArray sql =
        QByteArray("SELECT count(*) FROM (SELECT 1 FROM ") + kIndice + " WHERE " + kIndice + " MATCH ?1 LIMIT ?2)";
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK) {
        const QByteArray texto = p->consulta.toUtf8();
        sqlite3_bind_text(st, 1, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, kCandidatos - notados);
        if (sqlite3_step(st) == SQLITE_ROW) todos = sqlite3_column_int64(st, 0) + notados;
    }
    sqlite3_finalize(st);
    return todos >= 0 && todos < kCandidatos;
}

// The row numbers of the master, in a condition as it stands in the FROM of
// the list's query.
QString filaDelMaestro(bool enOrdenDeFilas) {
    return QStringLiteral("V_MA_ARTICULOS.rowid") + (enOrdenDeFilas ? QString() : QStringLiteral(" + 0"));
}

}  // namespace

QString condicion(sqlite3* db, const QStringList& columnas, const QString& plegado, bool enOrdenDeFilas) {
    Pregunta p;
    if (!pregunta(db, columnas, plegado, &p)) return QString();
    QStringList partes;
    if (!p.consulta.isEmpty())
        // The candidates' codes give their rows, found again on every run. A
        // list of row numbers is read in their order; elsewhere "+ 0" keeps
        // it from choosing the rows, and each row the query reads is checked
        // against it.
        partes << filaDelMaestro(enOrdenDeFilas && p.otras.isEmpty()) +
                      QStringLiteral(
                          " IN (SELECT a.rowid FROM V_MA_ARTICULOS AS a WHERE a.IDARTICULO IN "
                          "(SELECT t.IDARTICULO FROM V_MA_ARTICULOS_TEXTO AS t WHERE t.fila IN (SELECT rowid FROM "
                          "V_MA_ARTICULOS_TEXTO_IDX WHERE V_MA_ARTICULOS_TEXTO_IDX MATCH %1) UNION ALL SELECT "
                          "IDARTICULO FROM V_MA_ARTICULOS_TEXTO_PEND))")
                          .arg(ConexionBD::FormateaLiteral(p.consulta, QStringLiteral("'")));
    partes += p.otras;
    return u'(' + partes.join(QStringLiteral(" OR ")) + u')';
}

QString candidatas(sqlite3* db, const QStringList& columnas, const QString& plegado, bool enOrdenDeFilas) {
    Pregunta p;
    if (!pregunta(db, columnas, plegado, &p)) return QString();
    QStringList partes;
    if (!p.consulta.isEmpty()) {
        // The candidates' rows, read here once, in one read transaction, so
        // that the list's query goes straight to them.
        sqlite3_stmt* st = nullptr;
        const char* sql =
            "SELECT a.rowid FROM V_MA_ARTICULOS AS a WHERE a.IDARTICULO IN (SELECT t.IDARTICULO FROM "
            "V_MA_ARTICULOS_TEXTO AS t WHERE t.fila IN (SELECT rowid FROM V_MA_ARTICULOS_TEXTO_IDX WHERE "
            "V_MA_ARTICULOS_TEXTO_IDX MATCH ?1) UNION ALL SELECT IDARTICULO FROM V_MA_ARTICULOS_TEXTO_PEND)";
        std::vector<qint64> filas;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray texto = p.consulta.toUtf8();
            sqlite3_bind_text(st, 1, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) filas.push_back(sqlite3_column_int64(st, 0));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return QString();
        std::sort(filas.begin(), filas.end());
        filas.erase(std::unique(filas.begin(), filas.end()), filas.end());
        QString numeros;
        numeros.reserve(qsizetype(filas.size()) * 8);
        for (qint64 f : filas) {
            if (!numeros.isEmpty()) numeros += u',';
            numeros += QString::number(f);
        }
        partes << filaDelMaestro(enOrdenDeFilas && p.otras.isEmpty()) + QStringLiteral(" IN (") + numeros + u')';
    }
    partes += p.otras;
    return u'(' + partes.join(QStringLiteral(" OR ")) + u')';
}

}  // namespace Db::BusquedaTexto
