#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QPushButton;
class QToolBar;
class ClsCmnCptes;

namespace Ui {
class FlexGrid;
class TextBox;
}  // namespace Ui

// The positions dialog of one voucher line: the article's positive balances
// per storage position (and lot) in the line's depot, converted to the
// line's unit, plus one row for the depot's stock without a position; it
// proposes how much to take from each row in the order of the balances (lot,
// the position's entry order, position), lets the user change the
// quantities, and returns the chosen positions and lots as parallel pipe
// lists. The opener sets the public members, calls CargaDatos, shows the
// dialog modally and reads Posiciones and Lotes, which change only when the
// acceptance succeeds. Every request builds a dialog of its own.
//
// Modes: positions and lots (EsPosicion and EsLote), positions only
// (EsPosicion), lots only (EsLote: one row per lot of the depot, whatever
// its positions, and the lists carry the lots with their quantities on an
// empty position).
class FrmLoteyPosicion : public QDialog {
public:
    explicit FrmLoteyPosicion(QWidget* parent = nullptr);
    ~FrmLoteyPosicion() override;

    // ---- The calling contract ---------------------------------------------
    QString Deposito;  // as the opener passes it; fitted to 4 for the queries
    QString IUNIDAD;   // the line's unit: every balance is shown in it
    bool MostrarForm = false;
    bool EsConsultaDePosicionLote = false;  // an earlier choice is put back
    bool EsPosicion = false;
    bool EsSerie = false;
    bool EsLote = false;
    bool EsPosicionYLote = false;  // worked out by CargaDatos
    double Cantidad1 = 0;          // requested; the acceptance may adjust it
    QString IdDeposito;
    QString Articulo;
    QString ArticuloDescripcion;
    QString PosicionesAnteriores;
    QString LotesAnteriores;
    QString Posiciones;  // out
    QString Lotes;       // out

    // ---- Controls -----------------------------------------------------------
    QToolBar* Toolbar1 = nullptr;
    QLabel* lblArticulo = nullptr;
    Ui::FlexGrid* MSFlexGrid1 = nullptr;
    Ui::TextBox* TxtEdit = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    // ---- Loading ------------------------------------------------------------
    void Form_Load();
    void CargaDatos();
    void InicializaGrid();
    void VerificaAnteriores();
    // The sum of the quantity column, row MenosCual left out (-1: none).
    double SumaFilas(qint32 MenosCual);
    // Whether the quantities add up to Cantidad1 exactly.
    bool ValidaCantidadCantidadPedida();
    // The grid row of the depot's stock without a position; -1 when the
    // depot holds no such balance.
    int FilaDeposito() const { return filaDeposito_; }

    // ---- Editing and acceptance ----------------------------------------------
    void MSFlexGrid1_KeyPress(int& KeyAscii);
    void MsflexGridEdt(int KeyAscii);
    void Text_Propiedades(int Columna);
    void TxtEdit_KeyPress(int& KeyAscii);
    void TxtEdit_KeyDown(int& KeyCode, int Shift);
    void CampoValida(Ui::TextBox& Campo);
    void EditKeyCode(int KeyCode, int Shift);
    void MSFlexGrid1_LeaveCell();
    void MSFlexGrid1_GotFocus();
    void Toolbar1_ButtonClick(int Index);
    void CompletaTodoIgual();
    void CmdAceptar_Click();
    void CmdCancelar_Click();

    bool ErrorEnCampo = false;

private:
    ClsCmnCptes& CmnCptes();
    void ProponeCantidades();
    void DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                        QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                        QStringList& ArrLote);
    void AjustaAnchoColumnas();
    bool esSoloLotes() const { return EsLote && !EsPosicion; }
    // Appends one row per balance record; false when a balance could not be
    // brought to the line's unit (the load ends there, with a message).
    bool agregaFilasSaldo();
    void agregaFilaDeposito();
    void reponeAnteriores();
    // The open editor's text checked and written into its cell; false when
    // the check refused it (the editor then stays open with it).
    bool confirmaEditor();
    void escribeEditor();

    std::unique_ptr<ClsCmnCptes> cmnCptes_;
    int filaDeposito_ = -1;
    bool confirmando_ = false;
};
