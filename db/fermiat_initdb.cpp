// fermiat-initdb DIR [--demo] [--company NAME]: creates the company, the
// administration and the statistics databases in DIR from the schema built
// into the program (and with --demo fills them with the demo company).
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
    parser.addOption(demo);
    parser.addOption(company);
    parser.process(app);

    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << parser.helpText();
        return 2;
    }
    Db::OpcionesBases opciones;
    opciones.empresa = parser.value(company);
    opciones.demo = parser.isSet(demo);
    QString mensaje;
    if (!Db::creaBasesDeDatos(args.first(), QStringLiteral(":/fermiat/db"), opciones, &mensaje)) {
        err << "fermiat-initdb: " << mensaje << "\n";
        return 1;
    }
    return 0;
}
