-- Company database: what the consumption report window reads besides the
-- voucher headers and the stock movements: the supply lines of work orders,
-- the technicians articles are issued to and the stock reasons. Every text
-- column compares as the server does (COLLATE CI).

-- Supply lines: one row per planned article of a voucher (a work order's
-- materials). id is the line's own number; a report line issued against it
-- names it in V_MV_STOCK.Id_Origen. Cantidad is the ordered quantity and
-- Importe the amount per unit.
CREATE TABLE V_MV_CpteInsumos (
    id integer PRIMARY KEY AUTOINCREMENT,
    TC varchar(4) COLLATE CI NOT NULL,
    IDCOMPROBANTE varchar(13) COLLATE CI NOT NULL,
    IdComplemento int NOT NULL DEFAULT 0,
    IdArticulo varchar(25) COLLATE CI,
    Descripcion varchar(100) COLLATE CI,
    IdUnidad varchar(4) COLLATE CI,
    Cantidad float,
    Importe money
);

CREATE INDEX IX_V_MV_CpteInsumos_Comprobante ON V_MV_CpteInsumos (TC, IDCOMPROBANTE, IdComplemento);

-- The open work orders are listed by type and state; the list joins each
-- header with its supply lines.
CREATE INDEX IX_V_MV_CPTE_Abiertos ON V_MV_CPTE (TC, FINALIZADA, FECHA);

-- Technicians ("Entregado a:"). UsuarioAsociado names the suite user whose
-- password confirms an issue; Imagen is the technician's picture.
CREATE TABLE V_TA_Tecnicos (
    IdTecnico varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    Nombre varchar(50) COLLATE CI,
    UsuarioAsociado varchar(50) COLLATE CI,
    Imagen blob
);

-- Stock reasons of a movement, with the contra account of their accounting entry.
CREATE TABLE V_TA_MotivoStock (
    IdMotivoStock varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    Descripcion varchar(50) COLLATE CI,
    CuentaContable varchar(20) COLLATE CI
);

-- The article's first sale price: a report line takes it as its unit amount.
ALTER TABLE V_MA_ARTICULOS ADD COLUMN PRECIO1 money;
