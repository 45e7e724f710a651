#pragma once

#include <QIcon>
#include <QString>
#include <QToolBar>
#include <QVector>

class QAction;

namespace Ui {

// The suite's toolbar. Each button has a key text ("NUEVO", "GRABAR", ...);
// a click on a button, or the key bound to it, raises one event carrying that
// key text. Windows forward their keys to ProcesaTecla (their key preview),
// which raises the button bound to the key.
//
// Eight mode switches, in a fixed order, govern which buttons are available;
// a button follows the switch of its key (table below) or the one it was
// given, and buttons of no switch are always available:
//   1 HabilitaNuevo      NUEVO
//   2 HabilitaGrabar     GRABAR
//   3 HabilitaCancelar   CANCELAR
//   4 HabilitaNavegacion PRIMERO, ANTERIOR, SIGUIENTE, ULTIMO
//   5 HabilitaBusqueda   BUSCAR
//   6 HabilitaConsulta   CONSULTAR
//   7 HabilitaImpresion  IMPRIMIR
//   8 HabilitaBorrar     BORRAR
// Every switch starts on.
class Barnix : public QToolBar {
    Q_OBJECT
    Q_PROPERTY(int StyleBar READ StyleBar WRITE setStyleBar)
    Q_PROPERTY(bool HabilitaNuevo READ HabilitaNuevo WRITE setHabilitaNuevo)
    Q_PROPERTY(bool HabilitaGrabar READ HabilitaGrabar WRITE setHabilitaGrabar)
    Q_PROPERTY(bool HabilitaCancelar READ HabilitaCancelar WRITE setHabilitaCancelar)
    Q_PROPERTY(bool HabilitaNavegacion READ HabilitaNavegacion WRITE setHabilitaNavegacion)
    Q_PROPERTY(bool HabilitaBusqueda READ HabilitaBusqueda WRITE setHabilitaBusqueda)
    Q_PROPERTY(bool HabilitaConsulta READ HabilitaConsulta WRITE setHabilitaConsulta)
    Q_PROPERTY(bool HabilitaImpresion READ HabilitaImpresion WRITE setHabilitaImpresion)
    Q_PROPERTY(bool HabilitaBorrar READ HabilitaBorrar WRITE setHabilitaBorrar)

public:
    static constexpr int CantidadSwitches = 8;
    // Button styles of StyleBar.
    enum Estilo : int { TextoBajoIcono = 0, SoloIcono = 1, SoloTexto = 2, TextoJuntoIcono = 3 };

    explicit Barnix(QWidget* parent = nullptr);

    // Adds a button. `keyCode` and `shift` bind a key (0 none); `modeSwitch` is
    // the switch (1 to 8) that governs it, 0 none, -1 the switch of its key.
    QAction* AgregaBoton(const QString& key, const QString& caption, const QIcon& icon = QIcon(),
                         const QString& toolTip = QString(), int keyCode = 0, int shift = 0, int modeSwitch = -1);
    void AgregaSeparador() { addSeparator(); }
    // The button of a key text (compared without regard to case), or nullptr.
    QAction* Boton(const QString& key) const;
    // Whether the button of a key is available now.
    bool BotonDisponible(const QString& key) const;

    // The window's key method: when `keyCode` with `shift` is bound to an
    // available button, raises its ButtonClick, sets `keyCode` to 0 (the key
    // is used up) and returns true.
    bool ProcesaTecla(int& keyCode, int shift = 0);

    int StyleBar() const { return style_; }
    void setStyleBar(int style);

    // Switch n (1 to 8).
    bool Switch(int n) const;
    void setSwitch(int n, bool on);
    bool HabilitaNuevo() const { return Switch(1); }
    void setHabilitaNuevo(bool on) { setSwitch(1, on); }
    bool HabilitaGrabar() const { return Switch(2); }
    void setHabilitaGrabar(bool on) { setSwitch(2, on); }
    bool HabilitaCancelar() const { return Switch(3); }
    void setHabilitaCancelar(bool on) { setSwitch(3, on); }
    bool HabilitaNavegacion() const { return Switch(4); }
    void setHabilitaNavegacion(bool on) { setSwitch(4, on); }
    bool HabilitaBusqueda() const { return Switch(5); }
    void setHabilitaBusqueda(bool on) { setSwitch(5, on); }
    bool HabilitaConsulta() const { return Switch(6); }
    void setHabilitaConsulta(bool on) { setSwitch(6, on); }
    bool HabilitaImpresion() const { return Switch(7); }
    void setHabilitaImpresion(bool on) { setSwitch(7, on); }
    bool HabilitaBorrar() const { return Switch(8); }
    void setHabilitaBorrar(bool on) { setSwitch(8, on); }

    // The switch that governs a key text by default (0 none).
    static int SwitchDeClave(const QString& key);

signals:
    void ButtonClick(const QString& key);

private:
    void applySwitches();

    bool switches_[CantidadSwitches];
    int style_ = TextoBajoIcono;
};

}  // namespace Ui
