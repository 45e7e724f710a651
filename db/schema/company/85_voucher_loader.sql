-- Company database: what loading a stored voucher into the entry grids reads
-- besides what the entry windows already keep: the header's exchange rate,
-- VAT condition, loan mark and delivery run; the full article lines with
-- their prices, taxes, units, lots and lumber measures; the task rows and
-- other concepts; and the views that give a line's planned, delivered and
-- invoiced quantities. Every text column compares as the server does
-- (COLLATE CI).

-- Voucher headers. Cotizacion is the exchange rate of the voucher's currency;
-- CondicionIva the customer's VAT condition code; EnComodato "1" on a loan
-- voucher; IdReparto the delivery run (-1: delivered by runs; 0: prepared).
ALTER TABLE V_MV_CPTE ADD COLUMN Cotizacion money;
ALTER TABLE V_MV_CPTE ADD COLUMN CondicionIva varchar(4) COLLATE CI;
ALTER TABLE V_MV_CPTE ADD COLUMN EnComodato varchar(1) COLLATE CI;
ALTER TABLE V_MV_CPTE ADD COLUMN IdReparto int;
ALTER TABLE C_MV_CPTE ADD COLUMN Cotizacion money;
ALTER TABLE C_MV_CPTE ADD COLUMN CondicionIva varchar(4) COLLATE CI;
ALTER TABLE C_MV_CPTE ADD COLUMN EnComodato varchar(1) COLLATE CI;
ALTER TABLE C_MV_CPTE ADD COLUMN IdReparto int;

-- Article lines of sales and stock vouchers. Importe is the unit price as
-- invoiced and Importe_S_IVA the same without VAT; Total the line total and
-- TotalFinal the total with VAT; AlicIVA the line's VAT rate; iTC a second tax
-- amount beside Impuestos. CantidadUd is the quantity in the base unit and
-- Equiv_UDBase the base units of one unit (the length of a lumber strip);
-- Cant_BL, CANT_KG and CANT_M3 the quantity in packages, kilograms and cubic
-- metres. Espesor, Ancho, Ud_Pr and Importe_Ud are a lumber piece's
-- thickness, width, price unit and amount per unit. Recepcion -999 marks a
-- line kept out of an invoice printed over several sheets.
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Secuencia int;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN IdUnidadBase varchar(4) COLLATE CI;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN CantidadUd float;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Equiv_UDBase float;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Cant_BL float;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN CANT_KG float;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN CANT_M3 float;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Total money;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN TotalFinal money;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Impuestos money;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN iTC money;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Costo money;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Exento bit;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN AlicIVA float;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN PorcDto float;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN IdLista varchar(4) COLLATE CI;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN IdDeposito varchar(4) COLLATE CI;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Presentacion varchar(30) COLLATE CI;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Nro_Lote varchar(25) COLLATE CI;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Nro_Serie varchar(25) COLLATE CI;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN ControladoPor varchar(255) COLLATE CI;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN IdOrigen varchar(25) COLLATE CI;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Precio_Lista money;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN CodigoArtProveedor varchar(25) COLLATE CI;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Espesor varchar(10) COLLATE CI;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Ancho varchar(10) COLLATE CI;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Ud_Pr varchar(4) COLLATE CI;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Importe_Ud money;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN PALLETS varchar(20) COLLATE CI;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Recepcion int;

