/*
 * Converts article quantities between units of measure using the equivalence rows stored for the
 * article, and fills the package, volume and weight cells of a grid row from them. The conversions
 * first compare the two units, then ask one lookup for an operator and a coefficient, and multiply
 * or divide accordingly. The operator describes the way from the sought unit back to the base
 * unit, so converting towards the sought unit applies its inverse. The conversions differ in what
 * they answer when no equivalence exists: zero, no value, or the quantity unchanged.
 */
#include "common/globals.h"
#include "common/moneda.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/flex_grid.h"
#include "stock_posting/literales_stock.h"
#include "stock_posting/stock.h"
#include "voucher_class/errores_cptes.h"

// An article's units and the equivalences between them (S_TA_EQUIV: one
// IDUNIDAD equals Coeficiente IDUNIDAD_EQUIV).

using namespace LiteralesStock;

namespace {

// Units compare as the database compares codes: without regard to case or
// trailing blanks.
bool mismaUnidad(const QString& a, const QString& b) {
    // Only trailing blanks are dropped, so "kg " matches "KG" but " KG" does not. Two blank units
    // count as the same.
    qsizetype la = a.size(), lb = b.size();
    while (la > 0 && a[la - 1] == u' ') --la;
    while (lb > 0 && b[lb - 1] == u' ') --lb;
    return QStringView(a).left(la).compare(QStringView(b).left(lb), Qt::CaseInsensitive) == 0;
}

AppError divisionPorCero(const QString& articulo) {
    return AppError(11,
                    QStringLiteral("División por cero: la equivalencia de unidades del artículo %1 tiene coeficiente 0")
                        .arg(articulo.trimmed()));
}

}  // namespace

// Raises when the article is not in the master, so a caller can tell that from an article whose
// unit is blank.
QString Stock::ObtieneUnidadArticulo(const QString& IdArticulo) {
    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(
        QStringLiteral("SELECT IDUNIDAD FROM V_MA_ARTICULOS WHERE IDARTICULO = ") % Codigo(IdArticulo, 25), rs);
    if (rs->Eof())
        throw AppError(AppError::NoCurrentRecord,
                       QStringLiteral("El artículo %1 no existe en el maestro de artículos").arg(IdArticulo.trimmed()));
    return Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("IDUNIDAD"))).trimmed();
}

// Answers whether a row links the two units in either direction. Operador and Coeficiente mean
// something only when it answers true. An empty UnidadBase is replaced by the article's own unit,
// and the caller sees that change even when no equivalence is found.
bool Stock::IdArticuloTieneEquivalencias(const QString& IdArticulo, const QString& UnidadBuscada, QString& Operador,
                                         QString& UnidadBase, double& Coeficiente, bool& SinUnidad) {
    Coeficiente = 0;
    SinUnidad = false;
    bool hay = false;
    QString base = UnidadBase;
    const auto busca = [&](const QString& unidad, const QString& equivalente) {
        Db::RecordsetPtr rs;
        gConexion().AbreRecordset(QStringLiteral("SELECT * FROM  S_TA_EQUIV  with(nolock)  WHERE IdArticulo = ") %
                                      Codigo(IdArticulo.trimmed(), 25) % QStringLiteral(" AND IDUNIDAD = ") %
                                      Codigo(unidad.trimmed(), 4) % QStringLiteral(" AND IDUNIDAD_EQUIV = ") %
                                      Codigo(equivalente.trimmed(), 4),
                                  rs);
        if (rs->Eof()) return false;
        // A null coefficient raises instead of passing for 0, before the output is touched.
        const QVariant coeficiente = rs->Fields(QStringLiteral("Coeficiente"));
        if (coeficiente.isNull())
            throw AppError(AppError::TypeMismatch,
                           QStringLiteral("La equivalencia de unidades del artículo %1 no tiene coeficiente")
                               .arg(IdArticulo.trimmed()));
        Coeficiente = Utilidades::ValorMoneda(Utilidades::ValorCampoTexto(coeficiente));
        return true;
    };
    Steps::run({[&] {
                    if (base.isEmpty()) base = ObtieneUnidadArticulo(IdArticulo);
                },
                [&] {
                    // A unit made only of blanks is not looked up in the master, so it also ends
                    // here with SinUnidad set.
                    if (base.trimmed().isEmpty()) {
                        SinUnidad = true;
                        return;
                    }
                    UnidadBase = base;
                    // The row stored from the base unit wins if both directions exist. With 1 BOX
                    // = 12 UN and base BOX, seeking UN gives "/" and 12; with base UN, seeking BOX
                    // finds the same row the other way round and gives "*" and 12.
                    if (busca(base, UnidadBuscada)) {
                        Operador = QStringLiteral("/");
                        hay = true;
                    } else if (busca(UnidadBuscada, base)) {
                        Operador = QStringLiteral("*");
                        hay = true;
                    }
                }},
               [](const AppError& e) { return ReportaErrorCptes(e, QStringLiteral("IdArticuloTieneEquivalencias")); });
    return hay;
}

