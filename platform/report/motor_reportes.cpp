/*
 * Runs the program's reports through one shared engine. Callers set the folder, destination,
 * printer and formulas first; ImprimeReporte then finds the layout, composes the document with the
 * open connection and sends it to a preview, a printer or a PDF for mailing. The settings stay in
 * force from one call to the next until replaced. A recorder, when present, receives the calls to
 * ImprimeReporte and FinImpresion, and the former then composes nothing. Settings and calls also
 * go to an optional trace file.
 */
#include "platform/report/motor_reportes.h"

#include "platform/equipo/datos_equipo.h"
#include "platform/error.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_render.h"
#include "platform/report/report_selection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cstdio>
#include <memory>

namespace {
std::unique_ptr<MotorReportes>& motor() {
    static std::unique_ptr<MotorReportes> instancia;
    return instancia;
}

QString carpetaPropia(const char* variable, const QString& nombre) {
    // The environment variable wins over the temporary folder. The closing slash is needed because
    // archivoNuevo joins folder and name as plain text.
    QString carpeta = qEnvironmentVariable(variable);
    if (carpeta.isEmpty()) carpeta = DatosEquipo::CarpetaTemporal() + nombre;
    if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    return carpeta;
}

// A new file name in one of the engine's folders; the name comes from the
// layout's base name, kept to letters and digits.
QString archivoNuevo(const QString& carpeta, const QString& nombre) {
    if (!QDir().mkpath(carpeta))
        throw AppError(AppError::PathNotFound, QStringLiteral("No se puede crear la carpeta ") + carpeta);
    QString base;
    // Anything but ASCII letters, digits and "_" becomes "_", so "Ventas año" turns into
    // "Ventas_a_o" and no separator from the layout's name can lead out of the folder.
    for (const QChar c : nombre) base += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'_' ? c : QChar(u'_');
    if (base.isEmpty()) base = QStringLiteral("informe");
    base += QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    QString archivo = carpeta + base + QStringLiteral(".pdf");
    // Two reports in the same millisecond would share a name; the second one gets "-2", the next
    // "-3".
    for (int i = 2; QFileInfo::exists(archivo); ++i) archivo = carpeta + base + QLatin1Char('-') + QString::number(i) + QStringLiteral(".pdf");
    return archivo;
}

// Where the PDF went, for a run without a screen.
void diceDonde(const QString& que, const QString& archivo) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(que + QStringLiteral(": ") + archivo));
}
}  // namespace

// Creates the engine on first use, and again if it is asked for after LiberaMotorReportes. A
// reference kept from before that release is no longer valid.
MotorReportes& gMotorReportes() {
    if (!motor()) motor() = std::make_unique<MotorReportes>();
    return *motor();
}

// Destroys the engine along with its open previews. Windows have to be deleted while the
// application object is alive, which the static pointer alone would not ensure at program exit.
void LiberaMotorReportes() { motor().reset(); }

MotorReportes::MotorReportes() = default;

MotorReportes::~MotorReportes() {
    // Previews that are already gone have left a null pointer here, so only the living ones are
    // deleted.
    for (const auto& v : vistas_)
        if (v) delete v.data();
}

QString MotorReportes::CarpetaSpool() { return carpetaPropia("FERMIAT_SPOOL", QStringLiteral("informes")); }
QString MotorReportes::CarpetaCorreo() { return carpetaPropia("FERMIAT_OUTBOX", QStringLiteral("correo")); }

// False with no application object, with one that has no graphics, and on Qt's offscreen and
// minimal platforms, which run without a visible screen.
bool MotorReportes::HayPantalla() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    const QString p = QGuiApplication::platformName();
    return p != QLatin1String("offscreen") && p != QLatin1String("minimal");
}

void MotorReportes::setCarpetaReportes(const QString& carpeta) {
    carpetaReportes_ = carpeta;
    traza(QStringLiteral("CarpetaReportes"), {{QStringLiteral("valor"), carpeta}});
}

// The number is stored unchecked; an unknown one raises its error later, in ImprimeReporte.
void MotorReportes::setDestino(int destino) {
    destino_ = destino;
    traza(QStringLiteral("Destino"), {{QStringLiteral("valor"), QString::number(destino)}});
}

void MotorReportes::setNombreImpresora(const QString& nombre) {
    nombreImpresora_ = nombre;
    traza(QStringLiteral("NombreImpresora"), {{QStringLiteral("valor"), nombre}});
}

void MotorReportes::setDispositivoImpresora(const QString& dispositivo) {
    dispositivoImpresora_ = dispositivo;
    traza(QStringLiteral("DispositivoImpresora"), {{QStringLiteral("valor"), dispositivo}});
}

void MotorReportes::setPuertoImpresora(const QString& puerto) {
    puertoImpresora_ = puerto;
    traza(QStringLiteral("PuertoImpresora"), {{QStringLiteral("valor"), puerto}});
}

// Replaces the whole list and returns how many formulas it now holds.
int MotorReportes::setFormulas(const QStringList& formulas) {
    formulas_ = formulas;
    traza(QStringLiteral("Formulas"), {{QStringLiteral("valor"), formulas.join(QStringLiteral(" | "))}});
    return int(formulas_.size());
}

