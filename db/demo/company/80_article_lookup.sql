-- Demo company: the article families, each article's family, its master
-- prices of the classes after the first and the date of its last cost, and every article on the purchase
-- list 1 (the lookup's default price list) with its eight price classes.
INSERT INTO V_TA_FAMILIAS (IDFAMILIA, DESCRIPCION) VALUES
    ('01', 'Mantenimiento'),
    ('0101', 'Filtros'),
    ('0102', 'Lubricación'),
    ('02', 'Instalaciones'),
    ('0201', 'Electricidad'),
    ('03', 'Equipamiento');

UPDATE V_MA_ARTICULOS SET IdFamilia = '0101', fhultimocosto = '2026-03-02 00:00:00', Precio2 = 1990, Precio3 = 1890, Precio4 = 1790, Precio5 = 1690
    WHERE IDARTICULO IN ('                     4711', '                     4712');
UPDATE V_MA_ARTICULOS SET IdFamilia = '0102', fhultimocosto = '2026-02-15 00:00:00', Precio2 = Costo * 1.5, Precio3 = Costo * 1.45, Precio4 = Costo * 1.4, Precio5 = Costo * 1.3
    WHERE IDARTICULO IN ('                    12345', 'ACEITE-15W40', 'SELLADOR-300');
UPDATE V_MA_ARTICULOS SET IdFamilia = '0201', fhultimocosto = '2026-01-20 00:00:00', Precio2 = Costo * 1.6, Precio3 = Costo * 1.5, Precio4 = Costo * 1.45, Precio5 = Costo * 1.35
    WHERE IDARTICULO IN ('CABLE-2.5', 'LAMP-LED-9W');
UPDATE V_MA_ARTICULOS SET IdFamilia = '03', fhultimocosto = '2025-11-28 00:00:00', Precio2 = Costo * 1.45, Precio3 = Costo * 1.4, Precio4 = Costo * 1.35, Precio5 = Costo * 1.3
    WHERE IDARTICULO = 'TALADRO-650';
UPDATE V_MA_ARTICULOS SET IdFamilia = '01', Precio2 = 14200, Precio3 = 13900, Precio4 = 13500, Precio5 = 13000
    WHERE IDARTICULO = 'KIT-SERVICE';
UPDATE V_MA_ARTICULOS SET PRECIO6 = Precio5, PRECIO7 = Precio5, PRECIO8 = Precio5;

INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, idunidad, TIPOLISTA, ConIVA, Precio1)
    SELECT '   1', IDARTICULO, IDUNIDAD, 'C', 0, Costo FROM V_MA_ARTICULOS
    WHERE IDARTICULO NOT IN (SELECT IDARTICULO FROM V_MA_PRECIOS WHERE IDLISTA = '   1');
UPDATE V_MA_PRECIOS SET Precio2 = Precio1 * 1.05, Precio3 = Precio1 * 1.1, Precio4 = Precio1 * 1.15, Precio5 = Precio1 * 1.2,
    PRECIO6 = Precio1 * 1.25, PRECIO7 = Precio1 * 1.3, PRECIO8 = Precio1 * 1.35 WHERE IDLISTA = '   1';
UPDATE V_MA_PRECIOS SET ConIVA = 1 WHERE IDLISTA = '   2';
