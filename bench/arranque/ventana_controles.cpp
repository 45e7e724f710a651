// The least the program's start-up can cost: its report window built and
// shown as the program builds it, controls, fonts and toolbar alike, without
// the database, the window's load or its skin. Set beside the bare window,
// it tells how much of the start-up no work on the load can remove.
#include "app/fin_al_mostrar.h"
#include "common/aplicacion.h"
#include "consumption_report/frm_mv_fermiat.h"

int main(int argc, char** argv) {
    Aplicacion app(argc, argv);
    FrmMvFermiat& ventana = FrmMvFermiat::instancia();
    if (FinAlMostrar::pedido()) FinAlMostrar::vigila(ventana);
    ventana.show();
    return app.exec();
}
