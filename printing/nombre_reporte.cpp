/*
 * Turns a report name such as "FC-A" into the layout files to print with, one for each of four
 * copies. NombreReporte looks for a row in TA_REPORTES, this workstation's first, and passes its
 * files through ValidaArchivoReporte, which makes up a missing name and swaps a file that does not
 * exist for one built from the report name. The RM-R layouts and then those of electronic vouchers
 * are applied last, over the configured ones. Warnings about missing files share one set, which
 * lives as long as the outermost AvisosDeArchivos.
 */
#include "common/carpeta_programa.h"
#include "common/globals.h"
#include "common/maneja_error.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/db/date_text.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/report/motor_reportes.h"
#include "platform/ui/dialogs.h"
#include "printing/impresion.h"
#include "printing/impresion_interna.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

namespace ModGlobal {

using namespace Impresion;

namespace Impresion {

QString CarpetaFormularios() { return Utilidades::AgregaBarra(CarpetaPrograma()); }

namespace {
// Returns a reference to the pointer itself, so that the scopes below can set and clear it. Null
// means that no scope is open.
QSet<QString>*& avisados() {
    static QSet<QString>* conjunto = nullptr;
    return conjunto;
}
}  // namespace

// The object that finds no set creates it and remembers owning it. Scopes opened inside it share
// that set, so a caller that prints several reports can hold one and hear of each missing file
// once.
AvisosDeArchivos::AvisosDeArchivos() : propia_(avisados() == nullptr) {
    if (propia_) avisados() = new QSet<QString>;
}

AvisosDeArchivos::~AvisosDeArchivos() {
    if (propia_) {
        delete avisados();
        avisados() = nullptr;
    }
}

// Answers true the first time a kind of warning and a file come together in the open scope. With
// no scope open nothing is remembered and every call answers true.
bool AvisosDeArchivos::Primera(const QString& tipo, const QString& archivo) {
    if (!avisados()) return true;
    // The line feed keeps kind and file apart, and folding the case makes "FC.rpt" and "FC.RPT"
    // count as one file.
    const QString clave = tipo + QLatin1Char('\n') + archivo.toCaseFolded();
    if (avisados()->contains(clave)) return false;
    avisados()->insert(clave);
    return true;
}

}  // namespace Impresion

// Quotes are dropped before the engine resolves the path. A blank name or a folder does not count
// as a report.
bool ExisteReporte(const QString& Archivo) {
    const QString limpio = QString(Archivo).remove(QLatin1Char('"'));
    if (limpio.trimmed().isEmpty()) return false;
    const QFileInfo info(gMotorReportes().RutaInforme(limpio));
    return info.exists() && info.isFile();
}

namespace {

bool EsCompras(const QString& tipo) {
    const QString sistema =
        Utilidades::ValorCampoTexto(gConexion().BuscaValor(QStringLiteral("V_TA_CPTE"), tipo, QStringLiteral("SISTEMA"),
                                                           QStringLiteral("Codigo")));
    return sistema.compare(QStringLiteral("Compras"), Qt::CaseInsensitive) == 0;
}

// A date written in the workstation's order (or stored as a date).
QDate LeeFecha(const QVariant& valor) {
    if (valor.metaType().id() == QMetaType::QDateTime) return valor.toDateTime().date();
    if (valor.metaType().id() == QMetaType::QDate) return valor.toDate();
    const QString iso = Db::isoDateText(valor.toString().trimmed());
    // An unreadable text gives a null date, which Qt orders before every valid one, so it still
    // takes part in the QR comparison of NombreReporte.
    if (iso.isNull()) return QDate();
    return QDate::fromString(iso.left(10), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

// Settles one file in three steps: choose a name if none came, complete a bare name, then replace
// a file that does not exist. The result goes into Archivo as well as out, and it may still name a
// missing file, since the last substitute is not tested.
QString ValidaArchivoReporte(QString& Archivo, const QString& Nombre) {
    const QString carpeta = CarpetaFormularios();
    // Every failure is passed over: a file is always returned.
    Steps::runSkipping({
        [&] {
            if (!Archivo.isEmpty()) return;
            Archivo = carpeta + Nombre + QStringLiteral(".rpt");
            if (ExisteReporte(Archivo)) return;
            // A voucher's name ("FC-A") falls back on its type's layout ("FC.RPT").
            const int n = int(Nombre.length());
            // The length range admits types of two to four characters plus a dash and one letter.
            // "FC-A" has length 4 and its dash at index 2, so left(2) gives "FC"; "FC-AB" fails
            // the test and takes the other branch.
            if (n >= 4 && n <= 6 && Nombre.at(n - 2) == QLatin1Char('-')) {
                Archivo = carpeta + Nombre.left(n - 2) + QStringLiteral(".RPT");
                if (!ExisteReporte(Archivo)) Archivo.clear();
            } else {
                Archivo = EsCompras(Nombre) ? carpeta + QStringLiteral("CpteCompras.RPT") : QString();
            }
            // Reached empty when nothing was found above: "FCC-A" is cut to "FCC", and a type of
            // the purchases system gets the common purchases layout.
            if (Archivo.isEmpty()) {
                const QString tipo = Nombre.section(QLatin1Char('-'), 0, 0);
                if (EsCompras(tipo)) Archivo = carpeta + QStringLiteral("CpteCompras.RPT");
            }
        },
        [&] {
            // A bare name gets the forms folder and the extension. A name still empty becomes just
            // ".rpt" in that folder, which the next step replaces unless such a file exists.
            if (!Archivo.trimmed().endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive))
                Archivo = carpeta + Archivo + QStringLiteral(".rpt");
        },
        [&] {
            if (ExisteReporte(Archivo)) return;
            const QString sustituto = carpeta + Nombre + QStringLiteral(".rpt");
            // Several copies may name the same missing file: the operator is told once per scope,
            // but the substitution below happens every time.
            if (AvisosDeArchivos::Primera(QStringLiteral("Archivo"), Archivo))
                Ui::MsgBox(QStringLiteral("No se encuentra el Archivo ") + Archivo + QStringLiteral(" (") + Nombre +
                               QStringLiteral(")") + QStringLiteral(" por favor verifique la configuración de Reportes") +
                               QStringLiteral("\r\n") + QStringLiteral(" Se tomara en su lugar el formulario ") + sustituto,
                           Ui::vbCritical | Ui::vbOKOnly, QStringLiteral("Aviso al Operador"));
            Archivo = sustituto;
        },
    });
    return Archivo;
}

// Takes the first configured row found, then lets the special layouts override it. Archivos, when
// given, receives the files of the four copies; the return value is the main file.
QString NombreReporte(const QString& Nombre, const QString& Equipo, ArchivosReporte* Archivos,
                      const QString& IdComprobante) {
    AvisosDeArchivos avisos;
    ArchivosReporte propios;
    ArchivosReporte& lista = Archivos ? *Archivos : propios;
    const Pasos paso(ReportaConManejaError(QStringLiteral("NombreReporte$")));
    Db::ConexionBD& db = gConexion();
    QString resultado;
    const QString& N = Nombre;
    const auto valida = [&N](const QString& archivo) {
        QString a = archivo;
        return ValidaArchivoReporte(a, N);
    };
    try {
        const QString tc = Nombre.contains(QLatin1Char('-')) ? Nombre.section(QLatin1Char('-'), 0, 0) : QString();

        // An electronic voucher takes the layouts of its own folder.
        bool electronico = false;
        QVariant fechaComprobante;
        paso([&] {
            Db::RecordsetPtr rs;
            db.AbreRecordset(QStringLiteral("select * from V_MV_CPTE_ELECTRONICOS WHERE TC=") + L(tc) +
                                 QStringLiteral(" AND IDCOMPROBANTE=") + L(IdComprobante.trimmed()),
                             rs);
            if (!rs->Eof()) {
                electronico = true;
                fechaComprobante = Utilidades::ValorCampo(rs->Fields(QStringLiteral("fecha_CPTE")));
            }
            db.CierraRecordset(rs);
        });

        // This workstation's row wins over the general one.
        const QString buscado = Equipo.trimmed().isEmpty()
                                    ? DatosEquipo::NombreEquipo() + QLatin1Char('|') + DatosEquipo::UsuarioWindows() +
                                          QLatin1Char('|') + N
                                    : N;
        const auto consulta = [](const QString& nombre) -> QString {
            return QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = ") + L(nombre.trimmed());
        };
        const auto columna = [](const Db::RecordsetPtr& rs, int copia) {
            return Utilidades::ValorCampoTexto(rs->Fields(copia == 1 ? QStringLiteral("Archivo")
                                                                     : QStringLiteral("Archivo") + QString::number(copia)));
        };
        // Each file of the row checked by itself.
        const auto filaCompleta = [&](const Db::RecordsetPtr& rs) {
            resultado = valida(columna(rs, 1));
            for (int i = 1; i <= 4; ++i) lista[size_t(i - 1)] = valida(columna(rs, i));
        };
        Db::RecordsetPtr rs;
        bool hallado = false;
        paso([&] {
            // For machine "PC1" and user "ana" the key looked up is "PC1|ana|FC-A". When Equipo is
            // filled the plain name is used instead, whatever Equipo contains.
            db.AbreRecordset(consulta(buscado), rs);
            if (!rs->Eof()) {
                // Set before the files are checked, so an error in checking them does not send the
                // search on to the next source.
                hallado = true;
                filaCompleta(rs);
            }
        });
        if (!hallado)
            paso([&] {
                db.AbreRecordset(consulta(N), rs);
                if (rs->Eof()) return;
                hallado = true;
                // The general row: a copy without a file of its own repeats the one before.
                resultado = valida(columna(rs, 1));
                lista[0] = valida(columna(rs, 1));
                for (int i = 2; i <= 4; ++i) {
                    const QString archivo = columna(rs, i);
                    // With Archivo "A.rpt", Archivo3 "B.rpt" and the other two empty, the copies
                    // become A, A, B, B. In filaCompleta an empty copy is chosen by the report
                    // name instead.
                    lista[size_t(i - 1)] = archivo.isEmpty() ? lista[size_t(i - 2)] : valida(archivo);
                }
            });
        // "LiqOpg" without a row of its own borrows the first one returned for "OPG-X" or "PG-X",
        // though its files are still validated under the name LiqOpg.
        if (!hallado && N.compare(QStringLiteral("LiqOpg"), Qt::CaseInsensitive) == 0)
            paso([&] {
                db.AbreRecordset(QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'OPG-X' OR "
                                                "NOMBRE = 'PG-X' "),
                                 rs);
                if (rs->Eof()) return;
                hallado = true;
                filaCompleta(rs);
            });
        if (!hallado)
            paso([&] {
                resultado = valida(QString());
                for (QString& a : lista) a = valida(QString());
            });

        // A delivery note of letter "R" prints on its business unit's layout.
        if (tc.trimmed().compare(QStringLiteral("RM"), Qt::CaseInsensitive) == 0 &&
            IdComprobante.right(1).compare(QStringLiteral("R"), Qt::CaseInsensitive) == 0) {
            QString unidad;
            paso([&] {
                unidad = Utilidades::ValorCampoTexto(db.BuscaValor(QStringLiteral("V_MV_CPTE"), IdComprobante,
                                                                   QStringLiteral("UNEGOCIO"), QStringLiteral("IDCOMPROBANTE"), 8,
                                                                   QStringLiteral(" TC='RM' AND IDCOMPROBANTE=") + L(IdComprobante)));
            });
            if (!unidad.trimmed().isEmpty())
                paso([&] {
                    Db::RecordsetPtr un;
                    db.AbreRecordset(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO=") +
                                         L(Utilidades::FormateaCodigo(unidad, 4)),
                                     un);
                    const QString ruta =
                        un->Eof() ? QString() : Utilidades::ValorCampoTexto(un->Fields(QStringLiteral("ruta_reporte"))).trimmed();
                    if (!ruta.isEmpty()) {
                        // The unit's folder alone: without the file there nothing changes.
                        const QString f = Utilidades::AgregaBarra(ruta) + QStringLiteral("RM-R.rpt");
                        if (ExisteReporte(f)) lista.fill(f);
                        // A unit with a folder of its own does not go on to the general folder
                        // below, even when the file is not there.
                        return;
                    }
                    const QString carpeta = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")).trimmed();
                    if (carpeta.isEmpty()) return;
                    const QString f = Utilidades::AgregaBarra(carpeta) + QStringLiteral("RM-R.rpt");
                    if (ExisteReporte(f)) {
                        resultado = f;
                        lista.fill(f);
                    }
                });
        }

        if (electronico)
            paso([&] {
                QString inicioQr = Cfg(QStringLiteral("FechaInicioeFacQR")).trimmed();
                if (inicioQr.isEmpty()) inicioQr = QStringLiteral("01/03/2021");
                QString carpeta;
                if (!IdComprobante.trimmed().isEmpty()) {
                    Db::RecordsetPtr un;
                    // PDV is matched with the first four characters of the id: "000100000123A"
                    // asks for "0001".
                    db.AbreRecordset(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV)=") +
                                         L(IdComprobante.trimmed().left(4).trimmed()),
                                     un);
                    if (!un->Eof()) {
                        const QVariant usa = Utilidades::ValorCampo(un->Fields(QStringLiteral("usaefc")));
                        const bool usaefc = usa.toString() == QStringLiteral("1") || usa.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
                                            (usa.metaType().id() == QMetaType::Bool && usa.toBool());
                        const QString ruta = Utilidades::ValorCampoTexto(un->Fields(QStringLiteral("ruta_reporte"))).trimmed();
                        if (usaefc && !ruta.isEmpty()) carpeta = ruta;
                    }
                }
                if (carpeta.isEmpty()) carpeta = Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")).trimmed();
                if (carpeta.isEmpty()) return;
                // "FC-A" becomes "eFC-A.RPT", or "eFC-A_SINQR.RPT" for a voucher dated before the
                // start. One dated on the start day keeps the plain file.
                QString f = Utilidades::AgregaBarra(carpeta) + QStringLiteral("e") + N + QStringLiteral(".RPT");
                // Vouchers dated before the QR code began print without it.
                if (LeeFecha(inicioQr) > LeeFecha(fechaComprobante))
                    f.replace(QStringLiteral(".RPT"), QStringLiteral("_SINQR.RPT"), Qt::CaseInsensitive);
                // A missing electronic layout does not stop the print: the check warns and falls
                // back on the file named after the report in the forms folder, which then serves
                // all copies.
                resultado = ValidaArchivoReporte(f, N);
                lista.fill(resultado);
            });
        if (rs) db.CierraRecordset(rs);
    } catch (const Abandono&) {
    }
    // An abandoned run returns what had been settled by then, possibly an empty name.
    return resultado;
}

}  // namespace ModGlobal
