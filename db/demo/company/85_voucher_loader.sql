-- Demo company: stored sales vouchers that the suite's voucher windows load
-- into their entry grids. An order for a customer with two article lines, a
-- task and other concepts (one naming an account of the chart), and a
-- delivery note made from it that issued an article by lot.
INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, Letras, DebeHaber,
                       X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO) VALUES
    ('NP  ', 1, 'NOTA DE PEDIDO', 'VENTAS', 'X', 'D', 1, 1, 99999999, 1),
    ('RM  ', 1, 'REMITO', 'VENTAS', 'X', 'D', 1, 1, 99999999, 1),
    ('FC  ', 1, 'FACTURA', 'VENTAS', 'AB', 'D', 1, 1, 99999999, 1);

INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, CantCopias, CantLineas) VALUES ('FC', 'A', NULL, 1, 20);

INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, Nombre, Importe, ANULADA, FINALIZADA,
                       Cotizacion, CondicionIva, EnComodato, IdReparto, ID) VALUES
    ('NP  ', '000100000041X', 0, '2026-12-01 00:00:00', '1000012', 'Taller Mecánico Rivas', 24591.21, 0, 0,
     1, '1', '0', 0, 1),
    ('RM  ', '000100000042X', 0, '2026-12-03 00:00:00', '1000012', 'Taller Mecánico Rivas', 6171, 0, 0,
     1, '1', '0', -1, 2);
UPDATE V_MV_CPTE SET TCORIGEN = 'NP  ', COMPROBANTEORIGEN = '000100000041X', COMPLEMENTOORIGEN = 0
    WHERE TC = 'RM' AND IDCOMPROBANTE = '000100000042X';

INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IdComplemento, IdArticulo, Descripcion, IdUnidad, IdUnidadBase,
                              Cantidad, CantidadUd, Importe, IMPORTE_S_IVA, Impuestos, Total, TotalFinal, AlicIVA,
                              Exento, Costo, IdLista, Secuencia, Cantidadpreparada, CANTIDADAFACTURAR) VALUES
    ('NP  ', '000100000041X', 0, '                     4711', 'Filtro de aceite', 'UN', 'UN', 4, 4, 1815, 1500, 0,
     6000, 7260, 21, 0, 1250.5, NULL, 1, 4, 4),
    ('NP  ', '000100000041X', 0, 'ACEITE-15W40', 'Aceite 15W40', 'LT', 'LT', 2, 2, 7442.5, 6150.83, 0, 12301.66,
     14885, 21, 0, 5100, NULL, 2, NULL, 0);

INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IdComplemento, IdArticulo, Descripcion, IdUnidad, IdUnidadBase,
                              Cantidad, CantidadUd, Importe, IMPORTE_S_IVA, Impuestos, Total, TotalFinal, AlicIVA,
                              Exento, Costo, Secuencia, Nro_Lote) VALUES
    ('RM  ', '000100000042X', 0, 'ACEITE-15W40', 'Aceite 15W40', 'LT', 'LT', 1, 1, 7442.5, 6150.83, 0, 6150.83,
     7442.5, 21, 0, 5100, 1, 'L2026-11');

INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IdComplemento, IDTAREA, Descripcion, Horas, ValorHora,
                             valorHora_S_Iva, Total, IdTecnico, Prioridad) VALUES
    ('NP  ', '000100000041X', 0, 'SERV', 'Cambio de aceite y filtro', 90, 3630, 3000, 5445, '   1', '1');

INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IdComplemento, TIPO_OBS, Observacion, Importe, Importe_S_IVA) VALUES
    ('NP  ', '000100000041X', 0, 'OC', '5.1.01 Insumos de taller', 605, 500),
    ('NP  ', '000100000041X', 0, 'OC', 'Envío a domicilio', 1210, 1000);
