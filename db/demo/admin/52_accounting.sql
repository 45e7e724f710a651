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

-- The accounting entry of consumption report 0002-00000002 X (two LED lamps
-- at cost, 2 x 1450): consumption debited, the electrical-material
-- inventory credited. The consumption is shared out between two cost
-- centres, so the entry prints with its cost-centre allocations as well.
INSERT INTO MV_ASIENTOS (Cuenta, Secuencia, MES_OPERATIVO, [NUMERO ASIENTO], Fecha, FechaSubDiario, Detalle, TC,
                         SUCURSAL, NUMERO, LETRA, PERIODO, TIPO_REG, [DEBE-HABER], FechaHora_Grabacion,
                         USUARIO_LOGEADO, Importe, Moneda, Cotizacion, CABImporte, CABCuenta, CABNombre, Unegocio,
                         IdCajas) VALUES
    ('5.1.01', 1, 11, 1, '2026-11-25 00:00:00', '2026-11-25 00:00:00', 'Consumo en orden de trabajo', 'PE', '0002',
     '00000002', 'X', 2026, '    ', 'D', '2026-11-25 10:05:00', 'DEMO', 2900, '   1', 1, 2900, '5.1.01', '   1', '   1', '   1'),
    ('1.3.02', 2, 11, 1, '2026-11-25 00:00:00', '2026-11-25 00:00:00', 'Consumo en orden de trabajo', 'PE', '0002',
     '00000002', 'X', 2026, '    ', 'H', '2026-11-25 10:05:00', 'DEMO', 2900, '   1', 1, 2900, '5.1.01', '   1', '   1', '   1');

INSERT INTO MV_ASIENTOSCCOSTO (Cuenta, CentroCosto, Secuencia, MES_OPERATIVO, [NUMERO ASIENTO], Fecha, Detalle,
                               PERIODO, TIPO_REG, [DEBE-HABER], Importe) VALUES
    ('5.1.01', '   1', 1, 11, 1, '2026-11-25 00:00:00', 'Taller central', 2026, '    ', 'D', 1740),
    ('5.1.01', '   2', 2, 11, 1, '2026-11-25 00:00:00', 'Servicio en planta del cliente', 2026, '    ', 'D', 1160);
