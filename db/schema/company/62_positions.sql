-- Storage positions of each depot and the stock balance of an article per
-- depot, position and lot, in the article's base unit. A balance without a
-- position (idposicion NULL) is stock of the depot not yet placed anywhere.

CREATE TABLE ma_posiciones (
    iddeposito varchar(4) COLLATE CI NOT NULL,
    idposicion varchar(15) COLLATE CI NOT NULL,
    descripcion varchar(50) COLLATE CI,
    ordeningreso int NOT NULL DEFAULT 0,
    PRIMARY KEY (iddeposito, idposicion)
);

CREATE TABLE AC_SALDOSLAYOUT (
    iddeposito varchar(4) COLLATE CI NOT NULL,
    idarticulo varchar(25) COLLATE CI NOT NULL,
    idposicion varchar(15) COLLATE CI,
    nrolote varchar(25) COLLATE CI,
    idunidadbase varchar(4) COLLATE CI,
    saldo float
);

-- The dialog reads the balances of one article in one depot.
CREATE INDEX IX_AC_SALDOSLAYOUT_ARTICULO ON AC_SALDOSLAYOUT (iddeposito, idarticulo, idposicion, nrolote);
