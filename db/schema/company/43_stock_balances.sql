-- Company database: the stock balances kept from the movements.
--
-- Triggers on V_MV_STOCK add every movement written (and take back every
-- movement deleted, changed or annulled), so a movement counts in the
-- balances the moment it is written, inside the writer's transaction too.
-- Annulled movements (Anulado not 0) count in none. Sums are kept to six
-- decimals, so a lot that is taken out whole reads 0, not a remainder of
-- rounding. A balance that has gone to 0 keeps its row.
--
-- One balance key, whoever writes the movement: codes compare as the server
-- compares them (case and trailing blanks ignored), so 'pe' and 'PE  ' add to
-- the same row, and a lot, serial number or position that is blank, Null or
-- only blanks is no lot, serial number or position: it is kept as Null. The
-- program's own writers, the suite's other programs and rows typed in SQL
-- differ in these forms; the key does not. Values are kept without trailing
-- blanks.
--
-- The file can be run again on a company database of any age: it replaces
-- the triggers and rebuilds the three balances from the movements in the
-- same keys, which is how a database whose balances were split by an older
-- form of the key is mended (on opening, and by fermiat-initdb
-- --rebuild-balances). Run it inside one transaction.

DROP TRIGGER IF EXISTS TR_V_MV_STOCK_SaldosAlta;
DROP TRIGGER IF EXISTS TR_V_MV_STOCK_SaldosBaja;
DROP TRIGGER IF EXISTS TR_V_MV_STOCK_SaldosCambio;

DELETE FROM STK_SALDOS_UNIDADES;
DELETE FROM STK_STOCK_UDKG;
DELETE FROM STK_SERIES_Y_LOTES;

-- A balance keeps the codes as its first movement wrote them (the bare
-- columns beside MIN(rowid) come from that movement), as the triggers do.
INSERT INTO STK_SALDOS_UNIDADES (IDARTICULO, IDDEPOSITO, EQUIVALENCIA, STOCK)
    SELECT Articulo, Deposito, Unidad, Saldo FROM (
        SELECT RTRIM(IdArticulo) AS Articulo, RTRIM(IdDeposito) AS Deposito, RTRIM(IdUnidad) AS Unidad,
               ROUND(SUM(IFNULL(Cantidad, 0)), 6) AS Saldo, MIN(rowid)
        FROM V_MV_STOCK WHERE Anulado = 0 AND IdArticulo IS NOT NULL
        GROUP BY IdArticulo, IdDeposito, IdUnidad);
INSERT INTO STK_STOCK_UDKG (IDARTICULO, IDDEPOSITO, CantidadUd)
    SELECT Articulo, Deposito, Saldo FROM (
        SELECT RTRIM(IdArticulo) AS Articulo, RTRIM(IdDeposito) AS Deposito,
               ROUND(SUM(IFNULL(CantidadUD, 0)), 6) AS Saldo, MIN(rowid)
        FROM V_MV_STOCK WHERE Anulado = 0 AND IdArticulo IS NOT NULL
        GROUP BY IdArticulo, IdDeposito);
INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, NROSERIE, IDPOSICION, CANTIDAD)
    SELECT Articulo, Deposito, Lote, Serie, Posicion, Saldo FROM (
        SELECT RTRIM(IdArticulo) AS Articulo, RTRIM(IdDeposito) AS Deposito, NULLIF(RTRIM(NroLote), '') AS Lote,
               NULLIF(RTRIM(NroSerie), '') AS Serie, NULLIF(RTRIM(IdPosicion), '') AS Posicion,
               ROUND(SUM(IFNULL(Cantidad, 0)), 6) AS Saldo, MIN(rowid)
        FROM V_MV_STOCK WHERE Anulado = 0 AND IdArticulo IS NOT NULL
        GROUP BY IdArticulo, IdDeposito, NULLIF(RTRIM(NroLote), '') COLLATE CI,
                 NULLIF(RTRIM(NroSerie), '') COLLATE CI, NULLIF(RTRIM(IdPosicion), '') COLLATE CI);

