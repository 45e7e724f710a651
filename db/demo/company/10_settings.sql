-- Start-up settings of the demo company (beside those of the base file).
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES
    ('MOSTRARSTOCKENCONSULTAS', 'SI', NULL, 'DATOS', 0),
    ('TITULOCLIENTES', 'Clientes', NULL, 'DATOS', 0),
    ('TITULOPROVEEDORES', 'Proveedores', NULL, 'DATOS', 0),
    ('USACONSULTALIKE', 'SI', NULL, 'DATOS', 0),
    ('USACCOSTO', 'NO', NULL, 'DATOS', 0),
    ('UNIDADDEMEDIDA_KG', 'KG', NULL, 'DATOS', 0),
    ('UNIDADDEMEDIDA_M3', 'M3', NULL, 'DATOS', 0),
    ('UNIDADDEMEDIDA_BL', 'BL', NULL, 'DATOS', 0),
    ('PERIODO', '2026', NULL, 'DATOS', 0),
    ('MADERERA', 'NO', NULL, 'DATOS', 0),
    ('CFONDO', '0', NULL, 'DATOS', 0),
    ('CLETRA', '0', NULL, 'DATOS', 0),
    ('UTILIZARFECHADIA', 'NO', NULL, 'DATOS', 0);
