-- Company database: articles, their codes and units, depots, suppliers and
-- price lists. Every text column compares as the server does (COLLATE CI).
-- Codes are stored as the programs fit them: a code that is a whole number
-- right-aligned in its width ('   1', a 25-character '    ...4711'), any
-- other code as typed.

-- Units of measure.
CREATE TABLE V_TA_UNIDAD (
    IDUnidad varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) COLLATE CI
);

-- Stock depots.
CREATE TABLE V_TA_DEPOSITO (
    IDDeposito varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) COLLATE CI,
    Domicilio varchar(60) COLLATE CI
);

-- Article categories (rubros) and types.
CREATE TABLE V_TA_RUBROS (
    IDRubro varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) COLLATE CI
);

CREATE TABLE V_TA_TIPOARTICULO (
    IDTIPO varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) COLLATE CI
);

-- Suppliers.
CREATE TABLE VT_PROVEEDORES (
    CODIGO varchar(15) COLLATE CI NOT NULL PRIMARY KEY,
    RAZON_SOCIAL varchar(60) COLLATE CI,
    CUIT varchar(13) COLLATE CI
);

-- The article master. Besides its own code an article is known by its main
-- bar code, the shipping-carton (DUN) code with its unit UD_TTE, four further
-- bar codes each with its own unit (UMCB1 to UMCB4; Null: the base unit) and
-- the code its usual supplier (CuentaProveedor) gives it. idTipo is the
-- business unit the article belongs to.
CREATE TABLE V_MA_ARTICULOS (
    IDARTICULO varchar(25) COLLATE CI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) COLLATE CI,
    DescripAbrev varchar(20) COLLATE CI,
    Presentacion varchar(30) COLLATE CI,
    IDUNIDAD varchar(4) COLLATE CI,
    idrubro varchar(4) COLLATE CI,
    idTipo varchar(4) COLLATE CI,
    PROCEDENCIA varchar(20) COLLATE CI,
    Costo money,
    CUENTAPROVEEDOR varchar(15) COLLATE CI,
    CodigoArtProveedor varchar(25) COLLATE CI,
    codigobarra varchar(25) COLLATE CI,
    CODIGOBARRADUN varchar(25) COLLATE CI,
    UD_TTE varchar(4) COLLATE CI,
    CODIGOBARRA1 varchar(25) COLLATE CI,
    UMCB1 varchar(4) COLLATE CI,
    CODIGOBARRA2 varchar(25) COLLATE CI,
    UMCB2 varchar(4) COLLATE CI,
    CODIGOBARRA3 varchar(25) COLLATE CI,
    UMCB3 varchar(4) COLLATE CI,
    CODIGOBARRA4 varchar(25) COLLATE CI,
    UMCB4 varchar(4) COLLATE CI,
    USASERIE bit NOT NULL DEFAULT 0,
    USALOTE bit NOT NULL DEFAULT 0,
    cuentacontableC varchar(20) COLLATE CI,
    suspendido bit NOT NULL DEFAULT 0,
    suspendidoc bit NOT NULL DEFAULT 0,
    suspendidov bit NOT NULL DEFAULT 0
);

CREATE INDEX IX_V_MA_ARTICULOS_codigobarra ON V_MA_ARTICULOS (codigobarra);
CREATE INDEX IX_V_MA_ARTICULOS_CODIGOBARRADUN ON V_MA_ARTICULOS (CODIGOBARRADUN);
CREATE INDEX IX_V_MA_ARTICULOS_CodigoArtProveedor ON V_MA_ARTICULOS (CodigoArtProveedor, CuentaProveedor);

-- Price lists: their heads ("C" purchase, "V" sale) and one row per article
-- and list, with the supplier's code of the article on purchase lists.
CREATE TABLE V_MA_PRECIOSCAB (
    IDLISTA varchar(4) COLLATE CI NOT NULL PRIMARY KEY,
    NOMBRE varchar(50) COLLATE CI,
    TIPOLISTA varchar(1) COLLATE CI,
    CUENTAPROVEEDOR varchar(15) COLLATE CI
);

CREATE TABLE V_MA_PRECIOS (
    IDLISTA varchar(4) COLLATE CI NOT NULL,
    IDARTICULO varchar(25) COLLATE CI NOT NULL,
    IDARTICULOPROVEEDOR varchar(25) COLLATE CI,
    idunidad varchar(4) COLLATE CI,
    TIPOLISTA varchar(1) COLLATE CI,
    ConIVA bit NOT NULL DEFAULT 0,
    Precio1 money,
    Precio2 money,
    Precio3 money,
    Precio4 money,
    Precio5 money,
    PRECIO6 money,
    PRECIO7 money,
    PRECIO8 money,
    PRIMARY KEY (IDLISTA, IDARTICULO)
);

CREATE INDEX IX_V_MA_PRECIOS_Proveedor ON V_MA_PRECIOS (IDARTICULOPROVEEDOR, IDLISTA);
