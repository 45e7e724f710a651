/*
 * Turns a printer name into a print queue, prints a composed report on it, and shows the same
 * report in a preview window. The window holds its own document, a page index and a zoom factor;
 * irAPagina and cambiaZoom change the last two and then call muestra, which draws the page again.
 * Its print action looks up the queue, asks the operator and hands the document to
 * ImprimeDocumento; an AppError on the way ends in a message box.
 */
#include "platform/report/report_preview.h"

#include "platform/error.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace Reportes {

namespace {
constexpr long ErrorImpresora = 482;
}

// The result carries the system's own spelling of the name: " hp laser " finds a queue called "HP
// Laser".
QString ColaImpresora(const QString& impresora) {
    QString cola;
    if (impresora.trimmed().isEmpty()) {
        cola = QPrinterInfo::defaultPrinterName();
        if (cola.isEmpty()) throw AppError(ErrorImpresora, QStringLiteral("No hay una impresora predeterminada."));
    } else {
        for (const QString& n : QPrinterInfo::availablePrinterNames())
            if (n.compare(impresora.trimmed(), Qt::CaseInsensitive) == 0) cola = n;
        if (cola.isEmpty())
            throw AppError(ErrorImpresora, QStringLiteral("No se encuentra la impresora ") + impresora.trimmed());
    }
    return cola;
}

void ImprimeDocumento(const Documento& doc, const QString& impresora) {
    // Looked up before the QPrinter is set up, so an unknown name raises its error before any job
    // starts.
    const QString cola = ColaImpresora(impresora);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(cola);
    printer.setDocName(doc.titulo);
    printer.setCreator(QStringLiteral("Fermiat"));
    // Positions in a Documento already include the layout's margins, so they count from the
    // paper's corner, not from the printable area.
    printer.setFullPage(true);
    printer.setCopyCount(1);
    try {
        PintaDocumento(doc, printer);
    } catch (const AppError& e) {
        // PintaDocumento raises another error number when the painter cannot start; callers of
        // this function expect 482, with the queue named.
        throw AppError(ErrorImpresora, QStringLiteral("No se pudo imprimir en ") + cola + QStringLiteral(": ") + e.description());
    }
    // Read after painting has ended, because the drawing calls do not report a job that failed.
    if (printer.printerState() == QPrinter::Error)
        throw AppError(ErrorImpresora, QStringLiteral("La impresora ") + cola + QStringLiteral(" rechazó el trabajo."));
}

