#include <QHash>
#include <algorithm>

#include "common/globals.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "stock_posting/literales_stock.h"
#include "stock_posting/stock.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/errores_cptes.h"

// The balance readers. The balances are views over the movements (see the
// schema), so a movement written on the main connection counts at once,
// inside the writer's transaction too.

using namespace LiteralesStock;

namespace {

const QString Ignorar = QStringLiteral("Ignorar");

bool esIgnorar(const QString& valor) { return valor.compare(Ignorar, Qt::CaseInsensitive) == 0; }

// The first column of the first row, as a balance: no row or a Null reads 0.
double primerSaldo(const QString& sql, const QString& campo) {
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(sql, rs);
    if (rs->Eof()) return 0;
    return Utilidades::ValorMoneda(Utilidades::ValorCampoTexto(rs->Fields(campo)));
}

}  // namespace

namespace {

// Where the balance of an article is read and how: the balance column and
// the FROM and WHERE of its rows (one row with a depot, one per depot
// without, whose sum is the balance).
struct ConsultaSaldo {
    QString columna;
    QString desde;
    bool porDeposito = false;
};

ConsultaSaldo consultaSaldo(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad) {
    ConsultaSaldo c;
    c.porDeposito = !IdDeposito.trimmed().isEmpty();
    if (gUsaStockUdKg) {
        // The base-unit balance has one row per depot, whatever the unit.
        c.columna = QStringLiteral("CantidadUd");
        c.desde = QStringLiteral(" FROM STK_STOCK_UDKG with(nolock) WHERE IDARTICULO = ") % Codigo(IdArticulo, 25);
    } else {
        c.columna = QStringLiteral("STOCK");
        c.desde = QStringLiteral(" FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = ") %
                  Codigo(IdArticulo, 25) % QStringLiteral(" AND EQUIVALENCIA = ") % Codigo(IdUnidad, 4);
    }
    if (c.porDeposito) c.desde += QStringLiteral(" AND IDDEPOSITO = ") % Codigo(IdDeposito, 4);
    return c;
}

int reportaControlStock(const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("ControlStock")); }

}  // namespace

void Stock::ControlStock(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad, double& Stock) {
    if (IdArticulo.trimmed().isEmpty()) return;
    const ConsultaSaldo c = consultaSaldo(IdDeposito, IdArticulo, IdUnidad);
    const QString columna = c.porDeposito ? c.columna : QStringLiteral("SUM(") % c.columna % u')';
    const QString sql = QStringLiteral("SELECT ") % columna % QStringLiteral(" AS STOCK") % c.desde;
    double saldo = 0;
    bool leido = false;
    Steps::run({[&] {
                   saldo = primerSaldo(sql, QStringLiteral("STOCK"));
                   leido = true;
               }},
               reportaControlStock);
    if (leido) Stock = saldo;
}

QVector<double> Stock::ControlStockLineas(const QVector<ClaveSaldo>& Lineas) {
    QVector<double> saldos(Lineas.size(), 0.0);
    // Lines that ask for the same balance share one branch of the statement.
    QHash<QString, QVector<int>> porConsulta;
    QStringList consultas;
    for (int i = 0; i < Lineas.size(); ++i) {
        const ClaveSaldo& l = Lineas[i];
        if (l.IdArticulo.trimmed().isEmpty()) continue;
        const ConsultaSaldo c = consultaSaldo(l.IdDeposito, l.IdArticulo, l.IdUnidad);
        // A balance with a depot is its one row: its sum is that row.
        const QString rama = QStringLiteral("SUM(") % c.columna % QStringLiteral(") AS STOCK") % c.desde;
        auto it = porConsulta.find(rama);
        if (it == porConsulta.end()) {
            it = porConsulta.insert(rama, {});
            consultas << rama;
        }
        it->append(i);
    }
    // The engine joins at most 500 selects in one statement.
    constexpr int kRamas = 400;
    for (int desde = 0; desde < consultas.size(); desde += kRamas) {
        QString sql;
        const int hasta = std::min<int>(int(consultas.size()), desde + kRamas);
        for (int k = desde; k < hasta; ++k)
            sql += (k > desde ? QStringLiteral(" UNION ALL SELECT ") : QStringLiteral("SELECT ")) % QString::number(k) %
                   QStringLiteral(" AS RAMA, ") % consultas[k];
        Steps::run({[&] {
                       Db::RecordsetPtr rs;
                       gConexion().AbreRecordset(sql, rs);
                       for (; !rs->Eof(); rs->MoveNext()) {
                           const int k = rs->Fields(QStringLiteral("RAMA")).toInt();
                           if (k < desde || k >= hasta) continue;
                           const double saldo = Utilidades::ValorMoneda(
                               Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("STOCK"))));
                           for (int i : porConsulta.value(consultas[k])) saldos[i] = saldo;
                       }
                   }},
                   reportaControlStock);
    }
    return saldos;
}

