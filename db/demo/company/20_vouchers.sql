-- Demo company: the voucher types the consumption report works with. The
-- consumption report ("PE") is a stock voucher that takes from stock; work
-- orders ("OT") and quotes ("PR") belong to sales.
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, Letras, ES, Signo, DebeHaber,
                       X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO) VALUES
    ('PE  ', 1, 'PARTE DE CONSUMO', 'STOCK', 'X', 'S', -1, 'H', 1, 1, 99999999, 1),
    ('OT  ', 1, 'ORDEN DE TRABAJO', 'VENTAS', 'X', NULL, NULL, 'D', 1, 1, 99999999, 1),
    ('PR  ', 1, 'PRESUPUESTO', 'VENTAS', 'X', NULL, NULL, 'D', 1, 1, 99999999, 1);
