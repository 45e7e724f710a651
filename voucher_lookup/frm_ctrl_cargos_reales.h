#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
namespace Ui {
class FlexGrid;
class ListView;
}  // namespace Ui

// The real-charges dialog: the charges of one client account that still have
// a balance. The user ticks the charges to apply and may lower the amount of
// a ticked one (right button, "Aplicar"); Aceptar, or Esc anywhere, leaves the
// ticked charges in gCargosAAplicar. ClsCmnCptes::ControlDeCargosReales sets
// Cliente and Matricula by name and shows it modally; each opening builds a
// dialog of its own.
class FrmCtrlCargosReales : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Cliente MEMBER Cliente)
    Q_PROPERTY(QString Matricula MEMBER Matricula)

public:
    explicit FrmCtrlCargosReales(QWidget* parent = nullptr);
    ~FrmCtrlCargosReales() override;

    QString Cliente;
    QString Matricula;  // kept for the opener; the list shows every plate of the account

    QLabel* Label1 = nullptr;
    Ui::ListView* ListView1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QLabel* LblMensaje = nullptr;

    // Runs once, when the dialog is first shown.
    void Form_Load();
    void Form_Resize();
    void Form_KeyDown(int& KeyCode, int Shift);
    void CmdAceptar_Click();
    // Button 1 left, 2 right.
    void ListView1_MouseDown(int Button, int Shift, int x, int y);

    void InicializaGrid();
    void CargarDatos();
    void CambiaImporte();
    // Paints every cell of a grid row with one back colour; the grid's
    // current row stays on that row, its current column is restored.
    void PintarFila(Ui::FlexGrid& MSFlexGrid1, long& Fila, long& Color);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    void Descarga(int resultado);
    // Fits the hint's letters to its band, so that it reads whole.
    void ajustaMensaje();
    bool cargado_ = false;
};
