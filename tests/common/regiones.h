#pragma once

#include <string>

#include "common/regional.h"

// The two regions every table of number cases runs under.
struct Region {
    const char* nombre;
    Regional::Ajustes ajustes;
};

inline const Region kRegionPunto{"punto", Regional::Ajustes::PuntoDecimal()};
inline const Region kRegionComa{"coma", Regional::Ajustes::ComaDecimal()};

// Writes a number pattern given with "." decimals and "," thousands in the
// region's separators ("1,234.5" becomes "1.234,5" under a comma region).
inline QString enRegion(const Region& r, const char* patron) {
    QString t;
    for (const char* p = patron; *p; ++p) {
        if (*p == '.')
            t += r.ajustes.separadorDecimal;
        else if (*p == ',')
            t += r.ajustes.separadorMiles;
        else
            t += QLatin1Char(*p);
    }
    return t;
}