CREATE TRIGGER TR_V_MV_STOCK_SaldosAlta AFTER INSERT ON V_MV_STOCK
WHEN NEW.Anulado = 0 AND NEW.IdArticulo IS NOT NULL BEGIN
    INSERT INTO STK_SALDOS_UNIDADES (IDARTICULO, IDDEPOSITO, EQUIVALENCIA)
        SELECT RTRIM(NEW.IdArticulo), RTRIM(NEW.IdDeposito), RTRIM(NEW.IdUnidad)
        WHERE NOT EXISTS (SELECT 1 FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = NEW.IdArticulo AND IDDEPOSITO IS NEW.IdDeposito
          AND EQUIVALENCIA IS NEW.IdUnidad);
    INSERT INTO STK_STOCK_UDKG (IDARTICULO, IDDEPOSITO)
        SELECT RTRIM(NEW.IdArticulo), RTRIM(NEW.IdDeposito)
        WHERE NOT EXISTS (SELECT 1 FROM STK_STOCK_UDKG WHERE IDARTICULO = NEW.IdArticulo AND IDDEPOSITO IS NEW.IdDeposito);
    INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, NROSERIE, IDPOSICION)
        SELECT RTRIM(NEW.IdArticulo), RTRIM(NEW.IdDeposito), NULLIF(RTRIM(NEW.NroLote), ''), NULLIF(RTRIM(NEW.NroSerie), ''),
               NULLIF(RTRIM(NEW.IdPosicion), '')
        WHERE NOT EXISTS (SELECT 1 FROM STK_SERIES_Y_LOTES WHERE IDARTICULO = NEW.IdArticulo AND IDDEPOSITO IS NEW.IdDeposito
          AND NROLOTE IS NULLIF(RTRIM(NEW.NroLote), '') AND NROSERIE IS NULLIF(RTRIM(NEW.NroSerie), '')
          AND IDPOSICION IS NULLIF(RTRIM(NEW.IdPosicion), ''));
    UPDATE STK_SALDOS_UNIDADES SET STOCK = ROUND(STOCK + IFNULL(NEW.Cantidad, 0), 6)
        WHERE IDARTICULO = NEW.IdArticulo AND IDDEPOSITO IS NEW.IdDeposito AND EQUIVALENCIA IS NEW.IdUnidad;
    UPDATE STK_STOCK_UDKG SET CantidadUd = ROUND(CantidadUd + IFNULL(NEW.CantidadUD, 0), 6)
        WHERE IDARTICULO = NEW.IdArticulo AND IDDEPOSITO IS NEW.IdDeposito;
    UPDATE STK_SERIES_Y_LOTES SET CANTIDAD = ROUND(CANTIDAD + IFNULL(NEW.Cantidad, 0), 6)
        WHERE IDARTICULO = NEW.IdArticulo AND IDDEPOSITO IS NEW.IdDeposito AND NROLOTE IS NULLIF(RTRIM(NEW.NroLote), '')
          AND NROSERIE IS NULLIF(RTRIM(NEW.NroSerie), '') AND IDPOSICION IS NULLIF(RTRIM(NEW.IdPosicion), '');
END;

CREATE TRIGGER TR_V_MV_STOCK_SaldosBaja AFTER DELETE ON V_MV_STOCK
WHEN OLD.Anulado = 0 AND OLD.IdArticulo IS NOT NULL BEGIN
    UPDATE STK_SALDOS_UNIDADES SET STOCK = ROUND(STOCK - IFNULL(OLD.Cantidad, 0), 6)
        WHERE IDARTICULO = OLD.IdArticulo AND IDDEPOSITO IS OLD.IdDeposito AND EQUIVALENCIA IS OLD.IdUnidad;
    UPDATE STK_STOCK_UDKG SET CantidadUd = ROUND(CantidadUd - IFNULL(OLD.CantidadUD, 0), 6)
        WHERE IDARTICULO = OLD.IdArticulo AND IDDEPOSITO IS OLD.IdDeposito;
    UPDATE STK_SERIES_Y_LOTES SET CANTIDAD = ROUND(CANTIDAD - IFNULL(OLD.Cantidad, 0), 6)
        WHERE IDARTICULO = OLD.IdArticulo AND IDDEPOSITO IS OLD.IdDeposito AND NROLOTE IS NULLIF(RTRIM(OLD.NroLote), '')
          AND NROSERIE IS NULLIF(RTRIM(OLD.NroSerie), '') AND IDPOSICION IS NULLIF(RTRIM(OLD.IdPosicion), '');
END;

