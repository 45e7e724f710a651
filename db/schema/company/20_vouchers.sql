-- Company database: voucher types and books, voucher headers, the audit
-- trail of voucher actions and the real charges of client accounts. Every
-- text column compares as the server does (COLLATE CI).

-- Voucher types and their books: one row per type code and book number.
-- SISTEMA names the area that owns the type ("STOCK", "VENTAS", "COMPRAS",
-- "CONTABLE"); ES the stock direction ("E" entry, "S" exit); every letter the
-- book issues carries its branch, number range, next number and expiry.
CREATE TABLE V_TA_CPTE (
    CODIGO varchar(4) COLLATE CI NOT NULL,
    TALONARIO int NOT NULL DEFAULT 1,
    DESCRIPCION varchar(50) COLLATE CI,
    SISTEMA varchar(20) COLLATE CI,
    Letras varchar(10) COLLATE CI,
    UNEGOCIO varchar(4) COLLATE CI,
    EXTERNO varchar(10) COLLATE CI,
    Modificanumeracion bit,
    FechaHora_Modificacion varchar(20) COLLATE CI,
    ES varchar(1) COLLATE CI,
    Signo int,
    DebeHaber varchar(1) COLLATE CI,
    A_SUC_DEFAULT int,
    A_NRO_DESDE int,
    A_NRO_HASTA int,
    A_ULTIMO_NRO int,
    VenceA datetime,
    B_SUC_DEFAULT int,
    B_NRO_DESDE int,
    B_NRO_HASTA int,
    B_ULTIMO_NRO int,
    VenceB datetime,
    C_SUC_DEFAULT int,
    C_NRO_DESDE int,
    C_NRO_HASTA int,
    C_ULTIMO_NRO int,
    VenceC datetime,
    E_SUC_DEFAULT int,
    E_NRO_DESDE int,
    E_NRO_HASTA int,
    E_ULTIMO_NRO int,
    VenceE datetime,
    R_SUC_DEFAULT int,
    R_NRO_DESDE int,
    R_NRO_HASTA int,
    R_ULTIMO_NRO int,
    VenceR datetime,
    X_SUC_DEFAULT int,
    X_NRO_DESDE int,
    X_NRO_HASTA int,
    X_ULTIMO_NRO int,
    VenceX datetime,
    M_SUC_DEFAULT int,
    M_NRO_DESDE int,
    M_NRO_HASTA int,
    M_ULTIMO_NRO int,
    VenceM datetime,
    PRIMARY KEY (CODIGO, TALONARIO)
);

-- Voucher headers. A voucher derived from another names its origin in
-- TCORIGEN, COMPROBANTEORIGEN and COMPLEMENTOORIGEN; ANULADA not 0 marks a
-- cancelled voucher.
CREATE TABLE V_MV_CPTE (
    TC varchar(4) COLLATE CI NOT NULL,
    IDCOMPROBANTE varchar(13) COLLATE CI NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    FECHA datetime,
    CUENTA varchar(20) COLLATE CI,
    Nombre varchar(100) COLLATE CI,
    UNegocio varchar(4) COLLATE CI,
    Importe money,
    ANULADA bit NOT NULL DEFAULT 0,
    FINALIZADA bit NOT NULL DEFAULT 0,
    TCORIGEN varchar(4) COLLATE CI,
    COMPROBANTEORIGEN varchar(13) COLLATE CI,
    COMPLEMENTOORIGEN int,
    PRIMARY KEY (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
);

-- Audit trail: one row per action on a voucher ("A" added, "M" modified,
-- "B" removed); ID orders the rows of one voucher.
CREATE TABLE V_MV_CPTEAcciones (
    ID integer PRIMARY KEY AUTOINCREMENT,
    TC varchar(4) COLLATE CI,
    IdComprobante varchar(13) COLLATE CI,
    IdComplemento int,
    Tipo_accion varchar(1) COLLATE CI,
    FECHAHORA datetime,
    Usuario varchar(50) COLLATE CI,
    PC varchar(50) COLLATE CI,
    SYSTEMUSER varchar(50) COLLATE CI,
    NUMEROASIENTO int
);

-- Real charges applied to client accounts, with the pending balance of each.
CREATE TABLE V_MV_CargosAplicados (
    ID integer PRIMARY KEY AUTOINCREMENT,
    CUENTA varchar(20) COLLATE CI,
    TC varchar(4) COLLATE CI,
    IDCOMPROBANTE varchar(13) COLLATE CI,
    Matricula varchar(20) COLLATE CI,
    FECHA datetime,
    IMPORTE money,
    SALDO money
);
