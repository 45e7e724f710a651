#include <QHash>
#include <QSet>
#include <QStringBuilder>

#include "common/globals.h"
#include "common/settings.h"
#include "common/statement_builder.h"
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
    return Utilidades::ValorMonedaDeCampo(rs->Fields(campo));
}

}  // namespace

void Stock::ControlStock(const QString& IdDeposito, const QString& IdArticulo, const QString& IdUnidad, double& Stock) {
    if (IdArticulo.trimmed().isEmpty()) return;
    const bool porDeposito = !IdDeposito.trimmed().isEmpty();
    QString sql;
    if (gUsaStockUdKg) {
        // The base-unit balance has one row per depot; without a depot the
        // balance over all depots is their sum, as it is in the moved units.
        if (porDeposito)
            sql = QStringLiteral("SELECT CantidadUd AS STOCK FROM STK_STOCK_UDKG with(nolock) WHERE IDARTICULO = ") %
                  Codigo(IdArticulo, 25) % QStringLiteral(" AND IDDEPOSITO = ") % Codigo(IdDeposito, 4);
        else
            sql =
                QStringLiteral("SELECT SUM(CantidadUd) AS STOCK FROM STK_STOCK_UDKG with(nolock) WHERE IDARTICULO = ") %
                Codigo(IdArticulo, 25);
    } else if (porDeposito) {
        sql = QStringLiteral("SELECT STOCK AS STOCK FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = ") %
              Codigo(IdArticulo, 25) % QStringLiteral(" AND EQUIVALENCIA = ") % Codigo(IdUnidad, 4) %
              QStringLiteral(" AND IDDEPOSITO = ") % Codigo(IdDeposito, 4);
    } else {
        sql = QStringLiteral("SELECT SUM(STOCK) AS STOCK  FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = ") %
              Codigo(IdArticulo, 25) % QStringLiteral(" AND EQUIVALENCIA = ") % Codigo(IdUnidad, 4) %
              QStringLiteral(" ");
    }
    double saldo = 0;
    bool leido = false;
    Steps::run({[&] {
                   saldo = primerSaldo(sql, QStringLiteral("STOCK"));
                   leido = true;
               }},
               [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("ControlStock")); });
    if (leido) Stock = saldo;
}

namespace {

// The key under which the database compares a balance's depot, article
// and unit (codes as ControlStock fits them), from their own keys.
QString claveSaldo(const QString& deposito, const QString& articulo, const QString& unidad) {
    return deposito % u'\x1f' % articulo % u'\x1f' % unidad;
}

// A line's codes fitted as ControlStock fits them, and their keys (empty
// where the bulk read cannot place the line).
struct ClavesLinea {
    QString codigo;  // the article's code, fitted
    QString articulo;
    QString deposito;
    QString unidad;
};

// The key of a depot or unit code: the lines of a report share a few, and
// each different text is keyed once.
class ClaveRepetida {
public:
    explicit ClaveRepetida(int ancho) : ancho_(ancho) {}
    QString operator()(const QString& texto, bool ajustar) {
        // The same text as the last one asked, most often.
        if (ultima_ != claves_.cend() && ultima_.key() == texto) return *ultima_;
        ultima_ = claves_.constFind(texto);
        if (ultima_ == claves_.cend())
            ultima_ = claves_.insert(
                texto, ModGlobal::ClaveCodigoAscii(ajustar ? Utilidades::FormateaCodigo(texto, ancho_) : texto));
        return *ultima_;
    }

private:
    int ancho_;
    QHash<QString, QString> claves_;
    QHash<QString, QString>::const_iterator ultima_ = claves_.cend();
};

bool enBlanco(const QString& texto) { return QStringView(texto).trimmed().isEmpty(); }

// The balances by depot of the lines' articles, read in a few statements:
// each balance row by its key, and the articles whose rows all have one (an
// article asked for and without rows has none). An article with a row the
// key cannot place, or with two rows under one key, is left out: its lines
// are read one by one, as the engine compares them. A failed read raises.
void leeSaldosJuntos(const QVector<ClavesLinea>& lineas, QHash<QString, double>& saldos, QSet<QString>& articulos) {
    QList<QString> codigos, claves;
    codigos.reserve(lineas.size());
    claves.reserve(lineas.size());
    for (const ClavesLinea& l : lineas)
        if (!l.codigo.isEmpty()) {
            codigos.append(l.codigo);
            claves.append(l.articulo);
        }
    if (codigos.isEmpty()) return;
    QHash<QString, double> leidos;
    QSet<QString> pedidos, dudosos;
    leidos.reserve(codigos.size());
    pedidos.reserve(codigos.size());
    for (const QString& clave : std::as_const(claves)) pedidos.insert(clave);
    // The rows come article after article, their depots and units repeated.
    ClaveRepetida claveDeposito(4), claveUnidad(4);
    ModGlobal::LeePorCodigos(
        codigos, claves,
        QStringLiteral("SELECT IDARTICULO, IDDEPOSITO, EQUIVALENCIA, STOCK FROM STK_SALDOS_UNIDADES with(nolock) "
                       "WHERE IDARTICULO "),
        [&](Db::Recordset& rs, const QString& articulo) {
            const QString deposito = claveDeposito(Utilidades::TextoCampo(rs, 1), false);
            const QString unidad = claveUnidad(Utilidades::TextoCampo(rs, 2), false);
            const QString clave = claveSaldo(deposito, articulo, unidad);
            if (deposito.isEmpty() || unidad.isEmpty() || leidos.contains(clave)) {
                dudosos.insert(articulo);
                return;
            }
            leidos.insert(clave, Utilidades::ValorMonedaDeCampo(rs.Fields(3)));
        });
    pedidos.remove(QString());
    articulos.reserve(pedidos.size());
    for (const QString& articulo : std::as_const(pedidos))
        if (!dudosos.contains(articulo)) articulos.insert(articulo);
    saldos = std::move(leidos);
}

}  // namespace

