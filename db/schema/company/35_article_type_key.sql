-- Company database: the article types are also reached by the key name
-- Tipo (the totals of a voucher grouped by article type look descriptions up
-- by it). It is the type code itself, never stored twice.
ALTER TABLE V_TA_TIPOARTICULO ADD COLUMN Tipo varchar(4) COLLATE CI GENERATED ALWAYS AS (IDTIPO) VIRTUAL;
