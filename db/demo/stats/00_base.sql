-- Demo statistics database: its command time-out.
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES
    ('TIMEOUT', '360', NULL, 'BaseDeDatos', 0);
