-- Demo chart of accounts: the inventory accounts of the article categories
-- and the accounts of the stock reasons.
INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES
    ('1.3.01', 'Mercaderías - Repuestos'),
    ('1.3.02', 'Mercaderías - Material eléctrico'),
    ('1.3.03', 'Mercaderías - Lubricantes'),
    ('1.3.04', 'Mercaderías - Herramientas'),
    ('5.1.01', 'Consumos en órdenes de trabajo'),
    ('5.1.02', 'Consumos internos'),
    ('5.1.03', 'Reposiciones en garantía');
