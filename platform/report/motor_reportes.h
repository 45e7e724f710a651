#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace Db {
class ConexionBD;
}
namespace Reportes {
class VistaPrevia;
}

// One call of the engine as a recorder sees it (tests): a report with what
// it would print and where, or the end of a job.
struct LlamadaMotor {
    QString operacion;          // "ImprimeReporte" or "FinImpresion"
    QString archivo;            // as the caller named it
    QStringList orden;          // the sort list
    QString seleccion;          // the selection formula
    QStringList formulas;       // the five formulas of the call, as passed
    QStringList subinformes;    // the three sub-report names, as passed
    QStringList formulasMotor;  // the engine's header formula list at the call
    int destino = 0;
    QString nombreImpresora, dispositivoImpresora, puertoImpresora;
    int valor = 0;              // the value of FinImpresion
};

// The report engine: prints, previews or mails the report files (".rpt",
// layouts of our own format: report_format.md) that the printing routines
// name. The caller sets the destination, the printer and the header formulas,
// then calls ImprimeReporte once per report and FinImpresion at the end of
// the job. A failing call raises AppError into its caller; nothing fails
// silently.
//
// The engine reads through the program's open connection (setConexion) with
// read-only statements. The connection text a caller hands to ImprimeReporte
// is accepted and ignored: it is never stored, shown or logged. Report files
// are only read; output goes to files of the engine's own folders (spool and
// outbox), never to a path a caller gives.
class MotorReportes {
public:
    // Destinations of a report. 0 is also what callers pass when nothing is
    // configured: the screen when there is a display, else the spool folder.
    static constexpr int DestinoPantalla = 0;
    static constexpr int DestinoImpresora = 1;
    static constexpr int DestinoCorreo = 2;

    MotorReportes();
    ~MotorReportes();
    MotorReportes(const MotorReportes&) = delete;
    MotorReportes& operator=(const MotorReportes&) = delete;

    // The connection the reports read through.
    void setConexion(Db::ConexionBD* conexion) { conexion_ = conexion; }

    // The folder of the report files; a bare layout name is looked for there.
    QString CarpetaReportes() const { return carpetaReportes_; }
    void setCarpetaReportes(const QString& carpeta);

    // Where the next report goes.
    int Destino() const { return destino_; }
    void setDestino(int destino);

    // The printer queue (name and device name are the same thing on this
    // system: the device is used when no name is set) and its port, which a
    // queue already knows and is kept only as set.
    QString NombreImpresora() const { return nombreImpresora_; }
    void setNombreImpresora(const QString& nombre);
    QString DispositivoImpresora() const { return dispositivoImpresora_; }
    void setDispositivoImpresora(const QString& dispositivo);
    QString PuertoImpresora() const { return puertoImpresora_; }
    void setPuertoImpresora(const QString& puerto);

    // The header formulas of the next reports ("Name = 'value'"); returns
    // how many entries the list holds.
    QStringList Formulas() const { return formulas_; }
    int setFormulas(const QStringList& formulas);

    // Whether a preview offers printing (true unless a caller clears it).
    bool OpcionImpresion() const { return opcionImpresion_; }
    void setOpcionImpresion(bool opcion);

    // Prints one report on the destination set: the layout file (a path, or
    // a name in the report folder, ".rpt" added when missing), the sort list,
    // the selection, the connection text (ignored), up to five formulas and
    // the sub-reports to print (empty = none).
    void ImprimeReporte(const QString& archivo, const QStringList& camposOrden, const QString& seleccion,
                        const QString& cadenaConexion, const QString& formula1 = QString(),
                        const QString& formula2 = QString(), const QString& formula3 = QString(),
                        const QString& formula4 = QString(), const QString& formula5 = QString(),
                        const QString& subinforme1 = QString(), const QString& subinforme2 = QString(),
                        const QString& subinforme3 = QString());

    // Ends the print job. Open previews stay open.
    void FinImpresion(int valor);

    // The file a report name stands for: a path written for another system
    // ("C:\Reportes\X.rpt") is looked for by its file name in the report
    // folder, a bare name there too, ".rpt" is added when missing, and a name
    // that differs from a file of its folder only in case finds that file.
    // Raises AppError 5 for an empty name.
    QString RutaInforme(const QString& archivo) const;

    // A test seam: while a recorder is set, every report call and the end of
    // every job are handed to it instead of being printed.
    using Grabador = std::function<void(const LlamadaMotor&)>;
    void setGrabador(Grabador grabador) { grabador_ = std::move(grabador); }
    // A test seam: previews open as on a screen even on a platform without a
    // display (offscreen), instead of going to the spool folder.
    void setVistasSinPantalla(bool si) { vistasSinPantalla_ = si; }

    // What the last report produced: the PDF file (spool or outbox) or the
    // printer queue; empty before the first report.
    QString UltimaSalida() const { return ultimaSalida_; }
    // The previews still open (a closed one deletes itself and is forgotten).
    QList<Reportes::VistaPrevia*> VistasAbiertas() const;

    // The engine's folders: FERMIAT_SPOOL / FERMIAT_OUTBOX when set, else
    // "informes/" and "correo/" in the user's private temporary folder.
    static QString CarpetaSpool();
    static QString CarpetaCorreo();
    // Whether reports can be shown on a screen (not on the offscreen or
    // minimal platforms).
    static bool HayPantalla();

private:
    void traza(const QString& operacion, const QList<QPair<QString, QString>>& datos) const;

    Db::ConexionBD* conexion_ = nullptr;
    QString carpetaReportes_;
    int destino_ = DestinoPantalla;
    QString nombreImpresora_, dispositivoImpresora_, puertoImpresora_;
    QStringList formulas_;
    bool opcionImpresion_ = true;
    QString ultimaSalida_;
    QList<QPointer<Reportes::VistaPrevia>> vistas_;
    Grabador grabador_;
    bool vistasSinPantalla_ = false;
};

// The process's report engine, created on first use.
MotorReportes& gMotorReportes();
// Releases it at the end of a run; a later use creates a new one.
void LiberaMotorReportes();
