-- Demo company: kit articles. Issuing one also issues its components, as a
-- component voucher of its own. The service kit takes oil, which the central
-- depot keeps in several lots; the installation kit takes sealant, kept in
-- two lots. Both kits have opening stock in the central depot.
UPDATE V_MA_ARTICULOS SET PROCEDENCIA = 'KIT' WHERE IDARTICULO = 'KIT-SERVICE';

INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, DescripAbrev, Presentacion, IDUNIDAD, idrubro, idTipo, PROCEDENCIA,
                            Costo, CUENTAPROVEEDOR, USASERIE, USALOTE, PRECIO1) VALUES
    ('KIT-INSTAL', 'Kit de instalación de luminarias', 'Kit instalación', 'Kit', 'UN', '   2', '   1', 'KIT', 6800, NULL, 0, 0, 9900);

INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES
    ('KIT-SERVICE', '                     4711', 'UN', 1),
    ('KIT-SERVICE', '                     4712', 'UN', 1),
    ('KIT-SERVICE', 'ACEITE-15W40', 'LT', 4),
    ('KIT-INSTAL', 'LAMP-LED-9W', 'UN', 2),
    ('KIT-INSTAL', 'CABLE-2.5', 'MT', 5),
    ('KIT-INSTAL', 'SELLADOR-300', 'UN', 1);

INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, fecha, IdDeposito, IdArticulo, Descripcion,
                        NroLote, NroSerie, IdUnidad, Cantidad, CantidadUD, IdUnidadBase, EQUIV_UDBASE, IdMotivoStock,
                        Costo, UNEGOCIO, ARTMONEDA, ARTCOTIZACION) VALUES
    ('AJP ', '000100000004X', 0, 1, '2026-01-06 00:00:00', '   1', 'KIT-SERVICE', 'Kit de service 10.000 km', NULL, NULL, 'UN', 10, 10, 'UN', 1, NULL, 9800, '   1', '   1', 1),
    ('AJP ', '000100000004X', 0, 2, '2026-01-06 00:00:00', '   1', 'KIT-INSTAL', 'Kit de instalación de luminarias', NULL, NULL, 'UN', 5, 5, 'UN', 1, NULL, 6800, '   1', '   1', 1);
