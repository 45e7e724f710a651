/*
 * Checks a report call's texts against the layout's declared fields and turns them into SQL text,
 * sort keys and formula values. A selection goes through a recursive-descent reader whose levels
 * call one another from the loosest operator to the tightest: o, y, no, comparacion, operando.
 * They share one position, p_, which only moves forward, and each level returns the SQL for what
 * it consumed. Sort entries borrow the same reader just for its field syntax, while formulas are
 * split by plain searches.
 */
#include "platform/report/report_selection.h"

#include "platform/db/conexion_bd.h"
#include "platform/error.h"

namespace Reportes {

// The index must be valid for d.campos, as one returned by buscaCampo is. The name written is the
// layout's own spelling, and the statement using it has to alias its tables t0, t1 and so on by
// the same numbers.
QString ColumnaSql(const Diseno& d, int campo) {
    const CampoDeclarado& c = d.campos.at(campo);
    return QStringLiteral("t") + QString::number(c.tabla) + QStringLiteral(".[") + c.nombre + QLatin1Char(']');
}

namespace {

// Being noreturn, it lets the reader carry on after a check without a dummy return value.
[[noreturn]] void falla(const QString& texto, const QString& motivo) {
    throw AppError(AppError::InvalidArgument,
                   QStringLiteral("La selección del informe no es válida (") + motivo + QStringLiteral("): ") + texto);
}

// A recursive-descent reader of one selection text that writes the condition
// as it goes.
class Selector {
public:
    // Both arguments are kept as references, so the layout and the text must outlive the reader.
    Selector(const Diseno& d, const QString& t) : d_(d), t_(t) {}

    QString condicion() {
        QString c = o();
        blancos();
        // The grammar stops at the first thing it can't continue with, so leftovers have to be
        // refused here. In "{V.A} = 1 )" reading ends at index 10, reported as position 11.
        if (p_ < t_.size()) falla(t_, QStringLiteral("texto sobrante en la posición ") + QString::number(p_ + 1));
        return c;
    }

    // {VIEW.FIELD} at the current position.
    int campo() {
        // Expects p_ to stand on the "{", which it skips without looking; both callers test for it
        // first.
        const int inicio = p_;
        const int cierre = t_.indexOf(QLatin1Char('}'), p_);
        if (cierre < 0) falla(t_, QStringLiteral("falta \"}\""));
        const QString dentro = t_.mid(p_ + 1, cierre - p_ - 1);
        p_ = cierre + 1;
        // The first dot separates the two names, so further dots belong to the field. A dot at
        // index 0 would mean an empty view name and is refused too.
        const int punto = dentro.indexOf(QLatin1Char('.'));
        if (punto <= 0) falla(t_, QStringLiteral("se espera {VISTA.CAMPO} en la posición ") + QString::number(inicio + 1));
        const QString vista = dentro.left(punto).trimmed();
        const QString nombre = dentro.mid(punto + 1).trimmed();
        // The view is checked apart from the field only so that the message can tell an unknown
        // view from an unknown field.
        bool vistaDeclarada = false;
        for (const CampoDeclarado& c : d_.campos) vistaDeclarada = vistaDeclarada || c.alias.compare(vista, Qt::CaseInsensitive) == 0;
        if (!vistaDeclarada) falla(t_, QStringLiteral("el informe no lee la vista ") + vista);
        const int i = d_.buscaCampo(vista, nombre);
        if (i < 0) falla(t_, QStringLiteral("el informe no declara el campo ") + vista + QLatin1Char('.') + nombre);
        return i;
    }

private:
    void blancos() {
        while (p_ < t_.size() && t_[p_].isSpace()) ++p_;
    }
    // A keyword (AND, OR, NOT) as a whole word.
    bool palabra(const char* k) {
        blancos();
        const QLatin1String kw(k);
        if (t_.mid(p_, kw.size()).compare(kw, Qt::CaseInsensitive) != 0) return false;
        // The character after the keyword decides whether it is a whole word: "OR(" counts as OR,
        // "ORDER" does not. On a mismatch only the blanks before it have been consumed.
        const int fin = p_ + int(kw.size());
        if (fin < t_.size() && (t_[fin].isLetterOrNumber() || t_[fin] == u'_')) return false;
        p_ = fin;
        return true;
    }

