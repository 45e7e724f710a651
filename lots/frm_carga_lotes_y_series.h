#pragma once

#include <QDialog>
#include <QString>
#include <QVector>
#include <memory>

class QLabel;
class QPushButton;
class QToolBar;
class ClsCmnCptes;

namespace Ui {
class FlexGrid;
class TextBox;
}  // namespace Ui

// The lot and serial dialog of one voucher line. In query mode it lists the
// article's stock rows in one depot (one row per lot and serial number, its
// stock less what the voucher's other lines hold) and the user says how many
// units to take from each; in entry mode it has one row per unit and the user
// types a serial number or lot for each. The opener sets the public members,
// calls CargaDatos, shows the dialog modally (or runs CmdAceptar_Click
// without showing it) and reads Lotes, Series and Cantidad back; they change
// only when the acceptance succeeds. Every request builds a dialog of its own.
class FrmCargaLotesySeries : public QDialog {
public:
    // The columns of the query-mode grid.
    enum Columna : int { ColLote = 0, ColSerie = 1, ColStock = 2, ColCantidad = 3 };

    explicit FrmCargaLotesySeries(QWidget* parent = nullptr);
    ~FrmCargaLotesySeries() override;

    // ---- The calling contract ---------------------------------------------
    QString Deposito;  // fitted to 4 by the opener; shown in the caption
    bool MostrarForm = false;
    bool EsConsultaDeSerieLote = false;  // true: query mode
    bool EsSerie = false;
    bool EsLote = false;
    bool EsSerieYLote = false;  // worked out by CargaDatos
    bool EsTalle = false;
    double Cantidad = 0;
    QString Articulo;
    QString ArticuloDescripcion;
    QString SeriesAnteriores;  // entry mode: typed before
    QString LotesAnteriores;
    QString Lotes;   // query mode: keys in and out; entry mode: lots out
    QString Series;  // query mode: quantities in and out; entry mode: serial numbers out
    QString LotesExistentes;  // keys the voucher's other lines of the article hold
    QString SeriesExistentes;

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
    void VerificaExistenciasEnGrilla();
    void CompletaCantidades();
    // The sum of the quantity column, row MenosCual left out (-1: none).
    double SumaFilas(qint32 MenosCual);
    // Whether the quantities add up to Cantidad exactly.
    bool ValidaCantidadCantidadPedida();

    // ---- Editing and acceptance ----------------------------------------------
    void MSFlexGrid1_KeyPress(int& KeyAscii);
    void MsflexGridEdt(int KeyAscii);
    void Text_Propiedades();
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
    void Form_KeyDown(int& KeyCode, int Shift);

    bool ErrorEnCampo = false;

    // The row key: trimmed lot cell, the character 255, trimmed serial cell.
    QString ClaveFila(int fila) const;

private:
    ClsCmnCptes& CmnCptes();
    void ProponeCantidades();
    void AjustaAnchoColumnas();
    // The open editor's text checked and written into its cell; false when
    // the check refused it (the editor then stays open with it).
    bool confirmaEditor();
    void escribeEditor();
    void vuelveACelda(int fila, int columna, const QString& texto);
    bool esFilaSerie(int fila) const;

    std::unique_ptr<ClsCmnCptes> cmnCptes_;
    bool FormatoSerieAsterisco = false;
    // The stock of each serial-number row (by grid row); the stock column of
    // those rows stays empty unless another line holds the serial number.
    QVector<double> stockSerie_;
    // What the editor held when its check last passed (row, column, text).
    int validadoFila_ = -1;
    int validadoCol_ = -1;
    QString validadoTexto_;
    bool confirmando_ = false;
};