VistaPrevia::VistaPrevia(Documento doc, QString impresora, bool permiteImprimir, QWidget* parent)
    : QWidget(parent, Qt::Window), doc_(std::move(doc)), impresora_(std::move(impresora)) {
    setObjectName(QStringLiteral("VistaPreviaReporte"));
    // The window must therefore be created with new, and a pointer to it is no longer valid after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // The title comes from doc_, because the parameter doc has been moved from by now.
    setWindowTitle(QStringLiteral("Vista previa - ") + doc_.titulo);

    auto* barra = new QToolBar(this);
    auto accion = [&](const QString& nombre, const QString& texto, const QKeySequence& tecla, auto&& hace) {
        QAction* a = barra->addAction(texto);
        a->setObjectName(nombre);
        a->setShortcut(tecla);
        a->setToolTip(texto + QStringLiteral(" (") + tecla.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        connect(a, &QAction::triggered, this, hace);
        return a;
    };
    QAction* imprimir = accion(QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_P),
                               [this] { imprime(); });
    // Hiding a QAction also disables it, so Ctrl+P does nothing when printing is not allowed.
    imprimir->setVisible(permiteImprimir);
    barra->addSeparator();
    anterior_ = accion(QStringLiteral("Anterior"), QStringLiteral("Anterior"), QKeySequence(Qt::Key_PageUp),
                       [this] { irAPagina(pagina_ - 1); });
    siguiente_ = accion(QStringLiteral("Siguiente"), QStringLiteral("Siguiente"), QKeySequence(Qt::Key_PageDown),
                        [this] { irAPagina(pagina_ + 1); });
    barra->addSeparator();
    // Zooming in and out use the same factor, so one step each way returns to the start: 1.0,
    // 1.25, 1.0.
    accion(QStringLiteral("Acercar"), QStringLiteral("Acercar"), QKeySequence(Qt::CTRL | Qt::Key_Plus),
           [this] { cambiaZoom(zoom_ * 1.25); });
    accion(QStringLiteral("Alejar"), QStringLiteral("Alejar"), QKeySequence(Qt::CTRL | Qt::Key_Minus),
           [this] { cambiaZoom(zoom_ / 1.25); });
    barra->addSeparator();
    accion(QStringLiteral("Cerrar"), QStringLiteral("Cerrar"), QKeySequence(Qt::Key_Escape), [this] { close(); });

    estado_ = new QLabel(this);
    estado_->setObjectName(QStringLiteral("Pagina"));
    barra->addSeparator();
    barra->addWidget(estado_);

    // Created without a parent because setWidget below gives the label to the scroll area.
    hoja_ = new QLabel;
    hoja_->setObjectName(QStringLiteral("Hoja"));
    hoja_->setAlignment(Qt::AlignCenter);
    desplazamiento_ = new QScrollArea(this);
    desplazamiento_->setWidget(hoja_);
    // The label fills the viewport, which keeps a page smaller than the window centred.
    desplazamiento_->setWidgetResizable(true);
    desplazamiento_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra);
    layout->addWidget(desplazamiento_);
    resize(900, 1000);
    // Comes last because it uses the label, the status text and both page actions.
    muestra();
}

void VistaPrevia::irAPagina(int pagina) {
    // Pages count from 0; a number outside the document leaves the current page as it is.
    if (pagina < 0 || pagina >= doc_.paginas.size()) return;
    pagina_ = pagina;
    muestra();
}

void VistaPrevia::cambiaZoom(double factor) {
    // Keeps the zoom between 25% and 400%, which also bounds the size of the image muestra
    // creates.
    zoom_ = std::clamp(factor, 0.25, 4.0);
    muestra();
}

void VistaPrevia::imprime() {
    try {
        // The operator sees where the pages go before they go: the report's
        // own printer, or the system's default one when it names none.
        const QString cola = ColaImpresora(impresora_);
        const QString donde = impresora_.trimmed().isEmpty()
                                  ? QStringLiteral("la impresora predeterminada del sistema, ") + cola
                                  : QStringLiteral("la impresora ") + cola;
        if (Ui::MsgBox(QStringLiteral("Se imprimirá en ") + donde + QLatin1Char('.'), Ui::vbOKCancel | Ui::vbQuestion,
                       QStringLiteral("Imprimir")) != Ui::vbOK)
            return;
        // Passes the queue the operator confirmed, not impresora_, so a change of the default
        // printer while the question is open does not redirect the job.
        ImprimeDocumento(doc_, cola);
    } catch (const AppError& e) {
        Ui::MsgBox(e.description(), Ui::vbOKOnly | Ui::vbCritical, QStringLiteral("Aviso al operador"));
    }
}

void VistaPrevia::muestra() {
    // The page is drawn anew for each zoom rather than stretched, so text stays sharp. At zoom 1
    // an A4 page, 210 mm wide, takes 794 pixels.
    hoja_->setPixmap(QPixmap::fromImage(ImagenPagina(doc_, pagina_, 96.0 * zoom_)));
    estado_->setText(QStringLiteral("Página ") + QString::number(pagina_ + 1) + QStringLiteral(" de ") +
                     QString::number(doc_.paginas.size()) + QStringLiteral("   Zoom ") +
                     QString::number(int(std::lround(zoom_ * 100))) + QLatin1Char('%'));
    anterior_->setEnabled(pagina_ > 0);
    siguiente_->setEnabled(pagina_ + 1 < doc_.paginas.size());
}

}  // namespace Reportes
