#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "platform/ui/keys.h"

namespace Ui {

namespace {

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int answer;
};

// The buttons' own texts, in Spanish whatever translation the toolkit has.
QString textoBoton(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok: return QStringLiteral("Aceptar");
    case QMessageBox::Cancel: return QStringLiteral("Cancelar");
    case QMessageBox::Abort: return QStringLiteral("&Abortar");
    case QMessageBox::Retry: return QStringLiteral("&Reintentar");
    case QMessageBox::Ignore: return QStringLiteral("&Ignorar");
    case QMessageBox::Yes: return QStringLiteral("&Sí");
    case QMessageBox::No: return QStringLiteral("&No");
    default: return QString();
    }
}

std::vector<ButtonChoice> buttonsFor(int style) {
    switch (buttonsOf(style)) {
    case vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default: return {{QMessageBox::Ok, vbOK}};
    }
}

QMessageBox::Icon iconFor(int style) {
    switch (iconOf(style)) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The answer a box gives when it is closed without a button (Esc, the close box).
int closedAnswer(int style) {
    switch (buttonsOf(style)) {
    case vbOKOnly: return vbOK;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbCancel;
    }
}

// The width a window needs for its title bar to show the title whole: the
// title in the title bar's font, made bold as many window managers draw it,
// beside the window's icon and its three buttons (each about as wide as the
// bar is tall) and a margin on either side.
int anchoParaTitulo(const QString& titulo) {
    QFont letra = QApplication::font("QMdiSubWindowTitleBar");
    letra.setBold(true);
    const QFontMetrics medida(letra);
    const int alto = medida.height() + 10;
    const int ancho = medida.horizontalAdvance(titulo) + 4 * alto + 2 * alto;
    // A title longer than the screen is cut all the same.
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    return pantalla ? std::min(ancho, pantalla->availableGeometry().width()) : ancho;
}

// Keys typed ahead of a box or a dialog are meant for it: the user's input
// waits (a moment at most) until it has the keyboard. Handled before, a key
// would go to the window the box now blocks, which drops it.
void muestraConTeclado(QWidget& ventana) {
    ventana.setWindowModality(Qt::ApplicationModal);
    ventana.show();
    QElapsedTimer reloj;
    reloj.start();
    while (ventana.isVisible() && !ventana.isActiveWindow() && reloj.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    DespiertaEntrada();
}

class DesktopDialogs final : public DialogService {
public:
    int msgBox(const QString& prompt, int style, const QString& title) override {
        QMessageBox box(iconFor(style), title.isEmpty() ? QApplication::applicationName() : title, prompt);
        // The box sizes itself to its text and buttons: a short text would
        // leave the title cut in the title bar. A strut across the box's grid
        // keeps it at least that wide.
        if (auto* rejilla = qobject_cast<QGridLayout*>(box.layout()))
            rejilla->addItem(
                new QSpacerItem(anchoParaTitulo(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                rejilla->rowCount(), 0, 1, rejilla->columnCount());
        const auto choices = buttonsFor(style);
        for (const auto& c : choices) box.addButton(c.button)->setText(textoBoton(c.button));
        const int defaultIndex = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
        if (defaultIndex < int(choices.size())) box.setDefaultButton(choices[defaultIndex].button);
        // A box answered while it came up is not waited on again.
        muestraConTeclado(box);
        if (box.isVisible()) box.exec();
        auto* clicked = box.clickedButton();
        for (const auto& c : choices)
            if (clicked && box.button(c.button) == clicked) return c.answer;
        return closedAnswer(style);
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
        QInputDialog dialog;
        dialog.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(defaultText);
        dialog.setOkButtonText(QStringLiteral("Aceptar"));
        dialog.setCancelButtonText(QStringLiteral("Cancelar"));
        muestraConTeclado(dialog);
        const int resultado = dialog.isVisible() ? dialog.exec() : dialog.result();
        return resultado == QDialog::Accepted ? dialog.textValue() : QString();
    }

    int showModal(QWidget& window) override {
        muestraConTeclado(window);
        if (auto* dialog = qobject_cast<QDialog*>(&window)) return dialog->isVisible() ? dialog->exec() : dialog->result();
        // A plain window shown modally: wait until it hides.
        QEventLoop loop;
        QObject::connect(qApp, &QApplication::lastWindowClosed, &loop, &QEventLoop::quit);
        while (window.isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
        return 0;
    }
};

std::shared_ptr<DialogService>& current() {
    static std::shared_ptr<DialogService> service = std::make_shared<DesktopDialogs>();
    return service;
}

}  // namespace

DialogService& dialogService() { return *current(); }

void setDialogService(std::shared_ptr<DialogService> service) {
    current() = service ? std::move(service) : std::make_shared<DesktopDialogs>();
}

namespace {

// The holds in force and the boxes they keep, in the order they came.
struct Retencion {
    struct Caja {
        QString texto;
        int estilo = 0;
        QString titulo;
    };
    int niveles = 0;
    int respondidas = 0;
    // The count when the outermost hold began.
    int respondidasAlAbrir = 0;
    std::vector<Caja> cajas;
};

Retencion& retencion() {
    static Retencion r;
    return r;
}

}  // namespace

AvisosRetenidos::AvisosRetenidos() : respondidasAlEmpezar_(retencion().respondidas) {
    if (retencion().niveles++ == 0) retencion().respondidasAlAbrir = retencion().respondidas;
}

AvisosRetenidos::~AvisosRetenidos() { Muestra(); }

void AvisosRetenidos::Muestra() {
    if (!activo_) return;
    activo_ = false;
    Retencion& r = retencion();
    if (--r.niveles > 0) return;
    // Shown one by one; a box shown here is no longer held. A failure met
    // again and again inside the hold (a setting read by every line) is told
    // once: the user has nothing to answer, and the copies would only hide
    // the other boxes.
    const std::vector<Retencion::Caja> cajas = std::move(r.cajas);
    r.cajas.clear();
    std::vector<const Retencion::Caja*> mostradas;
    for (const Retencion::Caja& c : cajas) {
        const bool repetida = std::any_of(mostradas.begin(), mostradas.end(), [&c](const Retencion::Caja* m) {
            return m->texto == c.texto && m->titulo == c.titulo && iconOf(m->estilo) == iconOf(c.estilo);
        });
        if (repetida) continue;
        mostradas.push_back(&c);
        MsgBox(c.texto, vbOKOnly | iconOf(c.estilo), c.titulo);
    }
}

int AvisosRetenidos::Respondidas() const { return retencion().respondidas - respondidasAlEmpezar_; }

bool AvisosRetenidos::Activos() { return retencion().niveles > 0; }

int AvisosRetenidos::RespondidasEnCurso() {
    const Retencion& r = retencion();
    return r.niveles > 0 ? r.respondidas - r.respondidasAlAbrir : 0;
}

int MsgBox(const QString& prompt, int style, const QString& title) {
    Retencion& r = retencion();
    if (r.niveles == 0) return dialogService().msgBox(prompt, style, title);
    r.cajas.push_back({prompt, style, title});
    if (buttonsOf(style) == vbOKOnly) return vbOK;
    ++r.respondidas;
    return closedAnswer(style);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    if (AvisosRetenidos::Activos()) {
        ++retencion().respondidas;
        return QString();
    }
    return dialogService().inputBox(prompt, title, defaultText);
}

int ShowModal(QWidget& window) {
    if (AvisosRetenidos::Activos()) {
        ++retencion().respondidas;
        return qobject_cast<QDialog*>(&window) ? int(QDialog::Rejected) : 0;
    }
    return dialogService().showModal(window);
}

}  // namespace Ui