void MotorReportes::setOpcionImpresion(bool opcion) {
    opcionImpresion_ = opcion;
    traza(QStringLiteral("OpcionImpresion"), {{QStringLiteral("valor"), opcion ? QStringLiteral("true") : QStringLiteral("false")}});
}

QList<Reportes::VistaPrevia*> MotorReportes::VistasAbiertas() const {
    QList<Reportes::VistaPrevia*> abiertas;
    // Closed previews may still have entries in the list until the next preview is opened, so null
    // ones are left out.
    for (const auto& v : vistas_)
        if (v) abiertas << v.data();
    return abiertas;
}

// Turns a report name from a caller into a path: "C:\Reportes\X" is cut to "X", becomes "X.rpt"
// and is looked for in the report folder. An absolute path without backslashes keeps its own
// folder. When nothing matches, the composed path is returned all the same, so a result does not
// prove that the file exists.
QString MotorReportes::RutaInforme(const QString& archivo) const {
    QString t = archivo.trimmed();
    if (t.isEmpty()) throw AppError(AppError::InvalidArgument, QStringLiteral("No se indicó el informe a imprimir."));
    // A path written for another system ("C:\Reportes\X.rpt") is looked for
    // by its file name in the report folder.
    if (t.contains(QLatin1Char('\\'))) t = t.mid(t.lastIndexOf(QLatin1Char('\\')) + 1);
    if (!t.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive)) t += QStringLiteral(".rpt");
    QString ruta = QFileInfo(t).isAbsolute() ? t : QDir(carpetaReportes_).filePath(t);
    if (!QFileInfo::exists(ruta)) {
        // Names in the tables are written in any case.
        const QFileInfo fi(ruta);
        for (const QString& n : fi.dir().entryList(QDir::Files))
            if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0) return fi.dir().filePath(n);
    }
    return ruta;
}

