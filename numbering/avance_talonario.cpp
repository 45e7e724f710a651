#include <QDateTime>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "numbering/ast.h"
#include "numbering/clave_comprobante.h"
#include "numbering/numeracion_interna.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"

namespace ast {

namespace {

const QString kRutina = QStringLiteral("ConsultaComprobante");
const QString CRLF = QStringLiteral("\r\n");

// The condition that keeps a book from moving back: it moves only when its
// next number is unset or stands below the new one. It is part of the writing
// statement, so a later save of a lower number, from any workstation, cannot
// undo an advance that is already stored. The column is compared as a number
// whatever its declared type.
QString soloAdelante(const QString& L, qint64 numero) {
    return QStringLiteral(" AND (") + L + QStringLiteral("_ULTIMO_NRO IS NULL OR CAST(") + L +
           QStringLiteral("_ULTIMO_NRO AS bigint) + 1 <= ") + QString::number(numero) + QStringLiteral(")");
}

}  // namespace

ResultadoAvance ConsultaComprobante(const QString& TC, const QString& Sistema, const QString& Sucursal,
                                    const QString& Numero, QString& Letra, bool ModoTexto, QString& Sql,
                                    bool ForzarControl, bool SinActualizar) {
    Db::ConexionBD& cn = gConexion();
    QString tipo;  // the type whose books are used
    QString TC4, TCF, L;
    const qint64 numero = Clave::Numero(Numero);
    bool terminado = false;
    bool hallado = false;
    ResultadoAvance resultado = ResultadoAvance::Hecho;
    // Set by the last step: a routine left on an error never gets there.
    bool completo = false;
    Db::RecordsetPtr rs;

    auto literal = [](const QString& t) { return ModGlobal::LiteralTexto(t); };
    auto rechaza = [&](const QString& mensaje) {
        terminado = true;
        resultado = ResultadoAvance::Rechazado;
        if (ModoTexto)
            Interno::AnotaRechazo(kRutina, mensaje + QStringLiteral(" (comprobante ") + TC.trimmed() +
                                               QStringLiteral(" ") + Sucursal + QStringLiteral(" ") + Numero +
                                               QStringLiteral(" ") + Letra + QStringLiteral(")"));
        else
            Ui::MsgBox(mensaje, Ui::vbCritical, QStringLiteral("Aviso al operador..."));
    };
    // Whether the book row's branch for the letter is the voucher's.
    auto mismaSucursal = [&] {
        return Utilidades::ValorMoneda(Utilidades::ValorCampo(rs->Fields(L + QStringLiteral("_SUC_DEFAULT")))) ==
               Utilidades::ValorMoneda(Sucursal);
    };
    // The reservation of the saved number, for accounting books, purchase
    // orders or when the caller asks for it.
    auto reserva = [&] {
        if (!ModoTexto) return;
        const bool contable = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("Sistema")))
                                  .compare(QStringLiteral("Contable"), Qt::CaseInsensitive) == 0;
        if (!contable && !ForzarControl && tipo.trimmed().compare(QStringLiteral("OC"), Qt::CaseInsensitive) != 0)
            return;
        Sql += CRLF + QStringLiteral(" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES (") +
               literal(TCF) + QStringLiteral(",") +
               literal(Clave::Sucursal(Clave::Entero(Utilidades::ValorMoneda(Sucursal)))) + QStringLiteral(",") +
               literal(Clave::Numero8(numero - 1)) + QStringLiteral(",") + literal(L) + QStringLiteral(")") + CRLF;
    };
    // The statement text a save runs later. `talonario` is what joins the
    // book number ("=" or " =", as each kind of book has always written it).
    auto textoAvance = [&](const QString& talonario) -> QString {
        return QStringLiteral(" UPDATE V_TA_CPTE SET ") + L + QStringLiteral("_ULTIMO_NRO = ") +
               QString::number(numero) + QStringLiteral(" WHERE CODIGO = ") + literal(TCF) +
               QStringLiteral(" AND TALONARIO") + talonario + QString::number(TalonarioActual) +
               soloAdelante(L, numero);
    };
    // The advance written at once, with its time, on the book's row of `tabla`.
    auto escribe = [&](const QString& tabla, const QString& condicionLibro) {
        cn.Conexion().Execute(
            QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + L + QStringLiteral("_ULTIMO_NRO = ") +
            QString::number(numero) + QStringLiteral(", FechaHora_Modificacion = ") +
            literal(QDateTime::currentDateTime().toString(ModGlobal::FormatoFechaHora())) +
            QStringLiteral(" WHERE CODIGO = ") + literal(TC4) + condicionLibro + QStringLiteral(" AND TALONARIO = ") +
            QString::number(TalonarioActual) + soloAdelante(L, numero));
        rs->Update();
    };

    Steps::run({
                   [&] {
                       tipo = ObtieneTCNumeracion(TC);
                       TC4 = Utilidades::FormateaCodigo(tipo.trimmed(), 4);
                       TCF = Utilidades::FormateaCodigo(tipo, 4);
                   },
                   // The number check locates the book; a number its range refuses moves no book.
                   // The saved voucher's own number is what a range refuses: after the
                   // book's last number the book stands used up, not refused.
                   [&] {
                       QString mensaje;
                       const Interno::Veredicto v =
                           Interno::VerificaNumero(tipo, Sucursal, Numero, Letra, mensaje, QString());
                       if (v == Interno::Veredicto::LetraInvalida) return rechaza(mensaje);
                       QString guardado;
                       if (v == Interno::Veredicto::FueraDeRango &&
                           (numero < 2 || Interno::VerificaNumero(tipo, Sucursal, QString::number(numero - 1), Letra,
                                                                  guardado, QString()) != Interno::Veredicto::Valido))
                           return rechaza(mensaje);
                       // The saved number and the next one must both be numbers of a key.
                       if (numero < 1 || numero - 1 > Clave::NumeroMaximo)
                           return rechaza(Interno::MensajeNroHasta(numero - 1, QString::number(Clave::NumeroMaximo),
                                                                   TalonarioActual));
                       L = *Clave::Letra(Letra);
                   },
                   // The book of V_TA_CPTE, when the book in force was chosen for this type.
                   [&] {
                       if (terminado || TalonarioActualTC != Clave::TipoLibro(tipo)) return;
                       cn.AbreRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ") +
                                            literal(TC4) + QStringLiteral(" AND TALONARIO =") +
                                            QString::number(TalonarioActual),
                                        rs, Db::adOpenDynamic, Db::adLockOptimistic);
                       if (rs->Eof()) return;
                       hallado = true;
                       rs->MoveFirst();
                       if (!mismaSucursal()) return;
                       const QVariant ultimo = rs->Fields(L + QStringLiteral("_ULTIMO_NRO"));
                       const bool debido = ultimo.isNull() || !(Clave::NumeroCampo(ultimo) + 1 > numero);
                       if (ModoTexto) {
                           if (debido && !SinActualizar) Sql = textoAvance(QStringLiteral("="));
                           reserva();
                       } else if (debido) {
                           escribe(QStringLiteral("V_TA_CPTE"), QString());
                       } else {
                           rs->Update();
                       }
                   },
                   // Else the book as TA_Comprobantes keeps it.
                   [&] {
                       if (terminado || hallado || TalonarioActualTC != Clave::TipoLibro(tipo)) return;
                       if (rs) cn.CierraRecordset(rs);
                       cn.AbreRecordset(QStringLiteral("SELECT * FROM TA_Comprobantes WHERE CODIGO = ") + literal(TC4) +
                                            QStringLiteral(" AND SISTEMA = ") + literal(Sistema.trimmed()) +
                                            QStringLiteral(" AND TALONARIO = ") + QString::number(TalonarioActual),
                                        rs, Db::adOpenDynamic, Db::adLockOptimistic);
                       if (rs->Eof()) return;
                       hallado = true;
                       rs->MoveFirst();
                       if (!mismaSucursal()) return;
                       if (ModoTexto) {
                           Sql = textoAvance(QStringLiteral(" ="));
                           reserva();
                       } else {
                           escribe(QStringLiteral("TA_Comprobantes"),
                                   QStringLiteral(" AND SISTEMA = ") + literal(Sistema.trimmed()));
                       }
                   },
                   // No book in either table: an external type writes nothing; a type
                   // without any book is told.
                   [&] {
                       if (terminado || hallado) return;
                       if (rs) cn.CierraRecordset(rs);
                       cn.AbreRecordset(
                           QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ") + literal(TC4), rs,
                           Db::adOpenDynamic, Db::adLockOptimistic);
                       if (rs->Eof()) {
                           Ui::MsgBox(QStringLiteral("Error en grabación del Comprobante, no se ha encontrado el "
                                                     "comprobante configurado"),
                                      Ui::vbCritical | Ui::vbOKOnly, QStringLiteral("ATENCION"));
                           resultado = ResultadoAvance::SinTalonario;
                           return;
                       }
                       rs->MoveFirst();
                       const QVariant externo = rs->Fields(QStringLiteral("Externo"));
                       if (!externo.isNull() && ModGlobal::TextoABooleano(Utilidades::ValorCampoTexto(externo), true))
                           Sql.clear();
                   },
                   [&] {
                       if (rs) cn.CierraRecordset(rs);
                   },
                   [&] { completo = true; },
               },
               [](const AppError& e) { return gConexion().RegistraError(e, kRutina); });
    return completo ? resultado : ResultadoAvance::Error;
}

}  // namespace ast
