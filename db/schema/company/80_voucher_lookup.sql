-- Company database: what the voucher look-up lists read. Every text column
-- compares as the server does (COLLATE CI).

-- Voucher header columns the look-up shows or filters on: the approval and
-- blocking flags, a complementary voucher's mark, the row's own number, its
-- creation time and last change (the change kept as text, as the voucher
-- books keep theirs), the preparation date of an order, the handheld it came
-- from, and the free remarks.
ALTER TABLE V_MV_CPTE ADD COLUMN APROBADO bit NOT NULL DEFAULT 0;
ALTER TABLE V_MV_CPTE ADD COLUMN BLOQUEADA bit NOT NULL DEFAULT 0;
ALTER TABLE V_MV_CPTE ADD COLUMN COMPLEMENTARIO bit NOT NULL DEFAULT 0;
ALTER TABLE V_MV_CPTE ADD COLUMN ID int;
ALTER TABLE V_MV_CPTE ADD COLUMN FechaHora_Grabacion datetime;
ALTER TABLE V_MV_CPTE ADD COLUMN FechaHora_Modificacion varchar(20) COLLATE CI;
ALTER TABLE V_MV_CPTE ADD COLUMN FechaPreparacion datetime;
ALTER TABLE V_MV_CPTE ADD COLUMN IdPalm varchar(20) COLLATE CI;
ALTER TABLE V_MV_CPTE ADD COLUMN Observaciones varchar(255) COLLATE CI;
ALTER TABLE V_MV_CPTE ADD COLUMN comentarios varchar(255) COLLATE CI;

-- Purchase voucher header columns: the supplier's name, the amount, the
-- state flags (a purchase order is finished once received in full), the
-- guarantee mark of an order and its remarks.
ALTER TABLE C_MV_CPTE ADD COLUMN Nombre varchar(100) COLLATE CI;
ALTER TABLE C_MV_CPTE ADD COLUMN ID int;
ALTER TABLE C_MV_CPTE ADD COLUMN Importe money;
ALTER TABLE C_MV_CPTE ADD COLUMN ANULADA bit NOT NULL DEFAULT 0;
ALTER TABLE C_MV_CPTE ADD COLUMN APROBADO bit NOT NULL DEFAULT 0;
ALTER TABLE C_MV_CPTE ADD COLUMN FINALIZADO bit NOT NULL DEFAULT 0;
ALTER TABLE C_MV_CPTE ADD COLUMN Garantia bit NOT NULL DEFAULT 0;
ALTER TABLE C_MV_CPTE ADD COLUMN comentarios varchar(255) COLLATE CI;

-- The open vouchers of each pending list: work orders and quotes neither
-- finished nor annulled, delivery notes not yet finished, and the purchase
-- delivery notes not yet invoiced in full.
CREATE VIEW V_OT_Pendientes AS
    SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, ID, FECHA, CUENTA, Nombre, Importe, ANULADA, APROBADO,
           FechaHora_Grabacion, FechaHora_Modificacion
    FROM V_MV_CPTE WHERE TC = 'OT' AND FINALIZADA = 0 AND ANULADA = 0;
CREATE VIEW V_PR_PENDIENTES AS
    SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, ID, FECHA, CUENTA, Nombre, Importe, ANULADA, APROBADO, comentarios
    FROM V_MV_CPTE WHERE TC = 'PR' AND FINALIZADA = 0 AND ANULADA = 0;
CREATE VIEW V_RemitosPendientes AS
    SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, ID, FECHA, CUENTA, Nombre, Importe, ANULADA, APROBADO
    FROM V_MV_CPTE WHERE TC = 'RM' AND FINALIZADA = 0 AND ANULADA = 0 AND COMPLEMENTARIO = 0;
CREATE VIEW C_RemitosPendientes AS
    SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, ID, FECHA, CUENTA, Nombre, Importe, ANULADA
    FROM C_MV_CPTE WHERE TC = 'RMC' AND FINALIZADO = 0 AND ANULADA = 0;

-- Vouchers sent to and received from third parties, with the dates of both.
CREATE TABLE V_MV_CPTETERCEROS (
    ID integer PRIMARY KEY AUTOINCREMENT,
    TC varchar(4) COLLATE CI,
    IDCOMPROBANTE varchar(13) COLLATE CI,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    FECHA datetime,
    FECHAENVIADO datetime,
    FECHARECIBIDO datetime
);

-- Delivery notes travelling with the company's own transport ("TTE"), and
-- whether the transport has been checked.
ALTER TABLE V_MV_STOCK ADD COLUMN IDVIAJE varchar(4) COLLATE CI;
ALTER TABLE V_MV_STOCK ADD COLUMN Revisado bit NOT NULL DEFAULT 0;

-- An application names the voucher it was made from by type and id too.
ALTER TABLE mv_aplicacion ADD COLUMN Tco_Origen varchar(4) COLLATE CI;
ALTER TABLE mv_aplicacion ADD COLUMN IDComprobante_Origen varchar(13) COLLATE CI;
CREATE INDEX IX_mv_aplicacion_Comprobante ON mv_aplicacion (IDComprobante_Origen, Tco_Origen);

-- Real charges: what each charge is for and its remarks.
ALTER TABLE V_MV_CargosAplicados ADD COLUMN Concepto varchar(100) COLLATE CI;
ALTER TABLE V_MV_CargosAplicados ADD COLUMN Observaciones varchar(255) COLLATE CI;
