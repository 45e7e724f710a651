-- Company database: what voucher printing reads. Every text column compares
-- as the server does (COLLATE CI).

-- Report files by report name: a voucher's type, "-" and letter ("FC-A"), a
-- fixed name ("FermiatPE"), or the computer name, "|", the user, "|" and the
-- report name for one workstation. Archivo to Archivo4 are the layouts of
-- copies 1 to 4: a path, or a name looked for in the program's folder.
CREATE TABLE TA_REPORTES (
    NOMBRE varchar(255) COLLATE CI NOT NULL PRIMARY KEY,
    Archivo varchar(255) COLLATE CI,
    Archivo2 varchar(255) COLLATE CI,
    Archivo3 varchar(255) COLLATE CI,
    Archivo4 varchar(255) COLLATE CI
);

-- Electronic vouchers: one row per voucher authorised electronically.
CREATE TABLE V_MV_CPTE_ELECTRONICOS (
    TC varchar(4) COLLATE CI NOT NULL,
    IDCOMPROBANTE varchar(13) COLLATE CI NOT NULL,
    fecha_CPTE datetime,
    PRIMARY KEY (TC, IDCOMPROBANTE)
);

-- Business units: their point of sale (PDV, the branch of their vouchers),
-- whether they issue electronic vouchers, the folder of their own layouts
-- and the company name and tax number they print.
CREATE TABLE V_TA_UNIDADNEGOCIO (
    CODIGO varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) COLLATE CI,
    PDV varchar(4) COLLATE CI,
    usaefc bit NOT NULL DEFAULT 0,
    ruta_reporte varchar(255) COLLATE CI,
    razon_social varchar(100) COLLATE CI,
    CUIT varchar(20) COLLATE CI
);
CREATE INDEX IX_V_TA_UNIDADNEGOCIO_PDV ON V_TA_UNIDADNEGOCIO (PDV);

-- VAT conditions and their printed names.
CREATE TABLE TA_CONDIVA (
    Codigo varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) COLLATE CI
);

-- Receipts applied to the vouchers they pay: the receipt's key, then the
-- paid voucher's branch, number and letter.
CREATE TABLE mv_aplicacion (
    ID integer PRIMARY KEY AUTOINCREMENT,
    tc varchar(4) COLLATE CI NOT NULL,
    Sucursal varchar(4) COLLATE CI NOT NULL,
    Numero varchar(8) COLLATE CI NOT NULL,
    letra varchar(1) COLLATE CI NOT NULL,
    tc_origen varchar(4) COLLATE CI,
    sucursal_origen varchar(4) COLLATE CI,
    numero_origen varchar(8) COLLATE CI,
    letra_origen varchar(1) COLLATE CI,
    importe money
);
CREATE INDEX IX_mv_aplicacion_Origen ON mv_aplicacion (tc, sucursal_origen, numero_origen, letra_origen);

-- The means of payment of an entry line of a receipt ("EF" cash, "TJ" card;
-- NULL on lines that are none).
ALTER TABLE MV_ASIENTOS ADD COLUMN MedioDePago varchar(2) COLLATE CI;
