#include "common/statement_builder.h"

#include <QSet>
#include <algorithm>
#include <iterator>

#include "common/globals.h"
#include "common/textos_recientes.h"
#include "common/utilidades.h"
#include "platform/db/conexion_bd.h"
#include "platform/error.h"

namespace ModGlobal {

ListaCampos gCamposPendientes;

namespace {

[[noreturn]] void fueraDeRango() { throw AppError(ListaCampos::SubscriptOutOfRange, AppError::textoSubindice()); }

// A value spliced between apostrophes: its apostrophes are doubled, so it
// cannot end the literal; any other delimiter leaves the value as it is.
QString entreDelimitadores(const QString& valor, const QString& delimitador) {
    if (delimitador == QLatin1String("'")) return LiteralTexto(valor);
    return delimitador + valor + delimitador;
}

}  // namespace

Db::ValorSql ValorTexto(const QString& texto) {
    const Db::ValorSql valor = Db::ConexionBD::Valor(texto, QStringLiteral("'"));
    // The literal routine reads the word NULL as the SQL Null; here it is the
    // text itself.
    if (valor.clase() == Db::ValorSql::Clase::Nulo) return Db::ValorSql::texto(texto);
    return valor;
}

QString LiteralTexto(const QString& texto) { return ValorTexto(texto).literal(); }

namespace {

QString claveDeCodigo(const QString& codigo) {
    // One pass and one allocation.
    qsizetype n = codigo.size();
    while (n > 0 && codigo[n - 1] == u' ') --n;
    QString t(n, Qt::Uninitialized);
    QChar* out = t.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = codigo[i].unicode();
        if (ch > 0x7E || ch < 0x20) return QString();
        out[i] = QChar(ch >= u'A' && ch <= u'Z' ? char16_t(ch + (u'a' - u'A')) : ch);
    }
    // The word NULL with blanks before it (the only blanks left).
    QStringView palabra(t);
    while (!palabra.isEmpty() && palabra.front() == u' ') palabra = palabra.mid(1);
    if (palabra == u"null") return QString();
    return t;
}

}  // namespace

QString ClaveCodigoAscii(const QString& codigo) {
    // A save keys the same codes at several steps (the check, the balances,
    // the posting, the rows read back): each is keyed once.
    thread_local TextosRecientes<1024> recientes;
    return recientes(codigo, claveDeCodigo);
}

void LeePorCodigos(const QList<QString>& codigos, const QString& seleccion,
                   const std::function<void(Db::Recordset& rs, const QString& clave)>& fila) {
    QList<QString> claves;
    claves.reserve(codigos.size());
    for (const QString& codigo : codigos) claves.append(ClaveCodigoAscii(codigo));
    LeePorCodigos(codigos, claves, seleccion, fila);
}

void LeePorCodigos(const QList<QString>& codigos, const QList<QString>& claves, const QString& seleccion,
                   const std::function<void(Db::Recordset& rs, const QString& clave)>& fila) {
    // Statements stay well under the engine's limits on text and terms.
    constexpr int kCodigosPorLectura = 250;
    QList<QString> pedidos;
    QSet<QString> vistos;
    // Sized once: a save asks for a thousand codes and more.
    pedidos.reserve(codigos.size());
    vistos.reserve(codigos.size());
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        const QString& codigo = codigos[i];
        const QString& clave = claves[i];
        if (clave.isEmpty() || vistos.contains(clave)) continue;
        vistos.insert(clave);
        pedidos.append(codigo);
    }
    // The codes go to the engine as values, not as literals it reads back.
    for (qsizetype desde = 0; desde < pedidos.size(); desde += kCodigosPorLectura) {
        const qsizetype hasta = std::min(pedidos.size(), desde + kCodigosPorLectura);
        Db::SentenciaConValores sentencia;
        sentencia.forma = seleccion;
        sentencia.forma.reserve(seleccion.size() + 5 + 2 * (hasta - desde));
        sentencia.forma += QStringLiteral("IN (");
        sentencia.valores.reserve(hasta - desde);
        for (qsizetype i = desde; i < hasta; ++i) {
            sentencia.forma += i > desde ? QStringLiteral(",?") : QStringLiteral("?");
            sentencia.valores.append(ValorTexto(pedidos[i]));
        }
        sentencia.forma += u')';
        // Each row is taken where the engine holds it, not copied aside first.
        gConexion().LeeFilas(sentencia, [&](Db::Recordset& rs) {
            const QString clave = ClaveCodigoAscii(Utilidades::TextoCampo(rs, 0));
            if (!clave.isEmpty()) fila(rs, clave);
        });
    }
}

