/*
 * Gives a window an icon drawn in code and sets the shared toolbar style on the toolbars found in
 * it by name. The order matters: icon first, then the class test that ends the work early for
 * FrmMdi, then toolbars, then pending events. The icon is painted on first request and kept for
 * later windows.
 */
#include "common/window_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "common/globals_ventana.h"
#include "platform/steps.h"
#include "platform/ui/busca_control.h"

namespace ModGlobal {

namespace {

// The toolbar controls whose style follows gEstiloBarras; the last one is
// carried only by windows of the suite's other programs.
const char* const kBarras[] = {"Barnix1", "TBarRep1", "TBarMenu1"};

QPixmap DibujaIcono(int lado) {
    QPixmap pixmap(lado, lado);
    // A new pixmap's contents are undefined; without this the corners outside the rounded frame
    // could show garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin leaves room for the outline, half of which falls outside the frame: at 128 the
    // margin is 5.12 and the pen 4 wide, reaching out 2.
    const QRectF marco(lado * 0.04, lado * 0.04, lado * 0.92, lado * 0.92);
    QLinearGradient fondo(marco.topLeft(), marco.bottomLeft());
    fondo.setColorAt(0, QColor(0x3a, 0x7b, 0xc8));
    fondo.setColorAt(1, QColor(0x17, 0x4a, 0x8c));
    p.setPen(QPen(QColor(0x10, 0x35, 0x66), lado / 32.0));
    p.setBrush(fondo);
    p.drawRoundedRect(marco, lado * 0.18, lado * 0.18);
    // A box and an arrow going out of it: goods leaving the depot.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    p.drawRect(QRectF(lado * 0.2, lado * 0.45, lado * 0.36, lado * 0.33));
    p.setBrush(Qt::white);
    QPainterPath flecha;
    flecha.moveTo(lado * 0.48, lado * 0.30);
    flecha.lineTo(lado * 0.66, lado * 0.30);
    flecha.lineTo(lado * 0.66, lado * 0.20);
    flecha.lineTo(lado * 0.84, lado * 0.38);
    flecha.lineTo(lado * 0.66, lado * 0.56);
    flecha.lineTo(lado * 0.66, lado * 0.46);
    flecha.lineTo(lado * 0.48, lado * 0.46);
    flecha.closeSubpath();
    p.drawPath(flecha);
    return pixmap;
}

}  // namespace

QIcon IconoPrograma() {
    // Built on the first call, which needs the QGuiApplication to exist already, as pixmaps do.
    static QIcon icono = [] {
        QIcon i;
        for (int lado : {16, 24, 32, 48, 64, 128}) i.addPixmap(DibujaIcono(lado));
        return i;
    }();
    return icono;
}

void ConfiguraFormulario(QWidget& ventana) {
    bool parar = false;
    Steps::runSkipping({
        [&] { ventana.setWindowIcon(IconoPrograma()); },
        [&] {
            // The fallback path follows the process's current directory, not the executable's
            // folder.
            if (ventana.windowIcon().isNull())
                ventana.setWindowIcon(QIcon(QDir::current().filePath(QStringLiteral("quorvel.ico"))));
        },
        [&] {
            // className() includes any namespace, so only an unqualified FrmMdi matches, in
            // whatever case.
            parar = QString::fromLatin1(ventana.metaObject()->className())
                        .compare(QStringLiteral("FrmMdi"), Qt::CaseInsensitive) == 0;
        },
    });
    if (parar) return;
    for (const char* nombre : kBarras) {
        Steps::runSkipping({[&] {
            if (QObject* barra = Ui::BuscaControl<QObject>(&ventana, QString::fromLatin1(nombre)))
                barra->setProperty("StyleBar", gEstiloBarras);
        }});
    }
    // Queued events are handled here, so other handlers may run before the caller continues.
    Steps::runSkipping({[] { QCoreApplication::processEvents(); }});
}

}  // namespace ModGlobal
