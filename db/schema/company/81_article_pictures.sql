-- Company database: an article's picture. RutaImagen names its stored file
-- relative to the program folder (empty: the article has no picture); Imagen
-- is a picture held in the row itself, dropped once the file is stored;
-- desdetrigger marks a row last written by the picture download.
ALTER TABLE V_MA_ARTICULOS ADD COLUMN RutaImagen varchar(255) COLLATE CI;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Imagen image;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN desdetrigger smallint;
