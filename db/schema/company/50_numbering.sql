-- Company database: what voucher numbering keeps beside the books of
-- V_TA_CPTE. Every text column compares as the server does (COLLATE CI).

-- Books as the suite's own configuration keeps them, one row per type code,
-- system and book number; the book advance falls back to them when V_TA_CPTE
-- has no row for the book. The letter columns mean what they mean there.
CREATE TABLE TA_Comprobantes (
    CODIGO varchar(4) COLLATE CI NOT NULL,
    SISTEMA varchar(20) COLLATE CI NOT NULL,
    TALONARIO int NOT NULL DEFAULT 1,
    DESCRIPCION varchar(50) COLLATE CI,
    Letras varchar(10) COLLATE CI,
    FechaHora_Modificacion varchar(20) COLLATE CI,
    A_SUC_DEFAULT int, A_NRO_DESDE int, A_NRO_HASTA int, A_ULTIMO_NRO int,
    B_SUC_DEFAULT int, B_NRO_DESDE int, B_NRO_HASTA int, B_ULTIMO_NRO int,
    C_SUC_DEFAULT int, C_NRO_DESDE int, C_NRO_HASTA int, C_ULTIMO_NRO int,
    E_SUC_DEFAULT int, E_NRO_DESDE int, E_NRO_HASTA int, E_ULTIMO_NRO int,
    R_SUC_DEFAULT int, R_NRO_DESDE int, R_NRO_HASTA int, R_ULTIMO_NRO int,
    X_SUC_DEFAULT int, X_NRO_DESDE int, X_NRO_HASTA int, X_ULTIMO_NRO int,
    M_SUC_DEFAULT int, M_NRO_DESDE int, M_NRO_HASTA int, M_ULTIMO_NRO int,
    PRIMARY KEY (CODIGO, SISTEMA, TALONARIO)
);

-- Numbers handed out by accounting-side books and purchase orders: a row
-- reserves one key until a proposal releases it. The same key may be
-- reserved twice (two saves of one number), so it is no primary key.
CREATE TABLE V_MV_CTROL_CPTE (
    TC varchar(4) COLLATE CI NOT NULL,
    SUCURSAL varchar(4) COLLATE CI NOT NULL,
    NUMERO varchar(8) COLLATE CI NOT NULL,
    LETRA varchar(1) COLLATE CI NOT NULL
);
CREATE INDEX IX_V_MV_CTROL_CPTE_Clave ON V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA);

-- Accounting-entry lines, one row per account and side of an entry, under
-- the key of the voucher that produced it.
CREATE TABLE MV_ASIENTOS (
    ID integer PRIMARY KEY AUTOINCREMENT,
    Cuenta varchar(30) COLLATE CI,
    Secuencia int,
    Mes_Operativo int,
    [Numero Asiento] int,
    Fecha datetime,
    FechaSubDiario datetime,
    Detalle varchar(100) COLLATE CI,
    TC varchar(4) COLLATE CI,
    SUCURSAL varchar(4) COLLATE CI,
    NUMERO varchar(8) COLLATE CI,
    LETRA varchar(1) COLLATE CI,
    PERIODO int,
    Tipo_Reg varchar(4) COLLATE CI,
    [DEBE-HABER] varchar(1) COLLATE CI,
    FechaHora_Grabacion datetime,
    USUARIO_LOGEADO varchar(50) COLLATE CI,
    Importe money,
    Moneda varchar(4) COLLATE CI,
    Cotizacion float,
    CABImporte money,
    CABCuenta varchar(30) COLLATE CI,
    CABNombre varchar(50) COLLATE CI,
    Unegocio varchar(4) COLLATE CI,
    IdCajas varchar(4) COLLATE CI,
    TC_ORIGEN varchar(4) COLLATE CI,
    CPTE_ORIGEN varchar(13) COLLATE CI
);
CREATE INDEX IX_MV_ASIENTOS_Comprobante ON MV_ASIENTOS (TC, SUCURSAL, LETRA, NUMERO);

-- Trips: numbered like stock vouchers, checked by their stored keys.
CREATE TABLE MV_VIAJES (
    TC varchar(4) COLLATE CI NOT NULL,
    IDCOMPROBANTE varchar(13) COLLATE CI NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    FECHA datetime,
    PRIMARY KEY (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
);

-- Purchase-order headers (created with the stock tables) are read by their number.
CREATE INDEX IX_C_MV_CPTE_Numero ON C_MV_CPTE (TC, SUCURSAL, LETRA, NUMERO);
