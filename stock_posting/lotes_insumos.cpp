#include <algorithm>

#include "common/globals.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "stock_posting/corrida_stock.h"
#include "stock_posting/literales_stock.h"
#include "stock_posting/stock.h"
#include "voucher_class/errores_cptes.h"

using namespace LiteralesStock;

QVector<Stock::LoteCantidad> Stock::ArrInsumos;

namespace {

// A fixed-width field: left-aligned, padded with blanks, cut to its width.
QString fijo(const QString& texto, int ancho) { return texto.leftJustified(ancho, u' ', true); }

// Whether the text is one quoted literal as the literal routine writes it:
// an apostrophe at each end and every apostrophe inside doubled.
bool esLiteralTexto(const QString& texto) {
    if (texto.size() < 2 || !texto.startsWith(u'\'') || !texto.endsWith(u'\'')) return false;
    const QStringView dentro = QStringView(texto).mid(1, texto.size() - 2);
    for (qsizetype i = 0; i < dentro.size(); ++i) {
        if (dentro[i] != u'\'') continue;
        if (i + 1 >= dentro.size() || dentro[i + 1] != u'\'') return false;
        ++i;
    }
    return true;
}

}  // namespace

bool Stock::ArticuloTieneLotes(const QString& IdArticulo, const QString& IdDeposito, QVector<LoteCantidad>& Lotes,
                               double CantidadNecesaria) {
    QVector<LoteCantidad> ninguno;
    return ArticuloTieneLotes(IdArticulo, IdDeposito, Lotes, CantidadNecesaria, ninguno);
}

bool Stock::ArticuloTieneLotes(const QString& IdArticulo, const QString& IdDeposito, QVector<LoteCantidad>& Lotes,
                               double CantidadNecesaria, QVector<LoteCantidad>& Retomables) {
    if (IdDeposito.compare(QStringLiteral("ELDELGRID"), Qt::CaseInsensitive) == 0) return false;
    // The depot comes as the literal the posting prepared; a bare code (or
    // anything else) is made a literal here, so it can never become SQL.
    const QString deposito = IdDeposito.trimmed();
    const QString literalDeposito =
        esLiteralTexto(deposito) || deposito.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0
            ? deposito
            : Codigo(deposito, 4);
    // The lots a replaced voucher took are read whatever their balance now.
    QStringList retomados;
    for (const LoteCantidad& r : Retomables)
        if (!r.Codigo.trimmed().isEmpty()) retomados << texto(r.Codigo.trimmed());
    const QString tambien =
        retomados.isEmpty() ? QString() : QStringLiteral(" OR NROLOTE IN (") + retomados.join(u',') + u')';
    bool tiene = false;
    Db::RecordsetPtr rs;
    double cubierto = 0;
    // Each lot with what may be drawn from it, in the order it is drawn.
    struct Disponible {
        QString lote;  // fitted to 25
        double cantidad = 0;
        int retomable = -1;  // its entry in Retomables
    };
    QVector<Disponible> disponibles;
    Steps::run(
        {[&] {
             // A lot's stock is the sum of its balances in every position and
             // in none; a lot is drawn from only while that is above zero.
             gConexion().AbreRecordset(
                 QStringLiteral("SELECT NROLOTE, ROUND(SUM(CANTIDAD), 6) AS CANTIDAD FROM STK_SERIES_Y_LOTES WHERE "
                                "IdArticulo = ") %
                     Codigo(IdArticulo, 25) % QStringLiteral(" AND IDDEPOSITO = ") % literalDeposito %
                     QStringLiteral(" and not nrolote is null GROUP BY NROLOTE HAVING ROUND(SUM(CANTIDAD), 6) > 0") %
                     tambien % QStringLiteral(" ORDER BY NROLOTE"),
                 rs);
         },
         [&] {
             Lotes.clear();
             disponibles.clear();
             // What a replaced voucher took of a lot is the voucher's to take
             // again, up to what it took, whatever other movements have left
             // of the lot since (below zero too); those lots go first, in the
             // order it took them.
             for (int i = 0; i < Retomables.size(); ++i)
                 if (!Retomables[i].Codigo.trimmed().isEmpty() && Retomables[i].Cantidad > 0)
                     disponibles.append({fijo(Retomables[i].Codigo.trimmed(), 25), Retomables[i].Cantidad, i});
             const qsizetype primeros = disponibles.size();
             for (; !rs->Eof(); rs->MoveNext()) {
                 const QString lote = fijo(Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("NROLOTE"))), 25);
                 const double saldo =
                     Utilidades::ValorMoneda(Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("CANTIDAD"))));
                 auto ya = std::find_if(disponibles.begin(), disponibles.begin() + primeros, [&](const Disponible& d) {
                     return d.lote.trimmed().compare(lote.trimmed(), Qt::CaseInsensitive) == 0;
                 });
                 if (ya != disponibles.begin() + primeros)
                     ya->cantidad = std::max(ya->cantidad, saldo);
                 else if (saldo > 0)
                     disponibles.append({lote, saldo, -1});
             }
             tiene = !disponibles.isEmpty();
         },
         [&] {
             // Lots in order until the quantity is covered.
             for (const Disponible& d : disponibles) {
                 const double toma =
                     cubierto + d.cantidad > CantidadNecesaria ? CantidadNecesaria - cubierto : d.cantidad;
                 Lotes.append({d.lote, fijo(QString(), 4), toma});
                 if (d.retomable >= 0) Retomables[d.retomable].Cantidad -= toma;
                 cubierto += toma;
                 if (cubierto >= CantidadNecesaria) return;
             }
         },
         [&] {
             // What the lots do not cover goes on a blank lot.
             if (CantidadNecesaria > cubierto)
                 Lotes.append({fijo(QString(), 25), fijo(QString(), 4), CantidadNecesaria - cubierto});
         }},
        [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("ArticuloTieneLotes")); });
    return tiene;
}

