-- Demo company: more stock kept by lot and serial number in the central
-- depot, so the lot/serial dialog has several rows to offer: a third lot of
-- oil, a second lot of sealant kept in two shelf positions (shown as one
-- row), and a fourth drill.
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, fecha, IdDeposito, IdArticulo, Descripcion,
                        NroLote, NroSerie, IdPosicion, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, EQUIV_UDBASE,
                        IdMotivoStock, Costo, UNEGOCIO, ARTMONEDA, ARTCOTIZACION) VALUES
    ('AJP ', '000100000003X', 0, 1, '2026-01-05 00:00:00', '   1', 'ACEITE-15W40', 'Aceite 15W40', 'L2026-03                 ', NULL, NULL, 'LT', 12, 12, 'LT', 1, NULL, 5150, '   1', '   1', 1),
    ('AJP ', '000100000003X', 0, 2, '2026-01-05 00:00:00', '   1', 'SELLADOR-300', 'Sellador siliconado 300 ml', 'S-125                    ', NULL, 'EST-A1         ', 'UN', 6, 6, 'UN', 1, NULL, 2350, '   1', '   1', 1),
    ('AJP ', '000100000003X', 0, 3, '2026-01-05 00:00:00', '   1', 'SELLADOR-300', 'Sellador siliconado 300 ml', 'S-125                    ', NULL, 'EST-B2         ', 'UN', 4, 4, 'UN', 1, NULL, 2350, '   1', '   1', 1),
    ('AJP ', '000100000003X', 0, 4, '2026-01-05 00:00:00', '   1', 'TALADRO-650', 'Taladro percutor 650 W', NULL, 'TP650-0004               ', NULL, 'UN', 1, 1, 'UN', 1, NULL, 58000, '   1', '   1', 1);