-- Article lines of purchase vouchers: the same line, kept per supplier account.
CREATE TABLE C_MV_CPTEINSUMOS (
    id integer PRIMARY KEY AUTOINCREMENT,
    TC varchar(4) COLLATE CI NOT NULL,
    IDCOMPROBANTE varchar(13) COLLATE CI NOT NULL,
    IdComplemento int NOT NULL DEFAULT 0,
    CUENTA varchar(20) COLLATE CI,
    IdArticulo varchar(25) COLLATE CI,
    Descripcion varchar(100) COLLATE CI,
    IdUnidad varchar(4) COLLATE CI,
    Cantidad float,
    Importe money,
    Cantidadpreparada float,
    CANTIDADAFACTURAR float,
    IMPORTE_S_IVA money,
    Secuencia int,
    IdUnidadBase varchar(4) COLLATE CI,
    CantidadUd float,
    Equiv_UDBase float,
    Cant_BL float,
    CANT_KG float,
    CANT_M3 float,
    Total money,
    TotalFinal money,
    Impuestos money,
    iTC money,
    Costo money,
    Exento bit,
    AlicIVA float,
    PorcDto float,
    IdLista varchar(4) COLLATE CI,
    IdDeposito varchar(4) COLLATE CI,
    Presentacion varchar(30) COLLATE CI,
    Nro_Lote varchar(25) COLLATE CI,
    Nro_Serie varchar(25) COLLATE CI,
    ControladoPor varchar(255) COLLATE CI,
    IdOrigen varchar(25) COLLATE CI,
    Precio_Lista money,
    CodigoArtProveedor varchar(25) COLLATE CI,
    Espesor varchar(10) COLLATE CI,
    Ancho varchar(10) COLLATE CI,
    Ud_Pr varchar(4) COLLATE CI,
    Importe_Ud money,
    PALLETS varchar(20) COLLATE CI,
    Recepcion int
);
CREATE INDEX IX_C_MV_CPTEINSUMOS_Cpte ON C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA);

-- Task rows of a voucher: work items with their time in minutes (Horas), the
-- hourly amount with and without VAT, the planned and real dates and the
-- technician.
CREATE TABLE V_MV_CPTETAREAS (
    ID integer PRIMARY KEY AUTOINCREMENT,
    TC varchar(4) COLLATE CI NOT NULL,
    IDCOMPROBANTE varchar(13) COLLATE CI NOT NULL,
    IdComplemento int NOT NULL DEFAULT 0,
    CUENTA varchar(20) COLLATE CI,
    IDTAREA varchar(4) COLLATE CI,
    Descripcion varchar(100) COLLATE CI,
    Horas float,
    ValorHora money,
    valorHora_S_Iva money,
    Total money,
    descripcionadicional varchar(255) COLLATE CI,
    FechaEstInicio varchar(20) COLLATE CI,
    FechaEstFin varchar(20) COLLATE CI,
    IdTecnico varchar(4) COLLATE CI,
    FechaREALInicio varchar(20) COLLATE CI,
    FechaREALFin varchar(20) COLLATE CI,
    Prioridad varchar(10) COLLATE CI,
    Usuario varchar(50) COLLATE CI,
    FHPRESENTACION varchar(20) COLLATE CI,
    FHEMISION varchar(20) COLLATE CI,
    NROEXP varchar(20) COLLATE CI,
    FhEntrega varchar(20) COLLATE CI
);
CREATE INDEX IX_V_MV_CPTETAREAS_Cpte ON V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IdComplemento);

CREATE TABLE C_MV_CPTETAREAS (
    ID integer PRIMARY KEY AUTOINCREMENT,
    TC varchar(4) COLLATE CI NOT NULL,
    IDCOMPROBANTE varchar(13) COLLATE CI NOT NULL,
    IdComplemento int NOT NULL DEFAULT 0,
    CUENTA varchar(20) COLLATE CI,
    IDTAREA varchar(4) COLLATE CI,
    Descripcion varchar(100) COLLATE CI,
    Horas float,
    ValorHora money,
    valorHora_S_Iva money,
    Total money,
    descripcionadicional varchar(255) COLLATE CI,
    FechaEstInicio varchar(20) COLLATE CI,
    FechaEstFin varchar(20) COLLATE CI,
    IdTecnico varchar(4) COLLATE CI,
    FechaREALInicio varchar(20) COLLATE CI,
    FechaREALFin varchar(20) COLLATE CI,
    Prioridad varchar(10) COLLATE CI,
    Usuario varchar(50) COLLATE CI,
    FHPRESENTACION varchar(20) COLLATE CI,
    FHEMISION varchar(20) COLLATE CI,
    NROEXP varchar(20) COLLATE CI,
    FhEntrega varchar(20) COLLATE CI
);
CREATE INDEX IX_C_MV_CPTETAREAS_Cpte ON C_MV_CPTETAREAS (TC, IDCOMPROBANTE, CUENTA);

