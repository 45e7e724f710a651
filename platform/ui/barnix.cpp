/*
 * Builds a toolbar whose buttons are actions carrying their key text, mode switch and key binding
 * as dynamic properties, so no separate button list is kept. Mouse clicks arrive through the
 * toolbar's actionTriggered and bound keys through ProcesaTecla; both end in ButtonClick with the
 * key text. The switch array is the shared state: adding a button or changing a switch copies it
 * onto the actions' enabled flags.
 */
#include "platform/ui/barnix.h"

#include <QAction>
#include <QKeySequence>

#include "platform/ui/keys.h"

namespace Ui {

namespace {
constexpr char kKey[] = "BarnixKey";
constexpr char kSwitch[] = "BarnixSwitch";
constexpr char kKeyCode[] = "BarnixKeyCode";
constexpr char kShift[] = "BarnixShift";
}  // namespace

Barnix::Barnix(QWidget* parent) : QToolBar(parent) {
    // Set before a button can be added, because applySwitches reads the array.
    for (bool& on : switches_) on = true;
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(32, 32));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(this, &QToolBar::actionTriggered, this, [this](QAction* action) {
        // A separator has no key property, so its variant is invalid and nothing is raised.
        const QVariant key = action->property(kKey);
        if (key.isValid()) emit ButtonClick(key.toString());
    });
}

int Barnix::SwitchDeClave(const QString& key) {
    static const struct {
        const char* key;
        int modeSwitch;
    } table[] = {
        {"NUEVO", 1},  {"GRABAR", 2}, {"CANCELAR", 3},  {"PRIMERO", 4},  {"ANTERIOR", 4}, {"SIGUIENTE", 4},
        {"ULTIMO", 4}, {"BUSCAR", 5}, {"CONSULTAR", 6}, {"IMPRIMIR", 7}, {"BORRAR", 8},
    };
    const QString k = key.trimmed();
    for (const auto& row : table)
        if (k.compare(QLatin1String(row.key), Qt::CaseInsensitive) == 0) return row.modeSwitch;
    return 0;
}

QAction* Barnix::AgregaBoton(const QString& key, const QString& caption, const QIcon& icon, const QString& toolTip,
                             int keyCode, int shift, int modeSwitch) {
    QAction* action = addAction(icon, caption);
    action->setProperty(kKey, key);
    // A negative value takes the switch from the key: "GRABAR" gives 2, and a key outside the
    // table gives 0, which no switch governs.
    action->setProperty(kSwitch, modeSwitch < 0 ? SwitchDeClave(key) : modeSwitch);
    action->setProperty(kKeyCode, keyCode);
    action->setProperty(kShift, shift);
    // The ampersand marks the caption's mnemonic and would show as a plain character in a tip.
    QString tip = toolTip.isEmpty() ? QString(caption).remove(u'&') : toolTip;
    if (keyCode != 0) {
        const QKeySequence sequence(TeclaQt(keyCode) | ModificadoresQt(shift).toInt());
        tip += QStringLiteral(" (%1)").arg(sequence.toString(QKeySequence::NativeText));
    }
    action->setToolTip(tip);
    action->setObjectName(key);
    // A button added while its switch is off must start disabled.
    applySwitches();
    return action;
}

QAction* Barnix::Boton(const QString& key) const {
    for (QAction* action : actions())
        if (action->property(kKey).toString().compare(key, Qt::CaseInsensitive) == 0) return action;
    return nullptr;
}

bool Barnix::BotonDisponible(const QString& key) const {
    const QAction* action = Boton(key);
    return action && action->isEnabled() && action->isVisible();
}

bool Barnix::ProcesaTecla(int& keyCode, int shift) {
    if (keyCode == 0) return false;
    for (QAction* action : actions()) {
        if (!action->property(kKey).isValid()) continue;
        if (action->property(kKeyCode).toInt() != keyCode || action->property(kShift).toInt() != shift) continue;
        // The first button bound to the key decides: if it is unavailable the search ends and
        // keyCode keeps its value for the caller.
        if (!action->isEnabled() || !action->isVisible() || !isEnabled()) return false;
        // Cleared before the signal, so the key already counts as used while the connected slots
        // run.
        keyCode = 0;
        emit ButtonClick(action->property(kKey).toString());
        return true;
    }
    return false;
}

void Barnix::setStyleBar(int style) {
    style_ = style;
    switch (style) {
        case SoloIcono:
            setToolButtonStyle(Qt::ToolButtonIconOnly);
            break;
        case SoloTexto:
            setToolButtonStyle(Qt::ToolButtonTextOnly);
            break;
        case TextoJuntoIcono:
            setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            break;
        default:
            setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            break;
    }
}

bool Barnix::Switch(int n) const { return n >= 1 && n <= CantidadSwitches ? switches_[n - 1] : false; }

void Barnix::setSwitch(int n, bool on) {
    if (n < 1 || n > CantidadSwitches) return;
    switches_[n - 1] = on;
    applySwitches();
}

void Barnix::applySwitches() {
    for (QAction* action : actions()) {
        const int n = action->property(kSwitch).toInt();
        // Switch 0, also read from actions without the property, leaves the enabled state alone;
        // for the others this overwrites a state set directly on the action.
        if (n >= 1 && n <= CantidadSwitches) action->setEnabled(switches_[n - 1]);
    }
}

}  // namespace Ui
