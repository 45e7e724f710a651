-- Demo accounting: every article carries the inventory account of its
-- category, so that the company can post the accounting entries of its
-- stock movements (setting AsientosXStock "SI"); the stock reasons carry
-- their own accounts already. Stock vouchers go to the general journal.
UPDATE V_MA_ARTICULOS SET cuentacontableC = CASE TRIM(idrubro)
    WHEN '2' THEN '1.3.02' WHEN '3' THEN '1.3.03' WHEN '4' THEN '1.3.04' ELSE '1.3.01' END;

INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES
    ('ASIENTOSXSTOCK', 'NO', NULL, 'STOCK', 0);
