#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "app/fin_al_mostrar.h"
#include "common/aplicacion.h"
#include "common/globals.h"
#include "common/inicia_sistema.h"
#include "common/oculta_clave.h"
#include "common/regional.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "platform/equipo/datos_equipo.h"
#include "platform/ui/espera_bloqueo.h"
#include "platform/ui/traduccion.h"

namespace {

constexpr const char* kSinPantalla =
    "Fermiat es un programa de escritorio: ejecútelo en una sesión gráfica, o bajo Xvfb (xvfb-run -a).";

constexpr const char* kAyuda =
    "Uso: fermiat \"@Server=SERVIDOR;@DbName=BASE;@Usuario=USUARIO;@Password=CLAVE;"
    "@UsuarioLogeado=USUARIO_SUITE;@Caja=CAJA;[@Menu=MENU;][@ParametroAdicional=ORDEN;]\"\n"
    "\n"
    "La línea de parámetros es la que usa la suite: cada ítem es clave, \"=\", valor y \";\", en cualquier\n"
    "orden; las claves no distinguen mayúsculas. Con el servidor \"local\" el programa abre las bases\n"
    "SQLite de la carpeta de datos: BASE.db (la empresa), admin.db y PX_VORLUMBIQENT.db.\n"
    "@ParametroAdicional con una orden de trabajo (sucursal de 4 dígitos, número de 8, letra y un\n"
    "carácter más) abre el parte con esa orden marcada y sus insumos cargados.\n"
    "\n"
    "Ejemplo, sobre la empresa de demostración:\n"
    "  fermiat \"@Server=local;@DbName=demo;@Usuario=demo;@Password=demo;@UsuarioLogeado=DEMO;@Caja=1;\"\n"
    "Con la orden de trabajo 0001-00000102-X ya marcada:\n"
    "  fermiat \"@Server=local;@DbName=demo;@Usuario=demo;@Password=demo;@UsuarioLogeado=DEMO;@Caja=1;"
    "@ParametroAdicional=000100000102X0;\"\n"
    "\n"
    "Ajustes propios (variable de entorno, o clave de fermiat.conf junto al programa):\n"
    "  FERMIAT_DATA                carpeta de las bases embebidas (por omisión data/ junto al programa)\n"
    "  FERMIAT_STATS_DB            [Estadisticas] BaseDatos  base de estadísticas\n"
    "  FERMIAT_STATS_USER          [Estadisticas] Usuario    su usuario\n"
    "  FERMIAT_STATS_PASSWORD      [Estadisticas] Clave      su clave\n"
    "  FERMIAT_INI_USER            [LoginIni] Usuario        usuario por omisión del INI de la estación\n"
    "  FERMIAT_INI_PASSWORD        [LoginIni] Clave          su clave\n"
    "  FERMIAT_COM1 ... FERMIAT_COM255\n"
    "                              [PuertosSerie] COM1 ... COM255  dispositivo de cada puerto serie que\n"
    "                              nombra Comanderas.cfg (COM1=/dev/ttyUSB0); un puerto sin asignar no imprime\n"
    "  FERMIAT_SPOOL               carpeta de los informes para la pantalla cuando no hay pantalla (por\n"
    "                              omisión informes/ en la carpeta temporal privada del usuario)\n"
    "  FERMIAT_OUTBOX              carpeta de los informes a enviar por correo (por omisión correo/ allí)\n"
    "  FERMIAT_REPORT_TRACE        archivo que recibe una línea JSON por cada llamada al motor de informes,\n"
    "                              para soporte (sin valor, no se escribe)\n"
    "Los errores se registran en QVERR.LOG: si la variable temp tiene valor, en la carpeta que nombra\n"
    "la variable tmp; si no, en la carpeta privada fermiat-UID de la carpeta temporal del sistema (o de\n"
    "~/.cache si aquella es de otro usuario).\n"
    "\n"
    "Opciones: -h, --help  muestra esta ayuda y termina.\n";

// A desktop program needs a display; say so plainly instead of letting the
// toolkit abort with its own message.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// A display that is named but cannot be reached makes the toolkit give up
// while the application is created; say why in plain words and leave with
// the same code as without a display, instead of aborting.
void sinPantallaAlCrear(QtMsgType tipo, const QMessageLogContext&, const QString& mensaje) {
    if (tipo != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(mensaje));
        return;
    }
    std::fprintf(stderr, "fermiat: no se puede abrir la pantalla \"%s\". %s\n", qgetenv("DISPLAY").constData(),
                 kSinPantalla);
    std::_Exit(2);
}

// The toolkit wants a private runtime folder and warns when the session
// names none (a plain terminal, Xvfb): give it one of the user's own.
void carpetaDeEjecucion() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const QByteArray carpeta =
        QFile::encodeName(DatosEquipo::TemporalDelSistema()) + "/runtime-" + QByteArray::number(::geteuid());
    ::mkdir(carpeta.constData(), 0700);
    struct stat datos {};
    if (::stat(carpeta.constData(), &datos) != 0 || datos.st_uid != ::geteuid()) return;
    ::chmod(carpeta.constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", carpeta);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h") {
            std::fputs(kAyuda, stdout);
            return 0;
        }
    }
    if (!hasDisplay()) {
        std::fprintf(stderr, "fermiat: no se encontró una pantalla (DISPLAY no está definida). %s\n", kSinPantalla);
        return 2;
    }
    carpetaDeEjecucion();
    const QtMessageHandler anterior = qInstallMessageHandler(sinPantallaAlCrear);
    Aplicacion app(argc, argv);
    qInstallMessageHandler(anterior);
    Regional::NumerosNeutrosEnBibliotecaC();
    QApplication::setApplicationName(QStringLiteral("Fermiat"));
    // The status bar shows it as "V." major.minor.revision.
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    Ui::InstalaTraduccionToolkit(app);

    // A statement that waits for another workstation says so, with a way out.
    Ui::InstalaAvisoEspera();

    // The databases open on a thread of their own while the window is
    // built; the connections take them when the window's load makes them.
    ModGlobal::AnticipaConexion();

    // The suite starts the program with its parameter line as the arguments;
    // the main window's load runs the whole start. Without the main
    // connection there is nothing to show: the process ends at once, with no
    // window and no box, saying why on standard error.
    FrmMvFermiat& ventana = FrmMvFermiat::instancia();
    if (!ventana.Form_Load()) {
        const QString motivo = ModGlobal::OcultaClaves(gConexion().ErrorConexion());
        std::fprintf(stderr, "fermiat: no se pudo abrir la base de datos: %s\n", qUtf8Printable(motivo));
        return 1;
    }
    if (FinAlMostrar::pedido()) FinAlMostrar::vigila(ventana);
    ventana.show();
    return app.exec();
}