    // AND is read one level deeper and so binds tighter than OR. SQL ranks them the same way,
    // which is why the result needs no added parentheses.
    QString o() {
        QString c = y();
        while (palabra("OR")) c = c + QStringLiteral(" OR ") + y();
        return c;
    }
    QString y() {
        QString c = no();
        while (palabra("AND")) c = c + QStringLiteral(" AND ") + no();
        return c;
    }
    // NOT covers just the next comparison or parenthesised group: in "NOT {V.A} = 1 AND {V.B} = 2"
    // the second comparison is not negated.
    QString no() {
        if (palabra("NOT")) return QStringLiteral("NOT ") + no();
        blancos();
        if (p_ < t_.size() && t_[p_] == u'(') {
            ++p_;
            const QString c = o();
            blancos();
            if (p_ >= t_.size() || t_[p_] != u')') falla(t_, QStringLiteral("falta \")\""));
            ++p_;
            // The parentheses are written out again, or the grouping would be lost in the SQL.
            return QLatin1Char('(') + c + QLatin1Char(')');
        }
        return comparacion();
    }

    QString comparacion() {
        bool izquierdaEsCampo = false;
        const QString a = operando(izquierdaEsCampo);
        blancos();
        // Two-character operators come first. Otherwise "<=" would match as "<" and leave "=" to
        // be read as an operand.
        static const char* const operadores[] = {"<>", "!=", "<=", ">=", "=", "<", ">"};
        QString op;
        for (const char* candidato : operadores) {
            const QLatin1String s(candidato);
            if (t_.mid(p_, s.size()) == s) {
                op = s;
                p_ += int(s.size());
                break;
            }
        }
        if (op.isEmpty()) falla(t_, QStringLiteral("se espera =, <>, <, >, <= o >= en la posición ") + QString::number(p_ + 1));
        if (op == QLatin1String("!=")) op = QStringLiteral("<>");
        bool derechaEsCampo = false;
        const QString b = operando(derechaEsCampo);
        // At least one side has to be a field, so "1 = 1" is refused.
        if (!izquierdaEsCampo && !derechaEsCampo) falla(t_, QStringLiteral("una condición compara un campo"));
        return a + QLatin1Char(' ') + op + QLatin1Char(' ') + b;
    }

    // Sets esCampo only when it reads a field; the caller must start it at false.
    QString operando(bool& esCampo) {
        blancos();
        if (p_ >= t_.size()) falla(t_, QStringLiteral("la condición está incompleta"));
        const QChar c = t_[p_];
        if (c == u'{') {
            esCampo = true;
            return ColumnaSql(d_, campo());
        }
        // The opening quote decides which character closes the text, so the other kind is ordinary
        // inside it. 'L''Hora' yields L'Hora, and '' yields an empty text.
        if (c == u'\'' || c == u'"') {
            // A quoted text; the quote doubled inside stands for itself.
            QString valor;
            ++p_;
            for (;;) {
                if (p_ >= t_.size()) falla(t_, QStringLiteral("falta cerrar un texto"));
                if (t_[p_] == c) {
                    if (p_ + 1 < t_.size() && t_[p_ + 1] == c) {
                        valor += c;
                        p_ += 2;
                        continue;
                    }
                    ++p_;
                    break;
                }
                valor += t_[p_++];
            }
            return Db::ConexionBD::FormateaLiteral(valor, QStringLiteral("'"));
        }
        // A number: optional sign, digits, optional decimals.
        const int inicio = p_;
        if (c == u'-' || c == u'+') ++p_;
        // Digits on both sides of the point are counted together: "5." and ".5" pass, while "-" or
        // "." alone fail. The test below 128 is needed because isDigit also accepts digits of
        // other scripts.
        int digitos = 0;
        while (p_ < t_.size() && t_[p_].isDigit() && t_[p_].unicode() < 128) ++p_, ++digitos;
        if (p_ < t_.size() && t_[p_] == u'.') {
            ++p_;
            while (p_ < t_.size() && t_[p_].isDigit() && t_[p_].unicode() < 128) ++p_, ++digitos;
        }
        if (digitos == 0) falla(t_, QStringLiteral("valor no reconocido en la posición ") + QString::number(inicio + 1));
        return Db::ConexionBD::FormateaLiteral(t_.mid(inicio, p_ - inicio), QStringLiteral("@"));
    }

