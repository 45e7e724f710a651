-- Company database: the indexes of the look-ups the programs make by a key
-- that the tables' own keys do not serve. Each index uses the column's
-- collation, so the statements' plain comparisons find it.

-- The article search tries each further bar code in turn.
CREATE INDEX IX_V_MA_ARTICULOS_CODIGOBARRA1 ON V_MA_ARTICULOS (CODIGOBARRA1);
CREATE INDEX IX_V_MA_ARTICULOS_CODIGOBARRA2 ON V_MA_ARTICULOS (CODIGOBARRA2);
CREATE INDEX IX_V_MA_ARTICULOS_CODIGOBARRA3 ON V_MA_ARTICULOS (CODIGOBARRA3);
CREATE INDEX IX_V_MA_ARTICULOS_CODIGOBARRA4 ON V_MA_ARTICULOS (CODIGOBARRA4);

-- The vouchers derived from a voucher, found by their origin.
CREATE INDEX IX_V_MV_CPTE_Origen ON V_MV_CPTE (TCORIGEN, COMPROBANTEORIGEN);

-- The audit rows of one voucher.
CREATE INDEX IX_V_MV_CPTEAcciones_Comprobante ON V_MV_CPTEAcciones (TC, IdComprobante, IdComplemento);

-- The pending charges of an account.
CREATE INDEX IX_V_MV_CargosAplicados_CUENTA ON V_MV_CargosAplicados (CUENTA);

-- Lots the system numbers itself begin with a blank; the next one is the
-- greatest of them, found at the end of this index instead of walking past
-- every lot typed by hand.
CREATE INDEX IX_V_MV_STOCK_LoteAutomatico ON V_MV_STOCK (NroLote) WHERE (substr(NroLote, 1, 1) = ' ' COLLATE CI);