void ListaCampos::Crea(int pares) {
    creada_ = true;
    // Cleared in place: the room of the list before is kept, so a list
    // made again for every row of a posting grows only once.
    pares_.clear();
    pares_.resize(pares);
}

void ListaCampos::Borra() {
    creada_ = false;
    pares_.clear();
}

CampoValor& ListaCampos::Agrega() {
    if (!creada_) fueraDeRango();
    pares_.append(CampoValor{});
    return pares_.last();
}

void ListaCampos::Agrega(const QString& campo, const Db::ValorSql& valor) {
    if (!creada_) fueraDeRango();
    pares_.append(CampoValor{campo, valor});
}

int ListaCampos::Count() const { return creada_ ? int(pares_.size()) : 0; }

CampoValor& ListaCampos::operator[](int indice) {
    if (!creada_ || indice < 0 || indice >= pares_.size()) fueraDeRango();
    return pares_[indice];
}

const CampoValor& ListaCampos::operator[](int indice) const {
    if (!creada_ || indice < 0 || indice >= pares_.size()) fueraDeRango();
    return pares_[indice];
}

const QVector<CampoValor>& ListaCampos::Pares() const {
    if (!creada_) fueraDeRango();
    return pares_;
}

QVector<CampoValor>& ListaCampos::ParesAVaciar() {
    if (!creada_) fueraDeRango();
    return pares_;
}

void AgregaCampo(const QString& Campo, QString& Valor, const QString& Delimitador, bool Inicializa) {
    // 1. A new list, or one more pair.
    if (Inicializa)
        gCamposPendientes.Crea(1);
    else
        gCamposPendientes.Agrega();
    // 2. Values are stored without apostrophes.
    Valor.remove(QLatin1Char('\''));
    // 3-4. The pair.
    CampoValor& par = gCamposPendientes[gCamposPendientes.Count() - 1];
    par.Campo = Campo;
    if (Valor.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        par.Valor = Db::ValorSql::nulo(QStringLiteral("Null"));
    else
        par.Valor = Db::ConexionBD::Valor(QVariant(Valor.isNull() ? QStringLiteral("") : Valor), Delimitador);
}

void AgregaCampo(const QString& Campo, const QString& Valor, const QString& Delimitador, bool Inicializa) {
    QString valor = Valor;
    AgregaCampo(Campo, valor, Delimitador, Inicializa);
}

void ArmaSentencia(ListaCampos& Campos, QStringList& Script, const QString& Tabla, bool EsActualizacion, QString& Where,
                   bool Conserva) {
    const QVector<CampoValor>& pares = Campos.Pares();
    QString sentencia;
    if (EsActualizacion) {
        QStringList asignaciones;
        for (const CampoValor& par : pares) asignaciones << par.Campo + QStringLiteral(" = ") + par.Valor.literal();
        if (!Where.contains(QLatin1String("WHERE"), Qt::CaseInsensitive)) Where = QStringLiteral(" WHERE ") + Where;
        sentencia = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(',')) +
                    QStringLiteral(" ") + Where;
    } else {
        QStringList columnas;
        QStringList valores;
        for (const CampoValor& par : pares) {
            columnas << par.Campo;
            valores << par.Valor.literal();
        }
        sentencia = QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" ") + QStringLiteral("(") +
                    columnas.join(QLatin1Char(',')) + QStringLiteral(")") + QStringLiteral(" VALUES (") +
                    valores.join(QLatin1Char(',')) + QStringLiteral(")");
    }
    Script << sentencia << QString();
    if (!Conserva) Campos.Crea(1);
}

void ArmaSentencia(ListaCampos& Campos, QStringList& Script, const QString& Tabla, bool EsActualizacion,
                   const QString& Where, bool Conserva) {
    QString where = Where;
    ArmaSentencia(Campos, Script, Tabla, EsActualizacion, where, Conserva);
}

