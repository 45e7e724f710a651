#include "common/oculta_clave.h"

#include <QRegularExpression>

namespace ModGlobal {

QString OcultaClaves(const QString& texto) {
    // A connection text is a list of name=value pairs joined by ";"; a value
    // may be braced ({...}) and then hold ";" itself. An unbraced value runs
    // to the ";" that starts the next pair or ends the text (a password may
    // hold ";" too), or to the end of the line. "Clave" also names columns in statements,
    // where its value is a quoted literal: that one is no password.
    static const QRegularExpression clave(
        QStringLiteral(
            R"(\b(pwd|password|userpassword|pass|clave(?!\s*=\s*'))(\s*=\s*)(\{[^}]*\}?|.*?(?=;\s*(?:[A-Za-z_@][\w ]*=|[\r\n]|$)|[\r\n]|$)))"),
        QRegularExpression::CaseInsensitiveOption);
    QString resultado = texto;
    resultado.replace(clave, QStringLiteral("\\1\\2****"));
    return resultado;
}

AppError OcultaClaves(const AppError& error) {
    return AppError(error.number(), OcultaClaves(error.description()), error.source());
}

}  // namespace ModGlobal
