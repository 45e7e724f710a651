/*
 * Picks the numbering book for a document type and works out the branch, number and letter a new
 * document takes from it. EligeTalonario does so in steps that share filtro, rs and resultado: the
 * first ones normalise the caller's Sucursal and Letras and build a filter, the next open the
 * books, and a loop takes the first usable one. The chosen book stays in TalonarioActual and
 * TalonarioActualTC, which VerificaNumero reads and may change. Results go back through the
 * reference parameters, overwritten in place.
 */
#include "common/conversiones.h"
#include "common/globals.h"
#include "common/maneja_error.h"
#include "common/numeros.h"
#include "common/settings.h"
#include "common/single_record.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "numbering/ast.h"
#include "numbering/clave_comprobante.h"
#include "numbering/numeracion_interna.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"

namespace ast {

// Number of the book in force and, below, the type it was chosen for. They are written as a pair:
// VerificaNumero goes by the number only when the type equals Clave::TipoLibro of the document it
// checks.
qint32 TalonarioActual = 0;
QString TalonarioActualTC;

QString ObtieneTCNumeracion(const QString& TC) {
    // A setting such as NUM_FC lets one type take its numbering from another; when it is blank, TC
    // comes back as given, untrimmed.
    const QString propio = ModGlobal::Cfg(QStringLiteral("NUM_") + TC.trimmed()).trimmed();
    return propio.isEmpty() ? TC : propio;
}

QString ObtieneLetraComprobante(const QString& CondicionEmpresa, const QString& CondicionCliente) {
    // The company's condition decides first: other than 1 it gives C, whatever the client's. With
    // 1, a client condition of 3 gives B and one of 2 gives A.
    if (Clave::Numero(CondicionEmpresa) != 1) return QStringLiteral("C");
    if (Clave::Numero(CondicionCliente) > 2) return QStringLiteral("B");
    return QStringLiteral("A");
}

namespace Interno {

void AnotaRechazo(const QString& rutina, const QString& motivo) { ModGlobal::AnotaEnLog(rutina, motivo); }

QString MensajeNroHasta(qint64 numero, const QString& hasta, qint32 talonario) {
    return QStringLiteral("El Número de comprobante (") + QString::number(numero) +
           QStringLiteral(") no respeta el parametro NRO HASTA del comprobante (") + hasta +
           QStringLiteral(") , Nro de Control: ") + QString::number(talonario);
}

namespace {

const QString kRutina = QStringLiteral("Obtener_Nro_Comprobante_Contable");

// Compares whole codes, trimmed and without case: " fc" matches FC, "FCA" does not.
bool esUno(const QString& tc, std::initializer_list<const char16_t*> tipos) {
    const QString t = tc.trimmed();
    for (const char16_t* tipo : tipos)
        if (t.compare(QStringView(tipo), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The letter a book is read with. `Letras` is the caller's letter (or, after a
// book replaced it, that book's first letter); with several letters the first
// one the book issues is taken. A book that issues none of them gives its own
// first letter, except for work orders, which keep theirs.
QString letraDelTalonario(QString& Letras, const QVariant& letrasLibro, bool esOT) {
    if (!letrasLibro.isValid() || letrasLibro.isNull()) return Letras;
    const QString delLibro = letrasLibro.toString();
    const QString buscadas = Letras.trimmed();
    if (buscadas.size() > 1) {
        // The caller's order decides, not the book's: AB asked of a book holding BA gives A.
        // Letras keeps both letters for the next book.
        for (QChar c : buscadas)
            if (delLibro.contains(c, Qt::CaseInsensitive)) return QString(c);
    } else if (delLibro.contains(Letras, Qt::CaseInsensitive)) {
        return Letras;
    }
    if (esOT) return buscadas.size() > 1 ? buscadas.left(1) : Letras;
    // Letras is the caller's variable, so the replacement lasts: asked for A, a book with BC turns
    // it into B, and if that book is then skipped the next one is asked for B.
    Letras = delLibro.left(1);
    return Letras;
}

}  // namespace

// On Elegido the reference parameters describe the book found; on SinTalonario they hold 1, 1 and
// X; on Ninguno there were books but none could be used. Sucursal and Letras may come back changed
// even when no book is chosen, since the early steps write to them directly.
Eleccion EligeTalonario(const QString& TC, QString& Sucursal, QString& Numero, QString& Letras,
                        bool& ModificaNumeracion, const QString& Fecha, const QString& UnidadNegocio,
                        QString& NroHasta) {
    Db::ConexionBD& cn = gConexion();
    const QString TC4 = Utilidades::FormateaCodigo(TC.trimmed(), 4);
    const bool esOT = esUno(TC, {u"OT"});
    QString filtro;
    Db::RecordsetPtr rs;
    bool agotados = false;
    Eleccion resultado = Eleccion::Ninguno;

    // A step that returns through this ends only itself; the later steps run on and have to look
    // at resultado before doing their work.
    auto rechaza = [&](const QString& motivo) {
        Numero.clear();
        resultado = Eleccion::Rechazado;
        AnotaRechazo(kRutina, motivo + QStringLiteral(" (comprobante ") + TC.trimmed() + QStringLiteral(")"));
    };

    const bool completo = Steps::run(
        {
            // The user's own branch and letter for the types that have them.
            [&] {
                if (!Sucursal.trimmed().isEmpty() || !esUno(TC, {u"OT", u"FC", u"NC", u"ND"})) return;
                Db::RecordsetPtr usuario;
                if (!ModGlobal::ObtieneRegistro(QStringLiteral("TA_Usuarios"), gUsuarioLogeado,
                                                QStringLiteral("Nombre"), &usuario, ModGlobal::TipoTexto))
                    return;
                const QString sucot = Utilidades::ValorCampoTexto(usuario->Fields(QStringLiteral("sucot")));
                if (sucot.trimmed().isEmpty() || sucot.trimmed() == u"0000") return;
                // The asterisk asks the branch step below for a filter: a sucot of 0003 becomes
                // *0003, and that step takes the asterisk off again.
                Sucursal = QStringLiteral("*") + sucot;
                const QString letot = Utilidades::ValorCampoTexto(usuario->Fields(QStringLiteral("letot")));
                if (!letot.trimmed().isEmpty()) Letras = letot;
            },
            [&] {
                if (Letras.trimmed().isEmpty()) Letras = QStringLiteral("X");
            },
            // Only books that issue the letter (or one of the letters) asked for.
            [&] {
                const QString pedidas = Letras.trimmed();
                // *AB leaves AB in Letras and a condition met by books whose LETRAs holds A or B.
                // Without the asterisk the loop settles the letter book by book.
                if (pedidas.size() <= 1 || pedidas[0] != u'*') return;
                Letras = pedidas.mid(1);
                QStringList condiciones;
                for (QChar c : Letras) {
                    if (!Clave::Letra(QString(c))) return rechaza(QStringLiteral("Letra no válida: ") + Letras);
                    condiciones << QStringLiteral("LETRAs LIKE(") +
                                       ModGlobal::LiteralTexto(QStringLiteral("%") + c + QStringLiteral("%")) +
                                       QStringLiteral(")");
                }
                filtro = QStringLiteral(" AND (") + condiciones.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
            },
            // Only books of one branch, when the type has any.
            [&] {
                if (resultado == Eleccion::Rechazado) return;
                const QString pedida = Sucursal.trimmed();
                // Without the asterisk the branch does not narrow the query; the loop then
                // compares it, for FC, OT and PR only.
                if (pedida.size() <= 1 || pedida[0] != u'*') return;
                Sucursal = pedida.mid(1);
                filtro = QStringLiteral(" AND A_SUC_DEFAULT = ") + ModGlobal::LiteralTexto(Sucursal);
                Db::RecordsetPtr prueba;
                cn.AbreRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = ") +
                                     ModGlobal::LiteralTexto(TC4) + QStringLiteral(" ") + filtro,
                                 prueba);
                // No book of the type has this branch as its default, so the condition is dropped
                // rather than leaving the main query without rows.
                if (prueba->Eof()) filtro.clear();
                cn.CierraRecordset(prueba);
            },
            // The books, by book number.
            [&] {
                if (resultado == Eleccion::Rechazado) return;
                if (UnidadNegocio.trimmed().isEmpty()) {
                    cn.AbreRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE   WHERE CODIGO = ") +
                                         ModGlobal::LiteralTexto(TC4) + filtro + QStringLiteral(" ORDER BY TALONARIO"),
                                     rs);
                    return;
                }
                // Books with a blank or null UNEGOCIO are shared between units. They compete with
                // the unit's own, and the lowest TALONARIO comes first whichever kind it is.
                cn.AbreRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE WHERE  CODIGO = ") +
                                     ModGlobal::LiteralTexto(TC4) + QStringLiteral(" AND (UNEGOCIO = ") +
                                     ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(UnidadNegocio, 4)) +
                                     QStringLiteral(" OR (UNEGOCIO = '' OR UNEGOCIO is null) ) ") + filtro +
                                     QStringLiteral("  ORDER BY TALONARIO"),
                                 rs);
                if (!rs->Eof()) return;
                // A business unit without books of its own, nor shared ones: every book of the type.
                cn.CierraRecordset(rs);
                cn.AbreRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = ") +
                                     ModGlobal::LiteralTexto(TC4) + QStringLiteral(" ORDER BY TALONARIO"),
                                 rs);
            },
            [&] {
                // With no book found the document still gets a numbering. TalonarioActual,
                // NroHasta and ModificaNumeracion stay as they were.
                if (resultado == Eleccion::Rechazado || !rs->Eof()) return;
                Sucursal = QStringLiteral("1");
                Numero = QStringLiteral("1");
                Letras = QStringLiteral("X");
                resultado = Eleccion::SinTalonario;
            },
            // The first usable book.
            [&] {
                if (resultado != Eleccion::Ninguno) return;
                // Several letters are candidates, each of which may name a column.
                if (Letras.trimmed().size() > 1)
                    for (QChar c : Letras.trimmed())
                        if (!Clave::Letra(QString(c))) return rechaza(QStringLiteral("Letra no válida: ") + Letras);
                for (; !rs->Eof(); rs->MoveNext()) {
                    const QString letra = letraDelTalonario(Letras, rs->Fields(QStringLiteral("Letras")), esOT);
                    if (Letras.trimmed().isEmpty()) Letras = QStringLiteral("X");
                    // The letter becomes part of the column names read below, A giving
                    // A_ULTIMO_NRO, A_NRO_HASTA, VenceA and A_SUC_DEFAULT, so it is checked first.
                    // A refusal ends the whole search, not just this book.
                    const std::optional<QString> L = Clave::Letra(letra);
                    if (!L) return rechaza(QStringLiteral("Letra no válida: ") + letra);
                    const QVariant ultimo = rs->Fields(*L + QStringLiteral("_ULTIMO_NRO"));
                    const QVariant hasta = rs->Fields(*L + QStringLiteral("_NRO_HASTA"));
                    // The comparison is strict: 99 against a limit of 100 leaves the book usable,
                    // 100 against 100 exhausts it. A null in either column counts as exhausted.
                    const bool libre =
                        !ultimo.isNull() && !hasta.isNull() && Clave::NumeroCampo(ultimo) < Clave::NumeroCampo(hasta);
                    if (!libre) {
                        agotados = true;
                        continue;
                    }
                    const std::optional<QDate> fecha = Clave::Fecha(Fecha);
                    const std::optional<QDate> vence = Clave::FechaCampo(rs->Fields(QStringLiteral("Vence") + *L));
                    // A book still serves on its expiry day, and without both dates the test is
                    // skipped. An expired book does not set agotados, so when expiry alone rules
                    // out the books the result is Ninguno with no message.
                    if (fecha && vence && *fecha > *vence) continue;
                    const qint64 sucursalLibro = Clave::NumeroCampo(rs->Fields(*L + QStringLiteral("_SUC_DEFAULT")));
                    // Compared as numbers, so 0003 and 3 are the same branch. Sucursal is
                    // overwritten only once a book is accepted, which keeps the requested value
                    // for the next turn.
                    if (!Sucursal.trimmed().isEmpty() && esUno(TC, {u"FC", u"OT", u"PR"}) &&
                        Utilidades::ValorMoneda(Sucursal) != double(sucursalLibro))
                        continue;
                    // The stored value is proposed as it stands, without adding one: 57 gives 57,
                    // and 0 gives 1.
                    const qint64 numero = std::max<qint64>(Clave::NumeroCampo(ultimo), 1);
                    const qint32 talonario = qint32(Clave::NumeroCampo(rs->Fields(QStringLiteral("TALONARIO"))));
                    if (numero > Clave::NumeroMaximo)
                        return rechaza(MensajeNroHasta(numero, QString::number(Clave::NumeroMaximo), talonario));
                    Sucursal = Clave::Sucursal(sucursalLibro);
                    Numero = Clave::Numero8(numero);
                    NroHasta = Clave::Numero8(std::min(Clave::NumeroCampo(hasta), Clave::NumeroMaximo));
                    Letras = *L;
                    TalonarioActual = talonario;
                    TalonarioActualTC = Clave::TipoLibro(TC);
                    ModificaNumeracion = ModGlobal::TextoABooleano(
                        Numeros::TextoDeValor(Utilidades::ValorCampo(rs->Fields(QStringLiteral("Modificanumeracion")))),
                        true);
                    agotados = false;
                    resultado = Eleccion::Elegido;
                    return;
                }
            },
            [&] {
                Letras = Letras.trimmed();
                // One exhausted book is enough for the message, even if others were passed over
                // for their date or branch.
                if (!agotados || resultado != Eleccion::Ninguno) return;
                Ui::MsgBox(QStringLiteral("Todos los talonarios del comprobante ") + TC +
                               QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para "
                                              "el comprobante ") +
                               TC,
                           Ui::vbOKOnly);
            },
            [&] {
                if (rs) cn.CierraRecordset(rs);
            },
        },
        [](const AppError& e) { return gConexion().RegistraError(e, kRutina); });
    return completo ? resultado : Eleccion::Error;
}

}  // namespace Interno

void Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero, QString& Letras,
                                      bool& ModificaNumeracion, const QString& Fecha, const QString& UnidadNegocio,
                                      QString& NroHasta) {
    // The outcome is dropped here: callers can tell a rejection by the emptied Numero, while
    // Ninguno leaves the value they passed in.
    Interno::EligeTalonario(TC, Sucursal, Numero, Letras, ModificaNumeracion, Fecha, UnidadNegocio, NroHasta);
}

}  // namespace ast
