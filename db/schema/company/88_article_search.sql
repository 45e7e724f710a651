-- Company database: the index the pick list searches articles by.
--
-- Every text column of the article master is kept here without case or
-- accents (as the list compares them), one row per article, and indexed by
-- every three characters, so the list asks the index which articles may hold
-- a text instead of reading the whole master. The folding is the program's
-- own, so the suite's other programs, which also write articles, cannot
-- keep the index: the triggers below only note, in plain SQL, the code of
-- every article written, changed or deleted. The program brings those
-- articles up to date before it searches, and counts any still noted as
-- candidates, so a search never misses a write.
--
-- The file can be run again on a company database of any age: it replaces
-- the index and the triggers and notes every article, which the program
-- then indexes. Run it inside one transaction.

DROP TRIGGER IF EXISTS TR_V_MA_ARTICULOS_TextoAlta;
DROP TRIGGER IF EXISTS TR_V_MA_ARTICULOS_TextoBaja;
DROP TRIGGER IF EXISTS TR_V_MA_ARTICULOS_TextoCambio;
DROP TABLE IF EXISTS V_MA_ARTICULOS_TEXTO_IDX;
DROP TABLE IF EXISTS V_MA_ARTICULOS_TEXTO;
DROP TABLE IF EXISTS V_MA_ARTICULOS_TEXTO_PEND;

-- The folded texts, by article code. The column names are those of the
-- master with "p_" ahead.
CREATE TABLE V_MA_ARTICULOS_TEXTO (
    fila INTEGER PRIMARY KEY,
    IDARTICULO varchar(25) COLLATE CI NOT NULL UNIQUE,
    p_IDARTICULO varchar COLLATE CI, p_DESCRIPCION varchar COLLATE CI,
    p_DescripAbrev varchar COLLATE CI, p_Presentacion varchar COLLATE CI,
    p_IDUNIDAD varchar COLLATE CI, p_idrubro varchar COLLATE CI, p_idTipo varchar COLLATE CI,
    p_PROCEDENCIA varchar COLLATE CI, p_CUENTAPROVEEDOR varchar COLLATE CI,
    p_CodigoArtProveedor varchar COLLATE CI, p_codigobarra varchar COLLATE CI,
    p_CODIGOBARRADUN varchar COLLATE CI, p_UD_TTE varchar COLLATE CI,
    p_CODIGOBARRA1 varchar COLLATE CI, p_UMCB1 varchar COLLATE CI,
    p_CODIGOBARRA2 varchar COLLATE CI, p_UMCB2 varchar COLLATE CI,
    p_CODIGOBARRA3 varchar COLLATE CI, p_UMCB3 varchar COLLATE CI,
    p_CODIGOBARRA4 varchar COLLATE CI, p_UMCB4 varchar COLLATE CI,
    p_cuentacontableC varchar COLLATE CI, p_talledefault varchar COLLATE CI,
    p_IdFamilia varchar COLLATE CI
);

CREATE VIRTUAL TABLE V_MA_ARTICULOS_TEXTO_IDX USING fts5(
    p_IDARTICULO, p_DESCRIPCION, p_DescripAbrev, p_Presentacion,
    p_IDUNIDAD, p_idrubro, p_idTipo, p_PROCEDENCIA,
    p_CUENTAPROVEEDOR, p_CodigoArtProveedor, p_codigobarra, p_CODIGOBARRADUN,
    p_UD_TTE, p_CODIGOBARRA1, p_UMCB1, p_CODIGOBARRA2, p_UMCB2,
    p_CODIGOBARRA3, p_UMCB3, p_CODIGOBARRA4, p_UMCB4,
    p_cuentacontableC, p_talledefault, p_IdFamilia,
    content = 'V_MA_ARTICULOS_TEXTO', content_rowid = 'fila', tokenize = 'trigram case_sensitive 1'
);

-- The codes of the articles whose texts the index does not hold yet: the
-- code before and after every change, so a renamed article leaves no entry
-- under its old code.
CREATE TABLE V_MA_ARTICULOS_TEXTO_PEND (
    IDARTICULO varchar(25) COLLATE CI NOT NULL PRIMARY KEY
) WITHOUT ROWID;

CREATE TRIGGER TR_V_MA_ARTICULOS_TextoAlta AFTER INSERT ON V_MA_ARTICULOS
BEGIN
    INSERT OR IGNORE INTO V_MA_ARTICULOS_TEXTO_PEND (IDARTICULO) VALUES (new.IDARTICULO);
END;

CREATE TRIGGER TR_V_MA_ARTICULOS_TextoBaja AFTER DELETE ON V_MA_ARTICULOS
BEGIN
    INSERT OR IGNORE INTO V_MA_ARTICULOS_TEXTO_PEND (IDARTICULO) VALUES (old.IDARTICULO);
END;

CREATE TRIGGER TR_V_MA_ARTICULOS_TextoCambio AFTER UPDATE OF
    IDARTICULO, DESCRIPCION, DescripAbrev, Presentacion, IDUNIDAD, idrubro, idTipo, PROCEDENCIA,
    CUENTAPROVEEDOR, CodigoArtProveedor, codigobarra, CODIGOBARRADUN, UD_TTE, CODIGOBARRA1, UMCB1,
    CODIGOBARRA2, UMCB2, CODIGOBARRA3, UMCB3, CODIGOBARRA4, UMCB4, cuentacontableC, talledefault, IdFamilia
    ON V_MA_ARTICULOS
BEGIN
    INSERT OR IGNORE INTO V_MA_ARTICULOS_TEXTO_PEND (IDARTICULO) VALUES (old.IDARTICULO);
    INSERT OR IGNORE INTO V_MA_ARTICULOS_TEXTO_PEND (IDARTICULO) VALUES (new.IDARTICULO);
END;

INSERT OR IGNORE INTO V_MA_ARTICULOS_TEXTO_PEND (IDARTICULO) SELECT IDARTICULO FROM V_MA_ARTICULOS;
