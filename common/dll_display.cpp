#include "common/dll_display.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

#include "common/lbf_ctrl_display.h"

Dll_Display::Dll_Display() = default;

Dll_Display::~Dll_Display() = default;

Lbf_CtrlDisplay& Dll_Display::Ventana() {
    if (!frm_) frm_ = std::make_unique<Lbf_CtrlDisplay>();
    return *frm_;
}

QString Dll_Display::ATexto(const QVariant& valor) {
    if (valor.isNull() || !valor.canConvert<QString>()) return QString();
    return valor.toString();
}

void Dll_Display::CartelInicio(const QString& Titulo, bool PermiteCancelar) {
    Lbf_CtrlDisplay& frm = Ventana();
    frm.setWindowTitle(Titulo);
    frm.CmdDisplayCancelar()->setVisible(PermiteCancelar);
    frm.show();
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1, const std::optional<QVariant>& l2,
                                const std::optional<QVariant>& l3) {
    Lbf_CtrlDisplay& frm = Ventana();
    const std::optional<QVariant>* lineas[3] = {&L1, &l2, &l3};
    for (int i = 0; i < 3; ++i)
        if (lineas[i]->has_value()) frm.LblCtrol(i)->setText(ATexto(**lineas[i]));
    frm.repaint();
    Cancelado = Dll_Display::Cancelado();
    // A work started in the middle of a mouse press (the focus leaving a box
    // for the button or the list clicked) lets the user's input wait: its
    // release, run now, would end the click before the press is done, and
    // the click would be lost. The click does what it was aimed at once the
    // work is over; the window's other events run as always.
    QCoreApplication::processEvents(EntradaEnEspera() ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents);
}

bool Dll_Display::EntradaEnEspera() {
    // The buttons as the window system last reported them: a press being
    // handled holds its button down, its release has let go of it.
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

bool Dll_Display::Cancelado() const {
    // The caption is the cancel flag; the comparison is exact on purpose.
    return frm_ && frm_->CmdDisplayCancelar()->text() == QStringLiteral("Abortado");
}

void Dll_Display::CartelCerrar() {
    if (!frm_) return;
    frm_->hide();
    frm_.reset();
}

void Dll_Display::setSiempre_Visible(bool vNewValue) {
    Lbf_CtrlDisplay& frm = Ventana();
    const bool visible = frm.isVisible();
    const QRect geometry = frm.geometry();
    // Changing the window flags hides the window; show it again where it was.
    frm.setWindowFlag(Qt::WindowStaysOnTopHint, vNewValue);
    frm.setGeometry(geometry);
    if (visible) frm.show();
}

namespace {
std::unique_ptr<Dll_Display>& displayInstance() {
    static std::unique_ptr<Dll_Display> instance;
    return instance;
}
}  // namespace

Dll_Display& gDisplay() {
    auto& instance = displayInstance();
    if (!instance) {
        instance = std::make_unique<Dll_Display>();
        // A window must go before the application does, even when the run
        // ends without LiberaDisplay.
        if (QCoreApplication::instance()) qAddPostRoutine(LiberaDisplay);
    }
    return *instance;
}

void LiberaDisplay() { displayInstance().reset(); }
