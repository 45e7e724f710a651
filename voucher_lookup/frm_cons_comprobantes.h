#pragma once

#include <QDialog>
#include <QString>

#include "platform/db/conexion_bd.h"
#include "platform/steps.h"

class QPushButton;
namespace Ui {
class ImageList;
class ListView;
class TextBox;
}  // namespace Ui

// The modal list of the stored vouchers of one type, or of one pending list
// ("OT/PENDIENTES" and the like): the user narrows it by part of a name or of
// a number, sorts it by any column and picks one voucher (several purchase
// orders at once). The opener sets TC, filtro and NroComprobante, shows the
// window modally and reads NroComprobante, IdComplemento and Proveedor back;
// an empty NroComprobante means nothing was chosen. Every look-up builds a
// window of its own.
class FrmConsComprobantes : public QDialog {
public:
    explicit FrmConsComprobantes(QWidget* parent = nullptr);
    ~FrmConsComprobantes() override;

    // ---- The calling contract ---------------------------------------------
    QString TC;              // a type or list code; the listing leaves the base type here
    QString filtro;          // the caller's extra SQL condition, empty for none
    QString NroComprobante;  // out: the chosen number(s)
    QString IdComplemento;   // out
    QString Proveedor;       // out

    // ---- Controls -----------------------------------------------------------
    Ui::TextBox* TxtNombre = nullptr;
    Ui::TextBox* TxtNumero = nullptr;
    QPushButton* CmdBuscar = nullptr;
    Ui::ListView* ListView1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    Ui::ImageList* ImageList1 = nullptr;

    // ---- Events ---------------------------------------------------------------
    // Runs the first listing; the window calls it once it is shown, and a
    // second call does nothing.
    void Form_Load();
    void Form_Unload();
    void CmdBuscar_Click();
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void ListView1_DblClick();
    void ListView1_KeyDown(int& KeyCode, int Shift);
    // Column index from 1, as the list reports it.
    void ListView1_ColumnClick(int columna);
    void TxtNombre_GotFocus();
    void TxtNumero_GotFocus();
    void TxtNombre_KeyPress(int& KeyAscii);
    void TxtNumero_KeyPress(int& KeyAscii);

    // ---- The listing ----------------------------------------------------------
    void ConsultaCptes();
    void Encolumnar(const QString& tipo);
    // The picture of a type or tag (from 1); the "Generico" one when none matches.
    int ObtieneIndiceImagen(const QString& tipo) const;

    // Whether the window was unloaded (Aceptar, Cancelar, close box).
    bool Descargado() const { return descargado_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    // Adds the list item of the recordset's current row, one cell at a time
    // under the listing's reporter; false when the reporter ends the listing.
    bool AgregaFila(const Db::Recordset& rs, const Steps::Reporter& reporta);
    void Descarga();

    // The list code the caller gave, so every search lists the same list.
    QString codigoLista_;
    bool SoloPendientes = false;
    bool EsTransporte = false;
    Db::RecordsetPtr rs_;
    bool cargado_ = false;
    bool descargado_ = false;
    // Counts the listings, so one that lets events run notices that a newer
    // listing (a Buscar pressed meanwhile) or the unload has replaced it.
    int listado_ = 0;
};
