-- Statistics database: its own settings.
CREATE TABLE TA_CONFIGURACION (
    CLAVE varchar(100) COLLATE CI NOT NULL PRIMARY KEY,
    VALOR varchar(255) COLLATE CI,
    ValorAux varchar(255) COLLATE CI,
    Grupo varchar(50) COLLATE CI,
    PoliticaNegocio bit
);
