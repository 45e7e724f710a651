#pragma once

#include <QString>
#include <QStringList>

#include "lots/dialogo_grilla_lotes.h"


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
class FrmLoteyPosicion : public Lotes::DialogoGrillaLotes {
public:
    // The columns of the grid.
    enum Columna : int { ColPosicion = 0, ColLote = 1, ColUnidad = 2, ColDisponible = 3, ColCantidad = 4 };

    explicit FrmLoteyPosicion(QWidget* parent = nullptr);
    ~FrmLoteyPosicion() override;

    // ---- The calling contract ---------------------------------------------
    QString Deposito;  // as the opener passes it; fitted to 4 for the queries
    QString IUNIDAD;   // the line's unit: every balance is shown in it
    bool EsConsultaDePosicionLote = false;  // an earlier choice is put back
    bool EsPosicion = false;
    bool EsSerie = false;
    bool EsPosicionYLote = false;  // worked out by CargaDatos
    double Cantidad1 = 0;          // requested; the acceptance may adjust it
    QString IdDeposito;
    QString PosicionesAnteriores;
    QString Posiciones;  // out
    QString Lotes;       // out

    // ---- Loading ------------------------------------------------------------
    void CargaDatos();
    void InicializaGrid();
    void VerificaAnteriores();
    // The grid row of the depot's stock without a position; -1 when the
    // depot holds no such balance.
    int FilaDeposito() const { return filaDeposito_; }

    // ---- Editing and acceptance ----------------------------------------------
    void MsflexGridEdt(int KeyAscii) override;
    void Text_Propiedades(int Columna);
    void CampoValida(Ui::TextBox& Campo) override;
    void Toolbar1_ButtonClick(int Index) override;
    void CompletaTodoIgual();
    void CmdAceptar_Click() override;

private:
    double cantidadPedida() const override { return Cantidad1; }
    void avanzaTrasEnter() override;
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

    int filaDeposito_ = -1;
};