    const Diseno& d_;
    const QString& t_;
    int p_ = 0;
};

}  // namespace

QString CondicionSeleccion(const Diseno& d, const QString& seleccion) {
    // Without this exit a blank selection would reach operando and raise as incomplete.
    if (seleccion.trimmed().isEmpty()) return QString();
    return Selector(d, seleccion).condicion();
}

// Keys keep the order of the list, and repeated fields are not merged.
QVector<Orden> OrdenLlamada(const Diseno& d, const QStringList& orden) {
    QVector<Orden> claves;
    for (const QString& entrada : orden) {
        const QString t = entrada.trimmed();
        if (t.isEmpty()) continue;
        Orden o;
        QString resto = t;
        if (t[0] == u'+' || t[0] == u'-') {
            o.descendente = t[0] == u'-';
            resto = t.mid(1).trimmed();
        }
        if (!resto.startsWith(QLatin1Char('{')) || !resto.endsWith(QLatin1Char('}')))
            throw AppError(AppError::InvalidArgument, QStringLiteral("El orden del informe no es válido: ") + t);
        // The reader refers to resto, which therefore has to be a named variable living as long as
        // it does.
        Selector s(d, resto);
        o.campo = s.campo();
        claves.push_back(o);
    }
    return claves;
}

// On a false return nombre and valor are left untouched.
bool PartesFormula(const QString& formula, QString& nombre, QString& valor) {
    if (formula.trimmed().isEmpty()) return false;
    const int igual = formula.indexOf(QLatin1Char('='));
    if (igual < 0)
        throw AppError(AppError::InvalidArgument, QStringLiteral("La fórmula del informe no es válida: ") + formula);
    nombre = formula.left(igual).trimmed();
    const int primero = formula.indexOf(QLatin1Char('\''), igual + 1);
    const int ultimo = formula.lastIndexOf(QLatin1Char('\''));
    // A lone apostrophe is both first and last, so it makes no pair and stays in the value: "N =
    // 'x" gives 'x. With "N = ''" the pair encloses nothing and the value is empty.
    if (primero >= 0 && ultimo > primero)
        valor = formula.mid(primero + 1, ultimo - primero - 1);
    else
        valor = formula.mid(igual + 1).trimmed();
    return true;
}

QVector<QPair<QString, QString>> ValoresFormulas(const Diseno& d, const QStringList& formulasMotor,
                                                 const QStringList& formulasLlamada) {
    // Starting from the layout's list fixes the names and their order; the calls below only
    // replace values.
    QVector<QPair<QString, QString>> valores = d.formulas;
    auto aplica = [&](const QStringList& lista) {
        for (const QString& f : lista) {
            QString nombre, valor;
            if (!PartesFormula(f, nombre, valor)) continue;
            for (auto& v : valores)
                if (v.first.compare(nombre, Qt::CaseInsensitive) == 0) v.second = valor;
        }
    };
    // Later assignments win, so the call's list must be applied after the engine's.
    aplica(formulasMotor);
    aplica(formulasLlamada);
    return valores;
}

}  // namespace Reportes
