#include "common/lbf_ctrl_display.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cmath>

#include "platform/ui/twips.h"

namespace {

const QString kCaptionCancelar = QStringLiteral("&Cancelar");
const QString kCaptionAbortado = QStringLiteral("Abortado");

void paintWhite(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Button, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setWindowTitle(QStringLiteral("Procesando Datos"));
    paintWhite(this);
    setFixedSize(Ui::TwipsToPixels(7845), Ui::TwipsToPixels(2970));

    QFont font(QStringLiteral("MS Sans Serif"), 12, QFont::Bold);
    const int tops[3] = {240, 600, 960};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("LblCtrol"));
        label->setProperty("Index", i);
        label->setGeometry(Ui::TwipsRect(0, tops[i], 7815, 255));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
        paintWhite(label);
        LblCtrol_[i] = label;
    }

    Image1_ = new QLabel(this);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setGeometry(Ui::TwipsRect(3480, 1320, 1095, 975));
    Image1_->setAlignment(Qt::AlignCenter);
    paintWhite(Image1_);
    ImageList1_.setObjectName(QStringLiteral("ImageList1"));
    DibujaCuadros(Image1_->size());

    CmdDisplayCancelar_ = new QPushButton(this);
    CmdDisplayCancelar_->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    CmdDisplayCancelar_->setGeometry(Ui::TwipsRect(3120, 2400, 1695, 375));
    paintWhite(CmdDisplayCancelar_);
    connect(CmdDisplayCancelar_, &QPushButton::clicked, this, &Lbf_CtrlDisplay::CmdDisplayCancelar_Click);

    Timer1_.setObjectName(QStringLiteral("Timer1"));
    Timer1_.setInterval(100);
    connect(&Timer1_, &QTimer::timeout, this, &Lbf_CtrlDisplay::Timer1_Timer);

    Form_Load();
}

Lbf_CtrlDisplay::~Lbf_CtrlDisplay() = default;

void Lbf_CtrlDisplay::Form_Load() {
    // Centred on the screen; without a screen the window stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    CmdDisplayCancelar_->setText(kCaptionCancelar);
    contador_ = 0;
    MuestraCuadro(1);
    // Where the window system cannot blend windows, the window shows opaque.
    setWindowOpacity(200.0 / 255.0);
    Timer1_.start();
}

void Lbf_CtrlDisplay::Timer1_Timer() {
    ++contador_;
    MuestraCuadro(contador_);
    if (contador_ == CantidadCuadros) contador_ = 0;
}

void Lbf_CtrlDisplay::CmdDisplayCancelar_Click() { CmdDisplayCancelar_->setText(kCaptionAbortado); }

void Lbf_CtrlDisplay::MuestraCuadro(int numero) {
    if (numero < 1 || numero > ImageList1_.Count()) return;
    cuadroMostrado_ = numero;
    Image1_->setPixmap(ImageList1_.Icon(numero).pixmap(Image1_->size()));
}

// A ring of twelve dots; in frame n the dot at position n (clockwise from the
// top) is the brightest and the dots behind it fade out, so the frames played
// in order make the ring turn.
void Lbf_CtrlDisplay::DibujaCuadros(QSize size) {
    // The frames are drawn once for the process and kept as icons: a long
    // operation opens the window anew each time, always at the same size,
    // and the same icons need not be drawn nor their pictures kept again.
    // They go with the application.
    struct Cuadros {
        QSize medida;
        QList<QIcon> iconos;
    };
    static Cuadros hechos;
    if (hechos.medida != size || hechos.iconos.size() != CantidadCuadros) {
        if (hechos.iconos.isEmpty()) qAddPostRoutine([] { hechos = Cuadros(); });
        hechos.medida = size;
        hechos.iconos = DibujaCuadrosDe(size);
    }
    for (const QIcon& cuadro : std::as_const(hechos.iconos)) ImageList1_.Add(cuadro);
}

QList<QIcon> Lbf_CtrlDisplay::DibujaCuadrosDe(QSize size) {
    QList<QIcon> cuadros;
    const QColor color(0x1f, 0x5f, 0xa8);
    const qreal side = qMin(size.width(), size.height());
    const qreal dot = side / 10.0;
    const qreal radius = side / 2.0 - dot - 2.0;
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    for (int frame = 0; frame < CantidadCuadros; ++frame) {
        QPixmap pixmap(size);
        pixmap.fill(Qt::white);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int position = 0; position < CantidadCuadros; ++position) {
            const int behind = (frame - position + CantidadCuadros) % CantidadCuadros;
            QColor c = color;
            c.setAlphaF(1.0 - 0.8 * behind / (CantidadCuadros - 1.0));
            painter.setBrush(c);
            const qreal angle = (position * 30.0 - 90.0) * M_PI / 180.0;
            const QPointF at(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
            const qreal r = dot * (1.0 - 0.4 * behind / (CantidadCuadros - 1.0));
            painter.drawEllipse(at, r, r);
        }
        painter.end();
        cuadros.append(QIcon(pixmap));
    }
    return cuadros;
}
