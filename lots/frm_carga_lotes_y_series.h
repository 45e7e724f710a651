#pragma once

#include <QString>
#include <QVector>

class QLabel;

#include "lots/dialogo_grilla_lotes.h"
#include "stock_posting/tomado_comprobante.h"

// The lot and serial dialog of one voucher line. In query mode it lists the
// article's stock rows in one depot (one row per lot and serial number, its
// stock less what the voucher's other lines hold) and the user says how many
// units to take from each; in entry mode it has one row per unit and the user
// types a serial number or lot for each. The opener sets the public members,
// calls CargaDatos, shows the dialog modally (or runs CmdAceptar_Click
// without showing it) and reads Lotes, Series and Cantidad back; they change
// only when the acceptance succeeds. Every request builds a dialog of its own.
class FrmCargaLotesySeries : public Lotes::DialogoGrillaLotes {
public:
    // The columns of the query-mode grid.
    enum Columna : int { ColLote = 0, ColSerie = 1, ColStock = 2, ColCantidad = 3 };

    explicit FrmCargaLotesySeries(QWidget* parent = nullptr);
    ~FrmCargaLotesySeries() override;

    // ---- The calling contract ---------------------------------------------
    QString Deposito;  // fitted to 4 by the opener; shown in the caption
    bool EsConsultaDeSerieLote = false;  // true: query mode
    bool EsSerie = false;
    bool EsSerieYLote = false;  // worked out by CargaDatos
    bool EsTalle = false;
    double Cantidad = 0;
    QString SeriesAnteriores;  // entry mode: typed before
    QString Lotes;   // query mode: keys in and out; entry mode: lots out
    QString Series;  // query mode: quantities in and out; entry mode: serial numbers out
    QString LotesExistentes;  // keys the voucher's other lines of the article hold
    QString SeriesExistentes;
    // Query mode: what the stored voucher that this one replaces took of the
    // article in the depot, in the order it took it. It is stock this
    // voucher may take again: each of its lots and serial numbers is offered
    // with it added (up to it alone where other movements have since left
    // the key at or below zero), and proposed first, up to what it took.
    QVector<Stock::TomadoComprobante::LoteSerie> TomadoReemplazado;

    // ---- Loading ------------------------------------------------------------
    void Form_Load() override;
    void CargaDatos();
    void InicializaGrid();
    void VerificaAnteriores();
    void VerificaExistenciasEnGrilla();
    void CompletaCantidades();

    // ---- Editing and acceptance ----------------------------------------------
    void MsflexGridEdt(int KeyAscii) override;
    void Text_Propiedades();
    void CampoValida(Ui::TextBox& Campo) override;
    void Toolbar1_ButtonClick(int Index) override;
    void CompletaTodoIgual();
    void CmdAceptar_Click() override;
    void Form_KeyDown(int& KeyCode, int Shift);

    // The row key: trimmed lot cell, the character 255, trimmed serial cell.
    QString ClaveFila(int fila) const;

    // Query mode, a depot without stock of the article: says so below the
    // grid, and what the blank row does (hidden otherwise).
    QLabel* lblSinStock = nullptr;

private:
    double cantidadPedida() const override { return Cantidad; }
    void avanzaTrasEnter() override;
    void ProponeCantidades();
    void avisaSinStock();
    void AjustaAnchoColumnas();
    bool esFilaSerie(int fila) const;

    bool FormatoSerieAsterisco = false;
    // The stock of each serial-number row (by grid row); the stock column of
    // those rows stays empty unless another line holds the serial number.
    QVector<double> stockSerie_;
    // What the replaced voucher took of each row (by grid row), and its rows
    // in the order it took them.
    QVector<double> tomadoFila_;
    QVector<int> filasTomadas_;
    // The first data row's editable cell becomes current, so that a key
    // typed as the dialog opens goes where a user means it to.
    void celdaInicial();
};
