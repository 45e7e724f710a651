#include "common/globals.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "voucher_class/cls_cmn_cptes.h"

// Lots the system numbers are stored right-aligned in the lot column, so they
// begin with a blank and, being of equal width, compare as text in the order
// of their numbers. The number runs over the whole movement table.
QString ClsCmnCptes::ObtieneLoteAutomatico() {
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(
        QStringLiteral("SELECT MAX(NroLote) AS Maximo From v_mv_stock WHERE (SUBSTRING(NroLote, 1, 1) = ' ') "), rs);
    if (!rs || rs->Eof()) return QStringLiteral("1");
    const QVariant maximo = rs->Fields(QStringLiteral("Maximo"));
    if (maximo.isNull()) return QStringLiteral("1");
    return Numeros::TextoPorDefecto(Utilidades::ValorNumerico(Utilidades::ValorCampoTexto(maximo)) + Moneda(1)).trimmed();
}
