-- Demo company: the settings the start-up reads.
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES
    ('CANTIDADDECIMALES', '2', NULL, 'DATOS', 0),
    ('CONDIVAEMPRESA', '1', NULL, 'DATOS', 0),
    ('MODULOORDENDETRABAJO', 'SI', NULL, 'DATOS', 0),
    ('TOP_DEFAULT', '1000', NULL, 'DATOS', 0);

INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES ('   1', 'CAJA 1');
