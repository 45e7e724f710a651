-- Administration database of the suite: users, menus, access log, SQL error
-- log, cash boxes and the chart of accounts. Every text column compares as
-- the server does (COLLATE CI).

-- One row per start of a program of the suite.
CREATE TABLE Control_Acceso (
    id integer PRIMARY KEY AUTOINCREMENT,
    Maquina varchar(50) COLLATE CI,
    Usuario varchar(50) COLLATE CI,
    Formulario varchar(50) COLLATE CI,
    Tarea varchar(100) COLLATE CI,
    Ingreso datetime,
    NombreUsuario varchar(50) COLLATE CI,
    EGRESO datetime
);

-- One row per failed batch.
CREATE TABLE AUX_ERR (
    Proceso varchar(50) COLLATE CI,
    fecha datetime,
    Error int,
    Descripcion varchar(250) COLLATE CI,
    sql text COLLATE CI,
    PC varchar(50) COLLATE CI,
    Usuario varchar(50) COLLATE CI
);

-- The tasks each user may run, and the entries of the main menu.
CREATE TABLE TA_TAREAS (
    USUARIO varchar(50) COLLATE CI NOT NULL,
    TAREA varchar(50) COLLATE CI NOT NULL,
    PRIMARY KEY (USUARIO, TAREA)
);

CREATE TABLE TA_MENU (
    Clave varchar(50) COLLATE CI NOT NULL PRIMARY KEY,
    Proceso varchar(100) COLLATE CI,
    Nombre varchar(100) COLLATE CI
);

-- Users of the suite.
CREATE TABLE TA_Usuarios (
    Nombre varchar(50) COLLATE CI NOT NULL PRIMARY KEY,
    UNegocio varchar(4) COLLATE CI,
    verproforma bit
);

-- Chart of accounts.
CREATE TABLE MA_CUENTAS (
    Codigo varchar(30) COLLATE CI NOT NULL PRIMARY KEY,
    CodigoOpcional varchar(30) COLLATE CI
);

-- Cash boxes.
CREATE TABLE V_TA_Cajas (
    IDCAJAS varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) COLLATE CI
);
