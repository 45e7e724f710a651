#pragma once

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/ui/dialogs.h"

// Nobody answers a benchmark's message boxes: a box that would open ends the
// run with its text and a failing status, instead of waiting for ever.
class SinCuadros final : public Ui::DialogService {
public:
    int msgBox(const QString& prompt, int, const QString& title) override { termina(title, prompt); }
    QString inputBox(const QString& prompt, const QString& title, const QString&) override { termina(title, prompt); }
    int showModal(QWidget&) override { termina(QStringLiteral("ventana modal"), QString()); }

    static void instala() { Ui::setDialogService(std::make_shared<SinCuadros>()); }

private:
    [[noreturn]] static void termina(const QString& titulo, const QString& texto) {
        std::fprintf(stderr, "Cuadro de mensaje inesperado en la medición: %s: %s\n", qUtf8Printable(titulo),
                     qUtf8Printable(texto));
        std::fflush(stderr);
        std::_Exit(3);
    }
};
