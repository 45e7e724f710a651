/*
 * Previews the accounting entries a voucher produced, one report for each entry.
 * ImprimeAsientosComprobante splits the voucher id, queries the distinct entries of that date and
 * calls ast::ImprimeAsiento for each row. That function turns the keys into a selection formula,
 * picks the layout and runs the shared report engine. Neither catches errors, so a failed print
 * ends the loop and the remaining entries are not shown.
 */
#include "common/globals.h"
#include "common/numeros.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/report/motor_reportes.h"
#include "printing/impresion.h"
#include "printing/impresion_interna.h"

namespace ModGlobal {

using namespace Impresion;

void ImprimeAsientosComprobante(const QString& TC, const QString& IdComprobante, const QString& Fecha,
                                bool ConCentroDeCosto) {
    // The id is cut by position: "000100001234A" gives branch "0001", number "00001234" and letter
    // "A". A shorter id raises nothing; the missing parts come out short or empty and go into the
    // query like that.
    const QString sucursal = IdComprobante.mid(0, 4);
    const QString numero = IdComprobante.mid(4, 8);
    const QString letra = IdComprobante.mid(12, 1);
    Db::ConexionBD& db = gConexion();
    Db::RecordsetPtr rs;
    // The grouping leaves one row for each combination of entry number, month and period. Without
    // it an entry stored in several rows would be previewed once for each of them.
    db.AbreRecordset(QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM "
                                    "@ADMIN_MV_ASIENTOS with(nolock) WHERE TC=") +
                         L(TC) + QStringLiteral(" AND SUCURSAL=") + L(sucursal) + QStringLiteral(" AND NUMERO=") + L(numero) +
                         QStringLiteral(" AND LETRA=") + L(letra) + QStringLiteral(" AND FECHA=") + L(Fecha) +
                         QStringLiteral(" GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO"),
                     rs);
    // The recordset is closed whatever happens to the prints.
    struct Cierra {
        Db::ConexionBD& db;
        Db::RecordsetPtr& rs;
        // Runs on a normal end and also when ImprimeAsiento throws. The object is declared after
        // the recordset pointer, so it is destroyed first and its reference is still valid here.
        ~Cierra() {
            if (rs) db.CierraRecordset(rs);
        }
    } cierra{db, rs};
    for (; !rs->Eof(); rs->MoveNext())
        ast::ImprimeAsiento(TC, sucursal, numero, letra,
                            Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("MES_OPERATIVO"))),
                            Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("NUMERO ASIENTO"))),
                            Utilidades::ValorCampo(rs->Fields(QStringLiteral("PERIODO"))), ConCentroDeCosto, true, false);
}

}  // namespace ModGlobal

namespace ast {

void ImprimeAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                    const QString& MesOperativo, const QString& NumeroAsiento, const QVariant& Periodo,
                    bool ConCentroDeCosto, bool EnPantalla, bool Formato80mm) {
    using ModGlobal::Impresion::L;
    const QString comprobante = QStringLiteral("{MV_ASIENTOS.TC} = ") + L(TC.trimmed()) +
                                QStringLiteral(" AND {MV_ASIENTOS.SUCURSAL} = ") + L(Sucursal.trimmed()) +
                                QStringLiteral(" AND {MV_ASIENTOS.NUMERO} = ") + L(Numero.trimmed()) +
                                QStringLiteral(" AND {MV_ASIENTOS.LETRA} = ") + L(Letra.trimmed());
    // The entry is picked by its month and number in any period: without them
    // a voucher's other entries would print in it.
    const QString asiento = QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = ") + MesOperativo +
                            QStringLiteral(" AND {MV_ASIENTOS.NUMERO ASIENTO} = ") + NumeroAsiento.trimmed();
    const QString periodo = Utilidades::ValorCampoTexto(Periodo);
    QString seleccion = comprobante + asiento;
    // The period narrows the selection only when it has a numeric value other than zero. Period 7,
    // month 3 and entry 15 give "{MV_ASIENTOS.PERIODO} = '7' AND", then the voucher's keys, then
    // month 3 and number 15; with period 0 the formula starts at the voucher's type.
    if (Numeros::Val(periodo) != 0) seleccion = QStringLiteral("{MV_ASIENTOS.PERIODO} = ") + L(periodo) + QStringLiteral(" AND ") + seleccion;

    MotorReportes& motor = gMotorReportes();
    motor.setDestino(EnPantalla ? MotorReportes::DestinoPantalla : MotorReportes::DestinoImpresora);
    motor.setOpcionImpresion(true);
    QString diseno;
    QString subinforme;
    // The cost-centre layout wins over the 80 mm one when both are asked for, and it alone brings
    // a sub-report.
    if (ConCentroDeCosto) {
        diseno = QStringLiteral("AsientoCCosto");
        subinforme = QStringLiteral("AsientoSueldosCC");
    } else {
        diseno = Formato80mm ? QStringLiteral("Asientos_80mm") : QStringLiteral("Asientos");
    }
    // The arguments go by position: sort fields, selection and connection, then five formulas and
    // three sub-reports. The empty texts hold the places of the unused ones, so that subinforme
    // lands in the first sub-report.
    motor.ImprimeReporte(diseno, {QString()}, seleccion, gCadenaODBC,
                         QStringLiteral("EMPRESA = '") + ModGlobal::Cfg(QStringLiteral("NOMBRE")) + QStringLiteral("'"),
                         QStringLiteral("ENQUEMONEDA = '1'"), QString(), QString(), QString(), subinforme, QString(), QString());
    motor.FinImpresion(10);
}

}  // namespace ast
