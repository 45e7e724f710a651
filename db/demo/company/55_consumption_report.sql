-- Demo company: technicians, stock reasons, work orders with their supply
-- lines, and the reports already issued against some of them (with an
-- annulled issue and returns), so the window's list and balances have
-- something to show.

INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES
    ('DEPOSITODEFAULT', '1', NULL, 'STOCK', 0),
    ('MOTIVOSTOCKDEFAULT', '1', NULL, 'STOCK', 0);

UPDATE V_MA_ARTICULOS SET PRECIO1 = CASE TRIM(IDARTICULO)
    WHEN '4711' THEN 2100 WHEN '4712' THEN 1650 WHEN 'CABLE-2.5' THEN 520 WHEN 'LAMP-LED-9W' THEN 2400
    WHEN '12345' THEN 5600 WHEN 'ACEITE-15W40' THEN 6200 WHEN 'SELLADOR-300' THEN 2900
    WHEN 'TALADRO-650' THEN 78000 WHEN 'KIT-SERVICE' THEN 14500 END;

INSERT INTO V_TA_Tecnicos (IdTecnico, Nombre, UsuarioAsociado) VALUES
    ('   1', 'Juan Pérez', 'DEMO'),
    ('   2', 'María Gómez', NULL),
    ('   3', 'Carlos Díaz', NULL);

INSERT INTO V_TA_MotivoStock (IdMotivoStock, Descripcion, CuentaContable) VALUES
    ('   1', 'Consumo en orden de trabajo', '5.1.01'),
    ('   2', 'Consumo interno', '5.1.02'),
    ('   3', 'Reposición en garantía', '5.1.03');

-- Work orders: five open ones (one of them in two complements, one without
-- supply lines) and a finalised one.
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, Nombre, ANULADA, FINALIZADA) VALUES
    ('OT  ', '000100000101X', 0, '2026-11-02 00:00:00', '1000012', 'Taller Mecánico Rivas', 0, 0),
    ('OT  ', '000100000102X', 0, '2026-11-16 00:00:00', '1000027', 'Transportes del Plata S.A.', 0, 0),
    ('OT  ', '000100000103X', 0, '2026-12-01 00:00:00', '1000035', 'Municipalidad de San Isidro', 0, 0),
    ('OT  ', '000100000103X', 1, '2026-12-03 00:00:00', '1000035', 'Municipalidad de San Isidro', 0, 0),
    ('OT  ', '000100000104X', 0, '2026-10-20 00:00:00', '1000041', 'Agropecuaria Los Álamos', 0, 1),
    ('OT  ', '000100000105X', 0, '2026-12-05 00:00:00', '1000050', 'Clínica del Oeste', 0, 0),
    ('OT  ', '000200000007X', 0, '2026-12-09 00:00:00', '1000063', 'Frigorífico Pampa', 0, 0);

INSERT INTO V_MV_CpteInsumos (id, TC, IDCOMPROBANTE, IdComplemento, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe) VALUES
    (1, 'OT  ', '000100000101X', 0, '                     4711', 'Filtro de aceite', 'UN', 2, 2100),
    (2, 'OT  ', '000100000101X', 0, 'ACEITE-15W40', 'Aceite 15W40', 'LT', 8, 6200),
    (3, 'OT  ', '000100000101X', 0, 'SELLADOR-300', 'Sellador siliconado 300 ml', 'UN', 1, 2900),
    (4, 'OT  ', '000100000102X', 0, '                     4712', 'Filtro de aire', 'UN', 4, 1650),
    (5, 'OT  ', '000100000102X', 0, 'CABLE-2.5', 'Cable unipolar 2,5 mm', 'MT', 50, 520),
    (6, 'OT  ', '000100000102X', 0, 'LAMP-LED-9W', 'Lámpara LED 9 W', 'UN', 6, 2400),
    (7, 'OT  ', '000100000103X', 0, 'TALADRO-650', 'Taladro percutor 650 W', 'UN', 1, 78000),
    (8, 'OT  ', '000100000103X', 0, '                    12345', 'Grasa de litio a granel', 'KG', 2.5, 5600),
    (9, 'OT  ', '000100000103X', 1, 'LAMP-LED-9W', 'Lámpara LED 9 W', 'UN', 12, 2400),
    (10, 'OT  ', '000100000104X', 0, '                     4711', 'Filtro de aceite', 'UN', 1, 2100),
    (11, 'OT  ', '000200000007X', 0, 'KIT-SERVICE', 'Kit de service 10.000 km', 'UN', 2, 14500),
    (12, 'OT  ', '000200000007X', 0, '                     4712', 'Filtro de aire', 'UN', 2, 1650);

-- Reports already issued (by branch 0002) against work order 0001-00000102: 3 air filters
-- (one returned), 20 m of cable (4 m returned, a further return annulled)
-- and 2 lamps (an earlier issue of 6 was annulled). Returns are positive
-- adjustments that name the issue row they give back.
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, fecha, IdDeposito, IdArticulo, Descripcion, IdUnidad,
                        Cantidad, PrecioVenta, IdMotivoStock, TC_Origen, IdComprobante_Origen, Id_Origen, Anulado) VALUES
    ('PE  ', '000200000001X', 0, '2026-11-18 00:00:00', '   1', '                     4712', 'Filtro de aire', 'UN', -3, 1650, '   1', 'OT', '000100000102X', 4, 0),
    ('PE  ', '000200000001X', 0, '2026-11-18 00:00:00', '   1', 'CABLE-2.5', 'Cable unipolar 2,5 mm', 'MT', -20, 520, '   1', 'OT', '000100000102X', 5, 0),
    ('PE  ', '000200000001X', 0, '2026-11-18 00:00:00', '   1', 'LAMP-LED-9W', 'Lámpara LED 9 W', 'UN', -6, 2400, '   1', 'OT', '000100000102X', 6, 1),
    ('PE  ', '000200000002X', 0, '2026-11-25 00:00:00', '   1', 'LAMP-LED-9W', 'Lámpara LED 9 W', 'UN', -2, 2400, '   1', 'OT', '000100000102X', 6, 0);

INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, fecha, IdDeposito, IdArticulo, Descripcion, IdUnidad,
                        Cantidad, PrecioVenta, IdMotivoStock, TC_Origen, IdComprobante_Origen, Id_Origen, Anulado)
SELECT 'AJP ', R.Numero, 0, R.Fecha, S.IdDeposito, S.IdArticulo, S.Descripcion, S.IdUnidad, R.Cantidad, S.PrecioVenta, '   1',
       'PE', S.IdComprobante, S.ID, R.Anulado
FROM (SELECT '000100000011X' AS Numero, '2026-11-27 00:00:00' AS Fecha, '                     4712' AS Articulo,
             1 AS Cantidad, 0 AS Anulado
      UNION ALL SELECT '000100000012X', '2026-11-28 00:00:00', 'CABLE-2.5', 5, 1
      UNION ALL SELECT '000100000013X', '2026-11-29 00:00:00', 'CABLE-2.5', 4, 0) R
JOIN V_MV_STOCK S ON S.TC = 'PE  ' AND S.IdComprobante = '000200000001X' AND S.IdArticulo = R.Articulo;
