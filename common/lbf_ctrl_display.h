#pragma once

#include <QTimer>
#include <QWidget>

#include "platform/ui/image_list.h"

class QLabel;
class QPushButton;

// The progress window of long operations: a title, three lines of text, a
// looping animation and an optional Cancel button. It is reached only through
// Dll_Display. The cancel state lives in the button's caption: "&Cancelar"
// while the work runs, "Abortado" once the button was pressed.
class Lbf_CtrlDisplay : public QWidget {
    Q_OBJECT

public:
    static constexpr int CantidadCuadros = 12;

    Lbf_CtrlDisplay();
    ~Lbf_CtrlDisplay() override;

    // LblCtrol(0), (1), (2).
    QLabel* LblCtrol(int index) const { return LblCtrol_[index]; }
    QLabel* Image1() const { return Image1_; }
    QPushButton* CmdDisplayCancelar() const { return CmdDisplayCancelar_; }
    QTimer& Timer1() { return Timer1_; }
    // The animation frames, numbered 1 to 12.
    const Ui::ImageList& ImageList1() const { return ImageList1_; }

    // The frame counter (0 when the window loads) and the frame on show.
    int Contador() const { return contador_; }
    int CuadroMostrado() const { return cuadroMostrado_; }

    // Event handlers.
    void Form_Load();
    void Timer1_Timer();
    void CmdDisplayCancelar_Click();

private:
    void MuestraCuadro(int numero);
    void DibujaCuadros(QSize size);
    static QList<QIcon> DibujaCuadrosDe(QSize size);

    QLabel* LblCtrol_[3] = {};
    QLabel* Image1_ = nullptr;
    QPushButton* CmdDisplayCancelar_ = nullptr;
    QTimer Timer1_;
    Ui::ImageList ImageList1_;
    qint16 contador_ = 0;
    int cuadroMostrado_ = 0;
};
