-- Demo company: what its printed vouchers show and where they go.

-- The company of the printed headers.
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES
    ('NOMBRE', 'Servicios Técnicos del Centro S.R.L.', NULL, 'EMPRESA', 0),
    ('CUIT', '30-71234567-9', NULL, 'EMPRESA', 0),
    ('CALLE', 'Av. Colón', NULL, 'EMPRESA', 0),
    ('NUMERO', '1234', NULL, 'EMPRESA', 0),
    ('PISO', '', NULL, 'EMPRESA', 0),
    ('DEPARTAMENTO', '', NULL, 'EMPRESA', 0),
    ('LOCALIDAD', 'Córdoba', NULL, 'EMPRESA', 0),
    ('PROVINCIA', 'Córdoba', NULL, 'EMPRESA', 0),
    ('CPOSTAL', '5000', NULL, 'EMPRESA', 0),
    ('TELEFONO', '0351 424-5500', NULL, 'EMPRESA', 0),
    ('CONDIVA', '1', NULL, 'EMPRESA', 0);

INSERT INTO TA_CONDIVA (Codigo, DESCRIPCION) VALUES
    ('1', 'Responsable Inscripto'),
    ('4', 'Exento'),
    ('5', 'Consumidor Final'),
    ('6', 'Monotributo');

-- The layouts of the consumption report (files of the program's folder).
INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES
    ('STK5', 'STK5', NULL, NULL, NULL),
    ('FermiatPE', 'FermiatPE', NULL, NULL, NULL);

-- Every workstation previews one copy of the consumption report.
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault) VALUES
    ('PE', 'X', NULL, '', 1, 0, 'Pantalla');