namespace {

// Writes "(columns) VALUES (values)" at the end of `texto` for `n` columns,
// `campo(i)` being the i-th column's name and `valor(i)` its value's text.
// Written straight into a text of its final size: a posting builds one of
// these per movement row, and appending piece by piece cost more than the
// characters themselves.
template <typename Campo, typename Valor>
void escribeListaValores(QString& texto, qsizetype n, const Campo& campo, const Valor& valor) {
    static const QString valores = QStringLiteral(") VALUES (");
    qsizetype largo = 2 + valores.size() + 2 * std::max<qsizetype>(n - 1, 0);
    for (qsizetype i = 0; i < n; ++i) largo += campo(i).size() + valor(i).size();
    const qsizetype inicio = texto.size();
    texto.resize(inicio + largo);
    QChar* p = texto.data() + inicio;
    const auto copia = [&p](const QString& t) { p = std::copy(t.cbegin(), t.cend(), p); };
    *p++ = u'(';
    for (qsizetype i = 0; i < n; ++i) {
        if (i) *p++ = u',';
        copia(campo(i));
    }
    copia(valores);
    for (qsizetype i = 0; i < n; ++i) {
        if (i) *p++ = u',';
        copia(valor(i));
    }
    *p++ = u')';
    Q_ASSERT(p == texto.constData() + texto.size());
}

// Appends "(columns) VALUES (?,?,...)" to a statement's text for `n`
// columns named by `campo(i)`. A posting writes this text for every
// movement row, nearly always after the same beginning and for the same
// columns: the text made for the last ones is kept and given again (shared,
// not copied) while they are the same. The save runs on one thread; each
// thread keeps its own.
template <typename Campo>
void escribeForma(QString& forma, qsizetype n, const Campo& campo) {
    static const QString lugar = QStringLiteral("?");
    thread_local QString antes;
    thread_local QStringList columnas;
    thread_local QString hecha;
    // (What is made is never empty: an empty kept text is none made yet.)
    bool mismas = !hecha.isEmpty() && columnas.size() == n && forma == antes;
    // A name written as a literal at one place comes with the same
    // characters every time: the same address is the same name.
    const QString* guardadas = std::as_const(columnas).constData();
    for (qsizetype i = 0; mismas && i < n; ++i) {
        const QString& nombre = campo(i);
        mismas = (guardadas[i].constData() == nombre.constData() && guardadas[i].size() == nombre.size()) ||
                 guardadas[i] == nombre;
    }
    if (mismas) {
        forma = hecha;
        return;
    }
    antes = forma;
    columnas.clear();
    for (qsizetype i = 0; i < n; ++i) columnas.append(campo(i));
    escribeListaValores(forma, n, campo, [](qsizetype) -> const QString& { return lugar; });
    hecha = forma;
}

}  // namespace

void ArmaListaValores(QString& Texto, ListaCampos& Campos, bool Limpia) {
    const QVector<CampoValor>& pares = Campos.Pares();
    QStringList literales;
    literales.reserve(pares.size());
    for (const CampoValor& par : pares) literales.append(par.Valor.literal());
    escribeListaValores(
        Texto, pares.size(), [&pares](qsizetype i) -> const QString& { return pares[i].Campo; },
        [&literales](qsizetype i) -> const QString& { return literales[i]; });
    if (Limpia) Campos.Borra();
}

void ArmaListaValores(Db::SentenciaConValores& Sentencia, ListaCampos& Campos, bool Limpia) {
    const QVector<CampoValor>& pares = Campos.Pares();
    escribeForma(Sentencia.forma, pares.size(), [&pares](qsizetype i) -> const QString& { return pares[i].Campo; });
    Sentencia.valores.reserve(Sentencia.valores.size() + pares.size());
    if (!Limpia) {
        for (const CampoValor& par : pares) Sentencia.valores.append(par.Valor);
        return;
    }
    // The list goes now: its values are moved, not copied.
    for (CampoValor& par : Campos.ParesAVaciar()) Sentencia.valores.append(std::move(par.Valor));
    Campos.Borra();
}