bool Stock::IdArticuloTieneInsumos(const QString& IdArticulo, QVector<LoteCantidad>& Insumos, bool SoloVerifica) {
    bool tiene = false;
    Db::RecordsetPtr rs;
    Steps::run(
        {[&] {
             gConexion().AbreRecordset(QStringLiteral("SELECT * FROM V_MA_INSUMOS  with(nolock)  WHERE IDARTICULO = ") %
                                           Codigo(IdArticulo.trimmed(), 25),
                                       rs);
         },
         [&] {
             Insumos.clear();
             tiene = !rs->Eof();
         },
         [&] {
             if (SoloVerifica) return;
             for (; !rs->Eof(); rs->MoveNext())
                 Insumos.append(
                     {fijo(Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("IdArticuloInsumo"))), 25),
                      fijo(Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("IdUnidadInsumo"))), 4),
                      Utilidades::ValorMoneda(Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("Cantidad"))))});
         }},
        [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("IdArticuloTieneInsumos")); });
    return tiene;
}

QString ModGlobal::LimpiaTextoLote(const QString& valor) {
    return Utilidades::QuitaCaracteres(valor, QString(QChar(0)), QString(QChar(255)), QString(QChar(10))).trimmed();
}

void ModGlobal::ObtieneDespachoLote(const QString& NroLote, QString& ControladoPor, QString& IdOrigen) {
    // The lot compares without its blanks at either end. A lot stored without
    // leading blanks is found by its key (the column's comparison ignores
    // trailing blanks and case); only the lots stored with leading blanks,
    // one range of the key, are trimmed to compare, so no read walks the
    // whole table.
    const QString lote = ModGlobal::LiteralTexto(NroLote.trimmed());
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(QStringLiteral(" select * from stk_despachos where NroLote = ") % lote %
                                  QStringLiteral(" or (NroLote like ' %' and ltrim(rtrim(NroLote)) = ") % lote %
                                  QStringLiteral(")"),
                              rs);
    if (rs->Eof()) return;
    const QString controlado = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("ControladoPor"))).trimmed();
    if (!controlado.isEmpty()) ControladoPor = controlado;
    if (!Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("Descripcion"))).trimmed().isEmpty())
        IdOrigen = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("IdOrigen"))).trimmed();
}

const CorridaStock::DespachoLote& CorridaStock::despachoDeLote(const QString& lote) {
    // Nothing the run writes changes a dispatch, so the first read holds for
    // every row of the lot; a failed read raises and keeps nothing.
    const QString clave = lote.trimmed();
    auto it = despachos.constFind(clave);
    if (it == despachos.constEnd()) {
        DespachoLote leido;
        ModGlobal::ObtieneDespachoLote(clave, leido.controladoPor, leido.idOrigen);
        it = despachos.insert(clave, leido);
    }
    return *it;
}
