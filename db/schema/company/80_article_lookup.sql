-- Company database: what the article lookup browses besides the article
-- master: the family hierarchy, the article's family, its master prices and
-- the date of its last cost, and the views the lookup reads. Every text
-- column compares as the server does (COLLATE CI).

-- Article families. A family's id begins with the id of the family it belongs
-- to ('01' holds '0101' and '0102'), so a prefix selects a branch.
CREATE TABLE V_TA_FAMILIAS (
    IDFAMILIA varchar(15) COLLATE CI NOT NULL PRIMARY KEY,
    DESCRIPCION varchar(50) COLLATE CI
);

-- The master's prices of the classes after the first (the first is the
-- article's sale price), read when no price list is given; the family and the
-- date of the last cost.
ALTER TABLE V_MA_ARTICULOS ADD COLUMN IdFamilia varchar(15) COLLATE CI;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN fhultimocosto datetime;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Precio2 money;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Precio3 money;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Precio4 money;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Precio5 money;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN PRECIO6 money;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN PRECIO7 money;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN PRECIO8 money;

-- The category tree reads the distinct pairs of rubro and brand; the lookup's
-- conditions select by rubro, brand and family.
CREATE INDEX IX_V_MA_ARTICULOS_RubroTipo ON V_MA_ARTICULOS (idrubro, idTipo);
CREATE INDEX IX_V_MA_ARTICULOS_Tipo ON V_MA_ARTICULOS (idTipo);
CREATE INDEX IX_V_MA_ARTICULOS_Familia ON V_MA_ARTICULOS (IdFamilia);

-- The family tree reads the families through the name v_ta_familias, which
-- is the table itself (names compare without regard to case).

-- One row per pair of rubro and brand that some article has, with their
-- descriptions; a missing code stays Null.
CREATE VIEW VT_RubroTipoDescripciones AS
SELECT a.idrubro AS IDRubro, a.idTipo AS IdTipo, r.DESCRIPCION AS DescrRubros, t.DESCRIPCION AS DescrTipo
FROM (SELECT DISTINCT idrubro, idTipo FROM V_MA_ARTICULOS) AS a
LEFT JOIN V_TA_RUBROS AS r ON r.IDRubro = a.idrubro
LEFT JOIN V_TA_TIPOARTICULO AS t ON t.IDTIPO = a.idTipo;

-- The articles with the descriptions of their rubro, brand, family and usual
-- supplier: what the lookup lists and filters.
CREATE VIEW VT_RubroTipoArtDesc AS
SELECT a.IDARTICULO AS IdArticulo, a.DESCRIPCION AS Descripcion, a.DescripAbrev AS DescripAbrev,
       a.Presentacion AS Presentacion, a.IDUNIDAD AS IdUnidad, a.idrubro AS idRubro, a.idTipo AS idTipo,
       a.IdFamilia AS IdFamilia, a.CUENTAPROVEEDOR AS CuentaProveedor, a.CodigoArtProveedor AS CodigoArtProveedor,
       a.codigobarra AS codigobarra, a.Costo AS Costo, a.fhultimocosto AS fhultimocosto,
       a.PRECIO1 AS Precio1, a.Precio2 AS Precio2, a.Precio3 AS Precio3, a.Precio4 AS Precio4,
       a.Precio5 AS Precio5, a.PRECIO6 AS Precio6, a.PRECIO7 AS Precio7, a.PRECIO8 AS Precio8,
       a.suspendido AS suspendido, a.suspendidoc AS suspendidoc, a.suspendidov AS suspendidov,
       r.DESCRIPCION AS DescrRubros, t.DESCRIPCION AS DescrTipo, f.DESCRIPCION AS DescrFamilia,
       p.RAZON_SOCIAL AS NombreProveedor
FROM V_MA_ARTICULOS AS a
LEFT JOIN V_TA_RUBROS AS r ON r.IDRubro = a.idrubro
LEFT JOIN V_TA_TIPOARTICULO AS t ON t.IDTIPO = a.idTipo
LEFT JOIN V_TA_FAMILIAS AS f ON f.IDFAMILIA = a.IdFamilia
LEFT JOIN VT_PROVEEDORES AS p ON p.CODIGO = a.CUENTAPROVEEDOR;

-- The stock of an article per depot, in its base unit.
CREATE VIEW STK_MA_ARTICULOS AS
SELECT IDARTICULO, IDDEPOSITO, CantidadUd AS STOCK FROM STK_STOCK_UDKG;

-- With purchase price lists the lookup browses by supplier: one row per
-- article and supplier of a purchase list ("C") that holds it.
CREATE VIEW V_ConsDeRubroTipoProvArt AS
SELECT d.IdArticulo AS IdArticulo, d.Descripcion AS Descripcion, d.DescripAbrev AS DescripAbrev,
       d.Presentacion AS Presentacion, d.IdUnidad AS IdUnidad, d.idRubro AS idRubro, d.idTipo AS idTipo,
       d.IdFamilia AS IdFamilia, d.CodigoArtProveedor AS CodigoArtProveedor, d.Costo AS Costo,
       d.fhultimocosto AS fhultimocosto, d.suspendido AS suspendido, d.suspendidoc AS suspendidoc,
       d.suspendidov AS suspendidov, d.DescrRubros AS DescrRubros, d.DescrTipo AS DescrTipo,
       d.DescrFamilia AS DescrFamilia, c.IDLISTA AS IdLista, c.CUENTAPROVEEDOR AS Proveedor,
       pr.RAZON_SOCIAL AS razon_social, p.ConIVA AS coniva,
       p.Precio1 AS Precio1, p.Precio2 AS Precio2, p.Precio3 AS Precio3, p.Precio4 AS Precio4,
       p.Precio5 AS Precio5, p.PRECIO6 AS Precio6, p.PRECIO7 AS Precio7, p.PRECIO8 AS Precio8
FROM VT_RubroTipoArtDesc AS d
JOIN V_MA_PRECIOS AS p ON p.IDARTICULO = d.IdArticulo
JOIN V_MA_PRECIOSCAB AS c ON c.IDLISTA = p.IDLISTA AND c.TIPOLISTA = 'C'
LEFT JOIN VT_PROVEEDORES AS pr ON pr.CODIGO = c.CUENTAPROVEEDOR;

-- The category tree of the purchase lists: rubro, brand, family and supplier.
CREATE VIEW V_ConsultaDeRubroTipoProveedor AS
SELECT DISTINCT idRubro AS IDRubro, idTipo AS IdTipo, IdFamilia AS idfamilia, Proveedor, razon_social,
       DescrRubros, DescrTipo
FROM V_ConsDeRubroTipoProvArt;
