-- Company database: what the article lookup's basket reads and writes. The
-- article columns that complete a basket line (beside those the voucher
-- loader adds), the saved selections (model vouchers of
-- type "@@@@") and the purchase requests made from a basket.

ALTER TABLE V_MA_ARTICULOS ADD COLUMN InsumosPorPorcentaje bit NOT NULL DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN PuntoPedido money;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN PuntoMaximo money;

-- Model vouchers: a header per model, found by its name, and its lines.
CREATE TABLE V_CPTES_MODELO_CAB (
    IdCpteModelo int NOT NULL PRIMARY KEY,
    nombre varchar(50) COLLATE CI,
    DETALLE varchar(50) COLLATE CI,
    TCDefault varchar(4) COLLATE CI,
    DepositoOrigen varchar(4) COLLATE CI,
    DepositoDestino varchar(4) COLLATE CI,
    IdMotivoStock varchar(4) COLLATE CI,
    AnclarAlMenu bit NOT NULL DEFAULT 0
);
CREATE INDEX IX_V_CPTES_MODELO_CAB_nombre ON V_CPTES_MODELO_CAB (nombre);

CREATE TABLE V_CPTES_MODELO_DET (
    IdCpteModelo int NOT NULL,
    IdArticulo varchar(25) COLLATE CI,
    Cantidad money,
    IdUnidad varchar(4) COLLATE CI
);
CREATE INDEX IX_V_CPTES_MODELO_DET_IdCpteModelo ON V_CPTES_MODELO_DET (IdCpteModelo);

-- Purchase requests: branch, eight-digit number and letter in NROSOLICITUD.
CREATE TABLE SOLICITUDCPRA (
    NROSOLICITUD varchar(13) COLLATE CI NOT NULL PRIMARY KEY,
    FECHACARGA datetime,
    FECHACOMPROMETIDO datetime,
    USUARIO varchar(50) COLLATE CI,
    COMENTARIO varchar(50) COLLATE CI,
    PROVEEDORSUG varchar(15) COLLATE CI,
    UNEGOCIO varchar(4) COLLATE CI,
    Modo varchar(20) COLLATE CI
);

CREATE TABLE SOLICITUDCPRADET (
    NROSOLICITUD varchar(13) COLLATE CI NOT NULL,
    IDARTICULO varchar(25) COLLATE CI,
    DESCRIPCION varchar(50) COLLATE CI,
    UNIMED varchar(4) COLLATE CI,
    CANTIDAD money,
    ESTADO int,
    USUARIO varchar(50) COLLATE CI,
    SECUENCIA int NOT NULL,
    CLIENTE varchar(15) COLLATE CI,
    OT varchar(20) COLLATE CI,
    PRECIO money,
    PRIMARY KEY (NROSOLICITUD, SECUENCIA)
);
