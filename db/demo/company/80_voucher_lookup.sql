-- Demo company: what the voucher look-up shows. The work orders get their
-- amounts, creation times and approvals; a few quotes stand beside them, one
-- annulled and one already finished (the look-up lists every quote).
UPDATE V_MV_CPTE SET Importe = 22900, APROBADO = 1, FechaHora_Grabacion = '2026-11-02 09:15:00'
    WHERE TC = 'OT' AND IDCOMPROBANTE = '000100000101X';
UPDATE V_MV_CPTE SET Importe = 41000, FechaHora_Grabacion = '2026-11-16 11:40:00'
    WHERE TC = 'OT' AND IDCOMPROBANTE = '000100000102X';
UPDATE V_MV_CPTE SET Importe = 92000, APROBADO = 1 WHERE TC = 'OT' AND IDCOMPROBANTE = '000100000103X';
UPDATE V_MV_CPTE SET Importe = 2100 WHERE TC = 'OT' AND IDCOMPROBANTE = '000100000104X';
UPDATE V_MV_CPTE SET Importe = 0 WHERE TC = 'OT' AND IDCOMPROBANTE = '000100000105X';
UPDATE V_MV_CPTE SET Importe = 32300, FechaHora_Grabacion = '2026-12-09 16:05:30'
    WHERE TC = 'OT' AND IDCOMPROBANTE = '000200000007X';

INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, Nombre, Importe, ANULADA, APROBADO,
                       FINALIZADA, comentarios) VALUES
    ('PR  ', '000100000031X', 0, '2026-11-10 00:00:00', '1000012', 'Taller Mecánico Rivas', 18500, 0, 1, 0,
     'Cambio de filtros'),
    ('PR  ', '000100000032X', 0, '2026-11-28 00:00:00', '1000050', 'Clínica del Oeste', 64000, 1, 0, 0,
     'Iluminación LED, anulado'),
    ('PR  ', '000100000033X', 0, '2026-12-07 00:00:00', '1000063', 'Frigorífico Pampa', 29000, 0, 0, 0,
     'Service 10.000 km'),
    ('PR  ', '000100000029X', 0, '2026-10-02 00:00:00', '1000027', 'Transportes del Plata S.A.', 12000, 0, 1, 1,
     'Repuestos varios');
