/*
 * Shows a modal notice during a database wait: each call to esperando refreshes it, runs pending
 * events and answers whether to go on, and terminada hides it and clears the cancel flag.
 */
#include "platform/ui/espera_bloqueo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Ui {

FrmEsperaBloqueo::FrmEsperaBloqueo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmEsperaBloqueo"));
    setWindowTitle(QStringLiteral("Esperando a otro puesto de trabajo"));
    setWindowModality(Qt::ApplicationModal);
    lblMensaje = new QLabel(this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setWordWrap(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMensaje);
    layout->addWidget(cmdCancelar, 0, Qt::AlignRight);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cancelado_ = true; });
    // Closing the window is cancelling too.
    connect(this, &QDialog::rejected, this, [this] { cancelado_ = true; });
    resize(420, 110);
}

bool FrmEsperaBloqueo::esperando(int milisegundos) {
    // Rounds up to whole seconds: 1 ms shows 1 s, 1001 ms shows 2 s.
    lblMensaje->setText(QStringLiteral("Otro puesto de trabajo está usando la base de datos.\n"
                                       "Esperando a que termine... (%1 s)\n"
                                       "Si cancela, no se guardará nada de esta operación.")
                            .arg((milisegundos + 999) / 1000));
    // Closing the window also hides it, so a call after that starts afresh with the flag cleared.
    if (!isVisible()) {
        cancelado_ = false;
        show();
    }
    // Clicks on the button arrive here, so the flag is read only afterwards.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !cancelado_;
}

void FrmEsperaBloqueo::terminada() {
    hide();
    cancelado_ = false;
}

void InstalaAvisoEspera() {
    // Created at the first call and never deleted; later calls register the same window again.
    static FrmEsperaBloqueo* ventana = new FrmEsperaBloqueo;
    Db::setAvisoEspera(ventana);
}

}  // namespace Ui
