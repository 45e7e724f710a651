/*
 * Checks a document's number against the books of its type and explains a refusal in Mensaje.
 * VerificaNumero first looks through the books of the branch for one whose range holds the number
 * and, if need be, makes it the book in force; then it reads that book again and tests its expiry
 * date and limits. The check can therefore change TalonarioActual and TalonarioActualTC, the pair
 * EligeTalonario also sets, so its result may depend on which book was chosen before.
 * SucursalDeTalonario works apart from that state and only asks whether a branch belongs to the
 * type.
 */
#include "common/conversiones.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "numbering/ast.h"
#include "numbering/clave_comprobante.h"
#include "numbering/numeracion_interna.h"

namespace ast {

namespace Interno {

namespace {

const QString kCierre = QStringLiteral("Verifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");

bool externo(const QVariant& valor) {
    return !valor.isNull() && ModGlobal::TextoABooleano(Utilidades::ValorCampoTexto(valor), true);
}

// A book that hands out any number: both range limits of the letter at 0
// while it lets the number be changed.
bool abierto(const Db::Recordset& rs, const QString& L) {
    return Clave::Verdadero(rs.Fields(QStringLiteral("Modificanumeracion"))) &&
           Clave::NumeroCampo(rs.Fields(L + QStringLiteral("_NRO_DESDE"))) == 0 &&
           Clave::NumeroCampo(rs.Fields(L + QStringLiteral("_NRO_HASTA"))) == 0;
}

}  // namespace

// The order of the tests matters: the letter comes first because the queries need it, then the
// cases that accept any number, and only then expiry and range. Letra comes back as X when it was
// blank, and Mensaje is empty exactly when the verdict is Valido.
Veredicto VerificaNumero(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                         QString& Mensaje, const QString& Fecha) {
    Db::ConexionBD& cn = gConexion();
    const qint64 numero = Clave::Numero(Numero);
    // A number of 0 or less is not refused yet: an external type or an open book still returns
    // Valido further down. Otherwise it ends as FueraDeRango, with no range message of its own.
    bool valido = numero > 0;
    Mensaje.clear();

    const std::optional<QString> letra = Clave::Letra(Letra);
    if (!letra) {
        Mensaje = QStringLiteral(" La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M");
        return Veredicto::LetraInvalida;
    }
    if (Letra.trimmed().isEmpty()) Letra = QStringLiteral("X");
    // L is joined into column names within the SQL text, where a quoted literal cannot stand, so
    // nothing below may run before Clave::Letra has accepted the letter.
    const QString& L = *letra;
    const QString TC4 = Utilidades::FormateaCodigo(TC.trimmed(), 4);
    const QString tipoLibro = Clave::TipoLibro(TC);

    // Books whose numbers come from outside are not checked.
    const QVariant externoTipo =
        cn.BuscaValor(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("EXTERNO"), QStringLiteral("CODIGO"), 8);
    if (!Utilidades::ValorCampoTexto(externoTipo).isEmpty() && externo(externoTipo)) {
        Mensaje.clear();
        return Veredicto::Valido;
    }

    // The book of the branch whose range holds the number. Of several, the
    // one already in force is kept, else the lowest book number.
    bool externoRecorrido = false;
    {
        Db::RecordsetPtr rs;
        cn.AbreRecordset(
            QStringLiteral("Select * from v_ta_cpte  with(nolock)  where codigo = ") + ModGlobal::LiteralTexto(TC4) +
                QStringLiteral(" and ") + L + QStringLiteral("_SUC_DEFAULT = ") +
                Db::ConexionBD::FormateaLiteral(Clave::Entero(Utilidades::ValorMoneda(Sucursal)), QStringLiteral("@")) +
                QStringLiteral(" ORDER BY TALONARIO"),
            rs);
        std::optional<qint32> primero;
        bool vigenteCubre = false;
        for (; !rs->Eof(); rs->MoveNext()) {
            // Rewritten on each turn, but a true value leaves the loop at once, so after the loop
            // it tells whether the search stopped at an external book.
            externoRecorrido = externo(rs->Fields(QStringLiteral("Externo")));
            if (externoRecorrido || abierto(*rs, L)) {
                // A book that takes any number covers this one too; it is the
                // book in force unless one of this type already is.
                if (!primero && TalonarioActualTC != tipoLibro) {
                    TalonarioActual = qint32(Clave::NumeroCampo(rs->Fields(QStringLiteral("TALONARIO"))));
                    TalonarioActualTC = tipoLibro;
                }
                break;
            }
            const qint64 desde = Clave::NumeroCampo(rs->Fields(L + QStringLiteral("_NRO_DESDE")));
            const qint64 hasta = Clave::NumeroCampo(rs->Fields(L + QStringLiteral("_NRO_HASTA")));
            // Both ends belong to the range: for 1 to 100, the numbers 1 and 100 are covered and
            // 101 is not.
            if (desde > numero || numero > hasta) continue;
            const qint32 talonario = qint32(Clave::NumeroCampo(rs->Fields(QStringLiteral("TALONARIO"))));
            if (!primero) primero = talonario;
            if (talonario == TalonarioActual && TalonarioActualTC == tipoLibro) vigenteCubre = true;
        }
        cn.CierraRecordset(rs);
        // If books 4 and 7 both cover the number, a book in force of 7 for this type stays, while
        // 9 gives way to 4. When none covers it the book in force is left alone, and the tests
        // below report its limits.
        if (primero && !vigenteCubre) {
            TalonarioActual = *primero;
            TalonarioActualTC = tipoLibro;
        }
    }

    // The book in force, only when it was chosen for this type.
    Db::RecordsetPtr rs;
    cn.AbreRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ") +
                         ModGlobal::LiteralTexto(TC4) + QStringLiteral(" and Talonario = ") +
                         QString::number(TalonarioActual),
                     rs);
    if (rs->Eof() || TalonarioActualTC != tipoLibro) {
        Mensaje = QStringLiteral("Debe configurar la numeracióN de Comprobantes");
        return Veredicto::SinTalonario;
    }
    if (externoRecorrido || abierto(*rs, L)) {
        Mensaje.clear();
        return Veredicto::Valido;
    }

