#pragma once

#include <QString>

// The one place where the voucher class reads the settings: the value of a
// key of the settings table as the settings reader returns it (a missing key
// reads as one blank), and the lumber-yard flag of the start-up settings.
namespace ConfiguracionCptes {
QString Lee(const QString& clave);
bool Maderera();
}  // namespace ConfiguracionCptes
