/*
 * Drives a table of SQL statements, written in the server's dialect, through the translation to
 * SQLite and checks both the text that comes out and what it does to the data. The first test
 * holds the adapted text, its rows and the data left behind against the table; the second feeds
 * the adapted text back in and expects the same text and outcome. The third sends the server form
 * through the database class over two local routes and compares the routes with each other. Each
 * run of a case starts on fresh data and keeps one order: the statement, the follow-up command if
 * there is one, then the check query. The third test also needs the data folder and the route set
 * before it connects.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cstdio>

#include "dialect_fixture.h"
#include "platform/db/conexion_bd.h"
#include "platform/db/odbc_backend.h"
#include "support/temp_folder.h"

namespace {

// One statement form as the system writes it, what the dialect makes of it,
// and what SQLite does with that on the fixture.
struct StatementCase {
    // Kept as raw as callers send it: doubled blanks, lone CRs between statements, N'..' literals
    // and day-first dates are part of what is tested. The bytes are read as UTF-8, so a character
    // outside ASCII has to be written in that encoding.
    const char* server;   // the statement in the server's dialect, values filled in
    // Compared character for character, spacing included. Runs of blanks outside literals come out
    // as one, so "AND  ID = 7" is expected as "AND ID = 7", while the blanks inside 'A1   ' style
    // codes stay. The statements of a batch are joined by a semicolon and a line feed. This text
    // must also come out unchanged when it is adapted a second time.
    const char* adapted;  // adaptText
    // Must not be null, as its first character is read without a test. A leading "~" turns the
    // rest into a regular expression and keeps the case out of the comparisons that need a fixed
    // value. Null is spelled NULL, so "NULL|S1|1" differs from a row whose first field is an empty
    // text. A failing statement is expected as its "error: ..." text, and a read that finds
    // nothing gives "" just as a write does.
    const char* result;   // rows of the (last) statement, "a|b;c|d"; "" for none
    // Null for plain reads. The first two tests hand it to the fixture without calling the
    // dialect, and the third sends it through the database class, so it has to be written in a
    // form that both accept: "admin.V_TA_Cajas", for example, and not "@Admin_V_TA_Cajas".
    const char* check;    // for writes: a query of the fixture afterwards
    // Read just when check is set, and must not be null then. It can also state that nothing
    // changed, as in the guarded UPDATE whose row already has a date. The test of the two routes
    // does not use it, since there the routes are compared with each other.
    const char* checked;  // its rows
    // A command sent on its own after the batch and before the check
    // ("COMMIT TRANSACTION", "ROLLBACK TRANSACTION"); it must run quietly.
    const char* then = nullptr;
};

// The three tests below walk this same table, so a new row is covered by all of them. The order of
// the rows does not matter, because no case sees another's writes. Two rows are worth tracing. The
// book advance to 40 leaves 57 in place, since 57 + 1 <= 40 is false. The cash box pair inserts '
// 3' and '   3 ', which count as the same key because trailing blanks are ignored; the second
// INSERT fails, and after the rollback the count is 0.
const StatementCase kCases[] = {
    // Task look-up: hint, a user literal ending in a blank, LIKE.
    {"SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre  FROM TA_TAREAS  with(nolock) INNER "
     "JOIN "
     "TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave  WHERE (TA_TAREAS.USUARIO = 'ADMIN ') AND (TA_MENU.Proceso LIKE "
     "'%frmmvfermiat%')",
     "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre FROM TA_TAREAS INNER JOIN TA_MENU ON "
     "TA_TAREAS.TAREA = TA_MENU.Clave WHERE (TA_TAREAS.USUARIO = 'ADMIN ') AND (TA_MENU.Proceso LIKE '%frmmvfermiat%')",
     "admin|FrmMvFermiat|5|Consumos", nullptr, nullptr},
    // Exit stamp: a date assigned to a date column.
    {"UPDATE CONTROL_ACCESO  SET EGRESO = '14/12/26 05:30' WHERE EGRESO IS NULL AND  ID = 7",
     "UPDATE CONTROL_ACCESO SET EGRESO = '2026-12-14 05:30:00' WHERE EGRESO IS NULL AND ID = 7", "",
     "SELECT ID, EGRESO FROM CONTROL_ACCESO ORDER BY ID", "7|2026-12-14 05:30:00;8|2026-12-13 18:00:00"},
    // Cash box of the administration database.
    {"INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   3','CAJA 3')",
     "INSERT INTO admin.V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   3','CAJA 3')", "",
     "SELECT IDCAJAS, DESCRIPCION FROM admin.V_TA_Cajas", "   3|CAJA 3"},
    // Settings: a key in another case with a trailing blank.
    {"SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'depositodefault '",
     "SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'depositodefault '", "   1|NULL", nullptr, nullptr},
    {"SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'",
     "SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'", "NPS_IMPRESION_1|PE|x", nullptr, nullptr},
    // Record by text key: the column is trimmed, so the literal brings the collation.
    {"SELECT * FROM V_TA_Tecnicos  with(nolock)  WHERE LTRIM(RTRIM(IDTecnico)) ='t01'",
     "SELECT * FROM V_TA_Tecnicos WHERE LTRIM(RTRIM(IDTecnico)) ='t01' COLLATE CI", "T01 |Juan Pérez|juan.jpg|jperez",
     nullptr, nullptr},
    {"SELECT * FROM MA_CUENTAS  with(nolock)  WHERE Codigo =  '1.1.01'",
     "SELECT * FROM MA_CUENTAS WHERE Codigo = '1.1.01'", "1.1.01|CAJA|0", nullptr, nullptr},
    // Article by carton bar code: ISNULL the function.
    {"SELECT *,IDUNIDAD AS UDBASE , ISNULL(UD_TTE,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE CODIGOBARRADUN = "
     "'17790001'",
     "SELECT *,IDUNIDAD AS UDBASE , IFNULL(UD_TTE,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE CODIGOBARRADUN = "
     "'17790001'",
     "A1|UN  |CJ  |17790001|7790001|0|0|UN  |CJ  ", nullptr, nullptr},
    {"SELECT * FROM V_MA_ARTICULOS WHERE CODIGOBARRA<>'' AND SUSPENDIDO=0 AND SUSPENDIDOV=0",
     "SELECT * FROM V_MA_ARTICULOS WHERE CODIGOBARRA<>'' AND SUSPENDIDO=0 AND SUSPENDIDOV=0",
     "A1|UN  |CJ  |17790001|7790001|0|0", nullptr, nullptr},
    // Next automatic lot: SUBSTRING compared with a blank.
    {"SELECT MAX(NroLote) AS Maximo From v_mv_stock WHERE (SUBSTRING(NroLote, 1, 1) = ' ') ",
     "SELECT MAX(NroLote) AS Maximo From v_mv_stock WHERE (substr(NroLote, 1, 1) = ' ' COLLATE CI)", "   12", nullptr,
     nullptr},
    {"SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC='PE' AND LETRA='X' ORDER BY ID",
     "SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC='PE' AND LETRA='X' ORDER BY ID", "30;20", nullptr, nullptr},
    {"SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = 'PE' AND LETRA = 'X' AND USUARIO IS NULL",
     "SELECT * FROM TA_CONFIG_IMP_CPTE WHERE TC = 'PE' AND LETRA = 'X' AND USUARIO IS NULL", "1|PE  |X|NULL|30",
     nullptr, nullptr},
    // Audit row: the date column matched by position in the column list.
    {" INSERT INTO V_MV_CPTEACCIONES (TC,IDCOMPROBANTE,IDCOMPLEMENTO,ACCION,USUARIO,FECHAHORA,OBSERVACIONES) VALUES "
     "('PE  ','000100000057X',0,'ALTA','admin','14/12/2026 05:30:10','15/12/2026')",
     "INSERT INTO V_MV_CPTEACCIONES (TC,IDCOMPROBANTE,IDCOMPLEMENTO,ACCION,USUARIO,FECHAHORA,OBSERVACIONES) VALUES "
     "('PE  ','000100000057X',0,'ALTA','admin','2026-12-14 05:30:10','15/12/2026')",
     "", "SELECT FECHAHORA, OBSERVACIONES FROM V_MV_CPTEACCIONES", "2026-12-14 05:30:10|15/12/2026"},
    {"SELECT SUM (SALDO) AS IMPORTE FROM V_MV_CargosAplicados WHERE CUENTA = 'C001'",
     "SELECT SUM (SALDO) AS IMPORTE FROM V_MV_CargosAplicados WHERE CUENTA = 'C001'", "12.5", nullptr, nullptr},
    {"SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TCORIGEN = 'OT  ' AND COMPROBANTEORIGEN = '000100000010X' AND "
     "ANULADA = 0",
     "SELECT * FROM V_MV_CPTE WHERE TCORIGEN = 'OT  ' AND COMPROBANTEORIGEN = '000100000010X' AND ANULADA = 0",
     "PE  |000100000057X|0|T01|2026-12-14 09:00:00|Juan|0|0|0|0|OT  |000100000010X", nullptr, nullptr},
    {"SELECT SISTEMA FROM V_TA_CPTE with(nolock) WHERE CODIGO = 'PE  '",
     "SELECT SISTEMA FROM V_TA_CPTE WHERE CODIGO = 'PE  '", "STOCK", nullptr, nullptr},
    // Open work orders: N'..', a typed date compared with a date column, GROUP BY.
    {"SELECT V_MV_Cpte.TC, V_MV_Cpte.IDCOMPROBANTE, V_MV_Cpte.IDCOMPLEMENTO, V_MV_Cpte.CUENTA, V_MV_Cpte.FECHA,"
     "V_MV_Cpte.Nombre  FROM V_MV_Cpte INNER JOIN V_MV_CpteInsumos ON V_MV_Cpte.TC = V_MV_CpteInsumos.TC AND "
     "V_MV_Cpte.IDCOMPROBANTE = V_MV_CpteInsumos.IDCOMPROBANTE  AND V_MV_Cpte.IdComplemento = "
     "V_MV_CpteInsumos.IdComplemento  WHERE (V_MV_Cpte.FINALIZADA = 0) AND (V_MV_Cpte.TC = N'OT')  AND "
     "V_MV_Cpte.Fecha >= '01/12/2026' GROUP BY V_MV_Cpte.TC, V_MV_Cpte.IDCOMPROBANTE, V_MV_Cpte.IDCOMPLEMENTO, "
     "V_MV_Cpte.CUENTA, V_MV_Cpte.CUENTA, V_MV_Cpte.Fecha, V_MV_Cpte.Nombre",
     "SELECT V_MV_Cpte.TC, V_MV_Cpte.IDCOMPROBANTE, V_MV_Cpte.IDCOMPLEMENTO, V_MV_Cpte.CUENTA, "
     "V_MV_Cpte.FECHA,V_MV_Cpte.Nombre FROM V_MV_Cpte INNER JOIN V_MV_CpteInsumos ON V_MV_Cpte.TC = "
     "V_MV_CpteInsumos.TC AND V_MV_Cpte.IDCOMPROBANTE = V_MV_CpteInsumos.IDCOMPROBANTE AND V_MV_Cpte.IdComplemento = "
     "V_MV_CpteInsumos.IdComplemento WHERE (V_MV_Cpte.FINALIZADA = 0) AND (V_MV_Cpte.TC = 'OT') AND V_MV_Cpte.Fecha >= "
     "'2026-12-01 00:00:00' GROUP BY V_MV_Cpte.TC, V_MV_Cpte.IDCOMPROBANTE, V_MV_Cpte.IDCOMPLEMENTO, V_MV_Cpte.CUENTA, "
     "V_MV_Cpte.CUENTA, V_MV_Cpte.Fecha, V_MV_Cpte.Nombre",
     "OT  |000100000010X|0|C001|2026-12-01 09:00:00|Cliente Uno", nullptr, nullptr},
    // Issued quantity: LEFT OUTER JOIN of a table with itself, HAVING with N'..'.
    {"SELECT V_MV_Stock.TC_Origen, V_MV_Stock.IdComprobante_Origen, V_MV_Stock.TC, V_MV_Stock.IDArticulo, "
     "SUM(ABS(V_MV_Stock.Cantidad)) - ISNULL(SUM(V_MV_Stock1.Cantidad), 0) AS Cantidad, SUM(V_MV_Stock1.Cantidad) AS "
     "CantSal, SUM(V_MV_Stock.Cantidad) As CantDev FROM V_MV_Stock LEFT OUTER JOIN V_MV_Stock V_MV_Stock1 ON "
     "V_MV_Stock.ID = V_MV_Stock1.Id_Origen Where (V_MV_Stock.Anulado = 0) GROUP BY V_MV_Stock.TC_Origen, "
     "V_MV_Stock.IdComprobante_Origen, V_MV_Stock.TC, V_MV_Stock.IdArticulo HAVING (V_MV_Stock.TC_Origen = N'OT') AND "
     "(V_MV_Stock.TC = N'PE') AND (V_MV_Stock.IdComprobante_Origen = N'000100000010X') AND (V_MV_Stock.IDArticulo = "
     "N'A1') ",
     "SELECT V_MV_Stock.TC_Origen, V_MV_Stock.IdComprobante_Origen, V_MV_Stock.TC, V_MV_Stock.IDArticulo, "
     "SUM(ABS(V_MV_Stock.Cantidad)) - IFNULL(SUM(V_MV_Stock1.Cantidad), 0) AS Cantidad, SUM(V_MV_Stock1.Cantidad) AS "
     "CantSal, SUM(V_MV_Stock.Cantidad) As CantDev FROM V_MV_Stock LEFT OUTER JOIN V_MV_Stock V_MV_Stock1 ON "
     "V_MV_Stock.ID = V_MV_Stock1.Id_Origen Where (V_MV_Stock.Anulado = 0) GROUP BY V_MV_Stock.TC_Origen, "
     "V_MV_Stock.IdComprobante_Origen, V_MV_Stock.TC, V_MV_Stock.IdArticulo HAVING (V_MV_Stock.TC_Origen = 'OT') AND "
     "(V_MV_Stock.TC = 'PE') AND (V_MV_Stock.IdComprobante_Origen = '000100000010X') AND (V_MV_Stock.IDArticulo = "
     "'A1')",
     "OT  |000100000010X|PE  |A1|5|NULL|-5", nullptr, nullptr},
    {"SELECT * FROM V_MV_CPTEAcciones  WHERE TC = 'PE  ' AND IDCOMPROBANTE = '000100000057X' AND IDCOMPLEMENTO = 0",
     "SELECT * FROM V_MV_CPTEAcciones WHERE TC = 'PE  ' AND IDCOMPROBANTE = '000100000057X' AND IDCOMPLEMENTO = 0", "",
     nullptr, nullptr},
    // Remarks that look like a date stay text.
    {"UPDATE V_MV_STOCK SET CONTROLADOPOR = '01/12/26 entregado' WHERE TC = 'PE' AND IDCOMPROBANTE = '000100000057X'",
     "UPDATE V_MV_STOCK SET CONTROLADOPOR = '01/12/26 entregado' WHERE TC = 'PE' AND IDCOMPROBANTE = '000100000057X'",
     "", "SELECT ID, CONTROLADOPOR FROM V_MV_STOCK WHERE CONTROLADOPOR IS NOT NULL",
     "2|01/12/26 entregado;3|01/12/26 entregado"},
    {"UPDATE V_MV_STOCK SET CONTROLADOPOR = '01/12/26' WHERE TC = 'PE' AND IDCOMPROBANTE = '000100000057X'",
     "UPDATE V_MV_STOCK SET CONTROLADOPOR = '01/12/26' WHERE TC = 'PE' AND IDCOMPROBANTE = '000100000057X'", "",
     "SELECT ID, CONTROLADOPOR FROM V_MV_STOCK WHERE CONTROLADOPOR IS NOT NULL", "2|01/12/26;3|01/12/26"},
    {"SELECT TOP 1 * FROM V_MV_Stock", "SELECT * FROM V_MV_Stock LIMIT 1",
     "1|OT  |000100000010X|0|A1|   12|1|10|2026-12-01 00:00:00|NULL|NULL|NULL|0|NULL|NULL|0", nullptr, nullptr},
    {"select  top 1 * from AUX_ERR  with(nolock) ", "select * from AUX_ERR LIMIT 1", "1|x|5|SELECT 1", nullptr,
     nullptr},
    // Technicians: N'..' must stay a text, not become a column N.
    {" SELECT V_TA_Tecnicos.IdTecnico, V_TA_Tecnicos.Nombre, TA_USUARIOS.NOMBRE, V_TA_Tecnicos.Imagen, "
     "TA_USUARIOS.PASSWORD , TA_USUARIOS.Sistema FROM V_TA_Tecnicos INNER JOIN TA_USUARIOS ON  "
     "V_TA_Tecnicos.UsuarioAsociado = TA_USUARIOS.Nombre WHERE (TA_USUARIOS.SISTEMA = N'zm714qk') ",
     "SELECT V_TA_Tecnicos.IdTecnico, V_TA_Tecnicos.Nombre, TA_USUARIOS.NOMBRE, V_TA_Tecnicos.Imagen, "
     "TA_USUARIOS.PASSWORD , TA_USUARIOS.Sistema FROM V_TA_Tecnicos INNER JOIN TA_USUARIOS ON "
     "V_TA_Tecnicos.UsuarioAsociado = TA_USUARIOS.Nombre WHERE (TA_USUARIOS.SISTEMA = 'zm714qk')",
     "T01 |Juan Pérez|JPEREZ|juan.jpg|x1|ZM714QK", nullptr, nullptr},
    // Reception date of the origin order: IF EXISTS guarding an UPDATE.
    {"if exists(select * from c_mv_cpte  with(nolock)  where TC='OC  ' and IDCOMPROBANTE='000100000010X' and "
     "fecharecepcion is null)  UPDATE c_mv_cpte set FechaRecepcion='14/12/26' where TC='OC  ' and "
     "IDCOMPROBANTE='000100000010X'",
     "UPDATE c_mv_cpte set FechaRecepcion='2026-12-14 00:00:00' where (TC='OC  ' and IDCOMPROBANTE='000100000010X') "
     "AND exists(select * from c_mv_cpte where TC='OC  ' and IDCOMPROBANTE='000100000010X' and fecharecepcion is null)",
     "", "SELECT IDCOMPROBANTE, FechaRecepcion FROM c_mv_cpte ORDER BY 1",
     "000100000010X|2026-12-14 00:00:00;000100000011X|2026-12-01 00:00:00"},
    {"if exists(select * from c_mv_cpte  with(nolock)  where TC='OC  ' and IDCOMPROBANTE='000100000011X' and "
     "fecharecepcion is null)  UPDATE c_mv_cpte set FechaRecepcion='14/12/26' where TC='OC  ' and "
     "IDCOMPROBANTE='000100000011X'",
     "UPDATE c_mv_cpte set FechaRecepcion='2026-12-14 00:00:00' where (TC='OC  ' and IDCOMPROBANTE='000100000011X') "
     "AND exists(select * from c_mv_cpte where TC='OC  ' and IDCOMPROBANTE='000100000011X' and fecharecepcion is null)",
     "", "SELECT IDCOMPROBANTE, FechaRecepcion FROM c_mv_cpte ORDER BY 1",
     "000100000010X|NULL;000100000011X|2026-12-01 00:00:00"},
    {"SELECT MAX(SECUENCIA) AS MAX_SECUENCIA FROM V_MV_STOCK WHERE TC = 'PE  ' AND IDCOMPROBANTE = '000100000057X'",
     "SELECT MAX(SECUENCIA) AS MAX_SECUENCIA FROM V_MV_STOCK WHERE TC = 'PE  ' AND IDCOMPROBANTE = '000100000057X'",
     "2", nullptr, nullptr},
    {"SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO='PE  '", "SELECT * FROM V_TA_CPTE WHERE CODIGO='PE  '",
     "PE  |1|STOCK|57", nullptr, nullptr},
    {"SELECT SUM(STOCK) AS STOCK  FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = 'A1                       ' "
     "AND EQUIVALENCIA = 'UN  ' ",
     "SELECT SUM(STOCK) AS STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = 'A1                       ' AND "
     "EQUIVALENCIA = 'UN  '",
     "10", nullptr, nullptr},
    // Lots of a depot for a kit's component: a lot's rows summed as codes
    // compare, a total that rounds to 0 left out.
    {"SELECT NROLOTE, ROUND(SUM(CANTIDAD), 6) AS CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IdArticulo = "
     "'A1                       ' AND IDDEPOSITO = '   1' and not nrolote is null GROUP BY NROLOTE HAVING "
     "ROUND(SUM(CANTIDAD), 6) > 0 ORDER BY NROLOTE",
     "SELECT NROLOTE, ROUND(SUM(CANTIDAD), 6) AS CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IdArticulo = "
     "'A1                       ' AND IDDEPOSITO = '   1' and not nrolote is null GROUP BY NROLOTE HAVING "
     "ROUND(SUM(CANTIDAD), 6) > 0 ORDER BY NROLOTE",
     "L2|4", nullptr, nullptr},
    // The lot and serial dialog's stock rows.
    {"SELECT NROLOTE, NROSERIE, ROUND(SUM(CANTIDAD), 6) AS CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IdArticulo = "
     "'A1                       ' AND IDDEPOSITO = '   1' GROUP BY NROLOTE, NROSERIE HAVING ROUND(SUM(CANTIDAD), 6) "
     "> 0 ORDER BY NROLOTE, NROSERIE ",
     "SELECT NROLOTE, NROSERIE, ROUND(SUM(CANTIDAD), 6) AS CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IdArticulo = "
     "'A1                       ' AND IDDEPOSITO = '   1' GROUP BY NROLOTE, NROSERIE HAVING ROUND(SUM(CANTIDAD), 6) "
     "> 0 ORDER BY NROLOTE, NROSERIE",
     "NULL|S1|1;L2||4", nullptr, nullptr},
    // The same for an article kept by serial number: one row per serial.
    {"SELECT MIN(NROLOTE) AS NROLOTE, NROSERIE, ROUND(SUM(CANTIDAD), 6) AS CANTIDAD FROM STK_SERIES_Y_LOTES WHERE "
     "IdArticulo = 'A1                       ' AND IDDEPOSITO = '   1' GROUP BY NROSERIE HAVING ROUND(SUM(CANTIDAD), "
     "6) > 0 ORDER BY MIN(NROLOTE), NROSERIE ",
     "SELECT MIN(NROLOTE) AS NROLOTE, NROSERIE, ROUND(SUM(CANTIDAD), 6) AS CANTIDAD FROM STK_SERIES_Y_LOTES WHERE "
     "IdArticulo = 'A1                       ' AND IDDEPOSITO = '   1' GROUP BY NROSERIE HAVING ROUND(SUM(CANTIDAD), "
     "6) > 0 ORDER BY MIN(NROLOTE), NROSERIE",
     "NULL|S1|1;F1||4", nullptr, nullptr},
    {"SELECT * FROM  S_TA_EQUIV  with(nolock)  WHERE IdArticulo = 'A1' AND IDUNIDAD = 'UN  ' AND IDUNIDAD_EQUIV = 'CJ  "
     "'",
     "SELECT * FROM S_TA_EQUIV WHERE IdArticulo = 'A1' AND IDUNIDAD = 'UN  ' AND IDUNIDAD_EQUIV = 'CJ  '",
     "A1|UN  |CJ  |12", nullptr, nullptr},
    {"SELECT MAX(IDCOMPROBANTE) AS ULTIMO From V_MV_STOCK  with(nolock) WHERE TC = 'PE' AND SUBSTRING(IDCOMPROBANTE, "
     "1, "
     "4)= '0001' AND SUBSTRING(IDCOMPROBANTE, 13, 1)= 'x'",
     "SELECT MAX(IDCOMPROBANTE) AS ULTIMO From V_MV_STOCK WHERE TC = 'PE' AND substr(IDCOMPROBANTE, 1, 4)= '0001' "
     "COLLATE CI AND substr(IDCOMPROBANTE, 13, 1)= 'x' COLLATE CI",
     "000100000057X", nullptr, nullptr},
    // Releasing a reservation: DELETE without FROM.
    {"DELETE V_MV_CTROL_CPTE WHERE TC = 'PE' AND SUCURSAL = '0001' AND NUMERO = '00000057' AND LETRA = 'X'",
     "DELETE FROM V_MV_CTROL_CPTE WHERE TC = 'PE' AND SUCURSAL = '0001' AND NUMERO = '00000057' AND LETRA = 'X'", "",
     "SELECT NUMERO FROM V_MV_CTROL_CPTE", "00000058"},
    // Next entry number: bracketed names, the character 255 inside a literal.
    {"SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS WITH(NOLOCK) WHERE MES_OPERATIVO = 12 AND "
     "(TIPO_REG = '\xc3\xbfRS' OR TIPO_REG = '') AND PERIODO = 2026",
     "SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM admin.MV_ASIENTOS WHERE MES_OPERATIVO = 12 AND (TIPO_REG = "
     "'ÿRS' OR TIPO_REG = '') AND PERIODO = 2026",
     "41", nullptr, nullptr},
    {"SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM @ADMIN_MV_ASIENTOS with(nolock) "
     "WHERE TC='PE' AND SUCURSAL='0001' AND NUMERO='00000057' AND LETRA='X' AND FECHA='14/12/26' GROUP BY TC, "
     "SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO",
     "SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM admin.MV_ASIENTOS WHERE TC='PE' "
     "AND SUCURSAL='0001' AND NUMERO='00000057' AND LETRA='X' AND FECHA='2026-12-14 00:00:00' GROUP BY TC, SUCURSAL, "
     "NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO",
     "PE  |0001|00000057|X|40|12|2026", nullptr, nullptr},
    // Merging an entry line: "+" with a number stays an addition.
    {"UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 12.5 WHERE TC = 'PE  ' AND SUCURSAL = '0001' AND NUMERO = '00000057' "
     "AND LETRA = 'X' AND CUENTA = '5.1.01' AND [DEBE-HABER] = 'D'",
     "UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 12.5 WHERE TC = 'PE  ' AND SUCURSAL = '0001' AND NUMERO = '00000057' "
     "AND LETRA = 'X' AND CUENTA = '5.1.01' AND [DEBE-HABER] = 'D'",
     "", "SELECT CUENTA, IMPORTE FROM MV_ASIENTOS ORDER BY CUENTA", "1.3.01|100;5.1.01|112.5"},
    {"SELECT AC_SALDOSLAYOUT.idposicion,AC_SALDOSLAYOUT.nrolote,AC_SALDOSLAYOUT.idunidadbase, "
     "isnull(AC_SALDOSLAYOUT.saldo,0) as disponible FROM AC_SALDOSLAYOUT, ma_posiciones WHERE  "
     "ac_saldoslayout.iddeposito=ma_posiciones.iddeposito and ac_saldoslayout.idposicion=ma_posiciones.idposicion and  "
     "ac_saldoslayout.IDDEPOSITO='   1' and ac_saldoslayout.idarticulo='A1                       ' and "
     "ac_saldoslayout.saldo > 0 order by ac_saldoslayout.nrolote,ma_posiciones.ordeningreso,ac_saldoslayout.idposicion "
     " ",
     "SELECT AC_SALDOSLAYOUT.idposicion,AC_SALDOSLAYOUT.nrolote,AC_SALDOSLAYOUT.idunidadbase, "
     "IFNULL(AC_SALDOSLAYOUT.saldo,0) as disponible FROM AC_SALDOSLAYOUT, ma_posiciones WHERE "
     "ac_saldoslayout.iddeposito=ma_posiciones.iddeposito and ac_saldoslayout.idposicion=ma_posiciones.idposicion and "
     "ac_saldoslayout.IDDEPOSITO='   1' and ac_saldoslayout.idarticulo='A1                       ' and "
     "ac_saldoslayout.saldo > 0 order by ac_saldoslayout.nrolote,ma_posiciones.ordeningreso,ac_saldoslayout.idposicion",
     "P1|L0|UN  |2;P2|L1|UN  |5", nullptr, nullptr},
    {"SELECT (ISNULL(SALDO,0)) AS SALDO FROM AC_SALDOSLAYOUT WHERE IDDEPOSITO='   1' AND IDARTICULO='A1' and "
     "idposicion is null",
     "SELECT (IFNULL(SALDO,0)) AS SALDO FROM AC_SALDOSLAYOUT WHERE IDDEPOSITO='   1' AND IDARTICULO='A1' and "
     "idposicion is null",
     "9", nullptr, nullptr},
    {"SELECT a.TC,a.IDCOMPROBANTE,b.IDARTICULO,b.descripcion  from V_MV_Cpte a LEFT JOIN V_MV_CpteInsumos b on "
     "a.TC=b.TC and a.IDCOMPROBANTE = b.IDCOMPROBANTE and a.IDCOMPLEMENTO = b.IDCOMPLEMENTO  LEFT JOIN V_MA_ARTICULOS "
     "c "
     "ON b.IDARTICULO=c.IDARTICULO WHERE a.TC='OT' and a.IDCOMPROBANTE='000100000010X'  and c.IDUNIDAD = 'UN'",
     "SELECT a.TC,a.IDCOMPROBANTE,b.IDARTICULO,b.descripcion from V_MV_Cpte a LEFT JOIN V_MV_CpteInsumos b on "
     "a.TC=b.TC and a.IDCOMPROBANTE = b.IDCOMPROBANTE and a.IDCOMPLEMENTO = b.IDCOMPLEMENTO LEFT JOIN V_MA_ARTICULOS c "
     "ON b.IDARTICULO=c.IDARTICULO WHERE a.TC='OT' and a.IDCOMPROBANTE='000100000010X' and c.IDUNIDAD = 'UN'",
     "OT  |000100000010X|A1|Tornillo", nullptr, nullptr},
    {"SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = 'PE' AND IDCOMPROBANTE = '000100000057X'",
     "SELECT * FROM V_MV_CPTE WHERE TC = 'PE' AND IDCOMPROBANTE = '000100000057X'",
     "PE  |000100000057X|0|T01|2026-12-14 09:00:00|Juan|0|0|0|0|OT  |000100000010X", nullptr, nullptr},
    // dbo. on table and column names, LEFT OUTER JOIN.
    {"SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION, v_ma_articulos.IDUNIDAD FROM V_MV_CPTEINSUMOS "
     "LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON dbo.V_MV_CpteInsumos.IDARTICULO = dbo.V_MA_ARTICULOS.IDARTICULO WHERE TC = "
     "'OT' AND IDCOMPROBANTE = '000100000010X' ORDER BY V_MV_CpteInsumos.ID",
     "SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION, v_ma_articulos.IDUNIDAD FROM V_MV_CPTEINSUMOS "
     "LEFT OUTER JOIN V_MA_ARTICULOS ON V_MV_CpteInsumos.IDARTICULO = V_MA_ARTICULOS.IDARTICULO WHERE TC = 'OT' AND "
     "IDCOMPROBANTE = '000100000010X' ORDER BY V_MV_CpteInsumos.ID",
     "A1|Tornillo|UN  ;A2|Cable|KG  ", nullptr, nullptr},
    {"SELECT dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Stock.IDCOMPLEMENTO, "
     "dbo.V_MV_Stock.FECHA,dbo.V_MV_Stock.IDArticulo  FROM         dbo.V_MV_Stock LEFT OUTER JOIN dbo.MV_APLICACION ON "
     "dbo.V_MV_Stock.IDCOMPROBANTE = dbo.MV_APLICACION.IDComprobante_Origen AND dbo.V_MV_Stock.TC = "
     "dbo.MV_APLICACION.Tco_Origen WHERE     (dbo.V_MV_Stock.TC = N'RM') AND (dbo.V_MV_Stock.IDVIAJE = N'TTE') AND "
     "(dbo.V_MV_Stock.Revisado = 0) AND (dbo.MV_APLICACION.TC = N'FC' OR dbo.MV_APLICACION.TC = N'TKFC' OR "
     "dbo.MV_APLICACION.TC = N'TK')  GROUP BY "
     "dbo.V_MV_Stock.TC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock.IDCOMPLEMENTO,dbo.V_MV_Stock.FECHA,dbo.V_MV_Stock."
     "IDArticulo ORDER BY dbo.V_MV_Stock.FECHA DESC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock.IDCOMPLEMENTO",
     "SELECT V_MV_Stock.TC, V_MV_Stock.IDCOMPROBANTE, V_MV_Stock.IDCOMPLEMENTO, V_MV_Stock.FECHA,V_MV_Stock.IDArticulo "
     "FROM V_MV_Stock LEFT OUTER JOIN MV_APLICACION ON V_MV_Stock.IDCOMPROBANTE = MV_APLICACION.IDComprobante_Origen "
     "AND V_MV_Stock.TC = MV_APLICACION.Tco_Origen WHERE (V_MV_Stock.TC = 'RM') AND (V_MV_Stock.IDVIAJE = 'TTE') AND "
     "(V_MV_Stock.Revisado = 0) AND (MV_APLICACION.TC = 'FC' OR MV_APLICACION.TC = 'TKFC' OR MV_APLICACION.TC = 'TK') "
     "GROUP BY V_MV_Stock.TC,V_MV_Stock.IDCOMPROBANTE,V_MV_Stock.IDCOMPLEMENTO,V_MV_Stock.FECHA,V_MV_Stock.IDArticulo "
     "ORDER BY V_MV_Stock.FECHA DESC,V_MV_Stock.IDCOMPROBANTE,V_MV_Stock.IDCOMPLEMENTO",
     "RM  |000100000003R|0|2026-12-10 00:00:00|A2", nullptr, nullptr},
    // Pending list: a literal followed at once by a keyword ('OT'AND).
    {" SELECT TC,IDCOMPROBANTE, IDCOMPlemento , CUENTA,FECHA FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND "
     "TC = 'OT'AND IDCOMPROBANTE LIKE '%11%'  AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC",
     "SELECT TC,IDCOMPROBANTE, IDCOMPlemento , CUENTA,FECHA FROM V_MV_CPTE WHERE COMPLEMENTARIO = 0 AND TC = 'OT' AND "
     "IDCOMPROBANTE LIKE '%11%' AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC",
     "OT  |000100000011X|0|C002|2026-11-20 09:00:00", nullptr, nullptr},
    {"SELECT * FROM V_MV_CPTE  with(nolock)  WHERE   TC = 'OT' AND FECHA BETWEEN '01/12/2026' AND '31/12/2026 23:59' "
     "ORDER BY IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC",
     "SELECT * FROM V_MV_CPTE WHERE TC = 'OT' AND FECHA BETWEEN '2026-12-01 00:00:00' AND '2026-12-31 23:59:00' ORDER "
     "BY IDCOMPROBANTE DESC, IDCOMPLEMENTO ASC",
     "OT  |000100000012X|0|C003|2026-12-05 09:00:00|Cliente Tres|1|0|0|0|NULL|NULL;OT  "
     "|000100000010X|0|C001|2026-12-01 09:00:00|Cliente Uno|0|0|0|0|NULL|NULL",
     nullptr, nullptr},
    // Article lookup: TOP with a condition, N'..' in a join.
    {"SELECT TOP 1000 * FROM VT_RubroTipoArtDesc  where  suspendido = 0 ",
     "SELECT * FROM VT_RubroTipoArtDesc where suspendido = 0 LIMIT 1000",
     "A1|Tornillo|1.5|0;A2|Cable|3|0;Á4|Tuerca|2|0", nullptr, nullptr},
    {"SELECT TOP 1000 *, V_MA_Precios.IdLista AS IDLISTA, V_MA_Precios.Precio1 AS Precio1 FROM VT_RubroTipoArtDesc "
     "INNER JOIN V_MA_Precios ON VT_RubroTipoArtDesc.IdArticulo = V_MA_Precios.IdArticulo  where  suspendido = 0  AND "
     "(V_MA_Precios.IdLista = N'   1')",
     "SELECT *, V_MA_Precios.IdLista AS IDLISTA, V_MA_Precios.Precio1 AS Precio1 FROM VT_RubroTipoArtDesc INNER JOIN "
     "V_MA_Precios ON VT_RubroTipoArtDesc.IdArticulo = V_MA_Precios.IdArticulo where suspendido = 0 AND "
     "(V_MA_Precios.IdLista = '   1') LIMIT 1000",
     "A1|Tornillo|1.5|0|A1|   1|1.75|   1|1.75", nullptr, nullptr},
    // The stock of the articles listed, in one statement: a code's rows
    // however its case and trailing blanks are written.
    {"SELECT IDARTICULO, sum(STOCK) as stock FROM STK_MA_ARTICULOS WHERE IDARTICULO IN ('A1                       ',"
     "'a2','B9') group by idarticulo",
     "SELECT IDARTICULO, sum(STOCK) as stock FROM STK_MA_ARTICULOS WHERE IDARTICULO IN ('A1                       ',"
     "'a2','B9') group by idarticulo",
     "A1|10;A2|1", nullptr, nullptr},
    // Similar articles: TOP inside a derived table, RIGHT OUTER JOIN, COLLATE, dbo.
    {"SELECT IDARTICULO,DESCRIPCION,CANTIDADUD,Precio1 AS PRECIO FROM( SELECT TOP 50 m.IDARTICULO, m.DESCRIPCION, "
     "s.CantidadUD, dbo.VT_RubroTipoArtDesc.Precio1 FROM dbo.VT_RubroTipoArtDesc RIGHT OUTER JOIN "
     "dbo.VT_RubroTipoArtDesc "
     "AS m ON dbo.VT_RubroTipoArtDesc.IDARTICULO  COLLATE Latin1_General_CI_AI = m.IDARTICULO  COLLATE "
     "Latin1_General_CI_AI  RIGHT OUTER JOIN dbo.b_articulos_equivalencias AS e ON e.IdArticulo1  COLLATE "
     "Latin1_General_CI_AI = m.IDARTICULO  COLLATE Latin1_General_CI_AI OR e.IdArticulo2  COLLATE Latin1_General_CI_AI "
     "= m.IDARTICULO  COLLATE Latin1_General_CI_AI LEFT OUTER JOIN dbo.Stk_Stock_UDKG AS s ON m.IDARTICULO  COLLATE "
     "Latin1_General_CI_AI = s.IDArticulo COLLATE Latin1_General_CI_AI  WHERE (e.IdArticulo1 = 'A1') OR "
     "(e.IdArticulo2 = 'A1') ) AS A WHERE IDARTICULO <> 'A1'",
     "SELECT IDARTICULO,DESCRIPCION,CANTIDADUD,Precio1 AS PRECIO FROM( SELECT m.IDARTICULO, m.DESCRIPCION, "
     "s.CantidadUD, VT_RubroTipoArtDesc.Precio1 FROM VT_RubroTipoArtDesc RIGHT OUTER JOIN VT_RubroTipoArtDesc AS m ON "
     "VT_RubroTipoArtDesc.IDARTICULO COLLATE Latin1_General_CI_AI = m.IDARTICULO COLLATE Latin1_General_CI_AI RIGHT "
     "OUTER JOIN b_articulos_equivalencias AS e ON e.IdArticulo1 COLLATE Latin1_General_CI_AI = m.IDARTICULO COLLATE "
     "Latin1_General_CI_AI OR e.IdArticulo2 COLLATE Latin1_General_CI_AI = m.IDARTICULO COLLATE Latin1_General_CI_AI "
     "LEFT OUTER JOIN Stk_Stock_UDKG AS s ON m.IDARTICULO COLLATE Latin1_General_CI_AI = s.IDArticulo COLLATE "
     "Latin1_General_CI_AI WHERE (e.IdArticulo1 = 'A1') OR (e.IdArticulo2 = 'A1') LIMIT 50 ) AS A WHERE IDARTICULO <> "
     "'A1'",
     "A2|Cable|8|3;Á4|Tuerca|NULL|2", nullptr, nullptr},
    {"SELECT IdDeposito,Descripcion FROM V_TA_DEPOSITO order by iddeposito",
     "SELECT IdDeposito,Descripcion FROM V_TA_DEPOSITO order by iddeposito", "   1|Central;   2|Taller", nullptr,
     nullptr},
    {"select * from v_cptes_modelo_det where idcptemodelo = 3",
     "select * from v_cptes_modelo_det where idcptemodelo = 3", "3|A1|1;3|A2|2", nullptr, nullptr},
    {"select max(NroSolicitud) as NroSolicitud from solicitudcpra where substring(nrosolicitud,1,4) = '0001'",
     "select max(NroSolicitud) as NroSolicitud from solicitudcpra where substr(nrosolicitud,1,4) = '0001' COLLATE CI",
     "000100000007", nullptr, nullptr},
    // Purchase request: regional date texts assigned by position.
    {"INSERT INTO SOLICITUDCPRA (NROSOLICITUD,FECHACARGA,FECHACOMPROMETIDO,USUARIO,COMENTARIO,PROVEEDORSUG,UNEGOCIO, "
     "Modo) VALUES ('000100000008','14/12/2026 05:30:00','20/12/2026','admin','ver 01/01/27','','   1','1')",
     "INSERT INTO SOLICITUDCPRA (NROSOLICITUD,FECHACARGA,FECHACOMPROMETIDO,USUARIO,COMENTARIO,PROVEEDORSUG,UNEGOCIO, "
     "Modo) VALUES ('000100000008','2026-12-14 05:30:00','2026-12-20 00:00:00','admin','ver 01/01/27','','   1','1')",
     "",
     "SELECT FECHACARGA, FECHACOMPROMETIDO, COMENTARIO, Modo FROM SOLICITUDCPRA WHERE NROSOLICITUD = '000100000008'",
     "2026-12-14 05:30:00|2026-12-20 00:00:00|ver 01/01/27|1"},
    // Text mode of a voucher book: two statements on CR LF.
    {" UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 58 WHERE CODIGO = 'PE  ' AND TALONARIO =1\r\n INSERT INTO V_MV_CTROL_CPTE "
     "(TC,SUCURSAL,NUMERO,LETRA) VALUES ('PE  ','0001','00000058','X')\r\n",
     "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 58 WHERE CODIGO = 'PE  ' AND TALONARIO =1;\nINSERT INTO V_MV_CTROL_CPTE "
     "(TC,SUCURSAL,NUMERO,LETRA) VALUES ('PE  ','0001','00000058','X')",
     "", "SELECT X_ULTIMO_NRO, (SELECT count(*) FROM V_MV_CTROL_CPTE) FROM V_TA_CPTE WHERE CODIGO = 'PE'", "58|3"},
    // A book advance that never moves the book back: the counter compared as a number.
    {" UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 40 WHERE CODIGO = 'PE  ' AND TALONARIO=1 AND (X_ULTIMO_NRO IS NULL OR "
     "CAST(X_ULTIMO_NRO AS bigint) + 1 <= 40)",
     "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 40 WHERE CODIGO = 'PE  ' AND TALONARIO=1 AND (X_ULTIMO_NRO IS NULL OR "
     "CAST(X_ULTIMO_NRO AS INTEGER) + 1 <= 40)",
     "", "SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'", "57"},
    // Books issuing one of the letters asked for.
    {"SELECT CODIGO FROM V_TA_CPTE   WHERE CODIGO = 'OC'  AND (SISTEMA LIKE('%STO%') OR SISTEMA LIKE('%ont%'))  "
     "ORDER BY TALONARIO",
     "SELECT CODIGO FROM V_TA_CPTE WHERE CODIGO = 'OC' AND (SISTEMA LIKE('%STO%') OR SISTEMA LIKE('%ont%')) ORDER BY "
     "TALONARIO",
     "OC  ", nullptr, nullptr},
    // A script batch: BEGIN TRANSACTION, CRs between statements.
    {"BEGIN TRANSACTION \r\r\rDELETE V_CPTES_MODELO_CAB WHERE IdCpteModelo = 3\rDELETE V_CPTES_MODELO_DET WHERE "
     "IdCpteModelo = 3\rINSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo,Nombre,TCDefault) VALUES (3,'Mi "
     "canasta','@@@@')\r",
     "BEGIN TRANSACTION;\nDELETE FROM V_CPTES_MODELO_CAB WHERE IdCpteModelo = 3;\nDELETE FROM V_CPTES_MODELO_DET WHERE "
     "IdCpteModelo = 3;\nINSERT INTO V_CPTES_MODELO_CAB (IdCpteModelo,Nombre,TCDefault) VALUES (3,'Mi canasta','@@@@')",
     "", "SELECT (SELECT count(*) FROM V_CPTES_MODELO_CAB), (SELECT count(*) FROM V_CPTES_MODELO_DET)", "1|0"},
    // Forms the dialect must also handle.
    {"SELECT 'a' + 'b' AS AB, N'x' AS X", "SELECT 'a' || 'b' AS AB, 'x' AS X", "ab|x", nullptr, nullptr},
    {"SELECT Nombre + ' (' + IdTecnico + ')' AS T FROM V_TA_Tecnicos WHERE IdTecnico = 'T01'",
     "SELECT fm_plus(fm_plus(fm_plus(Nombre, ' ('), IdTecnico), ')') AS T FROM V_TA_Tecnicos WHERE IdTecnico = 'T01'",
     "Juan Pérez (T01 )", nullptr, nullptr},
    {"SELECT IMPORTE + 1, IMPORTE + IMPORTE, CUENTA + '-' + [DEBE-HABER] FROM MV_ASIENTOS WHERE [DEBE-HABER] = 'h'",
     "SELECT IMPORTE + 1, fm_plus(IMPORTE, IMPORTE), fm_plus(fm_plus(CUENTA, '-'), [DEBE-HABER]) FROM MV_ASIENTOS "
     "WHERE [DEBE-HABER] = 'h'",
     "101|200|1.3.01-H", nullptr, nullptr},
    {"SELECT LEN(TC), LEFT(IDCOMPROBANTE, 4), RIGHT(IDCOMPROBANTE, 1), CHARINDEX('x', IDCOMPROBANTE) FROM "
     "Fermiat.dbo.V_MV_CPTE WHERE TC = 'PE'",
     "SELECT len(TC), fm_left(IDCOMPROBANTE, 4), fm_right(IDCOMPROBANTE, 1), CHARINDEX('x', IDCOMPROBANTE) FROM "
     "V_MV_CPTE WHERE TC = 'PE'",
     "2|0001|X|13", nullptr, nullptr},
    {"SELECT CONVERT(varchar(10), FECHA, 103), CAST(X_ULTIMO_NRO AS varchar(10)), CONVERT(int, '12') FROM V_MV_CPTE, "
     "V_TA_CPTE WHERE TC = 'PE' AND CODIGO = 'PE' AND FECHA = CONVERT(datetime, '14/12/2026 09:00', 103)",
     "SELECT fm_datestyle(FECHA, 103), CAST(X_ULTIMO_NRO AS TEXT), CAST('12' AS INTEGER) FROM V_MV_CPTE, V_TA_CPTE "
     "WHERE TC = 'PE' AND CODIGO = 'PE' AND FECHA = fm_todate('14/12/2026 09:00', 103)",
     "14/12/2026|57|12", nullptr, nullptr},
    {"SELECT TOP 2 IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = 'OT' ORDER BY IDCOMPROBANTE DESC",
     "SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = 'OT' ORDER BY IDCOMPROBANTE DESC LIMIT 2",
     "000100000012X;000100000011X", nullptr, nullptr},
    {"SELECT Nombre FROM V_TA_Tecnicos WHERE Nombre = 'JUAN PEREZ' COLLATE Latin1_General_CI_AI",
     "SELECT Nombre FROM V_TA_Tecnicos WHERE Nombre = 'JUAN PEREZ' COLLATE Latin1_General_CI_AI", "Juan Pérez", nullptr,
     nullptr},
    {"SELECT count(*) FROM V_MV_CPTE WHERE TC IN ('OT', 'pe  ') AND EXISTS (SELECT * FROM V_MV_CpteInsumos i WHERE "
     "i.IDCOMPROBANTE = V_MV_CPTE.IDCOMPROBANTE)",
     "SELECT count(*) FROM V_MV_CPTE WHERE TC IN ('OT', 'pe  ') AND EXISTS (SELECT * FROM V_MV_CpteInsumos i WHERE "
     "i.IDCOMPROBANTE = V_MV_CPTE.IDCOMPROBANTE)",
     "2", nullptr, nullptr},
    // Access log: TOP with a hint and a trailing blank.
    {"Select TOP 1 * from Control_Acceso  with(nolock) ", "Select * from Control_Acceso LIMIT 1",
     "7|2026-12-14 05:00:00|NULL|NULL|NULL|NULL|NULL|NULL", nullptr, nullptr},
    // Server date: our getdate() in the stored form of dates.
    {"select  getDate() as fecha", "select getdate() as fecha", "~^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$", nullptr,
     nullptr},
    // The logged-in user's row, the account by its optional code.
    {"Select * from ta_usuarios  with(nolock)  where Nombre = 'jperez'",
     "Select * from ta_usuarios where Nombre = 'jperez'", "JPEREZ|x1|ZM714QK", nullptr, nullptr},
    {"SELECT * FROM MA_CUENTAS  with(nolock)  WHERE CodigoOpcional =  'caja'",
     "SELECT * FROM MA_CUENTAS WHERE CodigoOpcional = 'caja'", "1.1.01|CAJA|0", nullptr, nullptr},
    // Stock of one depot, in units and by kilogram.
    {"SELECT STOCK AS STOCK FROM STK_SALDOS_UNIDADES with(nolock) WHERE IDARTICULO = 'A1                       ' AND "
     "EQUIVALENCIA = 'UN  ' AND IDDEPOSITO = '   2'",
     "SELECT STOCK AS STOCK FROM STK_SALDOS_UNIDADES WHERE IDARTICULO = 'A1                       ' AND EQUIVALENCIA = "
     "'UN  ' AND IDDEPOSITO = '   2'",
     "4", nullptr, nullptr},
    {"SELECT CantidadUd AS STOCK FROM STK_STOCK_UDKG with(nolock) WHERE IDARTICULO = 'A1                       ' AND "
     "IDDEPOSITO = '   1'",
     "SELECT CantidadUd AS STOCK FROM STK_STOCK_UDKG WHERE IDARTICULO = 'A1                       ' AND IDDEPOSITO = "
     "'   1'",
     "6", nullptr, nullptr},
    // Next entry number against the cost-centre entries of the administration database.
    {"SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOSCCOSTO WITH(NOLOCK) WHERE MES_OPERATIVO = 12 AND "
     "TIPO_REG = 'ven' AND PERIODO = 2026 AND [NUMERO ASIENTO] = 91",
     "SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM admin.MV_ASIENTOSCCOSTO WHERE MES_OPERATIVO = 12 AND TIPO_REG = "
     "'ven' AND PERIODO = 2026 AND [NUMERO ASIENTO] = 91",
     "91", nullptr, nullptr},
    {"SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOSCCOSTO WITH(NOLOCK) WHERE MES_OPERATIVO = 12 "
     "AND TIPO_REG = 'VEN' AND PERIODO = 2026",
     "SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM admin.MV_ASIENTOSCCOSTO WHERE MES_OPERATIVO = 12 AND TIPO_REG "
     "= 'VEN' AND PERIODO = 2026",
     "93", nullptr, nullptr},
    // Report definitions: OR of two keys, a trailing blank.
    {"SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'OPG-X' OR NOMBRE = 'PG-X' ",
     "SELECT * FROM TA_REPORTES WHERE NOMBRE = 'OPG-X' OR NOMBRE = 'PG-X'", "pg-x |pg.rpt", nullptr, nullptr},
    // Voucher look-up lists.
    {"SELECT * FROM V_MV_CPTETERCEROS  with(nolock)  ORDER BY ID,IDCOMPROBANTE, IDCOMPLEMENTO",
     "SELECT * FROM V_MV_CPTETERCEROS ORDER BY ID,IDCOMPROBANTE, IDCOMPLEMENTO",
     "1|000100000009T|0|A;1|000100000009T|1|A;2|000100000002T|0|B", nullptr, nullptr},
    {" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, '' AS OBSERVACIONES FROM "
     "V_RemitosPendientes with(nolock) WHERE TC = 'RM  ' AND NOMBRE LIKE '%uno%'  AND FECHA >= '01/12/2026' ORDER BY "
     "IDCOMPROBANTE DESC",
     "SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, '' AS OBSERVACIONES FROM "
     "V_RemitosPendientes WHERE TC = 'RM  ' AND NOMBRE LIKE '%uno%' AND FECHA >= '2026-12-01 00:00:00' ORDER BY "
     "IDCOMPROBANTE DESC",
     "C001|0|Cliente Uno|1|RM  |000100000003R|4|2026-12-10 00:00:00|20.5|", nullptr, nullptr},
    {" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios FROM V_PR_PENDIENTES "
     "with(nolock)  WHERE TC = 'PR  'AND IDCOMPROBANTE LIKE '%5%'  and fecha >= '14/11/2026'  AND APROBADO = 1 ORDER BY "
     "IDCOMPROBANTE DESC",
     "SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios FROM V_PR_PENDIENTES "
     "WHERE TC = 'PR  ' AND IDCOMPROBANTE LIKE '%5%' and fecha >= '2026-11-14 00:00:00' AND APROBADO = 1 ORDER BY "
     "IDCOMPROBANTE DESC",
     "C001|0|Cliente Uno|1|PR  |000100000005P|1|2026-12-01 00:00:00|9|ok", nullptr, nullptr},
    // The script runner: a batch in its own transaction, then the commit or,
    // after a duplicate key, the rollback, each sent as a command of its own.
    {"BEGIN TRANSACTION \r\r\rINSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario) "
     "VALUES ('PC1','ADMIN','FRMMVFERMIAT','CONSUMOS','14/12/26 05:40','admin')\r",
     "BEGIN TRANSACTION;\nINSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario) VALUES "
     "('PC1','ADMIN','FRMMVFERMIAT','CONSUMOS','2026-12-14 05:40:00','admin')",
     "", "SELECT ID, Maquina, Ingreso FROM CONTROL_ACCESO WHERE Maquina = 'pc1'", "9|PC1|2026-12-14 05:40:00",
     "COMMIT TRANSACTION"},
    {"BEGIN TRANSACTION \r\r\rINSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   3','CAJA 3')\r"
     "INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   3 ','CAJA 3')\r",
     "BEGIN TRANSACTION;\nINSERT INTO admin.V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   3','CAJA 3');\nINSERT INTO "
     "admin.V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   3 ','CAJA 3')",
     "error: UNIQUE constraint failed: V_TA_Cajas.IDCAJAS", "SELECT count(*) FROM admin.V_TA_Cajas", "0",
     "ROLLBACK TRANSACTION"},
    {"SELECT @@TRANCOUNT", "SELECT @@TRANCOUNT", "", nullptr, nullptr},
};

// The table's literals hold UTF-8 bytes, so they must be decoded as such. The two bytes \xc3\xbf
// in the entry number case become the single character 255; read as Latin-1 they would become two
// characters, and the TIPO_REG comparison would look for another text.
QString str(const char* s) { return QString::fromUtf8(s); }

// Prints a C++ string literal (for reviewing the table when it changes).
void dump(const QString& s) {
    // Collects the escaped form, so that the printed line can be pasted into the table as a
    // literal that compiles back to the same text.
    QString out;
    // Goes character by character in a single pass. Escaping with successive replacements would
    // have to treat the backslash first, or it would double the backslashes just added for the
    // quotes.
    for (QChar c : s) {
        // A quote would end the literal and a backslash would start an escape, so both get a
        // backslash in front. CR and LF are turned into their two-character escapes in the
        // branches below, which keeps a batch such as "BEGIN TRANSACTION;\nDELETE ..." on one
        // printed line. Other characters, accents included, pass through as they are.
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    // The indent, the quotes and the closing comma follow the layout of the table. The text is
    // passed as an argument and not as the format, because the statements contain percent signs,
    // as in LIKE '%uno%'. The temporary byte array lives until the call has returned, so its data
    // pointer holds for the whole printf.
    std::printf("     \"%s\",\n", out.toUtf8().constData());
}

// Takes one case at a time through translation, execution, follow-up and check, and compares
// afterwards. For the exit stamp the text gets '2026-12-14 05:30:00' in place of '14/12/26 05:30',
// the run gives "" as an UPDATE has no rows, there is no follow-up, and the check query gives
// "7|2026-12-14 05:30:00;8|2026-12-13 18:00:00".
TEST(SqliteDialect, EveryStatementFormRewritesPreparesAndRuns) {
    // With this variable set, whatever its value, the test prints what the dialect gives now and
    // compares nothing. A passing run in that mode therefore says nothing about the table; the
    // printed lines have to be read before they are copied into it.
    const bool dumping = qEnvironmentVariableIsSet("FERMIAT_DIALECT_DUMP");
    // The list of date columns decides which literals are rewritten: '14/12/26' becomes an ISO
    // date beside FECHA or EGRESO, but '01/12/26' assigned to CONTROLADOPOR stays as typed. No
    // text columns are named here, so a LIKE runs without an added range. One dialect object
    // serves the whole loop, so what it makes of a statement must not depend on the statements
    // before it.
    Db::SqliteDialect dialect(DialectFixture::dateColumns());
    for (const StatementCase& c : kCases) {
        // The assertions below are the same lines for every case, so the statement is added to a
        // failure message to show which row of the table failed.
        SCOPED_TRACE(c.server);
        // Built anew in each round, because many cases write. The voucher book case moves
        // X_ULTIMO_NRO to 58, and the case right after it expects to find 57; with a shared
        // fixture it would fail, and the outcome of the table would depend on its order.
        DialectFixture db;
        const QString server = str(c.server);
        // The readable form, with the literals still in their places. It is compared as text and
        // is not what runs in this test.
        const QString adapted = dialect.adaptText(server);
        // Runs what adapt returns, a list of statements whose literals may have moved into
        // parameters, and not the text above. Both are checked because a right text does not prove
        // a right run, nor the other way round.
        const QString result = db.runAll(dialect.adapt(server));
        // Has to run on the same fixture, after the batch and before the check, since it ends the
        // transaction the batch opened. In the cash box case SQLite's default conflict handling
        // undoes just the failing INSERT, so the first row would still be counted if the check
        // came before the ROLLBACK. Without a follow-up the empty string stands for a quiet run.
        const QString then = c.then ? db.runAll(dialect.adapt(str(c.then))) : QString();
        // Queried directly and not through the dialect, so that a fault in the translation cannot
        // hide itself in the query that is meant to show it.
        const QString checked = c.check ? db.query(str(c.check)) : QString();
        // The dump is taken after the steps have run, so it shows real outcomes. The continue at
        // its end skips the expectations for this case.
        if (dumping) {
            // A line of dashes parts one case from the next. Below it come the adapted text, the
            // rows and, for cases with a check query, the rows of that query, in the order in
            // which the table lists those fields. The result of the follow-up command is not
            // printed.
            std::printf("---\n");
            dump(adapted);
            dump(result);
            if (c.check) dump(checked);
            continue;
        }
        // An exact match on purpose: a lost blank, a changed letter case in a name or a missing
        // COLLATE CI fails here even if the rows happen to come out the same.
        EXPECT_EQ(adapted, str(c.adapted));
        // Holds for cases without a follow-up too, because the string is then empty. For the
        // others an error text from COMMIT or ROLLBACK would show up here, for example if the
        // batch had left no transaction open.
        EXPECT_EQ(then, QString());
        // A result beginning "~" is a pattern (values that change from run to run).
        if (c.result[0] == '~')
            EXPECT_TRUE(QRegularExpression(str(c.result + 1)).match(result).hasMatch()) << qPrintable(result);
        else
            EXPECT_EQ(result, str(c.result));
        // A write returns no rows, so its effect shows here. For order 000100000011X the IF EXISTS
        // guard looks for a row without a reception date and finds none, so the check expects the
        // old 2026-12-01 still in place; a translation that dropped the guard would leave
        // 2026-12-14.
        if (c.check) {
            EXPECT_EQ(checked, str(c.checked));
        }
    }
}

// What AdaptaSQL hands back may be opened on the connection again (the
// record look-up does so): adapting it once more changes nothing, and it
// reads and writes what the original statement does.
TEST(SqliteDialect, AdaptedTextAdaptsToItself) {
    // Built with the same date columns as in the first test, since the second adaptation meets
    // dates that are already in ISO form beside those columns and has to leave '2026-12-14
    // 05:30:00' as it stands.
    Db::SqliteDialect dialect(DialectFixture::dateColumns());
    for (const StatementCase& c : kCases) {
        // The server form names the case even when the failure comes from the second adaptation,
        // so the row of the table can be found by its first field.
        SCOPED_TRACE(c.server);
        const QString adapted = dialect.adaptText(str(c.server));
        // Guards against rewriting what the dialect itself has put in. A literal already followed
        // by COLLATE CI must not get a second one, DELETE FROM must not gain another FROM, fm_plus
        // calls and LIMIT must pass through, and a batch joined by semicolons must split into the
        // same statements.
        EXPECT_EQ(dialect.adaptText(adapted), adapted);
        // The clock case has no fixed rows to compare with. The skip comes after the comparison of
        // the texts, so that half of the rule is still checked for it.
        if (c.result[0] == '~') continue;
        // The adapted form of a write must start from the same rows as the server form did in the
        // first test, or the expected results of the table would not apply.
        DialectFixture db;
        // Adapts the adapted text once more and runs that, then expects the rows of the original
        // statement. The comparison of texts above would also pass for a text that is stable but
        // means something else; this one would not. The expected error of the duplicate key case
        // has to come back too.
        EXPECT_EQ(db.runAll(dialect.adapt(adapted)), str(c.result));
        // The transaction was opened here by the BEGIN TRANSACTION in the adapted text, so a clean
        // follow-up also shows that the statement survived the round trip.
        if (c.then) {
            // An error text in place of the empty string means that the COMMIT or ROLLBACK did not
            // run quietly.
            EXPECT_EQ(db.runAll(dialect.adapt(str(c.then))), QString());
        }
        // Placed after the follow-up, as in the first test, so that it reads the data as committed
        // or rolled back.
        if (c.check) {
            // The same expected rows as for the server form: a write must change the same rows
            // with the same values when it is sent in its adapted form.
            EXPECT_EQ(db.query(str(c.check)), str(c.checked));
        }
    }
}

// The fixture's tables in database files: the company "demo" and admin.db,
// with FERMIAT_DATA pointing at them while the object lives.
class ArchivosDelFixture {
public:
    // The old value of the variable is taken in the initialiser, before the body replaces it. The
    // body then builds both database files, closes them, and as its last step points FERMIAT_DATA
    // at their folder, so whoever reads the variable finds finished files.
    ArchivosDelFixture() : previa_(qgetenv("FERMIAT_DATA")) {
        // Used just to build the files; the tests open them through connections of their own.
        sqlite3* db = nullptr;
        // SQLite creates the file if it is not there, so opening demo.db in the folder is enough
        // to start the company's database. Its tables go to the main schema, which is the one
        // searched first for a name without a prefix.
        sqlite3_open(QFile::encodeName(carpeta_.file(QStringLiteral("demo.db"))).constData(), &db);
        // Must come before the script below. Functions and collations belong to the connection
        // they are registered on and are not stored in the file, so this connection needs them for
        // itself if the schema is to use them.
        Db::registerSqliteExtension(db);
        const QByteArray sql = "ATTACH DATABASE '" + QFile::encodeName(carpeta_.file(QStringLiteral("admin.db"))) +
                               "' AS admin; PRAGMA main.synchronous = OFF; PRAGMA admin.synchronous = OFF; BEGIN;" +
                               DialectFixture::esquema().toUtf8() +
                               // What makes admin.db the suite's administration file (the company's
                               // tables of the same names come first for an unqualified name).
                               "CREATE TABLE admin.Control_Acceso (id integer); CREATE TABLE admin.TA_Usuarios "
                               "(Nombre varchar(50)); CREATE TABLE admin.MA_CUENTAS (Codigo varchar(30));"
                               "COMMIT;";
        // Stays null unless the script fails; SQLite then allocates the message and leaves it to
        // the caller to release.
        char* error = nullptr;
        // Execution stops at the first statement that fails, and the transaction is then not
        // committed. A non-fatal failure is recorded because the fatal assertions of GoogleTest
        // return from the function and cannot be used in a constructor; the connection is thus
        // still closed and the variable still set.
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << error;
        // The message comes from SQLite's own allocator and must go back to it. With null, the
        // case without an error, the call does nothing.
        sqlite3_free(error);
        // Closed before the variable names the folder, so that neither route finds this connection
        // still holding the files.
        sqlite3_close(db);
        // The variable belongs to the whole process, so an object of this class must exist before
        // a connection is opened that is to find these files. Nested objects would work as well,
        // since each puts back what it found.
        qputenv("FERMIAT_DATA", QFile::encodeName(carpeta_.path()));
    }
    // The body of a destructor runs before the members are destroyed, so the variable stops naming
    // the folder while carpeta_ still exists.
    ~ArchivosDelFixture() { qputenv("FERMIAT_DATA", previa_); }

private:
    // Declared first, so it is constructed before previa_ and destroyed after it. It has to live
    // as long as the object, because demo.db and admin.db lie in it.
    TempFolder carpeta_;
    // Kept as bytes, the form in which the environment is read and written, so that no conversion
    // can alter the value on its way back.
    QByteArray previa_;
};

// The outcome of a statement through the database class: its rows as
// "a|b;c|d" (Null as NULL, dates in ISO form), or "error N".
QString filasDe(Db::ConexionBD& c, const QString& sql) {
    // Filled by the call below when the statement gives rows. It may still be null or closed
    // afterwards, so it is tested before use.
    Db::RecordsetPtr rs;
    // A failure becomes part of the outcome and does not stop the test, because some statements
    // are expected to fail and both routes must then fail alike. The number of the first error is
    // used, so the wording of a message, which may depend on the route, stays out of the
    // comparison.
    if (!c.Ejecuta(sql, nullptr, &rs))
        return QStringLiteral("error %1").arg(c.Conexion().errors().Item(0).NativeError);
    // An INSERT or UPDATE ends here. The outcome is the same empty text that an open recordset
    // without rows gives, so it does not matter if one route hands back a closed recordset and the
    // other none at all.
    if (!rs || !rs->IsOpen()) return QString();
    QStringList filas;
    // Reads forward from the current record to the end. An empty recordset is at its end from the
    // start, so the loop does not run and the joined text is empty.
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList campos;
        // Fields are taken by position because names can repeat. The article lookup with prices
        // selects * and then IdLista again, and a look-up by name could not tell the two columns
        // apart.
        for (int i = 0; i < rs->FieldCount(); ++i) {
            // Null is tested first, since its text would be empty and look like an empty string. A
            // value that arrives as a date and time is written in ISO form with a T,
            // "2026-12-14T05:30:00", where the table has a blank; this text is therefore fit for
            // comparing the routes with each other but not with the table's expected rows.
            const QVariant v = rs->Fields(i);
            if (v.isNull())
                campos << QStringLiteral("NULL");
            else if (v.typeId() == QMetaType::QDateTime)
                campos << v.toDateTime().toString(Qt::ISODate);
            else
                campos << v.toString();
        }
        // Even a row of empty fields keeps its bars, so three empty fields give "||" and the
        // number of columns takes part in the comparison.
        filas << campos.join(u'|');
    }
    // Separators stand just between rows, with none at the end, as in the table's result texts.
    return filas.join(u';');
}

// Every statement form of the table through the database class, once on the
// embedded engine and once through the SQLite3 ODBC driver: the two routes
// give the same rows, the same errors and leave the same data.
TEST(SqliteDialect, EveryStatementFormGivesTheSameOutcomeOnBothRoutes) {
    // The route is a setting shared by the whole process. It is read before the loop changes it,
    // so that the last line can put it back for the tests that run later.
    const Db::RutaLocal previa = Db::rutaLocal();
    for (const StatementCase& c : kCases) {
        // A result that changes from run to run (the clock) cannot be compared.
        if (c.result[0] == '~') continue;
        // Covers both routes of the case, as the comparison at the end concerns the pair and not
        // one of them.
        SCOPED_TRACE(c.server);
        // Entry 0 collects the outcomes of the embedded engine and entry 1 those of the ODBC
        // driver. The lists are new for each case, so nothing carries over from the one before.
        QStringList porRuta[2];
        for (int r = 0; r < 2; ++r) {
            // Set before the connection is made, as the route has to be known when it opens. Both
            // rounds are otherwise the same code, so a difference in the outcome comes from the
            // route.
            Db::setRutaLocal(r == 0 ? Db::RutaLocal::Embebida : Db::RutaLocal::ControladorSqlite);
            // New files for each route, so that the second starts from the same rows as the first
            // and does not meet the first one's writes. The object is declared before the
            // connection and so destroyed after it: the files and the variable are still there
            // while the connection goes away.
            ArchivosDelFixture archivos;
            Db::ConexionBD con;
            con.setServidor(QStringLiteral("local"));
            // Has to match the name of demo.db, the file made above in the data folder, without
            // its extension.
            con.setBaseDatos(QStringLiteral("demo"));
            con.Conecta(false);
            // A fatal assertion, because the statements below would have no open connection to run
            // on; the message carries the connection's own error text.
            ASSERT_TRUE(con.EstaConectada()) << con.ErrorConexion().toStdString();
            // The server form goes in untouched, with no call to the dialect here, so the
            // translation that the database class does for itself is part of what is compared. An
            // error is appended as an outcome like any other.
            porRuta[r] << filasDe(con, str(c.server));
            // Sent on the same connection as the batch, since a COMMIT or ROLLBACK acts on the
            // transaction of its own connection.
            if (c.then) porRuta[r] << filasDe(con, str(c.then));
            // Comes last, so that it shows the data each route leaves behind after the commit or
            // rollback.
            if (c.check) porRuta[r] << filasDe(con, str(c.check));
        }
        // Each list holds one to three entries, depending on the fields the case has, and both
        // have the same number. For the exit stamp that is an empty outcome for the UPDATE
        // followed by the two rows of CONTROL_ACCESO. The expected rows of the table play no part
        // here; the first two tests hold the dialect to them.
        EXPECT_EQ(porRuta[0], porRuta[1]);
    }
    // Puts back the route found at the start, so that tests run after this one in the same process
    // do not stay on the ODBC driver, which the last round selected.
    Db::setRutaLocal(previa);
}

}  // namespace
