#pragma once

#include <QString>

// The report engine: prints and previews the report files (".rpt") that the
// printing routines name. So far it holds what the start-up and the callers
// set on it before a report runs; the printing itself comes with the
// printing routines.
class MotorReportes {
public:
    // Destinations of a report.
    static constexpr int DestinoPantalla = 0;  // preview on screen
    static constexpr int DestinoImpresora = 1;

    // The folder of the report files.
    QString CarpetaReportes() const { return carpetaReportes_; }
    void setCarpetaReportes(const QString& carpeta) { carpetaReportes_ = carpeta; }

    // Where the next report goes (DestinoPantalla or DestinoImpresora).
    int Destino() const { return destino_; }
    void setDestino(int destino) { destino_ = destino; }

private:
    QString carpetaReportes_;
    int destino_ = DestinoPantalla;
};

// The process's report engine, created on first use.
MotorReportes& gMotorReportes();
// Releases it at the end of a run; a later use creates a new one.
void LiberaMotorReportes();
