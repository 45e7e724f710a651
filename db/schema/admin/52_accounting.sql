-- Administration database: the suite's accounting entries and cost-centre
-- entries. An entry is numbered within its month, accounting period and
-- register type (TIPO_REG: a sub-journal code; the general journal is
-- the character 255 followed by "RS", or empty).
CREATE TABLE MV_ASIENTOS (
    ID integer PRIMARY KEY AUTOINCREMENT,
    Cuenta varchar(30) COLLATE CI,
    Secuencia int,
    MES_OPERATIVO int,
    [NUMERO ASIENTO] int,
    Fecha datetime,
    FechaSubDiario datetime,
    Detalle varchar(100) COLLATE CI,
    TC varchar(4) COLLATE CI,
    SUCURSAL varchar(4) COLLATE CI,
    NUMERO varchar(8) COLLATE CI,
    LETRA varchar(1) COLLATE CI,
    PERIODO int,
    TIPO_REG varchar(4) COLLATE CI,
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
CREATE INDEX IX_MV_ASIENTOS_Numero ON MV_ASIENTOS (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO]);

CREATE TABLE MV_ASIENTOSCCOSTO (
    ID integer PRIMARY KEY AUTOINCREMENT,
    Cuenta varchar(30) COLLATE CI,
    CentroCosto varchar(4) COLLATE CI,
    Secuencia int,
    MES_OPERATIVO int,
    [NUMERO ASIENTO] int,
    Fecha datetime,
    Detalle varchar(100) COLLATE CI,
    PERIODO int,
    TIPO_REG varchar(4) COLLATE CI,
    [DEBE-HABER] varchar(1) COLLATE CI,
    Importe money
);
CREATE INDEX IX_MV_ASIENTOSCCOSTO_Numero ON MV_ASIENTOSCCOSTO (PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO]);

-- The chart of accounts names its accounts.
ALTER TABLE MA_CUENTAS ADD COLUMN Descripcion varchar(50) COLLATE CI;
