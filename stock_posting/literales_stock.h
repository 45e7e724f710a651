#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QVarLengthArray>
#include <QVector>
#include <utility>

#include "common/moneda.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/db/conexion_bd.h"
#include "platform/ui/repintado_diferido.h"

// The literals of the stock module's statements: every value a caller or
// the grid hands in reaches the statement through the database class's
// literal routine, once. And the small helpers the posting's files share.
namespace LiteralesStock {

// A text value of a movement row (the text NULL gives the Null): it goes to
// the engine as it is.
inline Db::ValorSql valorTexto(const QString& valor) { return Db::ConexionBD::Valor(valor, QStringLiteral("'")); }
// The same as a quoted text literal, for a statement's text.
inline QString texto(const QString& valor) { return valorTexto(valor).literal(); }

// Trimmed and fitted to its width.
inline QString ajusta(const QString& valor, int ancho) { return Utilidades::FormateaCodigo(valor.trimmed(), ancho); }

inline bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

inline bool& primeraCesion() {
    static bool primera = false;
    return primera;
}

// The posting starts: its first yield hands out what is waiting without
// repainting (see cede).
inline void empiezaCesiones() { primeraCesion() = true; }

// Lets pending window events run: the posting runs on the window thread,
// inside the save's transaction. A few times a second is enough for the
// windows to repaint; once per step it would cost a posting more than its
// own statements. The save sets the user's keys and clicks aside meanwhile
// (Ui::BloqueoEntrada), so none of them runs inside the transaction. The
// first yield of a posting still hands out what was queued before it (the
// user's input, dropped there), but the windows do not repaint in it: they
// would draw the report the save is about to clear, and that paint is a good
// share of a short save. They repaint at the later yields of a long posting,
// and once the save returns.
inline void cede() {
    constexpr qint64 intervaloMs = 100;
    // A movement row yields a few times; reading the clock at every yield
    // cost more than the yields themselves. The clock is read at every
    // eighth, and at the first of a posting.
    constexpr unsigned llamadasPorLectura = 8;
    static QElapsedTimer reloj;
    static unsigned llamadas = 0;
    if (reloj.isValid() && !primeraCesion() && ++llamadas % llamadasPorLectura != 0) return;
    if (reloj.isValid() && !reloj.hasExpired(intervaloMs)) return;
    reloj.start();
    if (std::exchange(primeraCesion(), false)) {
        Ui::RepintadoDiferido sinRepintar;
        QCoreApplication::processEvents();
        return;
    }
    QCoreApplication::processEvents();
}

// A code fitted to its width as a quoted text literal (the word NULL stays a
// text: a filter never turns into a Null test).
inline QString Codigo(const QString& codigo, int ancho) {
    return ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(codigo, ancho));
}

// A number value of a movement row (a text that is no number raises the
// type-mismatch error); and its literal ("." as decimal point).
inline Db::ValorSql valorNumero(double valor) { return Db::ConexionBD::ValorNumero(valor); }
inline Db::ValorSql valorNumero(Moneda valor) { return valorNumero(valor.toDouble()); }
inline Db::ValorSql valorNumeroDeTexto(const QString& valor) {
    return Db::ConexionBD::Valor(valor, QStringLiteral("@"));
}
inline QString numero(double valor) { return valorNumero(valor).literal(); }
inline QString numero(Moneda valor) { return valorNumero(valor).literal(); }
inline QString numeroDeTexto(const QString& valor) { return valorNumeroDeTexto(valor).literal(); }

inline bool esNull(const QString& valor) { return igual(valor.trimmed(), QStringLiteral("NULL")); }

// The unit coefficient of a grid row: blank or unreadable counts as 1 (no
// conversion), never as 0.
inline double coeficienteCelda(const QString& celda) {
    const QString t = celda.trimmed();
    bool cifra = false;
    for (QChar ch : t)
        if (ch.isDigit()) cifra = true;
    return cifra ? Utilidades::ValorMoneda(t) : 1.0;
}

// The columns of one movement row and their values, in order, started with
// its first column, and the row's INSERT made of them. A value given as a
// QString is a literal written by hand.
class Columnas {
public:
    Columnas(const QString& campo, Db::ValorSql valor) : Columnas({}, campo, std::move(valor)) {}
    // The same, the values kept in the room of `sitio` (the list of values
    // a movement row written before left behind).
    Columnas(QVector<Db::ValorSql>&& sitio, const QString& campo, Db::ValorSql valor) : valores_(std::move(sitio)) {
        // Every place made at once and filled in order: appending to the
        // list value by value cost more than the values. The values left
        // there are replaced one by one, not emptied and made again first.
        if (valores_.size() < kColumnas) valores_.resize(kColumnas);
        agrega(campo, std::move(valor));
    }
    // Always inlined: a movement row adds some forty-five columns, and the
    // call to a function of its own cost as much as the adding.
    [[gnu::always_inline]] void agrega(const QString& campo, Db::ValorSql valor) {
        if (campos_.size() == valores_.size()) valores_.resize(valores_.size() + kColumnas);
        valores_.data()[campos_.size()] = std::move(valor);
        campos_.append(campo);
    }
    // Appends "(columns) VALUES (...)" to the statement (the values apart,
    // or written as their literals); the columns are spent.
    void escribe(Db::SentenciaConValores& sentencia) {
        valores_.resize(campos_.size());
        ModGlobal::ArmaListaValores(sentencia, campos_.constData(), std::move(valores_));
    }
    void escribe(QString& sentencia) const {
        ModGlobal::ArmaListaValores(sentencia, campos_.constData(), valores_.constData(), campos_.size());
    }

private:
    // A movement row has about 45 columns: the names stay on the stack.
    static constexpr qsizetype kColumnas = 64;
    QVarLengthArray<QString, kColumnas> campos_;
    QVector<Db::ValorSql> valores_;
};

}  // namespace LiteralesStock
