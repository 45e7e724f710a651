#include "common/inicia_sistema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "common/carga_configuracion.h"
#include "common/carpeta_programa.h"
#include "common/configuracion_programa.h"
#include "common/consultas_qvt.h"
#include "common/def_qconsulta.h"
#include "common/globals.h"
#include "common/globals_visor.h"
#include "common/maneja_error.h"
#include "common/numeros.h"
#include "common/registro_acceso.h"
#include "common/settings.h"
#include "common/utilidades.h"
#include "platform/db/apertura_anticipada.h"
#include "platform/db/conexion_bd.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/ini/archivo_ini.h"
#include "platform/report/motor_reportes.h"
#include "platform/ui/reporte_formulario.h"
#include "platform/steps.h"
#include "platform/texto.h"
#include "platform/visor/visor_consultas.h"

namespace ModGlobal {

namespace {

const QString kClaveAdicional = QStringLiteral("@ParametroAdicional");
constexpr qint16 kTimeOutPorDefecto = 360;
constexpr qint16 kTimeOutMaximo = 3600;

// Only blanks come off an item: a tab is part of the value.
QString valorDeItem(const QString& crudo) {
    return Texto::Recorta(Utilidades::QuitaCaracteres(crudo, QStringLiteral("=")));
}

std::optional<QString>& lineaFijada() {
    static std::optional<QString> linea;
    return linea;
}

// A stored login decoded; one that was not written encoded reads as empty.
QString decodificado(const QString& texto) {
    try {
        return Utilidades::Decodifica(texto);
    } catch (const AppError& e) {
        if (e.number() != AppError::InvalidArgument) throw;
        return QString();
    }
}

// The login of the workstation INI's database section, as a parameter line.
QString lineaDesdeIni() {
    const QString seccion = DatosEquipo::NombreEquipo().toUpper() + QLatin1Char('|') +
                            DatosEquipo::UsuarioWindows().toUpper() + QStringLiteral("BaseDeDatos");
    auto lee = [&seccion](const char* clave, const QString& porDefecto = QString()) {
        return ArchivoIni::LeeClave(QLatin1String(ArchivoIni::ArchivoSuite), seccion, QLatin1String(clave), porDefecto);
    };
    auto sinBarras = [](const QString& valor) { return Utilidades::QuitaCaracteres(valor, QStringLiteral("|")); };
    const QString servidor = sinBarras(lee("Servidor"));
    const QString base = sinBarras(lee("DbName"));
    const QString usuario = sinBarras(decodificado(lee("Usuario", Utilidades::Codifica(UsuarioIniPorDefecto()))));
    const QString clave = sinBarras(decodificado(lee("UserPassWord", Utilidades::Codifica(ClaveIniPorDefecto()))));
    return QStringLiteral("@server=") + servidor + QStringLiteral("; @dbname= ") + base +
           QStringLiteral("; @usuario= ") + usuario + QStringLiteral("; @Password= ") + clave +
           QStringLiteral("; @ParametroAdicional=; @Caja=1;omra@");
}

}  // namespace

namespace {

const char* const kClavesLinea[] = {"@ParametroAdicional", "@Menu",           "@Server", "@DbName", "@Usuario",
                                    "@Password",           "@UsuarioLogeado", "@Caja"};

// The items of the line: each key where an item starts (never inside the
// value of an item before it), with its value; the first item of a key
// counts. Of two keys that start alike the longer one is the item's, so
// "@UsuarioLogeado" is never read as "@Usuario". A value runs to the next
// ";"; a key with no ";" after it has no value (the launch parameter takes
// the fixed width of its own key) and the search goes on after the key.
QHash<QString, QString> itemsDeLinea(const QString& linea, QStringList claves) {
    std::sort(claves.begin(), claves.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QHash<QString, QString> items;
    qsizetype i = 0;
    while ((i = linea.indexOf(u'@', i)) >= 0) {
        const QStringView resto = QStringView(linea).mid(i);
        auto clave = std::find_if(claves.cbegin(), claves.cend(),
                                  [&](const QString& c) { return resto.startsWith(c, Qt::CaseInsensitive); });
        if (clave == claves.cend()) {
            ++i;
            continue;
        }
        const QString nombre = clave->toUpper();
        const qsizetype desde = i + clave->size();
        const qsizetype fin = linea.indexOf(u';', i);
        QString valor;
        if (fin >= 0) {
            valor = valorDeItem(linea.mid(desde, fin - desde));
            i = fin + 1;
        } else {
            if (clave->compare(kClaveAdicional, Qt::CaseInsensitive) == 0)
                valor = valorDeItem(linea.mid(desde, kClaveAdicional.size()));
            i = desde;
        }
        if (!items.contains(nombre)) items.insert(nombre, valor);
    }
    return items;
}

}  // namespace

std::optional<QString> ItemParametro(const QString& linea, const QString& clave) {
    QStringList claves;
    for (const char* c : kClavesLinea) claves << QString::fromLatin1(c);
    if (!claves.contains(clave, Qt::CaseInsensitive)) claves << clave;
    const QHash<QString, QString> items = itemsDeLinea(linea, claves);
    const auto it = items.constFind(clave.toUpper());
    if (it == items.constEnd()) return std::nullopt;
    return it.value();
}

ParametrosLinea LeeParametros(const QString& linea) {
    ParametrosLinea p;
    QStringList claves;
    for (const char* c : kClavesLinea) claves << QString::fromLatin1(c);
    const QHash<QString, QString> items = itemsDeLinea(linea, claves);
    auto item = [&](const char* clave) -> std::optional<QString> {
        const auto it = items.constFind(QString::fromLatin1(clave).toUpper());
        if (it == items.constEnd()) return std::nullopt;
        return it.value();
    };
    p.ParametroAdicional = item("@ParametroAdicional").value_or(QString());
    p.Menu = item("@Menu").value_or(QString());
    p.Server = item("@Server").value_or(QString());
    p.DbName = item("@DbName").value_or(QString());
    p.Usuario = item("@Usuario").value_or(QString());
    p.Password = item("@Password").value_or(QString());
    p.UsuarioLogeado = item("@UsuarioLogeado").value_or(QString());
    p.Caja = item("@Caja").value_or(QStringLiteral("1"));
    return p;
}

QString ObtieneNombreServidor(const QString& Servidor) {
    QString nombre = Servidor;
    const qsizetype barra = nombre.indexOf(u'/');
    if (barra >= 0) nombre = nombre.mid(barra + 1);
    const qsizetype puerto = nombre.indexOf(u':');
    if (puerto >= 0) nombre = nombre.left(puerto);
    return nombre;
}

QString ClaveEquipo(const QString& nombreEquipo, const QString& usuario) {
    QString clave = nombreEquipo.toUpper() + QLatin1Char('|') + usuario.toUpper();
    if (Texto::Recorta(clave).size() > 50) clave = clave.left(50);
    return clave;
}

QString LineaComandoProceso() {
    if (lineaFijada()) return *lineaFijada();
    if (!QCoreApplication::instance()) return QString();
    return QCoreApplication::arguments().mid(1).join(u' ');
}

void setLineaComandoProceso(const std::optional<QString>& linea) { lineaFijada() = linea; }

void AnticipaConexion() {
    const ParametrosLinea p = LeeParametros(LineaComandoProceso());
    if (p.Server.startsWith(u'#') || Texto::Recorta(p.Usuario).isEmpty()) return;
    // The statistics database is opened once the company's is: it is
    // connected to only after it.
    Db::AbreAnticipada(ObtieneNombreServidor(p.Server), {p.DbName, BaseEstadisticas()});
}

bool IniciaSistema(bool UsaIni, const QString& LineaComando, QString& CadenaConexion, qint16 TipoBase) {
    Db::ConexionBD& conexion = gConexion();
    QString base;
    QString linea;
    QString servidor;
    ParametrosLinea p;

    // A failure of the invalid-argument kind skips its step; any other ends
    // the start-up without a word, and the caller goes on with what was set.
    const Steps::Reporter silencio = [](const AppError&) { return 0; };
    Steps::Options opciones;
    opciones.retry = false;
    opciones.skipInvalidArgument = true;

    const bool sigue =
        Steps::run({
                       // 1. The program folder, the help file in it; the field colours
                       // until the settings load.
                       [&] {
                           base = Utilidades::AgregaBarra(CarpetaPrograma());
                           gArchivoAyuda = base + QStringLiteral("htmlhelp/zudevazirav.chm");
                           gColorLetra = 0;
                           gColorFondo = 0xFFFFFF;
                       },
                       // 2. The parameter line.
                       [&] { linea = LineaComando.isEmpty() ? LineaComandoProceso() : LineaComando; },
                       // 3. No line at all: the login of the workstation INI, when allowed.
                       [&] {
                           if (Texto::Recorta(linea).isEmpty() && UsaIni) linea = lineaDesdeIni();
                       },
                       // 4. The workstation key and the toolbar style.
                       [&] {
                           gClaveEquipo = ClaveEquipo(DatosEquipo::NombreEquipo(), DatosEquipo::UsuarioWindows());
                           gEstiloBarras = Numeros::Val(ArchivoIni::LeeClave(
                               QLatin1String(ArchivoIni::ArchivoSuite), gClaveEquipo, QStringLiteral("FlatToolbars"), QStringLiteral("1")));
                       },
                   },
                   silencio, opciones);
    if (!sigue) return true;

    // 5. Already connected (a second window starting the program again): the
    // line is neither read nor connected again.
    if (!conexion.EstaConectada()) {
        const bool conecto = Steps::run(
            {
                // 6. The items of the line.
                [&] {
                    p = LeeParametros(linea);
                    gParametroAdicional = p.ParametroAdicional;
                    gMenu = p.Menu;
                    gUsuarioLogeado = p.UsuarioLogeado;
                    gIdCaja = p.Caja;
                    servidor = p.Server;
                },
                // 7. A server written "#name" is an Oracle database.
                [&] {
                    if (!servidor.startsWith(u'#')) return;
                    servidor.remove(0, 1);
                    if (CadenaConexion.isEmpty())
                        CadenaConexion = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + p.DbName +
                                         QStringLiteral(";User Id=") + p.Usuario + QStringLiteral(";Password=") +
                                         p.Password + QStringLiteral(";");
                },
                // 8. The main connection; the login is asked for when the line
                // names no server or no user.
                [&] {
                    conexion.setUsuario(p.Usuario);
                    conexion.setBaseDatos(p.DbName);
                    conexion.setClave(p.Password);
                    conexion.setServidor(ObtieneNombreServidor(servidor));
                    const bool pideLogin = Texto::Recorta(servidor).isEmpty() || Texto::Recorta(p.Usuario).isEmpty();
                    conexion.Conecta(pideLogin, TipoBase, CadenaConexion);
                },
            },
            silencio, opciones);
        if (!conexion.EstaConectada()) return false;
        if (!conecto) return true;

        // 9. The statistics connection, the user of the connection, the
        // time-out and dirty reads on the main connection.
        const bool preparada = Steps::run({
                                              [&] { ConectaEstadisticas(); },
                                              [&] { gUsuarioLogeado = conexion.Usuario(); },
                                              [&] { conexion.Conexion().setCommandTimeout(gTimeOut); },
                                              [&] { conexion.Conexion().setIsolationLevel(Db::adXactReadUncommitted); },
                                          },
                                          silencio, opciones);
        if (!preparada) return true;
    }

    // 10. No database named: only the access-log row is attempted.
    if (conexion.BaseDatos().isEmpty()) {
        Steps::runSkipping({[] { RegistraIngreso(QString()); }});
        return true;
    }

    const QString archivoConsultas = Def_QConsulta::RutaArchivoConsultas();
    Steps::run({
                   // 11. The connection text of the printed reports.
                   [&] {
                       gCadenaODBC = QStringLiteral("DSN=") + conexion.BaseDatos() + QStringLiteral("; UID=") +
                                     conexion.Usuario() + QStringLiteral("; PWD=") + conexion.Clave();
                   },
                   // 12. The report files lie in the program folder; the
                   // reports and the table listings read through the main
                   // connection.
                   [&] {
                       gMotorReportes().setCarpetaReportes(base);
                       gMotorReportes().setConexion(&conexion);
                       ReporteFormulario::setConexion(&conexion);
                   },
                   // 13.
                   [&] { conexion.Conexion().setDefaultDatabase(conexion.BaseDatos()); },
                   // 14. The pick list.
                   [&] {
                       Visor::VisorConsultas& visor = gVisorConsultas();
                       visor.setCadenaConexion(conexion.CadenaConexion());
                       visor.setConexion(&conexion);
                       visor.setActivo(true);
                       visor.setArchivoConsultas(archivoConsultas);
                   },
                   // 15. The look-up definitions file, when it is missing.
                   [&] {
                       if (!QFileInfo::exists(archivoConsultas)) CreaArchivoConsultas(archivoConsultas);
                   },
                   // 16. The start-up settings, then the access-log row.
                   [&] { CargaConfiguracion(base); },
                   [&] { RegistraIngreso(QString()); },
               },
               silencio, opciones);
    return true;
}

void ConectaEstadisticas() {
    Db::ConexionBD& principal = gConexion();
    Db::ConexionBD& estadisticas = gConexionEstadisticas();
    bool abierta = false;
    Steps::runSkipping({
        // 1.
        [&] { gTimeOut = kTimeOutPorDefecto; },
        // 2. A connection left open is closed first.
        [&] {
            if (estadisticas.EstaConectada()) estadisticas.Desconecta();
        },
        // 3. The main connection's server, and the statistics database's own login.
        [&] { estadisticas.setConfiguracionConexion(principal.ConfiguracionConexion()); },
        [&] { estadisticas.setServidor(principal.Servidor()); },
        [&] {
            estadisticas.setBaseDatos(BaseEstadisticas());
            estadisticas.setUsuario(UsuarioEstadisticas());
            estadisticas.setClave(ClaveEstadisticas());
        },
        // 5.
        [&] {
            estadisticas.Conecta(false, 3, QString());
            abierta = estadisticas.EstaConectada();
        },
        // 6. The time-out setting of the statistics database.
        [&] {
            if (abierta) estadisticas.Conexion().setDefaultDatabase(estadisticas.BaseDatos());
        },
        [&] {
            if (abierta) gTimeOut = Numeros::AEntero16(Numeros::Val(CfgQV(QStringLiteral("TimeOut"))));
        },
        // 7. A missing or blank one is written as 0 ...
        [&] {
            if (abierta && gTimeOut == 0)
                GrabaCfgQV(QStringLiteral("TimeOut"), QVariant(int(gTimeOut)), QString(), false,
                           QStringLiteral("BaseDeDatos"), true);
        },
        // 8. ... and means the default. So does a negative or absurd one
        // (more than an hour), which is logged: a negative one would mean
        // no limit at all.
        [&] {
            if (gTimeOut < 0 || gTimeOut > kTimeOutMaximo)
                AnotaEnLog(QStringLiteral("IniciaSistema"),
                           QStringLiteral("El valor %1 de TimeOut no es válido: se usan %2 segundos")
                               .arg(gTimeOut)
                               .arg(kTimeOutPorDefecto));
            if (gTimeOut <= 0 || gTimeOut > kTimeOutMaximo) gTimeOut = kTimeOutPorDefecto;
        },
    });
}

}  // namespace ModGlobal