namespace {

// The quantity in the sought unit of an equivalence found from the source
// unit, rounded to four decimals.
double convierteConEquivalencia(const QString& IdArticulo, const QString& operador, double coeficiente, double Cantidad,
                                const QString& UnidadDestino) {
    double resultado;
    // Inverts the operator: 3 BOX to UN arrives as "/" with 12 and gives 36, while 36 UN to BOX
    // arrives as "*" with 12 and gives 3. Only the dividing branch must refuse a coefficient of 0.
    if (operador == u"*") {
        if (coeficiente == 0) throw divisionPorCero(IdArticulo);
        resultado = Cantidad / coeficiente;
    } else {
        resultado = coeficiente * Cantidad;
    }
    // Four decimals, through the fixed-point amount, whose range bounds it.
    try {
        return Moneda::DesdeDouble(resultado).toDouble();
    } catch (const AppError& e) {
        // Only an overflow is reworded, to name the article and the unit; other errors pass
        // through unchanged.
        if (e.number() != AppError::Overflow) throw;
        throw AppError(
            AppError::Overflow,
            QStringLiteral("Desbordamiento: la cantidad del artículo %1 convertida a %2 excede el rango admitido")
                .arg(IdArticulo.trimmed(), UnidadDestino.trimmed()));
    }
}

}  // namespace

// Answers 0 when there is no equivalence, which the caller cannot tell from a zero quantity.
// UnidadOrigen may come back filled with the article's unit.
double Stock::ConvierteAUnidad(const QString& IdArticulo, QString& UnidadOrigen, double Cantidad,
                               const QString& UnidadDestino) {
    if (Cantidad == 0) return 0;
    if (mismaUnidad(UnidadDestino, UnidadOrigen)) return Cantidad;
    QString operador;
    double coeficiente = 0;
    bool sinUnidad = false;
    if (!IdArticuloTieneEquivalencias(IdArticulo, UnidadDestino, operador, UnidadOrigen, coeficiente, sinUnidad))
        return 0;
    return convierteConEquivalencia(IdArticulo, operador, coeficiente, Cantidad, UnidadDestino);
}

// Unlike ConvierteAUnidad, a blank source unit gives no value instead of falling back to the
// article's unit, and a missing equivalence can be told from zero. The caller's unit is never
// changed.
std::optional<double> Stock::CantidadEnOtraUnidad(const QString& IdArticulo, const QString& UnidadOrigen,
                                                  double Cantidad, const QString& UnidadDestino) {
    if (mismaUnidad(UnidadDestino, UnidadOrigen)) return Cantidad;
    QString operador, base = UnidadOrigen;
    double coeficiente = 0;
    bool sinUnidad = false;
    // A coefficient of 0 (or below) relates no quantities: no equivalence.
    if (UnidadOrigen.trimmed().isEmpty() ||
        !IdArticuloTieneEquivalencias(IdArticulo, UnidadDestino, operador, base, coeficiente, sinUnidad) ||
        coeficiente <= 0)
        return std::nullopt;
    return convierteConEquivalencia(IdArticulo, operador, coeficiente, Cantidad, UnidadDestino);
}

// Goes the other way: Cantidad is in OtraUnidad and the result is in UnidadBase, so the operator
// applies as it stands. With 1 BOX = 12 UN, 36 UN into base BOX is 36 / 12 = 3. The result is not
// rounded to four decimals.
double Stock::ConvierteDeUnidad(const QString& IdArticulo, QString& UnidadBase, double Cantidad,
                                const QString& OtraUnidad) {
    if (Cantidad == 0) return 0;
    if (mismaUnidad(OtraUnidad, UnidadBase)) return Cantidad;
    QString operador;
    double coeficiente = 0;
    bool sinUnidad = false;
    // The lookup may fill in an empty unit, so it works on a copy and UnidadBase stays as the
    // caller gave it.
    QString base = UnidadBase;
    if (!IdArticuloTieneEquivalencias(IdArticulo, OtraUnidad, operador, base, coeficiente, sinUnidad)) return Cantidad;
    if (operador == u"*") return coeficiente * Cantidad;
    if (coeficiente == 0) throw divisionPorCero(IdArticulo);
    return Cantidad / coeficiente;
}

void Stock::CalculaCantidadesM3BLKG(Ui::FlexGrid& Grilla) {
    const int r = Grilla.Row();
    const auto celda = [&](int c) { return Grilla.TextMatrix(r, c); };
    const auto convertida = [&](const QString& unidad) {
        // A local copy takes the unit the lookup may fill in, so the grid's unit cell is not
        // altered. Without an equivalence the converted quantity is 0.
        QString origen = celda(5).trimmed();
        return Numeros::TextoPorDefecto(
            ConvierteAUnidad(celda(0), origen, Utilidades::ValorNumerico(celda(7)).toDouble(), unidad));
    };
    const QString equivalente = celda(9);
    // Packages: the equivalent quantity when that is the package unit; left
    // alone when the article asks for its equivalent unit.
    if (celda(94) != u"-1")
        Grilla.setTextMatrix(r, 63, mismaUnidad(equivalente, gUnidadBL) ? celda(10) : convertida(gUnidadBL));
    // Cubic metres and kilograms: the quantity itself when the line is in
    // that unit, the equivalent quantity when only the equivalent unit is.
    const auto calcula = [&](int columna, const QString& unidad) {
        // For 5 BOX with an equivalent of 20 KG, the kilogram cell takes the 20 as it stands,
        // while the cubic metres are converted from the 5 BOX.
        if (mismaUnidad(equivalente, unidad))
            Grilla.setTextMatrix(r, columna, mismaUnidad(equivalente, celda(5)) ? celda(7) : celda(10));
        else
            Grilla.setTextMatrix(r, columna, convertida(unidad));
    };
    calcula(62, gUnidadM3);
    calcula(64, gUnidadKG);
}
