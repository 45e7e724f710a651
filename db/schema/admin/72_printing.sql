-- Administration database: what voucher printing reads of the accounts.

-- The printed name of an account.
ALTER TABLE MA_CUENTAS ADD COLUMN DESCRIPCION varchar(50) COLLATE CI;

-- The suite's accounting entries, printed entry by entry (same rows as the
-- company's MV_ASIENTOS).
CREATE TABLE IF NOT EXISTS MV_ASIENTOS (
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
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_Comprobante ON MV_ASIENTOS (TC, SUCURSAL, LETRA, NUMERO, FECHA);
