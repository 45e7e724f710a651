-- Demo administration data: the user DEMO and its cash box.
INSERT INTO TA_Usuarios (Nombre, UNegocio, verproforma) VALUES ('DEMO', '   1', 0);
INSERT INTO V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES ('   1', 'CAJA 1');
