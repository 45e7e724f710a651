-- Demo company: sale and purchase conditions (the lookup opens on "1"; codes are stored fitted to four characters, as every code table keeps them).
INSERT INTO V_TA_Cpra_Vta (IDCOND_CPRA_VTA, DESCRIPCION, porcrecargo, HABILITADOPARA) VALUES
    ('   1', 'Contado', 0, NULL),
    ('   2', 'Cuenta corriente 30 días', 5, 'V'),
    ('   3', 'Cheque a 60 días', 8, 'V'),
    ('   4', 'Pago a proveedores a 30 días', 0, 'C');
