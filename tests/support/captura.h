#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

// What a picture of a window must show for a user to read it: every caption
// and value whole in its control, no part of the window left unpainted
// (black), and each row a list holds drawn where it lies.
namespace Captura {

// The width a text takes in a control's font, its mnemonic mark left out:
// that of its widest line.
inline int anchoTexto(const QWidget& w, QString texto, bool mnemonico) {
    if (mnemonico) texto.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    int ancho = 0;
    for (const QString& linea : texto.split(u'\n')) ancho = qMax(ancho, w.fontMetrics().horizontalAdvance(linea));
    return ancho;
}

// The room a control gives its text, in its style; -1 for controls whose
// text is not checked here.
inline int lugarTexto(const QWidget& w) {
    QStyle* s = w.style();
    if (auto* le = qobject_cast<const QLineEdit*>(&w)) {
        QStyleOptionFrame opt;
        opt.initFrom(le);
        opt.rect = le->rect();
        opt.lineWidth = le->hasFrame() ? s->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, le) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        const QRect r = s->subElementRect(QStyle::SE_LineEditContents, &opt, le);
        const QMargins m = le->textMargins();
        // The line edit keeps a margin of 2 pixels on each side of its text
        // and a pixel after it for the cursor: a text that leaves no room for
        // that pixel is scrolled, its first character cut, even while the
        // box has no focus.
        return r.width() - m.left() - m.right() - 4 - 1;
    }
    if (auto* cb = qobject_cast<const QCheckBox*>(&w)) {
        QStyleOptionButton opt;
        opt.initFrom(cb);
        opt.text = cb->text();
        return s->subElementRect(QStyle::SE_CheckBoxContents, &opt, cb).width();
    }
    if (auto* pb = qobject_cast<const QPushButton*>(&w)) {
        QStyleOptionButton opt;
        opt.initFrom(pb);
        opt.text = pb->text();
        return s->subElementRect(QStyle::SE_PushButtonContents, &opt, pb).width() -
               2 * s->pixelMetric(QStyle::PM_ButtonMargin, &opt, pb) / 2;
    }
    if (auto* tb = qobject_cast<const QToolButton*>(&w)) return tb->contentsRect().width() - 4;
    if (auto* gb = qobject_cast<const QGroupBox*>(&w)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(gb);
        opt.text = gb->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect marco = s->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, gb);
        return marco.width() - 16;
    }
    if (auto* l = qobject_cast<const QLabel*>(&w)) {
        if (l->wordWrap() || !l->pixmap().isNull()) return -1;
        return l->contentsRect().width() - 2 * qMax(0, l->margin()) - qMax(0, l->indent());
    }
    return -1;
}

// The height a button gives its caption, which it clips to that height; -1
// for other controls.
inline int alturaTexto(const QWidget& w) {
    auto* pb = qobject_cast<const QPushButton*>(&w);
    if (!pb) return -1;
    QStyleOptionButton opt;
    opt.initFrom(pb);
    opt.text = pb->text();
    return pb->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, pb).height();
}

inline QString textoDe(const QWidget& w, bool& mnemonico) {
    mnemonico = true;
    if (auto* le = qobject_cast<const QLineEdit*>(&w)) {
        mnemonico = false;
        return le->echoMode() == QLineEdit::Normal ? le->text() : QString();
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text();
    if (auto* gb = qobject_cast<const QGroupBox*>(&w)) return gb->title();
    if (auto* l = qobject_cast<const QLabel*>(&w)) {
        mnemonico = l->buddy() != nullptr;
        // A label that cuts its text itself, with an ellipsis, draws this.
        const QVariant mostrado = l->property("textoMostrado");
        return mostrado.isValid() ? mostrado.toString() : l->text();
    }
    return {};
}

// Each shown text of a window that does not fit its control.
inline QStringList textosCortados(QWidget& ventana) {
    QStringList cortados;
    for (QWidget* w : ventana.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&ventana) || qobject_cast<QToolBar*>(w->parentWidget())) continue;
        bool mnemonico = false;
        const QString texto = textoDe(*w, mnemonico);
        const int lugar = lugarTexto(*w);
        if (texto.isEmpty() || lugar < 0) continue;
        const int ancho = anchoTexto(*w, texto, mnemonico);
        if (ancho > lugar)
            cortados << QStringLiteral("%1 \"%2\": %3 px in %4").arg(w->objectName(), texto).arg(ancho).arg(lugar);
        const int lineas = int(texto.count(u'\n')) + 1;
        const int alto = w->fontMetrics().height() + (lineas - 1) * w->fontMetrics().lineSpacing();
        const int lugarAlto = alturaTexto(*w);
        if (lugarAlto >= 0 && alto > lugarAlto)
            cortados
                << QStringLiteral("%1 \"%2\": %3 px high in %4").arg(w->objectName(), texto).arg(alto).arg(lugarAlto);
    }
    return cortados;
}