void MotorReportes::ImprimeReporte(const QString& archivo, const QStringList& camposOrden, const QString& seleccion,
                                   const QString& /*cadenaConexion: never kept, see the class comment*/,
                                   const QString& formula1, const QString& formula2, const QString& formula3,
                                   const QString& formula4, const QString& formula5, const QString& subinforme1,
                                   const QString& subinforme2, const QString& subinforme3) {
    // All five places are kept, blank ones included, so a formula's position in the list still
    // tells which argument it came from.
    const QStringList formulasLlamada{formula1, formula2, formula3, formula4, formula5};
    // With a recorder the call ends here: no layout is loaded, no connection is needed, and
    // neither the last output nor the trace changes.
    if (grabador_) {
        LlamadaMotor llamada;
        llamada.operacion = QStringLiteral("ImprimeReporte");
        llamada.archivo = archivo;
        llamada.orden = camposOrden;
        llamada.seleccion = seleccion;
        llamada.formulas = formulasLlamada;
        llamada.subinformes = {subinforme1, subinforme2, subinforme3};
        llamada.formulasMotor = formulas_;
        llamada.destino = destino_;
        llamada.nombreImpresora = nombreImpresora_;
        llamada.dispositivoImpresora = dispositivoImpresora_;
        llamada.puertoImpresora = puertoImpresora_;
        grabador_(llamada);
        return;
    }
    // Blank names are dropped, so the request holds only the subreports really given.
    QStringList subinformes;
    for (const QString& s : {subinforme1, subinforme2, subinforme3})
        if (!s.trimmed().isEmpty()) subinformes << s.trimmed();
    // Built before the try block so that a failed call is traced with its request too; the page
    // count and the output are added as those steps succeed.
    QList<QPair<QString, QString>> datos{
        {QStringLiteral("archivo"), archivo},
        {QStringLiteral("orden"), camposOrden.join(QStringLiteral(" | "))},
        {QStringLiteral("seleccion"), seleccion},
        {QStringLiteral("formulas"), formulasLlamada.join(QStringLiteral(" | "))},
        {QStringLiteral("subinformes"), subinformes.join(QStringLiteral(" | "))},
        {QStringLiteral("destino"), QString::number(destino_)},
    };
    try {
        if (!conexion_)
            throw AppError(AppError::ObjectRequired, QStringLiteral("El motor de informes no tiene una conexión abierta."));
        const QString ruta = RutaInforme(archivo);
        const Reportes::Diseno diseno = Reportes::CargaDiseno(ruta);
        Reportes::Pedido pedido;
        pedido.seleccion = seleccion;
        pedido.orden = camposOrden;
        // The formulas set on the engine and those of this call are handed over together with the
        // layout.
        pedido.formulas = Reportes::ValoresFormulas(diseno, formulas_, formulasLlamada);
        pedido.subinformes = subinformes;
        pedido.carpeta = QFileInfo(ruta).absolutePath() + QLatin1Char('/');
        const Reportes::Documento doc = Reportes::Compone(*conexion_, diseno, pedido);
        datos << QPair<QString, QString>(QStringLiteral("paginas"), QString::number(doc.paginas.size()));

        // The device name is used only when the printer name is blank.
        const QString impresora = nombreImpresora_.trimmed().isEmpty() ? dispositivoImpresora_ : nombreImpresora_;
        switch (destino_) {
        case DestinoPantalla:
            if (HayPantalla() || vistasSinPantalla_) {
                // Each preview holds its own document and printer; the engine
                // only remembers which are open, so that closed ones cost nothing.
                vistas_.removeIf([](const QPointer<Reportes::VistaPrevia>& v) { return v.isNull(); });
                // The window has no parent and is shown without waiting for it to close, so this
                // method returns at once. The QPointer turns null if the window is deleted first,
                // which keeps the destructor from deleting it again.
                auto* vista = new Reportes::VistaPrevia(doc, impresora, opcionImpresion_);
                vistas_ << QPointer<Reportes::VistaPrevia>(vista);
                vista->show();
                // A preview writes no file, so the name left by an earlier report must not remain
                // as the last output.
                ultimaSalida_.clear();
            } else {
                ultimaSalida_ = archivoNuevo(CarpetaSpool(), diseno.nombre);
                Reportes::GuardaPdf(doc, ultimaSalida_);
                diceDonde(QStringLiteral("Informe guardado en"), ultimaSalida_);
            }
            break;
        case DestinoImpresora:
            Reportes::ImprimeDocumento(doc, impresora);
            // Set only after printing returned without an exception; a blank printer is reported
            // as the default one.
            ultimaSalida_ = impresora.trimmed().isEmpty() ? QStringLiteral("(predeterminada)") : impresora.trimmed();
            break;
        case DestinoCorreo:
            // The PDF is written before the mail program is started, so the report is still on
            // disk if that program cannot be opened, and the error can tell where.
            ultimaSalida_ = archivoNuevo(CarpetaCorreo(), diseno.nombre);
            Reportes::GuardaPdf(doc, ultimaSalida_);
            if (HayPantalla()) {
                // The desktop's mail program opens a new message with the PDF attached.
                if (!QProcess::startDetached(QStringLiteral("xdg-email"),
                                             {QStringLiteral("--subject"), doc.titulo, QStringLiteral("--attach"), ultimaSalida_}))
                    throw AppError(AppError::FileNotFound,
                                   QStringLiteral("No se pudo abrir el programa de correo; el informe quedó en ") + ultimaSalida_);
            } else {
                diceDonde(QStringLiteral("Informe para enviar por correo guardado en"), ultimaSalida_);
            }
            break;
        default:
            // Reached only after the report has been composed, so a bad layout or query shows its
            // own error first.
            throw AppError(AppError::InvalidArgument,
                           QStringLiteral("Destino de informe desconocido: ") + QString::number(destino_));
        }
        datos << QPair<QString, QString>(QStringLiteral("salida"), ultimaSalida_);
        traza(QStringLiteral("ImprimeReporte"), datos);
    } catch (const AppError& e) {
        datos << QPair<QString, QString>(QStringLiteral("error"), QString::number(e.number()) + QStringLiteral(" ") + e.description());
        traza(QStringLiteral("ImprimeReporte"), datos);
        // Rethrows the same exception, with its number and description untouched.
        throw;
    } catch (const std::exception& e) {
        // Other standard exceptions leave as an AppError, so callers can handle both kinds with
        // one catch.
        const AppError error = AppError::from(e);
        datos << QPair<QString, QString>(QStringLiteral("error"), error.description());
        traza(QStringLiteral("ImprimeReporte"), datos);
        throw error;
    }
}

void MotorReportes::FinImpresion(int valor) {
    // The value has no effect on the engine: it is only recorded and traced. Unlike
    // ImprimeReporte, this method goes on to the trace after recording.
    if (grabador_) {
        LlamadaMotor llamada;
        llamada.operacion = QStringLiteral("FinImpresion");
        llamada.destino = destino_;
        llamada.valor = valor;
        grabador_(llamada);
    }
    traza(QStringLiteral("FinImpresion"), {{QStringLiteral("valor"), QString::number(valor)}});
}

// The trace for support: one JSON line per call, in the file that
// FERMIAT_REPORT_TRACE names (off when it is not set). It never holds the
// connection text, which the engine does not keep.
void MotorReportes::traza(const QString& operacion, const QList<QPair<QString, QString>>& datos) const {
    // Read on each call, so the trace follows a change of the variable while the program runs.
    const QString archivo = qEnvironmentVariable("FERMIAT_REPORT_TRACE");
    if (archivo.isEmpty()) return;
    QJsonObject linea{{QStringLiteral("hora"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
                      {QStringLiteral("operacion"), operacion}};
    for (const auto& d : datos) linea.insert(d.first, d.second);
    QFile f(archivo);
    // The file is opened and closed for each line, so earlier lines are already written if the
    // program ends abruptly. If it cannot be opened the line is dropped without an error, and the
    // report goes on. The compact form has no line breaks of its own, which keeps one call to one
    // line.
    if (f.open(QIODevice::Append | QIODevice::Text)) f.write(QJsonDocument(linea).toJson(QJsonDocument::Compact) + '\n');
}
