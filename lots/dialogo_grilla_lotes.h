#pragma once

#include <QDialog>
#include <QString>
#include <QStyle>
#include <QVector>
#include <functional>
#include <memory>

class AppError;
class QLabel;
class QPushButton;
class QToolBar;
class ClsCmnCptes;

namespace Ui {
class FlexGrid;
class TextBox;
}  // namespace Ui

namespace Lotes {

// What the two stock-picking dialogs of a voucher line (lots and serial
// numbers; positions and lots) have in common: a toolbar over the article's
// label, a grid whose quantity cells are typed in an editor laid over the
// cell, and the Aceptar and Cancelar buttons. The editor is checked by the
// dialog's own CampoValida when it is left; a refused text is neither written
// nor lost, and the editor opens again on its cell with it.
class DialogoGrillaLotes : public QDialog {
public:
    ~DialogoGrillaLotes() override;

    // ---- The calling contract both dialogs share ---------------------------
    bool MostrarForm = false;
    bool EsLote = false;
    QString Articulo;
    QString ArticuloDescripcion;
    QString LotesAnteriores;

    // ---- Controls -----------------------------------------------------------
    QToolBar* Toolbar1 = nullptr;
    QLabel* lblArticulo = nullptr;
    Ui::FlexGrid* MSFlexGrid1 = nullptr;
    Ui::TextBox* TxtEdit = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    bool ErrorEnCampo = false;

    virtual void Form_Load();
    // The sum of the quantity column, row MenosCual left out (-1: none).
    double SumaFilas(qint32 MenosCual);
    // Whether the quantities add up to the requested quantity exactly.
    bool ValidaCantidadCantidadPedida();

    void MSFlexGrid1_KeyPress(int& KeyAscii);
    virtual void MsflexGridEdt(int KeyAscii) = 0;
    void TxtEdit_KeyPress(int& KeyAscii);
    void TxtEdit_KeyDown(int& KeyCode, int Shift);
    virtual void CampoValida(Ui::TextBox& Campo) = 0;
    void EditKeyCode(int KeyCode, int Shift);
    void MSFlexGrid1_LeaveCell();
    void MSFlexGrid1_GotFocus();
    virtual void Toolbar1_ButtonClick(int Index) = 0;
    virtual void CmdAceptar_Click() = 0;
    void CmdCancelar_Click();

protected:
    struct BotonBarra {
        QStyle::StandardPixmap icono;
        const char* ayuda;
        Qt::Key tecla;
    };
    struct Disposicion {
        QString nombre;
        QString titulo;
        QVector<BotonBarra> botones;
        QString textoAceptar;
        QString ayudaAceptar;
        int columnaCantidad = 0;
        int puntosLetra = 0;  // the window's font size; 0 keeps the default
    };
    // Builds the controls and joins their events to the handlers above.
    DialogoGrillaLotes(const Disposicion& disposicion, QWidget* parent);

    ClsCmnCptes& CmnCptes();
    virtual double cantidadPedida() const = 0;
    // Where Enter leaves the grid once the editor's text is written.
    virtual void avanzaTrasEnter() = 0;

    // The open editor's text checked and written into its cell; false when
    // the check refused it (the editor then opens again on its cell with it).
    bool confirmaEditor();
    void escribeEditor();
    // A check that passed for the editor's text on this cell is not asked
    // again when the editor closes with the same text.
    void recuerdaValidado();
    void olvidaValidado() { validadoFila_ = -1; }

    // The blank cells of a column take the text of its first data row.
    void completaComoPrimeraFila(int columna);
    // Each column as wide as its longest text; `mide` passes over the columns
    // a mode keeps hidden.
    void ajustaAnchos(const std::function<bool(int)>& mide = {});
    // When the quantities' sum differs from the requested quantity, asks
    // whether the request takes the sum (it then does) and says what the sum
    // must be otherwise. Without the form shown, a shortfall is only told with
    // `faltaSinFormulario`. False when the quantities cannot stand.
    bool ajustaCantidadPedida(double& pedida, const QString& faltaSinFormulario, const QString& salto);

    static const QString kAviso;
    static const QString kAvisoExcl;

private:
    void vuelveACelda(int fila, int columna, const QString& texto);

    std::unique_ptr<ClsCmnCptes> cmnCptes_;
    int columnaCantidad_ = 0;
    int validadoFila_ = -1;
    int validadoCol_ = -1;
    QString validadoTexto_;
    bool confirmando_ = false;
};

}  // namespace Lotes
