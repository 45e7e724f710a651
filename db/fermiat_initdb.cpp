// fermiat-initdb DIR [--demo] [--company NAME]: creates the company, the
// administration and the statistics databases in DIR from the schema built
// into the program (and with --demo fills them with the demo company).
// fermiat-initdb --rebuild-balances DIR [--company NAME]: rebuilds the stock
// balances of the existing company database in DIR from its movements.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include "platform/db/schema_setup.h"

namespace {

constexpr const char* kAyuda =
    "Uso: fermiat-initdb CARPETA [--demo] [--company NOMBRE]\n"
    "     fermiat-initdb --rebuild-balances CARPETA [--company NOMBRE]\n"
    "\n"
    "Crea en CARPETA las bases de Fermiat: la de la empresa (NOMBRE.db), la de administración\n"
    "(admin.db) y la de estadísticas (PX_VORLUMBIQENT.db). No reemplaza archivos existentes.\n"
    "\n"
    "Opciones:\n"
    "  --demo               las llena con la empresa de demostración.\n"
    "  --company NOMBRE     nombre de la base de la empresa (por omisión demo).\n"
    "  --rebuild-balances   reconstruye los saldos de stock de la base de la empresa que ya está en\n"
    "                       CARPETA a partir de sus movimientos (sin ningún programa abierto sobre ella).\n"
    "  -h, --help           muestra esta ayuda y termina.\n";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fermiat-initdb"));
    QCommandLineParser parser;
    const QCommandLineOption ayuda({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption demo(QStringLiteral("demo"), QString());
    const QCommandLineOption company(QStringLiteral("company"), QString(), QStringLiteral("NOMBRE"),
                                     QStringLiteral("demo"));
    const QCommandLineOption rebuild(QStringLiteral("rebuild-balances"), QString());
    parser.addOption(ayuda);
    parser.addOption(demo);
    parser.addOption(company);
    parser.addOption(rebuild);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // The parser's own messages are in English: say it in Spanish instead.
    if (!parser.parse(QCoreApplication::arguments())) {
        if (parser.unknownOptionNames().isEmpty())
            err << "fermiat-initdb: opción no válida: a --company le falta el nombre.\n\n" << kAyuda;
        else
            err << "fermiat-initdb: opción no válida: " << parser.unknownOptionNames().join(QStringLiteral(", "))
                << "\n\n"
                << kAyuda;
        return 2;
    }
    if (parser.isSet(ayuda)) {
        out << kAyuda;
        return 0;
    }
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << kAyuda;
        return 2;
    }
    QString mensaje;
    if (parser.isSet(rebuild)) {
        if (parser.isSet(demo)) {
            err << kAyuda;
            return 2;
        }
        if (!Db::reconstruyeSaldos(args.first(), parser.value(company), QStringLiteral(":/fermiat/db"), &mensaje)) {
            err << "fermiat-initdb: " << mensaje << "\n";
            return 1;
        }
        return 0;
    }
    Db::OpcionesBases opciones;
    opciones.empresa = parser.value(company);
    opciones.demo = parser.isSet(demo);
    if (!Db::creaBasesDeDatos(args.first(), QStringLiteral(":/fermiat/db"), opciones, &mensaje)) {
        err << "fermiat-initdb: " << mensaje << "\n";
        return 1;
    }
    return 0;
}