-- Remarks of a voucher; TIPO_OBS 'OC' marks an other concept (a text, often
-- an account code and a description, with its amounts). NroViaje names the
-- trip a delivery remark belongs to.
CREATE TABLE V_MV_CPTE_Observ (
    ID integer PRIMARY KEY AUTOINCREMENT,
    TC varchar(4) COLLATE CI NOT NULL,
    IDCOMPROBANTE varchar(13) COLLATE CI NOT NULL,
    IdComplemento int NOT NULL DEFAULT 0,
    CUENTA varchar(20) COLLATE CI,
    TIPO_OBS varchar(4) COLLATE CI,
    Observacion varchar(255) COLLATE CI,
    Importe money,
    Importe_S_IVA money,
    NroViaje varchar(20) COLLATE CI
);
CREATE INDEX IX_V_MV_CPTE_Observ_Cpte ON V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IdComplemento);

CREATE TABLE C_MV_CPTE_Observ (
    ID integer PRIMARY KEY AUTOINCREMENT,
    TC varchar(4) COLLATE CI NOT NULL,
    IDCOMPROBANTE varchar(13) COLLATE CI NOT NULL,
    IdComplemento int NOT NULL DEFAULT 0,
    CUENTA varchar(20) COLLATE CI,
    TIPO_OBS varchar(4) COLLATE CI,
    Observacion varchar(255) COLLATE CI,
    Importe money,
    Importe_S_IVA money,
    NroViaje varchar(20) COLLATE CI
);
CREATE INDEX IX_C_MV_CPTE_Observ_Cpte ON C_MV_CPTE_Observ (TC, IDCOMPROBANTE, CUENTA);

-- Article attributes the loaded lines carry: exempt, perishable, sizes, asks
-- for an equivalence or for lumber measures, the sales account, the VAT rate
-- and the fixed taxes of one unit.
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Exento bit DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Perecedero bit DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN UsaTalle bit DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN PIDEEQUIVALENCIA bit;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN PIDEMEDIDAS varchar(10) COLLATE CI;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN CuentaContable varchar(20) COLLATE CI;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN TasaIVA float;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Impuestos money;

-- The planned quantity of each article line of a voucher.
CREATE VIEW VT_V_MV_CPTEINSUMOS_CONS2 AS
SELECT TC, IDCOMPROBANTE, IdComplemento, IdArticulo AS IDARTICULO, Cantidad
FROM V_MV_CpteInsumos;

-- The stock movements made against a voucher, by its type and id: issues
-- (stored negative) count as delivered, returns take delivered back.
CREATE VIEW VT_V_MV_Stock_Cons AS
SELECT TC_Origen AS TC, IdComprobante_Origen AS IDCOMPROBANTE, IdArticulo AS IDARTICULO, -Cantidad AS Cantidad
FROM V_MV_STOCK
WHERE Anulado = 0;

-- The quantities of an article that vouchers made from another voucher
-- (invoices from a delivery note or an order) have taken, cancelled ones
-- left out.
CREATE VIEW VT_V_MV_INSUMOS_APLICACION AS
SELECT h.TCORIGEN AS TCO_ORIGEN, h.COMPROBANTEORIGEN AS IDCOMPROBANTEORIGEN, i.IdArticulo AS IDARTICULO,
       SUM(i.Cantidad) AS CantidadAplicada
FROM V_MV_CPTE AS h
JOIN V_MV_CpteInsumos AS i ON i.TC = h.TC AND i.IDCOMPROBANTE = h.IDCOMPROBANTE AND i.IdComplemento = h.IDCOMPLEMENTO
WHERE h.ANULADA = 0 AND h.TCORIGEN IS NOT NULL
GROUP BY h.TCORIGEN, h.COMPROBANTEORIGEN, i.IdArticulo;

-- Whether an article's price in a list includes VAT.
CREATE VIEW VT_MA_PRECIOS_ARTICULOS AS
SELECT IDARTICULO, IDLISTA, TIPOLISTA, ConIVA AS CONIVA
FROM V_MA_PRECIOS;
