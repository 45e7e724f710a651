-- Administration database: the indexes of the look-ups the programs make by
-- a key that the tables' own keys do not serve.

-- An account is also found by its optional code.
CREATE INDEX IX_MA_CUENTAS_CodigoOpcional ON MA_CUENTAS (CodigoOpcional);
