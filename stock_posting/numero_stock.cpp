#include "common/globals.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "numbering/ast.h"
#include "numbering/clave_comprobante.h"
#include "platform/steps.h"
#include "stock_posting/stock.h"

// The number of a voucher that the posting writes on its own. Its rows go
// into V_MV_STOCK inside the caller's transaction, and its book advances only
// when the caller runs the statement the posting leaves it; the movements
// already stored keep numbers apart all the same.

namespace {

bool soloCifras(const QString& texto, int ancho) {
    if (texto.isEmpty() || texto.size() > ancho) return false;
    for (QChar ch : texto)
        if (!ch.isDigit()) return false;
    return true;
}

}  // namespace

QString Stock::AsignarNumeroComprobante(QString& TC, QString& Sucursal, QString& Letra) {
    using ModGlobal::LiteralTexto;
    Db::ConexionBD& cn = gConexion();
    QString numero;
    QString resultado;
    // Whether the proposal is stored already; assumed until the check says
    // otherwise, so a check that could not run never lets a taken number by.
    bool guardado = true;
    bool utilizable = false;
    Steps::run(
        {[&] {
             bool modifica = false;
             ast::Obtener_Nro_Comprobante(TC, Sucursal, numero, Letra, modifica, true, QString(), gUnidadNegocio,
                                          false);
         },
         // The proposal as key parts of their widths; a book without a number
         // (full, refused or unreadable) gives no key at all.
         [&] {
             const QString sucursal = Sucursal.trimmed();
             const QString nro = numero.trimmed();
             const std::optional<QString> letra = ast::Clave::Letra(Letra);
             if (!soloCifras(sucursal, 4) || !soloCifras(nro, 8) || !letra || ast::Clave::Numero(nro) == 0) return;
             Sucursal = ast::Clave::Sucursal(ast::Clave::Numero(sucursal));
             numero = ast::Clave::Numero8(ast::Clave::Numero(nro));
             Letra = *letra;
             utilizable = true;
         },
         [&] {
             if (!utilizable) return;
             Db::RecordsetPtr rs;
             cn.AbreRecordset(QStringLiteral("SELECT TC,IDCOMPROBANTE From V_MV_STOCK  with(nolock) WHERE TC = ") %
                                  LiteralTexto(TC) % QStringLiteral(" AND IDCOMPROBANTE = ") %
                                  LiteralTexto(Sucursal + numero + Letra),
                              rs);
             guardado = !rs->Eof();
             cn.CierraRecordset(rs);
         },
         // Taken: the highest stored number of the type, branch and letter,
         // plus one. Only keys whose number is eight digits count (the range
         // also lets the index find the highest one), and a number past eight
         // digits is refused rather than widening the key.
         [&] {
             if (!utilizable || !guardado) return;
             utilizable = false;
             Db::RecordsetPtr rs;
             cn.AbreRecordset(QStringLiteral("SELECT MAX(IDCOMPROBANTE) AS ULTIMO From V_MV_STOCK  with(nolock) WHERE "
                                             "TC = ") %
                                  LiteralTexto(TC) % QStringLiteral(" AND IDCOMPROBANTE >= ") %
                                  LiteralTexto(Sucursal + QStringLiteral("00000000")) %
                                  QStringLiteral(" AND IDCOMPROBANTE <= ") %
                                  LiteralTexto(Sucursal + QStringLiteral("99999999") + Letra) %
                                  QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE, 1, 4)= ") % LiteralTexto(Sucursal) %
                                  QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE, 13, 1)= ") % LiteralTexto(Letra),
                              rs);
             const QVariant ultimo = rs->Eof() ? QVariant() : rs->Fields(QStringLiteral("ULTIMO"));
             cn.CierraRecordset(rs);
             const qint64 siguiente =
                 ultimo.isNull() ? 1 : ast::Clave::Numero(Utilidades::ValorCampoTexto(ultimo).mid(4, 8)) + 1;
             if (siguiente > ast::Clave::NumeroMaximo) return;
             numero = ast::Clave::Numero8(siguiente);
             utilizable = true;
         },
         [&] {
             if (utilizable) resultado = Sucursal + numero + Letra;
         }},
        [&](const AppError& e) { return cn.RegistraError(e, QStringLiteral("AsignarNumeroComprobante")); });
    return resultado;
}
