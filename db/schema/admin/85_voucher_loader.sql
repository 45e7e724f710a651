-- Administration database: a heading account of the chart of accounts groups
-- others and takes no amounts.
ALTER TABLE MA_CUENTAS ADD COLUMN Titulo bit NOT NULL DEFAULT 0;
