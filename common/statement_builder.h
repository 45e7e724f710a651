#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

#include "platform/db/valor_sql.h"

namespace Db {
class Recordset;
struct SentenciaConValores;
}  // namespace Db

// Building INSERT and UPDATE statements from a list of column/value pairs, and
// the small SQL text helpers around it.
namespace ModGlobal {

// One pending column: its name and its value as the database class's
// literal routine made it (a text, a number or the Null; or a literal
// written by hand, which stands in the statement as it is).
struct CampoValor {
    QString Campo;
    Db::ValorSql Valor;
};

// A list of pending columns. It has three states: absent (never created or
// erased), created with one empty pair, or holding pairs. Using an absent list
// raises error 9 (subscript out of range).
class ListaCampos {
public:
    static constexpr long SubscriptOutOfRange = 9;

    bool Creada() const { return creada_; }
    // Recreates the list with `pares` empty pairs.
    void Crea(int pares = 1);
    // Erases it (absent state).
    void Borra();
    // Adds an empty pair at the end and returns it.
    CampoValor& Agrega();
    // Adds the pair at the end.
    void Agrega(const QString& campo, const Db::ValorSql& valor);
    int Count() const;
    CampoValor& operator[](int indice);
    const CampoValor& operator[](int indice) const;
    const QVector<CampoValor>& Pares() const;
    // The same, for a caller that takes the values out and erases the list next.
    QVector<CampoValor>& ParesAVaciar();

private:
    bool creada_ = false;
    QVector<CampoValor> pares_;
};

// The process-wide list of pending columns.
extern ListaCampos gCamposPendientes;

// Adds a pair to gCamposPendientes (recreating it first with Inicializa).
// Apostrophes are removed from Valor (the caller's variable too); "NULL" in
// any case stands for Null; any other value becomes the literal of the
// delimiter ("'" text, "@" number).
void AgregaCampo(const QString& Campo, QString& Valor, const QString& Delimitador, bool Inicializa);
void AgregaCampo(const QString& Campo, const QString& Valor, const QString& Delimitador, bool Inicializa);

// Appends an UPDATE (EsActualizacion) or an INSERT of the pairs to the
// statement list, followed by an empty element. Without Conserva the pending
// list is recreated with one empty pair. A Where without "WHERE" becomes
// " WHERE " & Where, in the caller's variable too.
void ArmaSentencia(ListaCampos& Campos, QStringList& Script, const QString& Tabla, bool EsActualizacion, QString& Where,
                   bool Conserva);
void ArmaSentencia(ListaCampos& Campos, QStringList& Script, const QString& Tabla, bool EsActualizacion,
                   const QString& Where = QString(), bool Conserva = false);

// Appends "(columns) VALUES (values)" to Texto; with Limpia the list is erased.
void ArmaListaValores(QString& Texto, ListaCampos& Campos, bool Limpia);
// The same with the values apart: "(columns) VALUES (?,?,...)" appended to
// the statement's text and the values to its own, so that its texto() is
// the text the other form writes.
void ArmaListaValores(Db::SentenciaConValores& Sentencia, ListaCampos& Campos, bool Limpia);
// The same two for columns of the caller's own: Campos[i] names the column
// of Valores[i], for Cuantos columns (the second form moves the values into
// the statement).
void ArmaListaValores(QString& Texto, const QString* Campos, const Db::ValorSql* Valores, qsizetype Cuantos);
void ArmaListaValores(Db::SentenciaConValores& Sentencia, const QString* Campos, Db::ValorSql* Valores,
                      qsizetype Cuantos);
// The same for a list of values, taken whole by a statement that has none yet.
void ArmaListaValores(Db::SentenciaConValores& Sentencia, const QString* Campos, QVector<Db::ValorSql>&& Valores);

// Campo Operador 'value' joined by Conector for every value (the first always,
// the others skipped when blank with OmiteVacios), plus "Campo is null " with
// IncluyeNulos. An empty list gives "1=1".
QString ArmaCondicion(const QString& Campo, const QString& Operador, const QStringList& Valores,
                      const QString& Conector, const QString& Delimitador,
                      std::optional<bool> IncluyeNulos = std::nullopt, bool OmiteVacios = false);

// A text as one text value of a statement (through ConexionBD::Valor),
// whatever it says: the word NULL stays a text.
Db::ValorSql ValorTexto(const QString& texto);
// The same as one quoted SQL literal, apostrophes doubled: its literal.
// Every outside text spliced between apostrophes goes through it, so the
// statement reads as it would for the same text without apostrophes.
QString LiteralTexto(const QString& texto);

// The key under which the database compares a code, for a plain ASCII code:
// case and trailing blanks ignored. Empty when the code is not plain ASCII
// or is the word NULL (which the literals above treat apart), so that a
// caller keying rows read in bulk leaves such a code to its own look-up.
QString ClaveCodigoAscii(const QString& codigo);

// Rows of many codes read in a few statements: `seleccion` is the statement
// up to "IN " and selects the code first; each row read goes to `fila` with
// its key (ClaveCodigoAscii). A code without such a key, or whose key another
// code already has, is not asked for: its caller reads it on its own. `rs`
// stands on the row while `fila` runs (ConexionBD::LeeFilas): `fila` keeps
// what it needs of it and runs no statement.
void LeePorCodigos(const QList<QString>& codigos, const QString& seleccion,
                   const std::function<void(Db::Recordset& rs, const QString& clave)>& fila);
// The same for a caller that has the codes' keys already: `claves` holds
// ClaveCodigoAscii of each code, in the same order.
void LeePorCodigos(const QList<QString>& codigos, const QList<QString>& claves, const QString& seleccion,
                   const std::function<void(Db::Recordset& rs, const QString& clave)>& fila);

// On an Oracle main connection: "LEN" becomes "LENGTH" and "select top n * from t"
// becomes "select * from t WHERE ROWNUM <= n"; otherwise the text unchanged.
QString AdaptaSQLOracle(const QString& Sql);

// The first index from Desde whose element equals Valor without regard to
// case; -1 when none.
qint16 BuscaEnArreglo(const QStringList& Arreglo, const QString& Valor, qint16 Desde = 0);

}  // namespace ModGlobal
