-- Company database: what the article lookup's detail shows of an article
-- beyond the list (its picture mark, purchase and stock units, notes,
-- remarks and usual location) and the pairs of equivalent articles, whose
-- similar articles it lists.

-- UD_CPRA and UD_STOCK: the units proposed in purchase and stock mode
-- (Null: the article's own unit). The picture mark, RutaImagen, comes with
-- the picture store.
ALTER TABLE V_MA_ARTICULOS ADD COLUMN UD_CPRA varchar(4) COLLATE CI;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN UD_STOCK varchar(4) COLLATE CI;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN notas varchar(255) COLLATE CI;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Observaciones varchar(255) COLLATE CI;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN ubicacion_habitual varchar(30) COLLATE CI;

-- A pair of equivalent articles; the equivalence holds in both directions,
-- so an article is looked for on either side.
CREATE TABLE b_articulos_equivalencias (
    IdArticulo1 varchar(25) COLLATE CI NOT NULL,
    IdArticulo2 varchar(25) COLLATE CI NOT NULL
);
CREATE INDEX IX_b_articulos_equivalencias_1 ON b_articulos_equivalencias (IdArticulo1);
CREATE INDEX IX_b_articulos_equivalencias_2 ON b_articulos_equivalencias (IdArticulo2);

-- The similar articles are joined by code without regard to case or accents;
-- these indexes serve those joins.
CREATE INDEX IX_V_MA_ARTICULOS_CI_AI ON V_MA_ARTICULOS (IDARTICULO COLLATE Latin1_General_CI_AI);
CREATE INDEX IX_STK_STOCK_UDKG_CI_AI ON STK_STOCK_UDKG (IDARTICULO COLLATE Latin1_General_CI_AI);

-- The VAT mark of a similar article's price is looked up by the article alone.
CREATE INDEX IX_V_MA_PRECIOS_IDARTICULO ON V_MA_PRECIOS (IDARTICULO);
