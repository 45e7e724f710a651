-- Company database: the report window's number check reads the audit rows
-- of one report to name who annulled it.
CREATE INDEX IX_V_MV_CPTEAcciones_Ultima ON V_MV_CPTEAcciones (TC, IdComprobante, ID);