    const QString CR = QStringLiteral("\r");
    const std::optional<QDate> fecha = Clave::Fecha(Fecha);
    const std::optional<QDate> vence = Clave::FechaCampo(rs->Fields(QStringLiteral("Vence") + L));
    // The expiry day itself is still accepted, and a missing date skips the test. A failure here
    // clears valido, which keeps the range tests from adding a second reason.
    if (fecha && vence && *vence < *fecha) {
        valido = false;
        Mensaje = QStringLiteral("El rango de numeracion del comprobante ") + TC + QStringLiteral(" Control nro: ") +
                  QString::number(TalonarioActual) +
                  QStringLiteral(" se encuenta vencida...! Debe dar de alta un nuevo talonario para el comprobante ") +
                  TC;
    }
    const QVariant desde = rs->Fields(L + QStringLiteral("_NRO_DESDE"));
    const QVariant hasta = rs->Fields(L + QStringLiteral("_NRO_HASTA"));
    // The range is tested again because the book in force may be one the search did not find to
    // cover the number, kept for lack of a better one.
    if (valido && !(numero >= Clave::NumeroCampo(desde))) {
        Mensaje += CR + QStringLiteral("El Número de comprobante (") + QString::number(numero) +
                   QStringLiteral(") no respeta el parametro NRO DESDE del comprobante (") +
                   Numeros::TextoDeValor(Utilidades::ValorCampo(desde)) + QStringLiteral(") , Nro de Control: ") +
                   QString::number(TalonarioActual);
        valido = false;
    }
    if (valido && !(numero <= Clave::NumeroCampo(hasta))) {
        Mensaje += CR + MensajeNroHasta(numero, Numeros::TextoDeValor(Utilidades::ValorCampo(hasta)), TalonarioActual);
        valido = false;
    }
    // A key holds eight digits: a number beyond them is out of every range.
    if (valido && numero > Clave::NumeroMaximo) {
        Mensaje += CR + MensajeNroHasta(numero, QString::number(Clave::NumeroMaximo), TalonarioActual);
        valido = false;
    }
    cn.CierraRecordset(rs);
    if (valido) {
        Mensaje.clear();
        return Veredicto::Valido;
    }
    Mensaje += CR + CR + kCierre;
    return Veredicto::FueraDeRango;
}

}  // namespace Interno

// True when one of the type's books has Sucursal as default branch for any of the seven letters,
// or is external, which admits every branch. The type goes through ObtieneTCNumeracion first, so a
// type numbered by another is looked up under that one.
bool SucursalDeTalonario(const QString& TC, qint64 Sucursal) {
    Db::ConexionBD& cn = gConexion();
    Db::RecordsetPtr rs;
    cn.AbreRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ") +
                         ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(ObtieneTCNumeracion(TC).trimmed(), 4)),
                     rs);
    bool hallada = false;
    for (; !hallada && !rs->Eof(); rs->MoveNext()) {
        hallada = Interno::externo(rs->Fields(QStringLiteral("Externo")));
        for (const QChar letra : QStringLiteral("ABCERXM"))
            hallada = hallada || Clave::NumeroCampo(rs->Fields(letra + QStringLiteral("_SUC_DEFAULT"))) == Sucursal;
    }
    cn.CierraRecordset(rs);
    return hallada;
}

// Folds the other verdicts into false; the caller learns which it was only from the text in
// Mensaje.
bool ValidaNumeroComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                             QString& Mensaje, const QString& Fecha) {
    return Interno::VerificaNumero(TC, Sucursal, Numero, Letra, Mensaje, Fecha) == Interno::Veredicto::Valido;
}

}  // namespace ast
