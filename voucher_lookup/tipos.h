#pragma once

#include <QString>
#include <initializer_list>

// Voucher types and list codes are compared without regard to case (blanks count).
namespace ConsultaComprobantes {

inline bool EsTipo(const QString& tipo, const char* codigo) {
    return tipo.compare(QLatin1String(codigo), Qt::CaseInsensitive) == 0;
}

inline bool EsTipoDe(const QString& tipo, std::initializer_list<const char*> codigos) {
    for (const char* c : codigos)
        if (EsTipo(tipo, c)) return true;
    return false;
}

}  // namespace ConsultaComprobantes
