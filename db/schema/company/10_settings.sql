-- Settings, one row per key (the key is stored trimmed and in capitals).
CREATE TABLE IF NOT EXISTS TA_CONFIGURACION (
    CLAVE           varchar(100) COLLATE CI NOT NULL PRIMARY KEY,
    VALOR           varchar(255) COLLATE CI,
    ValorAux        varchar(255) COLLATE CI,
    Grupo           varchar(50)  COLLATE CI,
    PoliticaNegocio bit
);

-- One row per failed statement batch.
CREATE TABLE IF NOT EXISTS AUX_ERR (
    IdError     integer PRIMARY KEY AUTOINCREMENT,
    Proceso     varchar(50)  COLLATE CI,
    fecha       datetime,
    Error       int,
    Descripcion varchar(250) COLLATE CI,
    sql         text         COLLATE CI,
    PC          varchar(50)  COLLATE CI,
    Usuario     varchar(50)  COLLATE CI
);
