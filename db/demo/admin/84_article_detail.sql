-- Demo chart of accounts: the suppliers' accounts, whose names the article
-- detail shows, and which of them is shared by the suite's companies.
INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES
    ('2000001', 'Distribuidora del Sur S.A.'),
    ('2000002', 'Eléctrica Norte S.R.L.');

INSERT INTO ma_cuentasAdic (codigo, ProveedorCompartido) VALUES
    ('2000001', 1),
    ('2000002', 0);
