#include "common/barra_estado.h"

#include <QCoreApplication>
#include <QVersionNumber>

#include "common/globals.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/db/conexion_bd.h"
#include "platform/steps.h"
#include "platform/ui/status_bar.h"

namespace ModGlobal {

namespace {

// The description of the cash box gIdCaja. Boxes are stored under their
// number fitted to four characters ("   1"), while the parameter line gives
// the bare number: the bare number is tried first, then the fitted key, so a
// stored box is found either way and is not added a second time.
QString DescripcionCaja(Db::ConexionBD& conexion, const QString& tabla) {
    const auto busca = [&](const QString& clave) {
        return conexion.BuscaValor(tabla, clave, QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8)
            .toString();
    };
    QString descripcion = busca(gIdCaja);
    if (descripcion.trimmed().isEmpty()) {
        const QString ajustada = Utilidades::FormateaCodigo(gIdCaja.trimmed(), 4);
        if (ajustada != gIdCaja) descripcion = busca(ajustada);
    }
    return descripcion;
}

}  // namespace

QString TextoVersion() {
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("V.%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

void ActualizaBarraEstado(Ui::StatusBar* barra, const QString& mensaje) {
    if (!barra) return;
    auto panel = [barra](const char* clave) { return barra->Panels().Item(QString::fromLatin1(clave)); };
    bool yaLleno = false;
    QString descripcion;
    Steps::runSkipping({
        [&] { panel("MENSAJE").setText(mensaje); },
        // The fixed panels are filled once per window.
        [&] { yaLleno = !panel("SERVER").Text().isEmpty(); },
    });
    if (yaLleno) return;

    Db::ConexionBD& conexion = gConexion();
    Steps::runSkipping({
        [&] { panel("SERVER").setText(QStringLiteral("Srv: ") + conexion.Servidor()); },
        [&] { panel("USUARIO").setText(QStringLiteral("Uid: ") + conexion.Usuario()); },
        [&] { panel("BASEDEDATOS").setText(QStringLiteral("Db: ") + conexion.BaseDatos()); },
        [&] {
            if (gIdCaja.isEmpty()) gIdCaja = QStringLiteral("1");
        },
        [&] { descripcion = DescripcionCaja(conexion, QStringLiteral("@Admin_V_TA_Cajas")); },
        // A cash box seen for the first time is added to the administration
        // database. The box number comes from the parameter line, so it goes
        // into the statement as a literal.
        [&] {
            if (!descripcion.trimmed().isEmpty()) return;
            conexion.Ejecuta(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(") +
                             LiteralTexto(Utilidades::FormateaCodigo(gIdCaja.trimmed(), 4)) + QStringLiteral(",") +
                             LiteralTexto(QString(QStringLiteral("CAJA ") + gIdCaja)) + QStringLiteral(")"));
        },
        [&] {
            panel("CAJA").setText(gIdCaja + QStringLiteral(" ") +
                                  DescripcionCaja(conexion, QStringLiteral("V_TA_Cajas")));
        },
        [&] { panel("VERSION").setText(TextoVersion()); },
        [&] { panel("SERVER").setToolTipText(panel("SERVER").Text()); },
        [&] { panel("USUARIO").setToolTipText(panel("USUARIO").Text()); },
        [&] { panel("BASEDEDATOS").setToolTipText(panel("BASEDEDATOS").Text()); },
        [&] { panel("CAJA").setToolTipText(panel("CAJA").Text()); },
    });
}

}  // namespace ModGlobal
