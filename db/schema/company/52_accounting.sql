-- Company database: what the accounting entries of stock movements read
-- beside the entry lines of MV_ASIENTOS. Every text column compares as the
-- server does (COLLATE CI).

-- Sub-journals (register types) and the sub-journal each voucher type is
-- entered in; a type without a row goes to the general journal.
CREATE TABLE MA_SUBDIARIOS (
    CODIGO varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) COLLATE CI
);
CREATE TABLE MA_SUBDIARIOSCOMPROBANTES (
    TC varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    Subdiario varchar(4) COLLATE CI
);

-- Sales reasons, and the cost-of-goods account each one posts to.
CREATE TABLE V_TA_MotivoVta (
    IdMotivoVta varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    Descripcion varchar(50) COLLATE CI
);
CREATE TABLE V_TA_Input_Ventas (
    IdMotivoVta varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    COSTO_MERCADERIA varchar(20) COLLATE CI
);

-- The next entry number of a month, period and register type is the
-- highest one stored plus one.
CREATE INDEX IX_MV_ASIENTOS_Numero ON MV_ASIENTOS (PERIODO, Mes_Operativo, Tipo_Reg, [Numero Asiento]);
