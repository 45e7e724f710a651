-- Demo company: the notes, remarks, usual location and stock unit of some
-- articles, and the equivalent articles the lookup offers as similar.
UPDATE V_MA_ARTICULOS SET notas = 'Cambiar cada 10.000 km', Observaciones = 'Compatible con motores diésel y nafta',
    ubicacion_habitual = 'Estante A-3' WHERE IDARTICULO = '                     4711';
UPDATE V_MA_ARTICULOS SET notas = 'Revisar en cada service', ubicacion_habitual = 'Estante A-4'
    WHERE IDARTICULO = '                     4712';
UPDATE V_MA_ARTICULOS SET Observaciones = 'Se vende por metro', ubicacion_habitual = 'Rack B-1', UD_STOCK = 'MT'
    WHERE IDARTICULO = 'CABLE-2.5';
UPDATE V_MA_ARTICULOS SET notas = 'Luz fría 6500 K', ubicacion_habitual = 'Rack B-2', UD_CPRA = 'CJ'
    WHERE IDARTICULO = 'LAMP-LED-9W';
UPDATE V_MA_ARTICULOS SET Observaciones = 'Almacenar lejos del calor', ubicacion_habitual = 'Depósito de lubricantes'
    WHERE IDARTICULO IN ('ACEITE-15W40', '                    12345');

INSERT INTO b_articulos_equivalencias (IdArticulo1, IdArticulo2) VALUES
    ('                     4711', '                     4712'),
    ('ACEITE-15W40', '                    12345');
