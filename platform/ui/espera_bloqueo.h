#pragma once

#include <QDialog>

#include "platform/db/conexion_bd.h"

class QLabel;
class QPushButton;

namespace Ui {

// The window shown while a statement waits for a lock that another
// workstation holds: it says so, counts the seconds, and offers to cancel.
// The program's windows stay frozen meanwhile (the statement runs on their
// thread), so this one keeps the events flowing while it is shown.
class FrmEsperaBloqueo : public QDialog, public Db::AvisoEspera {
    Q_OBJECT

public:
    explicit FrmEsperaBloqueo(QWidget* parent = nullptr);

    bool esperando(int milisegundos) override;
    void terminada() override;

    QLabel* lblMensaje = nullptr;
    QPushButton* cmdCancelar = nullptr;

private:
    bool cancelado_ = false;
};

// Makes the window the notice of every connection (the desktop program does
// this at start-up).
void InstalaAvisoEspera();

}  // namespace Ui
