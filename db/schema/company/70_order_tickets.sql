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

-- Voucher lines (created with the consumption report's tables) in the order
-- of their id: IMPORTE is the unit price and IMPORTE_S_IVA the same without
-- VAT; Cantidadpreparada is the part of CANTIDAD the kitchen has prepared,
-- CANTIDADAFACTURAR the part still to be invoiced.
ALTER TABLE V_MV_CpteInsumos ADD COLUMN Cantidadpreparada float;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN CANTIDADAFACTURAR float;
ALTER TABLE V_MV_CpteInsumos ADD COLUMN IMPORTE_S_IVA money;

CREATE INDEX IX_V_MV_CpteInsumos_Cpte ON V_MV_CpteInsumos (TC, IDCOMPROBANTE, ID);
