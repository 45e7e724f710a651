// The counterpart of the program's start-up: a bare Qt Widgets window, built
// and linked as the program is, that ends as the program does once shown.
#include <QApplication>
#include <QWidget>

#include "app/fin_al_mostrar.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.resize(680, 520);
    if (FinAlMostrar::pedido()) FinAlMostrar::vigila(ventana);
    ventana.show();
    return app.exec();
}