// Whether a rectangle of a picture shows anything on its background: a
// text, a line or an image drawn there, not one plain colour.
inline bool Dibujado(const QImage& foto, const QRect& zona) {
    const QRect r = zona.intersected(foto.rect());
    if (r.isEmpty()) return false;
    QHash<QRgb, int> colores;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++colores[foto.pixel(x, y)];
    int fondo = 0;
    for (int n : colores) fondo = qMax(fondo, n);
    // A few pixels of another colour are a text's strokes, not noise: a
    // plain area has exactly one colour.
    return r.width() * r.height() - fondo >= 8;
}

// The shown controls of a window whose place in its picture is black all
// over: something the window did not paint. A control that is meant to be
// dark would be named here too; none of this program's windows has one.
inline QStringList AreasNegras(QWidget& ventana, const QImage& foto) {
    QStringList negras;
    QList<QWidget*> controles = ventana.findChildren<QWidget*>();
    controles.prepend(&ventana);
    for (QWidget* w : controles) {
        if (w != &ventana && !w->isVisibleTo(&ventana)) continue;
        const QRect r = QRect(w->mapTo(&ventana, QPoint(0, 0)), w->size()).intersected(foto.rect());
        if (r.width() < 4 || r.height() < 4) continue;
        qint64 negros = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(foto.pixel(x, y)) < 24) ++negros;
        if (negros * 10 >= qint64(r.width()) * r.height() * 9)
            negras << QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className()));
    }
    return negras;
}

// The shown controls of a window that lie over another control beside them
// (of the same window, group box or tab page), each pair as "a / b". The
// parts a control is made of (a list's scroll bars and header, a tab box's
// pages) are not controls of their own here.
inline QStringList Superpuestos(QWidget& ventana) {
    auto nombre = [](const QWidget* w) {
        QString texto;
        if (auto* b = qobject_cast<const QAbstractButton*>(w)) texto = b->text();
        if (auto* l = qobject_cast<const QLabel*>(w)) texto = l->text();
        if (auto* g = qobject_cast<const QGroupBox*>(w)) texto = g->title();
        return QStringLiteral("%1 \"%2\"").arg(w->objectName(), texto.left(30));
    };
    QList<QWidget*> contenedores = ventana.findChildren<QWidget*>();
    contenedores.prepend(&ventana);
    QStringList pares;
    for (QWidget* c : contenedores) {
        const bool pagina = qobject_cast<QStackedWidget*>(c->parentWidget()) != nullptr;
        if (c != &ventana && !pagina && !qobject_cast<QGroupBox*>(c)) continue;
        if (c != &ventana && !c->isVisibleTo(&ventana)) continue;
        QList<QWidget*> hijos;
        for (QWidget* h : c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (h->isVisibleTo(&ventana) && !h->isWindow() && !h->objectName().startsWith(QLatin1String("qt_")))
                hijos << h;
        for (int i = 0; i < hijos.size(); ++i)
            for (int j = i + 1; j < hijos.size(); ++j)
                if (hijos[i]->geometry().intersects(hijos[j]->geometry()))
                    pares << nombre(hijos[i]) + QStringLiteral(" / ") + nombre(hijos[j]);
    }
    return pares;
}

}  // namespace Captura
