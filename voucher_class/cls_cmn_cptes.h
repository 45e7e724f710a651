#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include "common/moneda.h"

#include <memory>

class QWidget;

namespace Db {
class Recordset;
}

namespace Stock {
class TomadoComprobante;
}

namespace Ui {
class FlexGrid;
class StatusBar;
class TabControl;
class TextBox;
}  // namespace Ui

// The voucher class that the suite's voucher windows share: a handful of
// settings and flags read when the object is created, and a library of
// methods over a voucher window's entry grids and over the voucher tables.
// The windows hand their own controls to the methods, so the class holds no
// reference to any window.
//
// The grids always play the same parts: the tasks grid (MSFlexGrid1), the
// article grid (MSFlexGrid2), the other-concepts grid (MSFlexGrid3) and the
// totals or item-count grid (MSFlexGrid4). Their column numbers are those
// that InicializaGrids lays out (see ArticuloCol); row 0 is the header row.
// A grid or editor passed as nullptr is absent and skipped.
//
// Methods that report their own errors hand them to the main connection's
// error reporter (ConexionBD::RegistraError): 4 repeats the failing step,
// 5 goes on with the next one, any other answer leaves with the result as far
// as it was set. The others raise AppError into the caller's handler.
//
// Other parts of the system (stock posting, numbering, lots, voucher
// loading) add their own methods to this class in their own folders.
class ClsCmnCptes {
public:
    // Reads the settings PIVA, PIVARec, AsientosXStock and LenDescripcion.
    // A LenDescripcion beyond the 16-bit range raises the overflow error.
    ClsCmnCptes();

    // ---- Public variables --------------------------------------------------
    // A debit note ("ND") counts -1 in the VAT book.
    bool DebitoProveedor = false;
    // The longest article description written into a movement row.
    qint16 gLenDesc = 0;
    // Customer and voucher id of an order turned into an invoice with more
    // lines than its printed form holds; empty otherwise.
    QString NPP_Cliente;
    QString NPP_IDCpte;
    // An electronic voucher has no printed line limit.
    bool esElectronica = false;
    bool esCreditoElectronica = false;
    // What the stored voucher that the one being entered replaces took out
    // of stock (nullptr for a new voucher): stock its lines may take again.
    // The window that decides it replaces a stored voucher sets it; the lot
    // and serial request offers it as available.
    std::shared_ptr<const Stock::TomadoComprobante> ComprobanteReemplazado;

    // ---- Settings read at creation (read-only views of the private state) --
    double porcentajeIVA() const { return PorcentajeIVA; }
    double porcentajeIVARec() const { return PorcentajeIVARec; }
    bool generaAsientos() const { return GeneraAsientos; }
    // The entry number of the last accounting entry prepared (0: none yet).
    double ultimoAsiento() const { return NumeroAsientoStock; }

    // ---- Grid layouts ------------------------------------------------------
    // Lays out the grids it is given for the voucher type `TC` (unpadded; ""
    // for the consumption report, "IR" for the article basket) and the
    // current settings; widths are text widths measured in the window `obj`.
    // Every grid given is cleared to its header row and one empty line. The
    // tasks editor must be given with the tasks grid, and the other-concepts
    // editor with that grid. Raises errors to the caller.
    void InicializaGrids(Ui::FlexGrid* MSFlexGrid1, Ui::FlexGrid* MSFlexGrid2, Ui::FlexGrid* MSFlexGrid3,
                         Ui::TextBox* TxtEdit, Ui::TextBox* txtEdit2, Ui::TextBox* txtEdit3, const QWidget& obj,
                         const QString& TC, Ui::FlexGrid* MSFlexGrid4 = nullptr);

    // The field properties (DataField, Tag, MaxLength) of an in-cell editor
    // for a grid column; the editor's name tells which grid it edits.
    void TextPropiedades(Ui::TextBox& Texto, qint32 Columna);