QVector<double> Stock::ControlStockLineas(const QVector<ClaveSaldo>& Lineas) {
    QVector<double> saldos(Lineas.size(), 0.0);
    // Each line's codes are fitted and keyed once, for the bulk read and
    // for finding the line's balance among its rows.
    QVector<ClavesLinea> claves(Lineas.size());
    if (!gUsaStockUdKg) {
        ClaveRepetida claveDeposito(4), claveUnidad(4);
        for (int i = 0; i < Lineas.size(); ++i) {
            const ClaveSaldo& l = Lineas[i];
            if (enBlanco(l.IdArticulo) || enBlanco(l.IdDeposito)) continue;
            ClavesLinea& c = claves[i];
            c.codigo = Utilidades::FormateaCodigo(l.IdArticulo, 25);
            c.articulo = ModGlobal::ClaveCodigoAscii(c.codigo);
            c.deposito = claveDeposito(l.IdDeposito, true);
            c.unidad = claveUnidad(l.IdUnidad, true);
        }
    }
    // The balances by depot in the moved unit are read for all the lines at
    // once; a line the bulk read cannot answer for certain, or every line
    // when it fails, reads its own through ControlStock, which reports its
    // errors as before.
    QHash<QString, double> juntos;
    QSet<QString> articulosJuntos;
    if (!gUsaStockUdKg) {
        try {
            leeSaldosJuntos(claves, juntos, articulosJuntos);
        } catch (const AppError&) {
            juntos.clear();
            articulosJuntos.clear();
        }
    }
    // Each different balance is read once.
    QHash<QString, double> leidos;
    for (int i = 0; i < Lineas.size(); ++i) {
        const ClaveSaldo& l = Lineas[i];
        if (enBlanco(l.IdArticulo)) continue;
        if (!articulosJuntos.isEmpty() && !enBlanco(l.IdDeposito)) {
            const ClavesLinea& c = claves[i];
            if (!c.articulo.isEmpty() && !c.deposito.isEmpty() && !c.unidad.isEmpty() &&
                articulosJuntos.contains(c.articulo)) {
                saldos[i] = juntos.value(claveSaldo(c.deposito, c.articulo, c.unidad), 0.0);
                continue;
            }
        }
        const QString clave = l.IdDeposito % u'\x1f' % l.IdArticulo % u'\x1f' % l.IdUnidad;
        auto it = leidos.constFind(clave);
        if (it == leidos.constEnd()) {
            double saldo = 0;
            ControlStock(l.IdDeposito, l.IdArticulo, l.IdUnidad, saldo);
            it = leidos.insert(clave, saldo);
        }
        saldos[i] = *it;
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
