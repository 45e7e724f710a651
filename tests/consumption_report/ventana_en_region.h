#pragma once

#include <QLocale>
#include <memory>

#include "common/regiones.h"
#include "ventana_fixture.h"

// The report window on a desktop set to a locale: the program reads that
// desktop's numbers and dates, and the C library and the toolkit run under it,
// for the whole test.
class VentanaEnRegionTest : public VentanaTest {
protected:
    void enRegion(const char* nombre, const char* localeC, const char* localeQt) {
        escritorio_ = Region{nombre, Regional::DeLocale(QLocale(QString::fromLatin1(localeQt))), localeC, localeQt};
        proceso_ = std::make_unique<ProcesoEnRegion>(escritorio_);
    }
    void TearDown() override {
        VentanaTest::TearDown();
        proceso_.reset();
    }

    Region escritorio_;
    std::unique_ptr<ProcesoEnRegion> proceso_;
};

// The two desktops a window's keys are tried on: a decimal point and a
// decimal comma one.
struct Escritorio {
    const char* nombre;
    const char* localeC;
    const char* localeQt;
};

inline constexpr Escritorio kEscritorios[] = {{"C", "C.UTF-8", "C"}, {"es_AR", "es_AR.UTF-8", "es_AR"}};

// The report window on each of those desktops, one run of a test each.
class VentanaEnEscritorioTest : public VentanaEnRegionTest, public ::testing::WithParamInterface<Escritorio> {
protected:
    void SetUp() override {
        VentanaEnRegionTest::SetUp();
        enRegion(GetParam().nombre, GetParam().localeC, GetParam().localeQt);
    }
};
