-- Company database: what an order ticket reads besides the voucher header.
-- Every text column compares as the server does (COLLATE CI).

-- The header of an order of a restaurant-style sale names its table in
-- transporte and its waiter in IdVendedor.
ALTER TABLE V_MV_CPTE ADD COLUMN transporte varchar(50) COLLATE CI;
ALTER TABLE V_MV_CPTE ADD COLUMN IdVendedor varchar(4) COLLATE CI;

-- Articles sold by weight (Pesable), and the routing letters of an article
-- (talledefault): "C" sends it to the kitchen, "B" to the bar.
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Pesable bit NOT NULL DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN talledefault varchar(10) COLLATE CI;

-- Waiters and sellers.
CREATE TABLE V_TA_VENDEDORES (
    IdVendedor varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    NOMBRE varchar(50) COLLATE CI
);

-- Voucher lines: one row per article line, in the order of ID. IMPORTE is
-- the unit price (IMPORTE_S_IVA without VAT); Cantidadpreparada the part of
-- CANTIDAD the kitchen has prepared, CANTIDADAFACTURAR the part still to be
-- invoiced.
CREATE TABLE V_MV_CpteInsumos (
    ID integer PRIMARY KEY AUTOINCREMENT,
    TC varchar(4) COLLATE CI NOT NULL,
    IDCOMPROBANTE varchar(13) COLLATE CI NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    IDARTICULO varchar(25) COLLATE CI,
    DESCRIPCION varchar(100) COLLATE CI,
    CANTIDAD float,
    Cantidadpreparada float,
    CANTIDADAFACTURAR float,
    IMPORTE_S_IVA money,
    IMPORTE money
);

CREATE INDEX IX_V_MV_CpteInsumos_Cpte ON V_MV_CpteInsumos (TC, IDCOMPROBANTE, ID);
