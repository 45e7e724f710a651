#pragma once

#include <QLocale>
#include <clocale>
#include <string>

#include "common/regional.h"

// The two regions every table of number cases runs under, with the locales a
// desktop set to each gives the C library and Qt.
struct Region {
    const char* nombre;
    Regional::Ajustes ajustes;
    const char* localeC = "C.UTF-8";
    const char* localeQt = "en_US";
};

inline const Region kRegionPunto{"punto", Regional::Ajustes::PuntoDecimal(), "C.UTF-8", "en_US"};
inline const Region kRegionComa{"coma", Regional::Ajustes::ComaDecimal(), "es_AR.UTF-8", "es_AR"};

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

// The whole process as a desktop of the region runs the program, for the
// lifetime of the object: the regional settings pinned, Qt's default locale
// the region's, and the C library in the region's locale as the toolkit
// leaves it when the application starts; then, as the program does right
// after, the C library's numbers go back to neutral. A machine without the
// region's C locale (scripts/install-deps generates it) keeps "C.UTF-8":
// the settings and Qt still follow the region.
class ProcesoEnRegion {
public:
    explicit ProcesoEnRegion(const Region& r) : fijacion_(r.ajustes), qtAnterior_(QLocale()) {
        if (const char* actual = std::setlocale(LC_ALL, nullptr)) cAnterior_ = actual;
        QLocale::setDefault(QLocale(QString::fromLatin1(r.localeQt)));
        localeCDeLaRegion_ = std::setlocale(LC_ALL, r.localeC) != nullptr;
        if (!localeCDeLaRegion_) std::setlocale(LC_ALL, "C.UTF-8");
        Regional::NumerosNeutrosEnBibliotecaC();
    }
    ~ProcesoEnRegion() {
        std::setlocale(LC_ALL, cAnterior_.c_str());
        QLocale::setDefault(qtAnterior_);
    }
    ProcesoEnRegion(const ProcesoEnRegion&) = delete;
    ProcesoEnRegion& operator=(const ProcesoEnRegion&) = delete;

    // Whether the C library runs in the region's own locale on this machine.
    bool localeCDeLaRegion() const { return localeCDeLaRegion_; }

private:
    Regional::Fijacion fijacion_;
    QLocale qtAnterior_;
    std::string cAnterior_ = "C";
    bool localeCDeLaRegion_ = false;
};
