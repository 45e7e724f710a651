-- Company database: what the stock posting reads besides the movements: the
-- balances, the components of kit articles, the unit equivalences of
-- articles, the customs dispatches of lots and the purchase vouchers whose
-- reception a posting dates. Every text column compares as the server does
-- (COLLATE CI).

-- The balances follow the movements through the triggers of
-- 43_stock_balances.sql, which says how their keys are kept.

-- Balance of an article per depot and moved unit (EQUIVALENCIA).
CREATE TABLE STK_SALDOS_UNIDADES (
    IDARTICULO varchar(25) COLLATE CI NOT NULL,
    IDDEPOSITO varchar(4) COLLATE CI,
    EQUIVALENCIA varchar(4) COLLATE CI,
    STOCK float NOT NULL DEFAULT 0
);
CREATE INDEX IX_STK_SALDOS_UNIDADES ON STK_SALDOS_UNIDADES (IDARTICULO, IDDEPOSITO, EQUIVALENCIA);

-- Balance of an article per depot in its base units (CantidadUD), read
-- instead of the one above when the setting USA_STK_STOCK_UDKG is "SI".
CREATE TABLE STK_STOCK_UDKG (
    IDARTICULO varchar(25) COLLATE CI NOT NULL,
    IDDEPOSITO varchar(4) COLLATE CI,
    CantidadUd float NOT NULL DEFAULT 0
);
CREATE INDEX IX_STK_STOCK_UDKG ON STK_STOCK_UDKG (IDARTICULO, IDDEPOSITO);

-- Balance of an article per depot, lot, serial number and position; the
-- stock held without lot or serial number is the row whose NROLOTE and
-- NROSERIE are Null.
CREATE TABLE STK_SERIES_Y_LOTES (
    IDARTICULO varchar(25) COLLATE CI NOT NULL,
    IDDEPOSITO varchar(4) COLLATE CI,
    NROLOTE varchar(25) COLLATE CI,
    NROSERIE varchar(25) COLLATE CI,
    IDPOSICION varchar(15) COLLATE CI,
    CANTIDAD float NOT NULL DEFAULT 0
);
CREATE INDEX IX_STK_SERIES_Y_LOTES ON STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, NROSERIE, IDPOSICION);

-- Components of a kit article: Cantidad units of IdArticuloInsumo, in the
-- unit IdUnidadInsumo, per unit of the kit IDARTICULO (per hundred units
-- when the kit's line says so).
CREATE TABLE V_MA_INSUMOS (
    IDARTICULO varchar(25) COLLATE CI NOT NULL,
    IdArticuloInsumo varchar(25) COLLATE CI NOT NULL,
    IdUnidadInsumo varchar(4) COLLATE CI,
    Cantidad float,
    PRIMARY KEY (IDARTICULO, IdArticuloInsumo)
);

-- Unit equivalences of an article: one IDUNIDAD equals Coeficiente
-- IDUNIDAD_EQUIV.
CREATE TABLE S_TA_EQUIV (
    IdArticulo varchar(25) COLLATE CI NOT NULL,
    IDUNIDAD varchar(4) COLLATE CI NOT NULL,
    IDUNIDAD_EQUIV varchar(4) COLLATE CI NOT NULL,
    Coeficiente float,
    PRIMARY KEY (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV)
);

-- Customs dispatch of a lot: the control text and the origin it carries into
-- the movements of that lot.
CREATE TABLE stk_despachos (
    NroLote varchar(25) COLLATE CI NOT NULL PRIMARY KEY,
    ControladoPor varchar(255) COLLATE CI,
    Descripcion varchar(100) COLLATE CI,
    IdOrigen varchar(4) COLLATE CI
);

-- Purchase voucher headers: a purchase invoice or delivery note against a
-- purchase order ("OC") dates the order's reception. The parts of the key
-- have columns of their own (the numbering reads purchase orders by them).
CREATE TABLE C_MV_CPTE (
    TC varchar(4) COLLATE CI NOT NULL,
    IDCOMPROBANTE varchar(13) COLLATE CI NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    SUCURSAL varchar(4) COLLATE CI,
    NUMERO varchar(8) COLLATE CI,
    LETRA varchar(1) COLLATE CI,
    FECHA datetime,
    CUENTA varchar(20) COLLATE CI,
    FechaRecepcion datetime,
    PRIMARY KEY (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
);
