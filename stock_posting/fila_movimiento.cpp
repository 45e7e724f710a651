/*
 * Builds the stock movement of one grid row from three sources: the row's cells, the voucher data
 * in c.a and the article's master record. Identity columns come first, then depot, lot and
 * quantity, then valuation, and the finished statement goes back to the caller, which has to run
 * it. The CorridaStock object carries state between calls: cached values, the pending lot or
 * serial entry and the depots noted in pass 1, which pass 2 of a transfer reads. Building a row
 * also writes to the grid and to c.a, so the order of rows and passes matters.
 */
#include <cmath>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/error.h"
#include "platform/ui/flex_grid.h"
#include "stock_posting/corrida_stock.h"
#include "stock_posting/literales_stock.h"
#include "stock_posting/stock.h"

// One movement row of V_MV_STOCK, built column by column in the pending
// column list and turned into its INSERT statement. A column whose condition
// fails is left out of the statement, not written as Null.

using namespace LiteralesStock;

// The caller sets fila, signo, pasada and the pending entry (loteEntrada, serieEntrada,
// cantEntrada) before the call. An unknown article or a missing depot throws AppError, and by then
// some changes to the run may already be made.
Db::SentenciaConValores ArmaMovimientoStock(CorridaStock& c) {
    auto& a = c.a;
    Ui::FlexGrid& g = c.grilla;
    const int r = c.fila;
    const int s = c.signo;
    // Read in place: no reference is kept across a write to the row.
    const auto celda = [&](int col) -> const QString& { return g.textoCelda(r, col); };
    const auto num = [&](int col) { return Utilidades::ValorNumerico(celda(col)); };
    // The value of a number cell, made again only when the cell's text is
    // not the one it was made of.
    const auto fijoDeCelda = [&](std::vector<CorridaStock::ValorFijo>& fijos, int col,
                                 const auto& hace) -> const Db::ValorSql& {
        // The list is indexed by grid column and grows on demand: column 14 makes it at least 15
        // long. Growing may move the elements, so a returned reference must be used before the
        // next call on the same list.
        if (fijos.size() <= size_t(col)) fijos.resize(size_t(col) + 1);
        return CorridaStock::fijo(fijos[size_t(col)], celda(col), hace);
    };
    const auto numeroCelda = [&](int col) -> const Db::ValorSql& {
        return fijoDeCelda(c.numeros, col,
                           [](const QString& de) { return valorNumero(Utilidades::ValorNumerico(de)); });
    };
    // Kept in its own list, apart from c.numeros, because the two conversions may make different
    // values from the same cell text.
    const auto numeroDeTextoCelda = [&](int col) -> const Db::ValorSql& {
        return fijoDeCelda(c.numerosDeTexto, col, valorNumeroDeTexto);
    };
    const QString lote = c.loteEntrada;
    const QString serie = c.serieEntrada;
    // A lot or serial of spaces only counts as none, here and in the quantity rules below.
    const bool hayLote = !lote.trimmed().isEmpty();
    const bool haySerie = !serie.trimmed().isEmpty();
    const double cantEntrada = c.cantEntrada;

    // The article's master row: its supplier account and cost. A movement
    // of an article the master does not hold is refused.
    QString articulo;
    // Stays null when the run holds no record for the article, and the query below then reads the
    // master. That can happen on both paths, as a row's record may come with a code but no
    // article.
    const ArticuloCorrida* art = nullptr;
    if (const CorridaStock::MaestroDeFila* leida = c.maestroDeFila(r)) {
        articulo = leida->codigo;
        art = leida->articulo;
    } else {
        articulo = ajusta(celda(0), 25);
        art = c.articuloDeFila(r, articulo);
    }
    QString cuentaArticulo;
    Moneda costoArticulo;
    if (art) {
        cuentaArticulo = art->cuentaProveedor;
        costoArticulo = art->costo;
    } else {
        Db::RecordsetPtr rs;
        gConexion().AbreRecordset(
            QStringLiteral("SELECT CUENTAPROVEEDOR, Costo FROM V_MA_ARTICULOS WHERE IDARTICULO = ") % texto(articulo),
            rs);
        // Tested before the fields are read, since an empty result has no current record to take
        // them from.
        if (rs->Eof())
            throw AppError(
                AppError::NoCurrentRecord,
                QStringLiteral("El artículo %1 de la fila %2 no existe en el maestro de artículos: no se puede "
                               "grabar su movimiento de stock")
                    .arg(celda(0).trimmed())
                    .arg(r));
        cuentaArticulo = Utilidades::ValorCampoTexto(rs->Fields(0)).trimmed();
        costoArticulo = Utilidades::ValorNumerico(Utilidades::ValorCampoTexto(rs->Fields(1)));
    }

    // ---- Keys, article, lot, serial, unit and quantity ----
    const auto ajustado4 = [](const QString& de) { return valorTexto(ajusta(de, 4)); };
    const auto codigo4 = [](const QString& de) { return valorTexto(Utilidades::FormateaCodigo(de, 4)); };
    // The run's valoresLibres is moved into the column list, so its content must not be relied on
    // afterwards until something is assigned to it again.
    Columnas col(std::move(c.valoresLibres), QStringLiteral("TC"), CorridaStock::fijo(c.tipoFijo, a.TC, ajustado4));
    col.agrega(QStringLiteral("IdComprobante"), CorridaStock::fijo(c.comprobanteFijo, a.SucNroLetra, valorTexto));
    if (!c.esCompras)
        col.agrega(QStringLiteral("IdComplemento"),
                   CorridaStock::fijo(c.complementoFijo, a.IdComplemento, valorNumeroDeTexto));
    // A whole sequence that the single holds exactly (as it always is) is
    // the number the variant route gives it; any other goes that route.
    const bool secuenciaExacta = c.Secuencia == std::trunc(c.Secuencia) && std::fabs(c.Secuencia) < 16777216.0f;
    col.agrega(QStringLiteral("Secuencia"), secuenciaExacta ? Db::ConexionBD::ValorNumero(double(c.Secuencia))
                                                            : Db::ConexionBD::Valor(c.Secuencia, QStringLiteral("@")));
    col.agrega(QStringLiteral("Fecha"), CorridaStock::fijo(c.fechaFija, a.fecha, valorTexto));
    if (!gIdCaja.trimmed().isEmpty()) {
        // This changes the global itself, so the quotes are gone for later rows and for the
        // component voucher too.
        gIdCaja.remove(u'\'');
        col.agrega(QStringLiteral("IdCaja"), CorridaStock::fijo(c.cajaFija, gIdCaja, ajustado4));
    }
    // The depot: the row's own in pass 1 (or the run's), the destination in
    // pass 2. The run's depot is already a literal.
    QString deposito;
    if (c.pasada == 2) {
        deposito = a.IdDepositoDestino;
    } else if (a.SignoRemota == 1 || celda(6).trimmed().isEmpty()) {
        deposito = a.IdDeposito;
        // ELDELGRID marks a run whose depot comes from the rows. It is no depot literal, so
        // reaching this branch with it means there is nothing to write, and the row is refused.
        if (igual(deposito.trimmed(), QStringLiteral("ELDELGRID")))
            throw AppError(AppError::InvalidArgument,
                           QStringLiteral("La fila %1 no indica el depósito del movimiento de stock").arg(r));
    } else {
        // The result is a finished literal, like the run's own depot, so it is added below as it
        // stands and must not be quoted again.
        deposito = CorridaStock::fijo(c.depositoFijo, celda(6), [&](const QString& de) {
                       return Db::ValorSql(texto(c.codigo4(de.trimmed())));
                   }).texto();
    }
    // Pass 2 reads this back as the other end of the transfer, and so does the component step in
    // pass 3, so pass 1 must have handled the row first.
    if (c.pasada == 1) c.depositoFila.insert(r, deposito);
    col.agrega(QStringLiteral("IdDeposito"), deposito);
    if (a.EsTransferencia) {
        // The two passes mirror each other. For a transfer from depot 1 to depot 2, pass 1 writes
        // depot 1 with destination 2, and pass 2 writes depot 2 with destination 1. A row that
        // pass 1 did not note gives an empty text, written as null.
        const QString destino = c.pasada == 1 ? a.IdDepositoDestino : c.depositoFila.value(r);
        col.agrega(QStringLiteral("IDDEPOSITO_DESTINO"),
                   destino.trimmed().isEmpty() ? QStringLiteral("null") : destino);
    }
    col.agrega(QStringLiteral("IdPosicion"), CorridaStock::fijo(c.posicionFija, celda(4), [](const QString& de) {
                   return valorTexto(Utilidades::QuitaCaracteres(de.trimmed(), QStringLiteral("'")));
               }));
    col.agrega(QStringLiteral("IdArticulo"), valorTexto(articulo));
    QString descripcion = celda(1).trimmed();
    // The cut comes before the quotes are removed, so the result can be shorter than the limit:
    // with a limit of 5, "AB'CDE" becomes "AB'CD" and then "ABCD".
    if (descripcion.size() > c.cls.gLenDesc) descripcion.truncate(c.cls.gLenDesc);
    descripcion.remove(u'\'');
    col.agrega(QStringLiteral("Descripcion"), valorTexto(descripcion));
    cede();
    const auto loteOSerie = [](const QString& valor) {
        if (valor.trimmed().isEmpty()) return Db::ValorSql::nulo();
        return valorTexto(valor.trimmed().size() > 25 ? valor.left(25) : valor);
    };
    col.agrega(QStringLiteral("NroLote"), loteOSerie(lote));
    QString controlAduana, origenAduana;
    // Without a lot both customs texts stay empty, and the fallbacks below then end in an empty
    // value.
    if (hayLote) {
        const CorridaStock::DespachoLote& despacho = c.despachoDeLote(lote);
        controlAduana = despacho.controladoPor;
        origenAduana = despacho.idOrigen;
    }
    // The first text that is not blank wins: column 87, column 37, the voucher's Aduana, and last
    // what the lot's dispatch record holds.
    QString controlado;
    const QString controlFila = celda(87).trimmed();
    const QString aduanaFila = celda(37).trimmed();
    if (!controlFila.isEmpty())
        controlado = controlFila;
    else if (!aduanaFila.isEmpty())
        controlado = Utilidades::QuitaCaracteres(aduanaFila, QStringLiteral("'"));
    else if (!a.Aduana.trimmed().isEmpty())
        controlado = Utilidades::QuitaCaracteres(a.Aduana.trimmed(), QStringLiteral("'"));
    else
        controlado = controlAduana;
    col.agrega(QStringLiteral("ControladoPor"), ModGlobal::ValorTexto(controlado));
    // Same idea for the origin: column 36, then the voucher's LoteOrigen, then the lot's record.
    // An empty result is stored as Null and is not formatted as a code.
    QString origen;
    if (const QString origenFila = celda(36).trimmed(); !origenFila.isEmpty())
        origen = origenFila;
    else if (!a.LoteOrigen.trimmed().isEmpty())
        origen = a.LoteOrigen.trimmed();
    else
        origen = origenAduana.trimmed();
    col.agrega(QStringLiteral("IdOrigen"),
               origen.isEmpty() ? Db::ValorSql::nulo() : ModGlobal::ValorTexto(Utilidades::FormateaCodigo(origen, 4)));
    col.agrega(QStringLiteral("NroSerie"), loteOSerie(serie));
    const QString unidad = celda(5).trimmed();
    col.agrega(QStringLiteral("IdUnidad"), unidad.isEmpty() ? Db::ValorSql::nulo() : valorTexto(c.codigo4(unidad)));

    // The quantity. An issue of lots or serial numbers posts each entry's own
    // quantity; a blank base unit counts as the row's unit and a blank or
    // unreadable coefficient as 1.
    const double cantidadFila = num(7).toDouble();
    double m = cantidadFila;
    const QString unidadBase = celda(41).trimmed();
    const double coef = coeficienteCelda(celda(8));
    // True only when the base unit is given, differs from the row's unit and has a coefficient
    // other than 1. Otherwise both quantities are taken as equal.
    const bool convertida = !unidadBase.isEmpty() && !igual(unidad, unidadBase) && coef != 1;
    // On an entry the row's quantity stands unless a case below replaces it. With column 61 not
    // set, a row of 10 with a single lot entry posts 10, while a lot row with three entries posts
    // 1 for each call.
    if (s == 1) {
        if (ModGlobal::TextoABooleano(celda(61).trimmed(), true))
            m = cantEntrada;
        else if (haySerie && !hayLote)
            m = cantEntrada;
        else if ((hayLote || haySerie) && c.cantEntradas > 1)
            m = 1;
    } else if (haySerie || hayLote || cantEntrada > 0) {
        m = cantEntrada;
        // The second-unit quantity further down is read from column 74, so it has to follow this
        // entry's quantity. When a conversion applies, the cell is left as it is.
        if (!convertida) g.setTextMatrix(r, 74, Numeros::TextoPorDefecto(m));
    }
    cede();
    // From here on m carries the sign: 5 units issued become -5. Below, m must not be multiplied
    // by the sign again, while quantities read from the grid still need it.
    m *= s;
    cede();
    col.agrega(QStringLiteral("Cantidad"), valorNumero(m));
    // The entry is used up. If it stayed, a later issue without lot or serial would find
    // cantEntrada above 0 and post this quantity instead of its own.
    c.cantEntrada = 0;

    // The same movement in a second unit.
    g.setTextMatrix(r, 9, c.codigo4(celda(9).trimmed()));
    // The cell is filled in the grid itself, where the component step reads the same flag later.
    if (celda(76).isEmpty()) g.setTextMatrix(r, 76, QStringLiteral("0"));
    const Moneda signoMoneda(s);
    // Quantity and base unit are added together, so neither column appears without the other.
    const auto segunda = [&](const Db::ValorSql& cantidad, const QString& base) {
        col.agrega(QStringLiteral("CantidadUD"), cantidad);
        col.agrega(QStringLiteral("IdUnidadBase"), valorTexto(base));
    };
    // The order of the cases decides: the flag in column 76 wins over confirmaUDEquiv, and that
    // wins over the plain base unit. A set flag with a blank base unit leaves both columns out.
    if (ModGlobal::TextoABooleano(celda(76).trimmed(), true)) {
        if (!unidadBase.isEmpty()) segunda(valorNumero(num(74) * signoMoneda), c.codigo4(unidadBase));
    } else if (c.confirmaUDEquiv) {
        segunda(valorNumero(num(10) * signoMoneda), c.codigo4(celda(9).trimmed()));
    } else if (!unidadBase.isEmpty()) {
        // For a lot of 5 issued with coefficient 12, m is -5 and the result is -60. An entry
        // without lot or serial takes column 74, but falls back to m when that column is zero and
        // m is not.
        double cantidadUD;
        if (hayLote || haySerie)
            // An issued lot in another unit than the base one: the entry's
            // quantity converted by the row's coefficient.
            cantidadUD = (s == -1 && convertida) ? m * coef : m;
        else if (s == -1)
            cantidadUD = (num(74) * signoMoneda).toDouble();
        else
            cantidadUD = (m != 0 && num(74) == Moneda()) ? m : (num(74) * signoMoneda).toDouble();
        segunda(valorNumero(cantidadUD), c.codigo4(unidadBase));
    } else {
        // With no base unit at all, the row's own unit takes its place and the quantity is not
        // converted.
        segunda(valorNumero((hayLote || haySerie) ? m : (num(7) * signoMoneda).toDouble()), c.codigo4(unidad));
    }

    // ---- Valuation, origin and the remaining columns ----
    c.cuentaA = a.Cuenta.trimmed();
    // The article's supplier replaces the marker. An article without one gives NULL, which the
    // test below turns into a column left out.
    if (igual(c.cuentaA, QStringLiteral("PorDefault")))
        c.cuentaA = cuentaArticulo.isEmpty() ? QStringLiteral("NULL") : cuentaArticulo;
    if (!esNull(c.cuentaA)) col.agrega(QStringLiteral("CuentaProveedor"), valorTexto(c.cuentaA));
    if (c.motivoDelGrid)
        a.IdMotivoStock = CorridaStock::fijo(c.motivoFilaFijo, celda(86), [](const QString& de) {
                              return Db::ValorSql(texto(ajusta(de, 4)));
                          }).texto();
    // Quotes come off whichever way the reason was set, so a quoted literal from the grid and a
    // bare code reach the cache as the same text.
    a.IdMotivoStock.remove(u'\'');
    // A reason that is Null is stored as Null.
    col.agrega(QStringLiteral("IdMotivoStock"),
               CorridaStock::fijo(c.motivoFijo, a.IdMotivoStock, [&](const QString& de) {
                   return esNull(de) ? Db::ValorSql::nulo() : ajustado4(de);
               }));
    col.agrega(QStringLiteral("PrecioVenta"), numeroCelda(14));
    col.agrega(QStringLiteral("Importe_S_Iva"), numeroCelda(17));
    const Moneda costoFila = num(38);
    // Zero in column 38 means no cost was given: with 0 in the row and 12.50 in the master, 12.50
    // is stored.
    const Moneda costo = costoFila == Moneda() ? costoArticulo : costoFila;
    col.agrega(QStringLiteral("Costo"), valorNumero(costo));
    col.agrega(QStringLiteral("Impuestos"), valorNumero(num(40) + num(93)));
    col.agrega(QStringLiteral("DtoItem"), numeroCelda(11));
    // Column 34 packs the origin voucher as four characters of type and thirteen of number: "FC
    // 000100000123A" gives "FC" here and "000100000123A" for ComprobanteOrigen below.
    if (c.tcOrigenDelGrid) a.TcOrigen = celda(34).mid(0, 4).trimmed();
    a.TcOrigen.remove(u'\'');
    col.agrega(QStringLiteral("Tc_Origen"), CorridaStock::fijo(c.tcOrigenFijo, a.TcOrigen, valorTexto));
    if (c.cpteOrigenDelGrid)
        a.ComprobanteOrigen = CorridaStock::fijo(c.cpteOrigenFijo, celda(34), [](const QString& de) {
                                  return Db::ValorSql(texto(de.mid(4, 13).trimmed()));
                              }).texto();
    // Added without conversion, so when the origin does not come from the grid, ComprobanteOrigen
    // must already hold a literal.
    col.agrega(QStringLiteral("IdComprobante_Origen"), a.ComprobanteOrigen);
    col.agrega(QStringLiteral("Id_Origen"), numeroCelda(35));
    const bool exento = CorridaStock::fijo(c.exentoFijo, celda(16), [](const QString& de) {
        return Numeros::AEntero32(Utilidades::ValorNumerico(de).toDouble()) == -1;
    });
    const Moneda ivaFila = num(33);
    // A zero rate is replaced by the general percentage unless column 16 reads -1, in which case
    // the zero is kept.
    col.agrega(QStringLiteral("IVARI"),
               ivaFila == Moneda() && !exento ? valorNumero(c.cls.porcentajeIVA()) : valorNumero(ivaFila));
    col.agrega(QStringLiteral("IVARNI"), numeroCelda(45));
    if (!esNull(a.IdTecnico))
        col.agrega(QStringLiteral("IdTecnico"), CorridaStock::fijo(c.tecnicoFijo, a.IdTecnico, codigo4));
    // Only the grid changes here, for later readers of the cell; coef was worked out earlier and
    // already counts a blank as 1.
    if (celda(8).isEmpty()) g.setTextMatrix(r, 8, QStringLiteral("1"));
    col.agrega(QStringLiteral("EQUIV_UDBASE"), valorNumero(coef));
    col.agrega(QStringLiteral("IDINSERT"), numeroDeTextoCelda(80));
    col.agrega(QStringLiteral("IDCOMPULSA"), numeroDeTextoCelda(81));
    col.agrega(QStringLiteral("Oferta"), numeroDeTextoCelda(85));
    col.agrega(QStringLiteral("IdVendedor"), CorridaStock::fijo(c.vendedorFijo, a.IdVendedor, ModGlobal::ValorTexto));
    col.agrega(QStringLiteral("Importe_Ud"), numeroDeTextoCelda(13));
    col.agrega(QStringLiteral("Ud_Pr"), valorTexto(c.codigo4(celda(12))));
    col.agrega(QStringLiteral("UNEGOCIO"), CorridaStock::fijo(c.unidadNegocioFija, gUnidadNegocio, ajustado4));
    col.agrega(QStringLiteral("ARTMONEDA"), CorridaStock::fijo(c.monedaFija, a.ArtMoneda, codigo4));
    col.agrega(QStringLiteral("ARTCOTIZACION"), valorNumero(a.ArtCotizacion));
    col.agrega(QStringLiteral("EnComodato"), numeroDeTextoCelda(88));
    // Once one row sets this it stays set, so later rows cannot clear it.
    if (!c.enComodato) c.enComodato = Numeros::Val(celda(88)) == 1;
    // Quantities in packages, kilograms and cubic metres keep their decimals
    // (read as Utilidades::ValorMoneda reads a text).
    col.agrega(QStringLiteral("CANT_BL"), valorNumero(Numeros::ValorRegional(celda(63)) * s));
    // The row's sign applies here as well: 2.5 kilograms on an issue are stored as -2.5.
    col.agrega(QStringLiteral("CANT_KG"), valorNumero(Numeros::ValorRegional(celda(64)) * s));
    col.agrega(QStringLiteral("CANT_M3"), valorNumero(Numeros::ValorRegional(celda(62)) * s));

    Db::SentenciaConValores sentencia{QStringLiteral("INSERT INTO V_MV_STOCK"), {}};
    col.escribe(sentencia);
    cede();
    return sentencia;
}
