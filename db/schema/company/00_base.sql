-- Company database: the tables the start-up and the common services use.
-- Every text column compares as the server does (COLLATE CI).

-- Settings, one row per key.
CREATE TABLE TA_CONFIGURACION (
    CLAVE varchar(100) COLLATE CI NOT NULL PRIMARY KEY,
    VALOR varchar(255) COLLATE CI,
    ValorAux varchar(255) COLLATE CI,
    Grupo varchar(50) COLLATE CI,
    PoliticaNegocio bit
);

-- Cash boxes as the company sees them.
CREATE TABLE V_TA_Cajas (
    IdCajas varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    Descripcion varchar(50) COLLATE CI
);
