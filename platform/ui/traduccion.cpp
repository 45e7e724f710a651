/*
 * Gets Spanish texts for the toolkit and picks the locale that supplies month and day names.
 */
#include "platform/ui/traduccion.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Ui {

bool InstalaTraduccionToolkit(QCoreApplication& app) {
    auto* traductor = new QTranslator(&app);
    const bool hallada = traductor->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Once installed, the translator must live on, so the application keeps it as its child and
    // only one that failed to load is deleted.
    if (hallada)
        app.installTranslator(traductor);
    else
        delete traductor;
    return hallada;
}

QLocale LocaleDeNombres() {
    const QLocale escritorio;
    return escritorio.language() == QLocale::Spanish ? escritorio : QLocale(QLocale::Spanish);
}

}  // namespace Ui
