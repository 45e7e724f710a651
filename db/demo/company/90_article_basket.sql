-- Demo company: the articles' basket data (stock unit, reorder points) and one
-- saved selection.
UPDATE V_MA_ARTICULOS SET UD_STOCK = IDUNIDAD, PuntoPedido = 10, PuntoMaximo = 50, Impuestos = 0;
UPDATE V_MA_ARTICULOS SET Perecedero = 1 WHERE IDARTICULO IN ('ACEITE-15W40', 'SELLADOR-300');

INSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo, nombre, DETALLE, TCDefault, DepositoOrigen, DepositoDestino, IdMotivoStock, AnclarAlMenu) VALUES
    (1, 'Service 10.000 km', 'Filtros y aceite del service', '@@@@', '', '', '', 0);
INSERT INTO V_CPTES_MODELO_DET (IdCpteModelo, IdArticulo, Cantidad, IdUnidad) VALUES
    (1, '                     4711', 1, 'UN'),
    (1, '                     4712', 1, 'UN'),
    (1, 'ACEITE-15W40', 2, 'LT');
