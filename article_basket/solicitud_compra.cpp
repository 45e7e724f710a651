// A purchase request made from the basket: a header with its own number
// (branch, next number of the branch, letter "X") and one row per basket line
// with an article and a quantity above zero.

#include <QDateTime>
#include <limits>

#include "article_basket/borrador_lineas.h"
#include "article_lookup/frm_cons_articulos.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/script_runner.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "numbering/ast.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"

using namespace BorradorLineas;

namespace {

// A header refused this many times gives up.
constexpr int kIntentos = 6;

QString literal(const QString& texto) { return ModGlobal::LiteralTexto(texto); }

// The date and time as the server reads them back for a datetime column.
QString textoFecha(const QDateTime& fecha) { return fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

// A line's quantity: the number its text holds (a text that is no number
// counts as none, so the line is left out).
Moneda cantidadLinea(const QString& texto, QString& literalCantidad) {
    try {
        literalCantidad = Db::ConexionBD::FormateaLiteral(texto, QStringLiteral("@"));
    } catch (const AppError&) {
        literalCantidad.clear();
        return Moneda();
    }
    return Moneda::DesdeDouble(Numeros::Val(literalCantidad));
}

}  // namespace

void FrmConsArticulos::AsignaNroComprobanteSC(QString& Sucursal, QString& Numero, QString& Letra) {
    QString sucursal, numero, letras, hasta = QStringLiteral("99999999");
    bool modifica = false;
    for (const char* tc : {"FC", "RM", "CC"}) {
        ast::Obtener_Nro_Comprobante_Contable(QString::fromLatin1(tc), sucursal, numero, letras, modifica, QString(),
                                              gUnidadNegocio, hasta);
        if (!sucursal.isEmpty()) break;
    }
    if (sucursal.isEmpty()) sucursal = QStringLiteral("0001");
    // The request numbers compare their first four characters: a branch
    // given as a shorter number ("1" of a type without books) is zero-filled.
    bool esNumero = false;
    const int valor = sucursal.trimmed().toInt(&esNumero);
    if (esNumero && sucursal.trimmed().size() < 4 && valor >= 0)
        sucursal = QStringLiteral("%1").arg(valor, 4, 10, QLatin1Char('0'));

    Db::RecordsetPtr rs;
    gConexion().AbreRecordset(
        QStringLiteral("select max(NroSolicitud) as NroSolicitud from solicitudcpra where substring(nrosolicitud,1,4) = ") +
            literal(sucursal),
        rs);
    int siguiente = 1;
    if (!rs->Eof()) {
        const QVariant mayor = rs->Fields(QStringLiteral("NroSolicitud"));
        if (!mayor.isNull()) siguiente = int(Numeros::Val(mayor.toString().mid(4, 8))) + 1;
    }
    gConexion().CierraRecordset(rs);
    if (siguiente > std::numeric_limits<qint16>::max())
        throw AppError(6, QStringLiteral("Se agotó la numeración de las solicitudes de compra de la sucursal ") +
                              sucursal);
    Sucursal = sucursal;
    Numero = QStringLiteral("%1").arg(siguiente, 8, 10, QLatin1Char('0'));
    Letra = QStringLiteral("X");
}

void FrmConsArticulos::CmdSolicitudCpra_Click() {
    const QString fechaCarga = textoFecha(ModGlobal::ObtieneFechaServidor());
    const QString fechaComprometido = textoFecha(ModGlobal::ObtieneFechaServidor());
    const QString notas = Campo(QStringLiteral("detalle"))->text().trimmed();
    const QString usuario = gUsuarioLogeado;
    const QString unidad = gUnidadNegocio;
    Db::ConexionBD& conexion = gConexion();

    QString nro;
    bool grabada = false;
    const bool completo = Steps::run(
        {[&] {
            // The number is not reserved: a header another workstation stored
            // first under the same number is tried again with a fresh one.
            for (int fallas = 0; fallas < kIntentos;) {
                QString sucursal, numero, letra;
                AsignaNroComprobanteSC(sucursal, numero, letra);
                nro = sucursal + numero + letra;
                conexion.Ejecuta(QStringLiteral("INSERT INTO SOLICITUDCPRA (NROSOLICITUD,FECHACARGA,FECHACOMPROMETIDO,"
                                                "USUARIO,COMENTARIO,PROVEEDORSUG,UNEGOCIO, Modo) VALUES (") +
                                 QStringList{literal(nro), literal(fechaCarga), literal(fechaComprometido),
                                             literal(usuario), literal(notas), literal(QString()), literal(unidad),
                                             literal(QStringLiteral("Desde Ventas"))}
                                     .join(u',') +
                                 u')');
                const Db::Errors& errores = conexion.Conexion().errors();
                if (errores.Count() == 0) {
                    grabada = true;
                    return;
                }
                if (++fallas == kIntentos) Ui::MsgBox(errores.Item(0).Description, Ui::vbOKOnly, QString());
            }
        }},
        Utilidades::ReportaCon(QStringLiteral("CmdSolicitudCpra_Click")));
    if (!completo || !grabada) return;

    Ui::FlexGrid& g = *MSFlexGrid2;
    const QString cliente = Db::ConexionBD::FormateaLiteral(QString(), QStringLiteral("'"));
    const QString precio = Db::ConexionBD::FormateaLiteral(QStringLiteral("0"), QStringLiteral("@"));
    bool conLineas = false;
    for (int r = 1; r < g.Rows(); ++r) {
        const QString codigo = g.TextMatrix(r, ColArticulo);
        const QString codigo25 = Utilidades::FormateaCodigo(codigo, 25);
        QString cantidad;
        if (codigo.isEmpty() || codigo25.trimmed().isEmpty()) continue;
        if (cantidadLinea(g.TextMatrix(r, ColCantidad), cantidad) <= Moneda()) continue;
        const QString sql =
            QStringLiteral("INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, IDARTICULO, DESCRIPCION,UNIMED, CANTIDAD, "
                           "ESTADO,USUARIO,SECUENCIA, CLIENTE, OT, PRECIO) VALUES (") +
            literal(nro) + u',' + literal(codigo25) + u',' + literal(g.TextMatrix(r, ColDescripcion)) + u',' +
            literal(Utilidades::FormateaCodigo(g.TextMatrix(r, ColUnidad), 4)) + u',' + cantidad + QStringLiteral(",1,") +
            literal(usuario) + u',' + QString::number(r) + u',' + cliente + u',' + cliente + u',' + precio + u')';
        try {
            conexion.Conexion().Execute(sql);
        } catch (const AppError& e) {
            // The header and the lines before stay stored: the user is told
            // which request is incomplete and from which line on.
            Ui::MsgBox(QStringLiteral("La Solicitud de Compra nro: ") + nro +
                           QStringLiteral(" quedó incompleta: no se pudo grabar la línea ") + QString::number(r) +
                           QStringLiteral(".\r\n") + e.description(),
                       Ui::vbCritical, QStringLiteral("Aviso al Operador!"));
            return;
        }
        conLineas = true;
    }
    if (!conLineas) return;
    Ui::MsgBox(QStringLiteral("Se ha generado la Solicitud de Compra nro: ") + nro +
                   QStringLiteral("\r\n-Puede realizar el seguimiento de su estado desde la opcion Solicitud de Compra!"),
               Ui::vbOKOnly, QString());
}
