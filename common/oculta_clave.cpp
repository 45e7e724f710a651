#include "common/oculta_clave.h"

#include <QRegularExpression>

namespace ModGlobal {

QString OcultaClaves(const QString& texto) {
    // A connection text is a list of name=value pairs joined by ";"; a value
    // may be braced ({...}) and then hold ";" itself.
    static const QRegularExpression clave(QStringLiteral(R"(\b(pwd|password)(\s*=\s*)(\{[^}]*\}?|[^;\r\n]*))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString resultado = texto;
    resultado.replace(clave, QStringLiteral("\\1\\2****"));
    return resultado;
}

AppError OcultaClaves(const AppError& error) {
    return AppError(error.number(), OcultaClaves(error.description()), error.source());
}

}  // namespace ModGlobal