double ClsCmnCptes::ObtieneStock(QString& IdArticulo, QString& IdDeposito, QString& NroLote, QString& NroSerie,
                                 QString& IdPosicion, QString& IdUnidad) {
    double saldo = 0;
    const auto reporta = [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("ObtieneStock")); };
    if (esIgnorar(NroLote) && esIgnorar(NroSerie)) {
        // The balance in one unit: the default depot and the article's own
        // unit stand in for the markers, in the caller's variables too.
        Steps::run({[&] {
                        if (esIgnorar(IdDeposito))
                            IdDeposito = Utilidades::FormateaCodigo(
                                ModGlobal::Cfg(QStringLiteral("DepositoDefault")).trimmed(), 4);
                    },
                    [&] {
                        if (esIgnorar(IdUnidad))
                            IdUnidad = Utilidades::FormateaCodigo(
                                Utilidades::ValorCampoTexto(
                                    gConexion().BuscaValor(QStringLiteral("v_ma_articulos"), IdArticulo,
                                                           QStringLiteral("IdUnidad"), QStringLiteral("IdArticulo")))
                                    .trimmed(),
                                4);
                    },
                    [&] { Stock::ControlStock(IdDeposito, IdArticulo, IdUnidad, saldo); }},
                   reporta);
        return saldo;
    }
    // The balance of lots and serial numbers, filtered on what is given.
    bool usaSerie = false, usaLote = false;
    QString condicion;
    Steps::run(
        {[&] {
             Db::RecordsetPtr rs;
             gConexion().AbreRecordset(
                 QStringLiteral("SELECT USASERIE, USALOTE FROM V_MA_ARTICULOS WHERE IDARTICULO = ") %
                     Codigo(IdArticulo.trimmed(), 25) % QStringLiteral(" "),
                 rs);
             if (rs->Eof())
                 throw AppError(
                     AppError::NoCurrentRecord,
                     QStringLiteral("El artículo %1 no existe en el maestro de artículos").arg(IdArticulo.trimmed()));
             usaSerie = Utilidades::ValorCampo(rs->Fields(QStringLiteral("USASERIE")), false).toBool();
             usaLote = Utilidades::ValorCampo(rs->Fields(QStringLiteral("USALOTE")), false).toBool();
         },
         [&] {
             condicion = QStringLiteral(" WHERE IDARTICULO = ") % Codigo(IdArticulo.trimmed(), 25);
             const auto filtra = [](const QString& valor) { return !esIgnorar(valor) && !valor.trimmed().isEmpty(); };
             if (filtra(IdDeposito)) condicion += QStringLiteral(" AND IdDeposito = ") % Codigo(IdDeposito, 4) % u' ';
             if (filtra(NroLote)) condicion += QStringLiteral(" AND NroLote = ") % Codigo(NroLote.trimmed(), 25) % u' ';
             if (filtra(NroSerie))
                 condicion += QStringLiteral(" AND NroSerie = ") % Codigo(NroSerie.trimmed(), 25) % u' ';
             if (filtra(IdPosicion))
                 condicion += QStringLiteral(" AND IdPosicion = ") % Codigo(IdPosicion.trimmed(), 15) % u' ';
             if (usaSerie && !usaLote) condicion += QStringLiteral(" AND NroLote is NULL ");
             if (usaLote && !usaSerie) condicion += QStringLiteral(" AND NroSerie is NULL ");
         },
         [&] {
             saldo =
                 primerSaldo(QStringLiteral(" SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES ") % condicion,
                             QStringLiteral("SaldoStock"));
         }},
        reporta);
    return saldo;
}

void ClsCmnCptes::ObtieneStockxEquiv(const QString& IdDeposito, const QString& IdArticulo, QString& UdBase,
                                     const QString& udEquivBuscada, double& StockUdBase, double& StockEquiv) {
    Stock::ControlStock(IdDeposito, IdArticulo, UdBase, StockUdBase);
    StockEquiv =
        udEquivBuscada.isEmpty() ? 0 : Stock::ConvierteAUnidad(IdArticulo, UdBase, StockUdBase, udEquivBuscada);
}

double ClsCmnCptes::ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote) {
    double saldo = 0;
    Steps::run({[&] {
                   const QString lote =
                       NroLote.isEmpty()
                           ? QStringLiteral(" AND (NroLote = '' OR NROLOTE IS NULL)")
                           : QString(QStringLiteral(" AND NroLote = ") % Codigo(NroLote.trimmed(), 25) % u' ');
                   saldo = primerSaldo(QStringLiteral(" SELECT SUM(CANTIDAD) AS SaldoStock FROM STK_SERIES_Y_LOTES ") %
                                           QStringLiteral(" WHERE IDARTICULO = ") % Codigo(IdArticulo.trimmed(), 25) %
                                           QStringLiteral(" AND IdDeposito = ") % Codigo(IdDeposito, 4) % u' ' % lote,
                                       QStringLiteral("SaldoStock"));
               }},
               [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("ObtieneStockLOTE")); });
    return saldo;
}