    // ---- Voucher look-up and row details -----------------------------------
    // Shows the voucher look-up for type TC modally; Respuesta is the chosen
    // voucher id (13 characters) or "" when nothing was chosen. Until the
    // look-up dialog is built, every look-up ends with nothing chosen.
    void ConsultaComprobante(const QString& TC, QString& Respuesta, const QString& filtro, QString& IdComplemento,
                             QString& Proveedor);
    // The next automatic lot number, as text ("1" when there is none yet).
    QString ObtieneLoteAutomatico();
    // Whether a quantity (text or number) has a fractional part.
    bool NumeroEsFraccion(const QVariant& Numero);

    // Status-bar details of the current row of a grid (panels from 1).
    void MuestraDetalle(const QString& Detalle, Ui::StatusBar& StatB, qint32 Columna);
    void MuestraDetalleTareas(Ui::FlexGrid& MSFlexGrid1, Ui::StatusBar& StatB);
    void MuestraDetalleArticulos(Ui::FlexGrid& MSFlexGrid2, Ui::StatusBar& StatB, qint32 Columna);
    // The same details of a given row of the grid.
    void MuestraDetalleArticulos(Ui::FlexGrid& MSFlexGrid2, Ui::StatusBar& StatB, qint32 Columna, int Fila);
    void MuestraDetalleOtrosConceptos(Ui::FlexGrid& MSFlexGrid3, Ui::StatusBar& StatB);

    // ---- Line limits, counts, totals, colours, duplicate rows -------------
    // Whether the filled rows of the grids plus Agragarle fit the printed
    // line limit of the voucher type and letter (CantLineas; 0 = no limit).
    // With LineasAnteriores the CantLineas passed in is used without reading.
    bool ValidaCantidadLineasCpte(const QString& TC, const QString& letra, Ui::FlexGrid* MSFlexGrid1,
                                  Ui::FlexGrid* MSFlexGrid2, Ui::FlexGrid* MSFlexGrid3, qint32& CantLineas,
                                  qint32& CantLineasUsadas, qint32 Agragarle, bool LineasAnteriores);
    // The filled rows of each grid and the total quantity of the articles;
    // returns the three counts added.
    qint32 CuentaItems(Ui::FlexGrid* MSFlexGrid1, Ui::FlexGrid* MSFlexGrid2, Ui::FlexGrid* MSFlexGrid3,
                       qint32& CantTareas, qint32& CantArticulos, qint32& CantOtrosConceptos, double& TotUnidades);
    // Fills the totals grid with one coloured summary block per visible tab
    // (0 tasks, 1 articles, 2 other concepts), the articles grouped by
    // category, by type or by code; rebuilds gListaTotales.
    void TotalizadorControl(Ui::FlexGrid* MSFlexGrid1, Ui::FlexGrid* MSFlexGrid2, Ui::FlexGrid* MSFlexGrid3,
                            Ui::FlexGrid& MSFlexGrid4, Ui::TabControl& SSTab1, bool AbiertoPorRubro,
                            bool AbiertoPorTipo);
    // Colours a row, or a column between two rows (-1: first / last row).
    void PintarFila(qint32 Fila, Ui::FlexGrid& MsFlexGrid, long Color);
    void PintarColuma(qint32 Columna, Ui::FlexGrid& MsFlexGrid, qint32 FilaDesde, qint32 FilaHasta, long Color);
    // Removes a data row. The grid keeps one data row: when it is the last,
    // it is emptied instead, and names no line any more (its RowData is 0).
    static void QuitarFila(Ui::FlexGrid& MsFlexGrid, qint32 Fila);
    // Whether some row, the header row included, holds the code in column 0.
    bool ExisteEnGrid(Ui::FlexGrid& MsFlexGrid, const QString& idArt);
    // The first data row other than FilaIgnorar holding the code in column 0.
    bool TareaRepetida(Ui::FlexGrid& MSFlexGrid1, const QString& Tarea, qint32 FilaIgnorar, qint32& FilaEncontrada);
    bool ArticuloRepetido(Ui::FlexGrid& MSFlexGrid2, const QString& Articulo, qint32 FilaIgnorar,
                          qint32& FilaEncontrada);
    bool OtrosConceptosRepetidos(Ui::FlexGrid& MSFlexGrid3, const QString& OtroConcepto, qint32 FilaIgnorar,
                                 qint32& FilaEncontrada);

