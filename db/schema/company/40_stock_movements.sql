-- Company database: stock movements. Every text column compares as the
-- server does (COLLATE CI).

-- One row per movement of an article in a depot, written by the stock
-- posting: one per voucher line, lot/serial entry and pass, numbered within
-- the voucher by Secuencia. Cantidad is signed (a consumption report issues,
-- so its rows are negative); CantidadUD is the same movement in the unit
-- IdUnidadBase, EQUIV_UDBASE the coefficient between the two units. A row
-- derived from another voucher names it in TC_Origen and IdComprobante_Origen
-- and its line in Id_Origen; a row that returns an issue names the issue
-- row's ID in Id_Origen. Anulado not 0 marks an annulled movement. Lots the
-- system numbers itself are stored right-aligned in NroLote, so they begin
-- with a blank. Codes keep the widths the posting fits them to: 4 for types,
-- depots, units, reasons, cash boxes, technicians and business units, 25 for
-- articles, lots and serial numbers, 15 for positions.
CREATE TABLE V_MV_STOCK (
    ID integer PRIMARY KEY AUTOINCREMENT,
    TC varchar(4) COLLATE CI,
    IdComprobante varchar(13) COLLATE CI,
    IdComplemento int NOT NULL DEFAULT 0,
    fecha datetime,
    IdArticulo varchar(25) COLLATE CI,
    Descripcion varchar(100) COLLATE CI,
    IdUnidad varchar(4) COLLATE CI,
    IdUnidadBase varchar(4) COLLATE CI,
    EQUIV_UDBASE float,
    Cantidad float,
    CantidadUD float,
    CANT_M3 float,
    CANT_BL float,
    CANT_KG float,
    NroLote varchar(25) COLLATE CI,
    IdOrigen varchar(25) COLLATE CI,
    PrecioVenta money,
    Importe_S_Iva money,
    Ud_Pr varchar(4) COLLATE CI,
    Importe_Ud money,
    DtoItem float,
    IVARI float,
    IVARNI float,
    Impuestos money,
    Costo money,
    Oferta bit NOT NULL DEFAULT 0,
    EnComodato bit NOT NULL DEFAULT 0,
    IdMotivoStock varchar(4) COLLATE CI,
    TC_Origen varchar(4) COLLATE CI,
    IdComprobante_Origen varchar(13) COLLATE CI,
    Id_Origen int,
    IDINSERT int,
    IDCOMPULSA int,
    CONTROLADOPOR varchar(255) COLLATE CI,
    Anulado bit NOT NULL DEFAULT 0,
    Secuencia int,
    IdCaja varchar(4) COLLATE CI,
    IdDeposito varchar(4) COLLATE CI,
    IDDEPOSITO_DESTINO varchar(4) COLLATE CI,
    IdPosicion varchar(15) COLLATE CI,
    NroSerie varchar(25) COLLATE CI,
    CuentaProveedor varchar(15) COLLATE CI,
    IdTecnico varchar(4) COLLATE CI,
    IdVendedor varchar(4) COLLATE CI,
    UNEGOCIO varchar(4) COLLATE CI,
    ARTMONEDA varchar(4) COLLATE CI,
    ARTCOTIZACION money
);

CREATE INDEX IX_V_MV_STOCK_Comprobante ON V_MV_STOCK (TC, IdComprobante, IdComplemento);
CREATE INDEX IX_V_MV_STOCK_Origen ON V_MV_STOCK (TC_Origen, IdComprobante_Origen, IdArticulo);
CREATE INDEX IX_V_MV_STOCK_Id_Origen ON V_MV_STOCK (Id_Origen);
CREATE INDEX IX_V_MV_STOCK_NroLote ON V_MV_STOCK (NroLote);

