// fermiat-initdb DIR [--demo] [--company NAME]: creates the company, the
// administration and the statistics databases in DIR from the schema built
// into the program (and with --demo fills them with the demo company).
// fermiat-initdb --rebuild-balances DIR [--company NAME]: rebuilds the stock
// balances of the existing company database in DIR from its movements.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include "platform/db/schema_setup.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fermiat-initdb"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates the Fermiat databases (company, admin, statistics) in a folder."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("Folder of the new database files."));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Fill them with the demo company."));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Name of the company database."),
                                     QStringLiteral("NAME"), QStringLiteral("demo"));
    const QCommandLineOption rebuild(
        QStringLiteral("rebuild-balances"),
        QStringLiteral("Rebuild the stock balances of the existing company database from its movements."));
    parser.addOption(demo);
    parser.addOption(company);
    parser.addOption(rebuild);
    parser.process(app);

    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << parser.helpText();
        return 2;
    }
    QString mensaje;
    if (parser.isSet(rebuild)) {
        if (parser.isSet(demo)) {
            err << parser.helpText();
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
