#pragma once

#include "platform/report/report_render.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QAction;

namespace Reportes {

// The printer queue a name stands for: the named one (found without regard
// to case), or the system's default queue when the name is empty. Raises
// AppError 482 when there is no such printer.
QString ColaImpresora(const QString& impresora);

// Prints a composed report as one job on the queue `ColaImpresora` finds.
// Raises AppError 482 when there is no such printer or the job fails.
void ImprimeDocumento(const Documento& doc, const QString& impresora);

// The preview of a report on screen: its pages one at a time, zoom, and a
// print button. It is not modal: the program goes on while it stays open,
// and it deletes itself when closed.
class VistaPrevia : public QWidget {
    Q_OBJECT
public:
    VistaPrevia(Documento doc, QString impresora, bool permiteImprimir, QWidget* parent = nullptr);

    int paginaActual() const { return pagina_; }
    double zoom() const { return zoom_; }
    const Documento& documento() const { return doc_; }

    void irAPagina(int pagina);
    void cambiaZoom(double factor);
    // Asks the operator to confirm the printer that will be used, naming it,
    // then prints every page there; tells the operator when it cannot.
    void imprime();

private:
    void muestra();

    Documento doc_;
    QString impresora_;
    int pagina_ = 0;
    double zoom_ = 1.0;
    QLabel* hoja_ = nullptr;
    QLabel* estado_ = nullptr;
    QScrollArea* desplazamiento_ = nullptr;
    QAction* anterior_ = nullptr;
    QAction* siguiente_ = nullptr;
};

}  // namespace Reportes
