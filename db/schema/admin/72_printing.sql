-- Administration database: printing looks the suite's entries up by their
-- voucher (the entries and the accounts' names come with the accounting
-- tables).
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_Comprobante ON MV_ASIENTOS (TC, SUCURSAL, LETRA, NUMERO, FECHA);