void ArmaListaValores(QString& Texto, const QString* Campos, const Db::ValorSql* Valores, qsizetype Cuantos) {
    QStringList literales;
    literales.reserve(Cuantos);
    for (qsizetype i = 0; i < Cuantos; ++i) literales.append(Valores[i].literal());
    escribeListaValores(
        Texto, Cuantos, [Campos](qsizetype i) -> const QString& { return Campos[i]; },
        [&literales](qsizetype i) -> const QString& { return literales[i]; });
}

void ArmaListaValores(Db::SentenciaConValores& Sentencia, const QString* Campos, Db::ValorSql* Valores,
                      qsizetype Cuantos) {
    escribeForma(Sentencia.forma, Cuantos, [Campos](qsizetype i) -> const QString& { return Campos[i]; });
    // Moved into a list made at their size: a posting moves some fifty
    // values a row.
    if (Sentencia.valores.isEmpty()) {
        Sentencia.valores =
            QVector<Db::ValorSql>(std::make_move_iterator(Valores), std::make_move_iterator(Valores + Cuantos));
        return;
    }
    const qsizetype desde = Sentencia.valores.size();
    Sentencia.valores.resize(desde + Cuantos);
    Db::ValorSql* destino = Sentencia.valores.data() + desde;
    for (qsizetype i = 0; i < Cuantos; ++i) destino[i] = std::move(Valores[i]);
}

void ArmaListaValores(Db::SentenciaConValores& Sentencia, const QString* Campos, QVector<Db::ValorSql>&& Valores) {
    if (!Sentencia.valores.isEmpty()) {
        ArmaListaValores(Sentencia, Campos, Valores.data(), Valores.size());
        return;
    }
    escribeForma(Sentencia.forma, Valores.size(), [Campos](qsizetype i) -> const QString& { return Campos[i]; });
    Sentencia.valores = std::move(Valores);
}

QString ArmaCondicion(const QString& Campo, const QString& Operador, const QStringList& Valores,
                      const QString& Conector, const QString& Delimitador, std::optional<bool> IncluyeNulos,
                      bool OmiteVacios) {
    // A list without a first element gives a condition that is always true.
    if (Valores.isEmpty()) return QStringLiteral("1=1");
    QString condicion = Campo + Operador + entreDelimitadores(Valores.at(0), Delimitador);
    for (qsizetype i = 1; i < Valores.size(); ++i) {
        if (OmiteVacios && Valores.at(i).trimmed().isEmpty()) continue;
        condicion += Conector + Campo + Operador + entreDelimitadores(Valores.at(i), Delimitador);
    }
    if (IncluyeNulos.value_or(false)) condicion += Conector + Campo + QStringLiteral(" is null ");
    return condicion;
}

QString AdaptaSQLOracle(const QString& Sql) {
    if (!gConexion().CadenaConexion().contains(QLatin1String("oracle"), Qt::CaseInsensitive)) return Sql;
    const int palabras = Utilidades::CuentaPalabras(Sql);
    if (palabras <= 1) {
        if (Sql.toUpper() == QLatin1String("LEN")) return QStringLiteral("LENGTH");
        return Sql;
    }
    if (!Sql.contains(QLatin1String("top "), Qt::CaseInsensitive)) return Sql;
    const qsizetype p = Sql.indexOf(QLatin1String("top"), 0, Qt::CaseInsensitive);
    const QString resto = Sql.mid(p + 3);
    const qsizetype asterisco = resto.indexOf(QLatin1Char('*'));
    if (asterisco < 0) throw AppError(AppError::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
    const QString filas = resto.left(asterisco);
    const QString cola = resto.mid(asterisco + 1);
    return Sql.left(p) + QStringLiteral(" * ") + cola + QStringLiteral(" WHERE ROWNUM <= ") + filas;
}

qint16 BuscaEnArreglo(const QStringList& Arreglo, const QString& Valor, qint16 Desde) {
    if (Desde < 0) fueraDeRango();
    for (qsizetype i = Desde; i < Arreglo.size(); ++i)
        if (Arreglo.at(i).compare(Valor, Qt::CaseInsensitive) == 0) return qint16(i);
    return -1;
}

}  // namespace ModGlobal
