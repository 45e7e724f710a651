-- Demo company: opening stock, entered as positive stock adjustments ("AJP")
-- in the central depot and the workshop, some of it in lots (the oil and the
-- sealant) and in serial numbers (the drill); unit equivalences; the customs
-- dispatch of one imported lot.
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, fecha, IdDeposito, IdArticulo, Descripcion,
                        NroLote, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, EQUIV_UDBASE, IdMotivoStock,
                        Costo, UNEGOCIO, ARTMONEDA, ARTCOTIZACION) VALUES
    ('AJP ', '000100000001X', 0, 1, '2026-01-02 00:00:00', '   1', '                     4711', 'Filtro de aceite', NULL, NULL, 'UN', 40, 40, 'UN', 1, NULL, 1250.5, '   1', '   1', 1),
    ('AJP ', '000100000001X', 0, 2, '2026-01-02 00:00:00', '   1', '                     4712', 'Filtro de aire', NULL, NULL, 'UN', 25, 25, 'UN', 1, NULL, 980, '   1', '   1', 1),
    ('AJP ', '000100000001X', 0, 3, '2026-01-02 00:00:00', '   1', 'CABLE-2.5', 'Cable unipolar 2,5 mm', NULL, NULL, 'MT', 500, 500, 'MT', 1, NULL, 310.25, '   1', '   1', 1),
    ('AJP ', '000100000001X', 0, 4, '2026-01-02 00:00:00', '   1', 'LAMP-LED-9W', 'Lámpara LED 9 W', NULL, NULL, 'UN', 60, 60, 'UN', 1, NULL, 1450, '   1', '   1', 1),
    ('AJP ', '000100000001X', 0, 5, '2026-01-02 00:00:00', '   1', '                    12345', 'Grasa de litio a granel', NULL, NULL, 'KG', 18.5, 18.5, 'KG', 1, NULL, 4200, '   1', '   1', 1),
    ('AJP ', '000100000001X', 0, 6, '2026-01-02 00:00:00', '   1', 'ACEITE-15W40', 'Aceite 15W40', 'L2026-01                 ', NULL, 'LT', 24, 24, 'LT', 1, NULL, 5100, '   1', '   1', 1),
    ('AJP ', '000100000001X', 0, 7, '2026-01-02 00:00:00', '   1', 'ACEITE-15W40', 'Aceite 15W40', 'L2026-02                 ', NULL, 'LT', 16, 16, 'LT', 1, NULL, 5100, '   1', '   1', 1),
    ('AJP ', '000100000001X', 0, 8, '2026-01-02 00:00:00', '   1', 'SELLADOR-300', 'Sellador siliconado 300 ml', 'S-118                    ', NULL, 'UN', 12, 12, 'UN', 1, NULL, 2300, '   1', '   1', 1),
    ('AJP ', '000100000001X', 0, 9, '2026-01-02 00:00:00', '   1', 'TALADRO-650', 'Taladro percutor 650 W', NULL, 'TP650-0001               ', 'UN', 1, 1, 'UN', 1, NULL, 58000, '   1', '   1', 1),
    ('AJP ', '000100000001X', 0, 10, '2026-01-02 00:00:00', '   1', 'TALADRO-650', 'Taladro percutor 650 W', NULL, 'TP650-0002               ', 'UN', 1, 1, 'UN', 1, NULL, 58000, '   1', '   1', 1),
    ('AJP ', '000100000001X', 0, 11, '2026-01-02 00:00:00', '   1', 'TALADRO-650', 'Taladro percutor 650 W', NULL, 'TP650-0003               ', 'UN', 1, 1, 'UN', 1, NULL, 58000, '   1', '   1', 1),
    ('AJP ', '000100000002X', 0, 1, '2026-01-02 00:00:00', '   2', '                     4711', 'Filtro de aceite', NULL, NULL, 'UN', 8, 8, 'UN', 1, NULL, 1250.5, '   1', '   1', 1),
    ('AJP ', '000100000002X', 0, 2, '2026-01-02 00:00:00', '   2', 'ACEITE-15W40', 'Aceite 15W40', 'L2026-02                 ', NULL, 'LT', 8, 8, 'LT', 1, NULL, 5100, '   1', '   1', 1),
    ('AJP ', '000100000002X', 0, 3, '2026-01-02 00:00:00', '   2', 'CABLE-2.5', 'Cable unipolar 2,5 mm', NULL, NULL, 'MT', 100, 100, 'MT', 1, NULL, 310.25, '   1', '   1', 1);

-- A box of oil filters holds 10; a box of lamps 12.
INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES
    ('                     4711', 'CJ', 'UN', 10),
    ('LAMP-LED-9W', 'CJ', 'UN', 12);

INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion, IdOrigen) VALUES
    ('L2026-01', 'DESP 26001IC04000123A', 'Importación enero', 'BR');
