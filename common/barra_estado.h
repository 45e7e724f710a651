#pragma once

#include <QString>

namespace Ui {
class StatusBar;
}

namespace ModGlobal {

// The standard status-bar panels, by key: "MENSAJE" gets the message on every
// call; the first call for a window also fills "SERVER", "USUARIO",
// "BASEDEDATOS" and "CAJA" from the main connection and the cash box, and
// "VERSION". A cash box the administration database lacks is added to it as
// "CAJA " and its number. A panel, table or value that is missing leaves its
// item as it was; nothing is reported.
void ActualizaBarraEstado(Ui::StatusBar* barra, const QString& mensaje);

// The program's version as the status bar shows it: "V." major.minor.revision.
QString TextoVersion();

}  // namespace ModGlobal
