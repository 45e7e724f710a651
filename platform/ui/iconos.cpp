#include "platform/ui/iconos.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace Ui {

namespace {

// The toolkit's own images of the icons the windows use, by the name its
// style gives them: "<name>-16.png", "-32.png" and "-128.png".
const char* nombreImagen(QStyle::StandardPixmap cual) {
    switch (cual) {
        case QStyle::SP_FileIcon: return "file";
        case QStyle::SP_TrashIcon: return "trash";
        case QStyle::SP_DialogSaveButton: return "standardbutton-save";
        case QStyle::SP_DialogCancelButton: return "standardbutton-cancel";
        case QStyle::SP_DialogCloseButton: return "standardbutton-close";
        case QStyle::SP_ArrowDown: return "down";
        case QStyle::SP_DialogResetButton: return "standardbutton-clear";
        case QStyle::SP_FileDialogDetailedView: return "viewdetailed";
        case QStyle::SP_FileDialogContentsView: return "filecontents";
        case QStyle::SP_FileDialogInfoView: return "fileinfo";
        case QStyle::SP_FileDialogListView: return "viewlist";
        default: return nullptr;
    }
}

// Only the application's own style, untouched by style sheets, draws these
// images; a desktop icon theme gives icons of its own, and a screen that
// doubles pixels wants the large image.
bool imagenesDelToolkit(const QStyle* estilo) {
    return estilo == QApplication::style() && estilo->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 &&
           QIcon::themeName().isEmpty() && qApp->devicePixelRatio() <= 1.0;
}

// The icons of the application's own style, made once. A window made anew
// each time it opens (the article lookup beside the report) then shows the
// same icons every time: the toolkit keeps each icon's drawn pictures by the
// icon, and new icons on every opening would add new pictures every time.
// They are made again when the style, the icon theme or the screen's pixel
// ratio changes, and let go with the application.
struct IconosHechos {
    QPointer<QStyle> estilo;
    QString tema;
    qreal escala = 0;
    QHash<int, QIcon> iconos;
    bool conSalida = false;
};

IconosHechos& hechos() {
    static IconosHechos h;
    return h;
}

// The made icon, or null when this style's icons are not kept: a style
// sheet's style gives each widget the icon its own rules name.
QIcon* iconoHecho(QStyle::StandardPixmap cual, const QStyle* estilo) {
    if (!qApp || estilo != QApplication::style() || estilo->inherits("QStyleSheetStyle")) return nullptr;
    IconosHechos& h = hechos();
    if (h.estilo != estilo || h.tema != QIcon::themeName() || h.escala != qApp->devicePixelRatio()) {
        if (!h.conSalida) {
            qAddPostRoutine([] { hechos() = IconosHechos(); });
            h.conSalida = true;
        }
        h.iconos.clear();
        h.estilo = const_cast<QStyle*>(estilo);
        h.tema = QIcon::themeName();
        h.escala = qApp->devicePixelRatio();
    }
    return &h.iconos[int(cual)];
}

QIcon iconoNuevo(QStyle::StandardPixmap cual, QStyle* estilo, const QWidget* widget) {
    const char* nombre = nombreImagen(cual);
    if (nombre && imagenesDelToolkit(estilo)) {
        const QString base = QStringLiteral(":/qt-project.org/styles/commonstyle/images/") + QLatin1String(nombre);
        const QString chica = base + QStringLiteral("-16.png");
        const QString grande = base + QStringLiteral("-32.png");
        // A toolkit that no longer keeps them there draws its own.
        if (QFile::exists(chica) && QFile::exists(grande)) {
            QIcon icono;
            icono.addFile(chica, QSize(16, 16));
            icono.addFile(grande, QSize(32, 32));
            return icono;
        }
    }
    return estilo->standardIcon(cual, nullptr, widget);
}

}  // namespace

QIcon IconoEstandar(QStyle::StandardPixmap cual, const QWidget* widget) {
    QStyle* estilo = widget ? widget->style() : QApplication::style();
    QIcon* hecho = iconoHecho(cual, estilo);
    if (!hecho) return iconoNuevo(cual, estilo, widget);
    if (hecho->isNull()) *hecho = iconoNuevo(cual, estilo, widget);
    return *hecho;
}

}  // namespace Ui
