-- Demo company: units, depots, categories, suppliers, articles with their
-- codes, and a purchase price list. Codes that are whole numbers are stored
-- right-aligned in their width, as the programs fit them.

INSERT INTO V_TA_UNIDAD (IDUnidad, DESCRIPCION) VALUES
    ('UN', 'Unidad'),
    ('KG', 'Kilogramo'),
    ('CJ', 'Caja'),
    ('MT', 'Metro'),
    ('LT', 'Litro'),
    ('PQ', 'Paquete');

INSERT INTO V_TA_DEPOSITO (IDDeposito, DESCRIPCION, Domicilio) VALUES
    ('   1', 'Depósito Central', 'Av. Industria 1200'),
    ('   2', 'Depósito Taller', 'Calle 9 N° 455'),
    ('   3', 'Móvil de servicio 1', NULL),
    ('   4', 'Depósito de Rezagos', 'Av. Industria 1200');

INSERT INTO V_TA_RUBROS (IDRubro, DESCRIPCION) VALUES
    ('   1', 'Repuestos'),
    ('   2', 'Material eléctrico'),
    ('   3', 'Lubricantes'),
    ('   4', 'Herramientas');

INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES
    ('   1', 'Servicio técnico'),
    ('   2', 'Comercial');

INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, CUIT) VALUES
    ('2000001', 'Distribuidora del Sur S.A.', '30712345674'),
    ('2000002', 'Eléctrica Norte S.R.L.', '30698765432');

INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, DescripAbrev, Presentacion, IDUNIDAD, idrubro, idTipo, PROCEDENCIA, Costo, CUENTAPROVEEDOR, CodigoArtProveedor, codigobarra, CODIGOBARRADUN, UD_TTE, CODIGOBARRA1, UMCB1, CODIGOBARRA2, UMCB2, CODIGOBARRA3, UMCB3, CODIGOBARRA4, UMCB4, USASERIE, USALOTE) VALUES
    ('                     4711', 'Filtro de aceite', 'Filtro aceite', 'x 1', 'UN', '   1', '   1', 'COMPRA', 1250.5, '2000001', 'AB-56', '            7790001000012', '           17790001000019', 'CJ', '            7790001000029', 'CJ', '            7790001000036', NULL, '            7790001000043', 'PQ', '            7790001000050', NULL, 0, 0),
    ('                     4712', 'Filtro de aire', 'Filtro aire', 'x 1', 'UN', '   1', '   1', 'COMPRA', 980, '2000001', 'AB-57', '            7790001000067', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0),
    ('CABLE-2.5', 'Cable unipolar 2,5 mm', 'Cable 2,5', 'Rollo 100 m', 'MT', '   2', '   1', 'COMPRA', 310.25, '2000002', 'CU-25', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0),
    ('LAMP-LED-9W', 'Lámpara LED 9 W', 'LED 9W', 'x 1', 'UN', '   2', '   2', 'COMPRA', 1450, '2000002', '12.345', '            7791234500015', '           17791234500012', 'CJ', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0),
    ('                    12345', 'Grasa de litio a granel', 'Grasa litio', 'Granel', 'KG', '   3', '   1', 'COMPRA', 4200, '2000001', 'GR-1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0),
    ('ACEITE-15W40', 'Aceite 15W40', 'Aceite 15W40', 'Bidón 4 l', 'LT', '   3', '   1', 'COMPRA', 5100, '2000001', 'AC-1540', '            7790001000074', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 1),
    ('SELLADOR-300', 'Sellador siliconado 300 ml', 'Sellador', 'Cartucho', 'UN', '   3', '   1', 'COMPRA', 2300, NULL, NULL, '            7790001000081', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 1),
    ('TALADRO-650', 'Taladro percutor 650 W', 'Taladro 650W', 'x 1', 'UN', '   4', '   2', 'COMPRA', 58000, '2000002', 'TP-650', '            7791234500022', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, 0),
    ('KIT-SERVICE', 'Kit de service 10.000 km', 'Kit service', 'Kit', 'UN', '   1', '   1', 'PRODUCCION', 9800, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0);

INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA, CUENTAPROVEEDOR) VALUES
    ('   1', 'Compras Distribuidora del Sur', 'C', '2000001'),
    ('   2', 'Lista de venta general', 'V', NULL);

INSERT INTO V_MA_PRECIOS (IDLISTA, IDARTICULO, IDARTICULOPROVEEDOR, idunidad, TIPOLISTA, Precio1) VALUES
    ('   1', '                     4711', 'DS-4711', 'UN', 'C', 1180),
    ('   1', '                     4712', 'DS-4712', 'UN', 'C', 930),
    ('   1', '                    12345', 'DS-GR1', 'KG', 'C', 4000),
    ('   1', 'ACEITE-15W40', 'DS-AC15', 'LT', 'C', 4900),
    ('   2', '                     4711', NULL, 'UN', 'V', 2100),
    ('   2', 'LAMP-LED-9W', NULL, 'UN', 'V', 2400),
    ('   2', 'CABLE-2.5', NULL, 'MT', 'V', 520);
