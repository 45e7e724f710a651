/*
 * Builds a SELECT for one row, opens it on the main connection and tells whether a row came back.
 * ObtieneRegistro works on any table, by typed key or by condition, and shows its errors in a box;
 * BuscaCuentaContable tries two columns of MA_CUENTAS in turn and lets errors reach its caller.
 * Both close a recordset the caller passes in open before reusing it, and leave the new one open
 * for the caller to close. Table names, column names and conditions enter the statement as
 * written, so they must be SQL text and not values.
 */
#include "common/single_record.h"

#include <QRegularExpression>

#include "common/globals.h"
#include "common/numeros.h"
#include "common/oculta_clave.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"

namespace ModGlobal {

namespace {

// A value the caller wrote as a literal of its own (a date between
// apostrophes, a number): a well-formed quoted literal or a plain number goes
// in as written; anything else becomes a quoted text, so it can only ever be
// one value of the comparison.
QString literalDelLlamador(const QString& valor) {
    // Inner apostrophes must come in pairs: 'a''b' matches and 'a'b' does not.
    static const QRegularExpression citado(QStringLiteral(R"(^'(?:[^']|'')*'$)"));
    // Accepts 12, -3.5, 7. and .5, but not 1e5 or 1,5, which end up as quoted text.
    static const QRegularExpression numero(QStringLiteral(R"(^[+-]?(?:\d+\.?\d*|\.\d+)$)"));
    const QString recortado = valor.trimmed();
    if (citado.match(recortado).hasMatch() || numero.match(recortado).hasMatch()) return valor;
    // The outer apostrophes are taken off before quoting, so they are not doubled as part of the
    // text: 'a'b' becomes 'a''b'. The size test keeps a lone apostrophe from counting as both the
    // start and the end.
    if (recortado.size() >= 2 && recortado.startsWith(QLatin1Char('\'')) && recortado.endsWith(QLatin1Char('\'')))
        return LiteralTexto(recortado.mid(1, recortado.size() - 2));
    return LiteralTexto(valor);
}

QString sentenciaPorClave(const QString& Tabla, const QString& Valor, const QString& CampoClave,
                          std::optional<int> Tipo) {
    // The type has no default, because the same text would be compared differently as text, date
    // or number. ObtieneRegistro calls this inside a step, so the error appears in its box.
    if (!Tipo) throw AppError(AppError::TypeMismatch, QStringLiteral("Falta el tipo de la clave"));
    const QString cabeza = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral("  with(nolock)  WHERE ");
    switch (*Tipo) {
        case TipoTexto:
            // The column is trimmed on the server, the value is not.
            return cabeza + QStringLiteral("LTRIM(RTRIM(") + CampoClave + QStringLiteral(")) =") + LiteralTexto(Valor);
        case TipoFecha:
            return cabeza + CampoClave + QStringLiteral(" = ") + literalDelLlamador(Valor.trimmed()) +
                   QStringLiteral(" ");
        case TipoEntero:
        case TipoSimple:
        case TipoDoble:
            // Only the number read from the value goes into the statement.
            return cabeza + CampoClave + QStringLiteral(" = ") + Db::ConexionBD::FormateaLiteral(Numeros::Val(Valor), QStringLiteral("@"));
        default:
            return cabeza + CampoClave + QStringLiteral(" = ") + literalDelLlamador(Valor);
    }
}

}  // namespace

bool ObtieneRegistro(const QString& Tabla, const QString& Valor, const QString& CampoClave, Db::RecordsetPtr* Rs,
                     std::optional<int> Tipo, const QString& Where, bool SoloLectura) {
    bool encontrado = false;
    QString sql;
    // Used only when the caller passes no Rs and just wants to know whether the row exists; the
    // last step closes it.
    Db::RecordsetPtr propio;
    Db::ConexionBD& conexion = gConexion();

    Steps::run({
                   // 1-2. The statement, by key or by the caller's condition.
                   [&] {
                       // A non-empty Where takes over completely, and Valor, CampoClave and Tipo
                       // are then ignored. It may bring its own WHERE, recognised by a blank on
                       // each side: " WHERE A = 1" stays as it is, while "A = 1" gets one added.
                       if (Where.isEmpty())
                           sql = sentenciaPorClave(Tabla, Valor, CampoClave, Tipo);
                       else
                           sql = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") +
                                 (Where.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive)
                                      ? QStringLiteral(" ")
                                      : QStringLiteral(" WHERE ")) +
                                 Where;
                   },
                   // 3-5. Open it (the class adapts it to its engine) and test for a row.
                   [&] {
                       if (Rs) {
                           if (*Rs && (*Rs)->IsOpen()) (*Rs)->Close();
                           if (SoloLectura)
                               conexion.AbreRecordset(sql, *Rs, Db::adOpenForwardOnly, Db::adLockReadOnly);
                           else
                               conexion.AbreRecordset(sql, *Rs, Db::adOpenDynamic, Db::adLockOptimistic);
                           // Set only after the open has succeeded, so an error before this point
                           // leaves the answer False.
                           encontrado = *Rs && !(*Rs)->Eof();
                       } else {
                           conexion.AbreRecordset(sql, propio, Db::adOpenForwardOnly, Db::adLockReadOnly);
                           encontrado = propio && !propio->Eof();
                       }
                   },
                   [&] {
                       if (propio) conexion.CierraRecordset(propio);
                   },
               },
               [](const AppError& e) {
                   return Ui::MsgBox(OcultaClaves(e.description()), Ui::vbCritical | Ui::vbAbortRetryIgnore,
                                     QStringLiteral("Aviso al Operador"));
               });
    return encontrado;
}

bool BuscaCuentaContable(QString& Cuenta, Db::RecordsetPtr& Rs, bool SoloLectura, bool& PorCodigoOpcional) {
    Db::ConexionBD& conexion = gConexion();
    // Reads Cuenta at the moment of each call, so Cuenta must keep the text being searched for
    // until the last attempt is over.
    auto abre = [&](const char* columna) {
        const QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE ") + QLatin1String(columna) +
                            QStringLiteral(" =  ") + LiteralTexto(Cuenta);
        if (Rs && Rs->IsOpen()) Rs->Close();
        if (SoloLectura)
            conexion.AbreRecordset(sql, Rs, Db::adOpenForwardOnly, Db::adLockReadOnly);
        else
            conexion.AbreRecordset(sql, Rs, Db::adOpenDynamic, Db::adLockOptimistic);
        return Rs && !Rs->Eof();
    };
    // Needs Rs to be on a row, so it is called only after abre has returned True.
    auto codigo = [&] { return Utilidades::ValorCampo(Rs->Fields(QStringLiteral("Codigo"))).toString(); };

    if (abre(PorCodigoOpcional ? "CodigoOpcional" : "Codigo")) {
        // An account found by its optional code comes back under its main one: searching "A1" on a
        // row whose Codigo is "1001" leaves "1001" in Cuenta.
        Cuenta = codigo();
        return true;
    }
    // Cuenta is not rewritten here because it has just matched Codigo itself, and
    // PorCodigoOpcional stays True although the optional code found nothing.
    if (PorCodigoOpcional) return abre("Codigo");
    if (abre("CodigoOpcional")) {
        PorCodigoOpcional = true;
        Cuenta = codigo();
        return true;
    }
    // Cuenta and PorCodigoOpcional are as the caller passed them, and Rs holds the second query's
    // result, which has no row.
    return false;
}

}  // namespace ModGlobal
