#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

// A measure of the start-up asks the program to end as soon as its window is
// on screen (the variable FERMIAT_FIN_AL_MOSTRAR set): the process then stops
// at the window's first paint, which comes once the window is mapped, with
// exit code 0.
class FinAlMostrar final : public QObject {
public:
    static bool pedido() { return qEnvironmentVariableIsSet("FERMIAT_FIN_AL_MOSTRAR"); }

    // Call it before the window shows.
    static void vigila(QWidget& ventana) { ventana.installEventFilter(new FinAlMostrar(&ventana)); }

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint) QCoreApplication::exit(0);
        return false;
    }

private:
    explicit FinAlMostrar(QObject* padre) : QObject(padre) {}
};