    // ---- Audit row and related vouchers ------------------------------------
    // The audit row of a voucher action ('A' new, 'M' changed, 'B' removed):
    // executed at once, or only returned in SentenciaSQL when GeneraSentencia.
    // Errors are ignored.
    void ActualizaBuchon(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento, bool lEsAlta,
                         bool lEsModificacion, bool GeneraSentencia, QString& SentenciaSQL, const QString& NroAsiento);
    // The pending real charges of a client account (0 when none).
    Moneda ImporteCargosReales(const QString& Cuenta);
    // Shows the real-charges dialog for a client and registration number; the
    // dialog must carry the properties Cliente and Matricula (error 438 if not).
    void ControlDeCargosReales(QWidget& FrmCtrlCargosReales, const QString& Cliente, const QString& Matricula);
    // Whether another voucher names this one as its origin.
    bool EstaRelacionadoAOtroComprobante(const QString& TC, const QString& SucNroLetra, const QString& Complemento,
                                         bool TenerEnCuentaAnulados);
    // The total amount of the vouchers derived from this one, cancelled ones left out.
    Moneda ObtieneImporteCptesAsociados(const QString& TC, const QString& SucNroLetra);

    // ---- Stock posting (stock_posting/) ---------------------------------------
    // The arguments of a posting run, with their defaults. The run writes back
    // HayError, SqlTemp and LoteFijo, and leaves IdDeposito,
    // IdDepositoDestino, IdMotivoStock, TcOrigen and ComprobanteOrigen in
    // their prepared form (SQL literals or NULL): do not reuse them.
    struct ArgumentosStock {
        QString TC;
        QString SucNroLetra;    // branch 4, number 8, letter 1
        QString IdComplemento;  // "0" for the main record
        QString fecha;
        QString IdDeposito;  // "ELDELGRID": each row's own depot
        QString IdDepositoDestino;
        QString IdMotivoStock;      // "ELDELGRID": each row's reason (column 86)
        QString TcOrigen;           // "ELDELGRID": each row's origin (column 34)
        QString ComprobanteOrigen;  // "ELDELGRID": each row's origin (column 34)
        bool EsTransferencia = false;
        QString Cuenta = QStringLiteral("PorDefault");  // each article's supplier account
        bool GeneraSentenciaSQL = false;                // collect the statements in SqlTemp instead of running them
        QString SqlTemp;
        bool HayError = false;
        QString IdTecnico = QStringLiteral("Null");
        QString LoteFijo;
        QString Aduana;
        QString LoteOrigen;
        qint16 SignoRemota = 0;  // +1 or -1 imposed; 0 asks the voucher type
        bool MuestraCartel = false;
        QString IdVendedor;
        float SecuenciaFija = 0;
        QString ArtMoneda = QStringLiteral("   1");
        Moneda ArtCotizacion = Moneda(1);
        // Set by the posting when a row it wrote carries a lot or serial
        // number: only then can the rows leave one of them below zero.
        bool ConLotesOSeries = false;
    };
    // Turns the article grid into V_MV_STOCK rows: one per pass, grid row and
    // lot/serial entry, with the voucher type's sign, executed at once inside
    // the caller's transaction (it opens none) or collected in SqlTemp. Any
    // failure leaves HayError set, so the caller rolls back.
    void ActualizaStock(Ui::FlexGrid& MSFlexGrid2, ArgumentosStock& Args);
    // Whether movements of type 'spnl' name the voucher as their origin.
    bool TieneSPNL(const QString& Tcp, const QString& IdCptep);
    // +1 when the voucher type adds to stock, -1 when it takes from it (with
    // LibroIVA, its sign in the VAT book); 0 after a message when the type
    // has no row. Errors are reported here as "ObtieneSignoComprobante%",
    // unless ErroresAlLlamador: then they are raised to the caller.
    qint16 ObtieneSignoComprobante(const QString& TC, bool LibroIVA, bool ErroresAlLlamador = false);
    // The accounting entry of a stock movement (voucher_class/asiento_stock.cpp):
    // the statements that write its MV_ASIENTOS lines, each after CR LF, for
    // the caller to run inside its own save; it executes nothing itself.
    // SoloRegistro 0 posts the whole grid as new lines; n >= 1 posts grid
    // row n alone and adds its amounts to lines the voucher already holds
    // (the form stock posting uses, one call per grid row). An empty text
    // means there is nothing to post (AsientosXStock is not "SI", a voucher
    // type without stock entry, no article, nothing but zero amounts) unless
    // HayError is set: the entry cannot be written whole, the operator was
    // told why, and the caller must not save the movement without it.
    // TipoMov 99 (cost of goods sold of a sales voucher) renumbers the entry
    // as a "CMV" voucher in TC, Suc, Nro and letra. Secuencia comes back one
    // past the last sequence number used.
    QString GeneraAsientoStock(Ui::FlexGrid& MSFlexGrid2, QString& eMotivoStock, QString& TC, QString& Suc,
                               QString& Nro, QString& letra, const QString& fecha, bool& EsDebito, qint16 TipoMov,
                               qint32 SoloRegistro, qint16& Secuencia, bool& HayError);
    // Starts a new save: the next single-row entry draws its own number from
    // the database instead of sharing the previous save's.
    void NuevoAsientoStock() { NumeroAsientoStock = 0; }
    // Balances: in one unit (both lot and serial "Ignorar"; the markers
    // "Ignorar" in the depot and the unit are replaced by the default depot
    // and the article's unit, in the caller's variables too), or of lots and
    // serial numbers with the filters that are given.
    double ObtieneStock(QString& IdArticulo, QString& IdDeposito, QString& NroLote, QString& NroSerie,
                        QString& IdPosicion, QString& IdUnidad);
    // The balance in UdBase and the same converted into udEquivBuscada.
    void ObtieneStockxEquiv(const QString& IdDeposito, const QString& IdArticulo, QString& UdBase,
                            const QString& udEquivBuscada, double& StockUdBase, double& StockEquiv);
    // The balance of one lot in a depot (an empty lot: the stock without lot).
    double ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote);

    // ---- Lot and serial lists (lots/) -------------------------------------
    // The items of a pipe list, trimmed, plus one empty element at the end.
    void DescomponeSerieLote(const QString& Serie_Lote, QStringList& arreglo);
    // The distinct non-blank items (pairs) of two parallel lists, or with
    // SinConsolidar the item count; the second list stands in when the first
    // is empty.
    qint32 Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes, bool SinConsolidar);
    // The item at a 1-based position, untrimmed; "" when there is none.
    QString ExtraeSerieLote(const QString& Serie_Lote, qint16 QuePosicion);
    // The distinct non-empty items, each after one blank.
    QString StrSerieLote(const QString& Serie_Lote);
    // Position "*" quantity items split into positions and quantities, and
    // the lot list into a third array; each ends with one empty element.
    void DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                        QStringList& ArrPosiciones, QStringList& ArrCantidades, QStringList& ArrLote);
    // The lot whose parallel value is the first above 0 ("" when none); the
    // character 255 is removed from both lists, the caller's too.
    QString ExtraeSerieLoteConValor(QString& Serie, QString& Lote);
    // The number of items of a list (0 for "").
    qint32 Cantidad_Series_Lotes(const QString& Pipes);
    // A lot list turned into a key list: the character 255 after every item.
    QString InsertaCHR255(const QString& iPipe);
    // The 1-based position of an item (trimmed, without regard to case); the
    // item count + 1 when absent; 0 for a text without bars.
    qint32 Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote);
    // The keys and quantities that the grid's lines of the article hold
    // (columns 21 and 22 joined), the line FilaExcluida left out.
    void CuentaLotesEnGrilla(Ui::FlexGrid& Grilla, const QString& Articulo, QString& LotesEnGrid,
                             QString& CantidadesEnGrid, int FilaExcluida = -1);
    // The lots and serial numbers an outgoing line takes: with MostrarForm
    // the lot/serial dialog in its picking mode, which hands back the chosen
    // keys and quantities and their total in Cantidad. A Cantidad of 0 asks
    // nothing and leaves the returned lists as they came.
    void PideSerieLote_Salidas(Ui::FlexGrid& Grilla, const QString& Articulo, const QString& Descripcion,
                               double& Cantidad, const QString& SeriesLoteAnt, const QString& CantidadANT,
                               QString& SeriesLoteNvo, QString& CantidadesNvo, bool Lote, bool Serie, bool Talle,
                               QString& Deposito, bool MostrarForm);
    // The lots or serial numbers of the units an incoming line adds, typed in
    // the lot/serial dialog's entry mode; a Cantidad of 0 gives empty lists.
    void PideSerieLote(const QString& Articulo, double Cantidad, const QString& SerieAnt, const QString& LoteAnt,
                       QString& SerieNvo, QString& LoteNvo, bool Serie, bool Lote, bool Talle);

    // ---- Loading a stored voucher (voucher_loading/carga_comprobante*.cpp) --
    // Fills the three entry grids, laid out by InicializaGrids, with a stored
    // voucher's tasks, article lines and other concepts: each grid's first
    // record goes into its last (empty) row, each further one into a new row,
    // and one empty row is added after the last; nothing is cleared. Compras
    // reads the purchase tables ("C_") for the supplier account Proveedor.
    // CpteDestino and LetraDestino name the voucher being made from this one
    // (an order invoiced as "FC"): they set the line limit, the quantities
    // still to apply and the sign. IdRepartoRM -98 turns every quantity's
    // sign; it comes back as the voucher's delivery run (purchases: as
    // passed). ConvertirMoneda multiplies amounts by the exchange rate.
    // LrcsCpte, when given, receives the header recordset on its first row.
    // WhrTareas is the caller's own extra condition of the task rows ("" or
    // " AND ..."). Errors are shown through Utilidades::MuestraError: 4
    // repeats the failing operation, 5 goes on, any other answer leaves with
    // what was loaded so far. Inicializar is accepted and not used.
    void AsignarDatosComprobante(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                                 Ui::FlexGrid& MSFlexGrid1, Ui::FlexGrid& MSFlexGrid2, Ui::FlexGrid& MSFlexGrid3,
                                 bool Inicializar, std::shared_ptr<Db::Recordset>* LrcsCpte, bool Compras,
                                 const QString& Proveedor, qint16& IdRepartoRM, bool ConvertirMoneda,
                                 const QString& WhrTareas, const QString& CpteDestino, QString& LetraDestino);
    // The quantity of an article still pending on a voucher: its planned
    // quantity (the first supply row) less what stock movements applied
    // against it, never below 0; Aplicado receives the applied quantity.
    // Errors reach the caller.
    double CantRepartoPend(const QString& TC, const QString& SucNroLetra, const QString& IdArticulo,
                           double& Aplicado);

    // Colours of the totals grid.
    static constexpr long ColorResumen = 12648447;  // pale yellow
    static constexpr long ColorGrupo = 12640511;    // pale orange
    static constexpr long ColorFinal = 16711680;    // blue

    // The positions dialog for one line (lots/): the positions (and lots)
    // from which Cantidad of the article is taken in the depot, as parallel
    // pipe lists; an earlier choice is put back. A Cantidad of 0, or a
    // cancelled dialog, gives empty lists.
    void PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad, const QString& Deposito,
                          const QString& PosicionAnt, const QString& LoteAnt, QString& PosicionNVO, QString& LoteNvo,
                          bool Posicion, bool Lote);

private:
    double PorcentajeIVA = 0;
    double PorcentajeIVARec = 0;
    bool GeneraAsientos = false;
    double NumeroAsientoStock = 0;
    // The month, period and register type of NumeroAsientoStock: whole-grid
    // entries of one series prepared before any of them is run never share a
    // number.
    QString SerieAsientoStock;
};