-- Only a change of what a balance counts moves it (the remarks written after
-- a save do not): the old row is taken back, the new one added.
CREATE TRIGGER TR_V_MV_STOCK_SaldosCambio
AFTER UPDATE OF IdArticulo, IdDeposito, IdUnidad, NroLote, NroSerie, IdPosicion, Cantidad, CantidadUD, Anulado
ON V_MV_STOCK BEGIN
    UPDATE STK_SALDOS_UNIDADES SET STOCK = ROUND(STOCK - IFNULL(OLD.Cantidad, 0), 6)
        WHERE OLD.Anulado = 0 AND OLD.IdArticulo IS NOT NULL AND IDARTICULO = OLD.IdArticulo AND IDDEPOSITO IS OLD.IdDeposito
          AND EQUIVALENCIA IS OLD.IdUnidad;
    UPDATE STK_STOCK_UDKG SET CantidadUd = ROUND(CantidadUd - IFNULL(OLD.CantidadUD, 0), 6)
        WHERE OLD.Anulado = 0 AND OLD.IdArticulo IS NOT NULL AND IDARTICULO = OLD.IdArticulo AND IDDEPOSITO IS OLD.IdDeposito;
    UPDATE STK_SERIES_Y_LOTES SET CANTIDAD = ROUND(CANTIDAD - IFNULL(OLD.Cantidad, 0), 6)
        WHERE OLD.Anulado = 0 AND OLD.IdArticulo IS NOT NULL AND IDARTICULO = OLD.IdArticulo AND IDDEPOSITO IS OLD.IdDeposito
          AND NROLOTE IS NULLIF(RTRIM(OLD.NroLote), '') AND NROSERIE IS NULLIF(RTRIM(OLD.NroSerie), '')
          AND IDPOSICION IS NULLIF(RTRIM(OLD.IdPosicion), '');
    INSERT INTO STK_SALDOS_UNIDADES (IDARTICULO, IDDEPOSITO, EQUIVALENCIA)
        SELECT RTRIM(NEW.IdArticulo), RTRIM(NEW.IdDeposito), RTRIM(NEW.IdUnidad)
        WHERE NEW.Anulado = 0 AND NEW.IdArticulo IS NOT NULL AND NOT EXISTS (SELECT 1 FROM STK_SALDOS_UNIDADES
          WHERE IDARTICULO = NEW.IdArticulo AND IDDEPOSITO IS NEW.IdDeposito AND EQUIVALENCIA IS NEW.IdUnidad);
    INSERT INTO STK_STOCK_UDKG (IDARTICULO, IDDEPOSITO)
        SELECT RTRIM(NEW.IdArticulo), RTRIM(NEW.IdDeposito)
        WHERE NEW.Anulado = 0 AND NEW.IdArticulo IS NOT NULL AND NOT EXISTS (SELECT 1 FROM STK_STOCK_UDKG
          WHERE IDARTICULO = NEW.IdArticulo AND IDDEPOSITO IS NEW.IdDeposito);
    INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, NROSERIE, IDPOSICION)
        SELECT RTRIM(NEW.IdArticulo), RTRIM(NEW.IdDeposito), NULLIF(RTRIM(NEW.NroLote), ''), NULLIF(RTRIM(NEW.NroSerie), ''),
               NULLIF(RTRIM(NEW.IdPosicion), '')
        WHERE NEW.Anulado = 0 AND NEW.IdArticulo IS NOT NULL AND NOT EXISTS (SELECT 1 FROM STK_SERIES_Y_LOTES
          WHERE IDARTICULO = NEW.IdArticulo AND IDDEPOSITO IS NEW.IdDeposito AND NROLOTE IS NULLIF(RTRIM(NEW.NroLote), '')
          AND NROSERIE IS NULLIF(RTRIM(NEW.NroSerie), '') AND IDPOSICION IS NULLIF(RTRIM(NEW.IdPosicion), ''));
    UPDATE STK_SALDOS_UNIDADES SET STOCK = ROUND(STOCK + IFNULL(NEW.Cantidad, 0), 6)
        WHERE NEW.Anulado = 0 AND NEW.IdArticulo IS NOT NULL AND IDARTICULO = NEW.IdArticulo AND IDDEPOSITO IS NEW.IdDeposito
          AND EQUIVALENCIA IS NEW.IdUnidad;
    UPDATE STK_STOCK_UDKG SET CantidadUd = ROUND(CantidadUd + IFNULL(NEW.CantidadUD, 0), 6)
        WHERE NEW.Anulado = 0 AND NEW.IdArticulo IS NOT NULL AND IDARTICULO = NEW.IdArticulo AND IDDEPOSITO IS NEW.IdDeposito;
    UPDATE STK_SERIES_Y_LOTES SET CANTIDAD = ROUND(CANTIDAD + IFNULL(NEW.Cantidad, 0), 6)
        WHERE NEW.Anulado = 0 AND NEW.IdArticulo IS NOT NULL AND IDARTICULO = NEW.IdArticulo AND IDDEPOSITO IS NEW.IdDeposito
          AND NROLOTE IS NULLIF(RTRIM(NEW.NroLote), '') AND NROSERIE IS NULLIF(RTRIM(NEW.NroSerie), '')
          AND IDPOSICION IS NULLIF(RTRIM(NEW.IdPosicion), '');
END;
