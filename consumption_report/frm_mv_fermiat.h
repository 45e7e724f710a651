#pragma once

#include <QAbstractButton>
#include <QDate>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "article_basket/receptor_borrador.h"
#include "numbering/clave_comprobante.h"
#include "platform/db/conexion_bd.h"
#include "platform/forms/ayuda_formulario.h"

class ClsCmnCptes;
class SkinFramework;
class QAbstractButton;
class QPushButton;

namespace Ui {
class Barnix;
class CheckBox;
class FlexGrid;
class Frame;
class ListItem;
class ListView;
class ProgressBar;
class StatusBar;
class TextBox;
}  // namespace Ui

// The consumption report window, the program's main window. Creating it and
// running its load starts the program: the start-up, the window's set-up,
// a fresh report with today's date, the proposed number and the default
// depot and stock reason, and, when the launch parameter names a work order,
// that work order's supply lines.
//
// The report on screen is either in header mode (header and search frame
// editable, the grid not) or in line mode (the grid editable, the frames
// not): "Buscar" enters line mode, Inicializa goes back to header mode.
class FrmMvFermiat : public QWidget, public ReceptorBorrador {
    Q_OBJECT

public:
    // The single window, created on first reference.
    static FrmMvFermiat& instancia();
    // Whether the window exists now.
    static bool existe();
    // Destroys the window (tests start each case on a fresh one).
    static void libera();

    // How the process ends when the window closes. The desktop quits the
    // application's event loop; tests put a recorder in its place.
    static std::function<void()> FinProceso;

    // ---- Load, reset and modes ---------------------------------------------
    // The window's load. False when the main connection could not be opened:
    // nothing else ran, and the caller ends the process.
    bool Form_Load();
    void Inicializa();
    // True line mode, false header mode.
    void DetalleOn(bool On);
    void CmdBuscar_Click();
    void CmdBorrador_Click();
    // Takes the article lookup's basket back. The grid keeps every line as
    // it stands (work-order origin, applicable balance, lots, and any change
    // made here after "Borrador"), but for what the basket did to the lines
    // it received: a line removed there goes, a quantity changed there is
    // checked on its line as a typed one, and an article changed there
    // replaces the line, typed through the cell editor. The basket's lines
    // new to the report are typed after the last line. A refused line keeps
    // its own code and the quantity as given, and the save refuses it.
    void ObtieneBorrador();
    // The hand-over with the article lookup's basket: the lines with a code
    // (the grid's cursor passing over each, as on any move), each keeping
    // a number the basket knows or numbered afresh; the numbered lines as
    // they stand; and the basket taken back.
    QList<Linea> LineasParaBorrador(const QSet<int>& conocidas) override;
    QList<Linea> LineasNumeradas() const override;
    // The grid takes lines only in line mode and when no save is running;
    // otherwise the user is told to accept the header first. An edit left
    // open in the grid goes into its line first, checked as a move of the
    // cursor checks it: a refused one takes no lines.
    bool AceptaBorrador() override;
    void TomaBorrador() override { ObtieneBorrador(); }
    // The window's key preview: the toolbar sees every key first.
    void Form_KeyDown(int& KeyCode, int Shift);
    // The toolbar's button event: the command named by the button's key
    // ("NUEVO", "BORRAR", "GRABAR", "PLANILLA", "CONSULTAR", "REPORTE",
    // "CERRAR", "CANCELAR", in any case); any other key does nothing. No
    // command is taken while a save runs.
    void Barnix1_click(const QString& Key);
    // Saves the report on screen in one transaction: its stored rows (when it
    // replaces a stored report, after the user confirmed it), the movement
    // rows, the audit row, the remarks and, for a new report, the book's
    // advance. A new report whose number another workstation saved meanwhile
    // takes the next free one, shown in the header. A deletion request is
    // refused with a message. HayError is left set when nothing was saved.
    void ActualizarDatos();

    // ---- Open work orders ---------------------------------------------------
    // Lists the open work orders that have supply lines, filtered by the
    // search boxes. False when a filter was refused (the list is untouched).
    bool CargarListV();
    void lvwDB_BeforeLabelEdit(int& Cancel);
    void lvwDB_AfterLabelEdit(int& Cancel, const QString& NewString);
    void lvwDB_ColumnClick(int ColumnIndex);
    void lvwDB_ItemCheck(const Ui::ListItem& Item);

    // ---- Supply lines ------------------------------------------------------
    // Adds the supply lines of the work order `Orden` to the grid (Agrega) or
    // removes its rows.
    void AgregarItem(bool Agrega, const QString& Orden);

    // ---- Grid and editor ---------------------------------------------------
    void InicializaGrids();
    void TextPropiedades(Ui::TextBox& Editor, qint32 Columna);
    void MsflexGridEdt(Ui::FlexGrid& Grilla, Ui::TextBox& Editor, int KeyAscii);
    // Validates and completes one field (a header box or the cell editor);
    // sets HayError when the value is refused.
    void CampoValida(Ui::TextBox& Campo);
    void MSFlexGrid2_Click();
    void MSFlexGrid2_EnterCell();
    void txtFields_GotFocus(int Index);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);

    // ---- Form recordset and number -----------------------------------------
    void AbrirRecordset(const QString& lTablaActiva);
    void AsignarDatos();
    void AsignaNroComprobante();

    // ---- Close -------------------------------------------------------------
    void Form_Unload(int& Cancel);

    // ---- Entry editing -----------------------------------------------------
    // The whole report validated as a save needs it: every header box in
    // index order, then every cell of every line that has an article code.
    // False after the first refusal (its message shown, its field or cell
    // current).
    bool Datosvalidos();
    // The technician's confirmation of a save: true when no confirmation is
    // required or the technician gave the right password.
    bool ConfirmacionUsuario();
    // The look-up of the active control, chosen by its Tag: the date picker,
    // the work-order list, a table's pick list, or nothing. A picked value is
    // written into the control and validated as if Enter had been pressed.
    void CmdConsultar();
    // Applies a navigation key of the open editor to the grid (Enter, Esc,
    // Up, Down); the key code is left as it came.
    void EditKeyCode(Ui::FlexGrid& Grilla, Ui::TextBox& Editor, int& KeyCode, int Shift);
    // The grid's row keys: Delete removes the current row, Insert adds an
    // empty one above it, End moves the focus to the next control.
    void MsflexKey(Ui::FlexGrid& Grilla, int& KeyCode);
    // Reloads the open work-order list.
    void RecargaListaOT(int Indice = 0);
    void MSFlexGrid2_KeyDown(int& KeyCode, int Shift);
    void MSFlexGrid2_KeyPress(int& KeyAscii);
    void MSFlexGrid2_DblClick();
    void MSFlexGrid2_GotFocus();
    void MSFlexGrid2_LeaveCell();
    void txtEdit2_GotFocus();
    void txtEdit2_KeyPress(int& KeyAscii);
    void txtEdit2_KeyDown(int& KeyCode, int Shift);
    void txtFields_KeyPress(int Index, int& KeyAscii);
    void txtFields_MouseDown(int Index, int Button, int Shift, int X, int Y);

    // ---- State -------------------------------------------------------------
    bool Nuevo = false;
    bool Baja = false;
    bool Modifica = false;
    bool HayError = false;
    bool Grabando = false;
    bool pEsTransferencia = false;
    QPointer<Ui::TextBox> ControlActivo;
    QString TablaActiva;
    Db::RecordsetPtr RsFormulario;

    // Shows a code's description in its label, and as its tooltip for a
    // description longer than the label.
    static void MuestraDescripcion(QLabel* Etiqueta, const QString& Texto);
    // The header box bound to a DataField (nullptr when none is).
    Ui::TextBox* Campo(const QString& dataField) const;
    // The voucher class of the window, created on first use.
    ClsCmnCptes& Clase();

    // ---- Controls ----------------------------------------------------------
    Ui::Barnix* Barnix1 = nullptr;
    QAbstractButton* CmdBorrador = nullptr;
    Ui::Frame* FrmDatos = nullptr;
    Ui::Frame* FrmParam = nullptr;
    QPushButton* CmdBuscar = nullptr;
    Ui::ListView* lvwDB = nullptr;
    Ui::FlexGrid* MSFlexGrid2 = nullptr;
    Ui::TextBox* txtEdit2 = nullptr;
    QLabel* Label1 = nullptr;
    Ui::ProgressBar* prgLoad = nullptr;
    Ui::CheckBox* ChkCompleta = nullptr;
    Ui::CheckBox* ChkImprimir = nullptr;
    Ui::StatusBar* StatusBar1 = nullptr;
    SkinFramework* SkinFramework1 = nullptr;
    QLabel* lblMotivoStock = nullptr;
    QLabel* LblTecnico = nullptr;
    QLabel* LblDescDeposito = nullptr;
    AyudaFormulario::Campos txtFields;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit FrmMvFermiat(QWidget* parent = nullptr);
    ~FrmMvFermiat() override;
    void creaControles();
    void ordenTabulacion();
    // The status bar shows the current row of the grid.
    void muestraDetalle();
    // Writes one supply line into the grid's last row.
    void escribeLinea(const Db::Recordset& linea, const QString& Orden, double saldo);

    std::unique_ptr<ClsCmnCptes> clase_;

    // ---- Toolbar commands and the save (comandos_barra.cpp, grabacion.cpp)
    // "GRABAR": validation, confirmation, save, print, next report.
    void grabar();
    // The cell a refusal of the save points at: the grid's line key and the
    // column (-1 when the refusal points at no cell).
    struct CeldaRechazada {
        quint64 linea = 0;
        int columna = -1;
    } celdaRechazada_;
    // Makes a cell current as the one a refusal points at.
    void senalaCelda(int fila, int columna);
    // The keyboard on a cell: current, in view and the grid focused, so that
    // the next key typed opens its editor (Enter on its own text).
    void enfocaCelda(int fila, int columna);
    // After a refused save the keyboard goes where the refusal points (a
    // header box, a cell), or back where it was before the save.
    void tecladoTrasRechazo(QWidget* focoAntes);
    // The load-witness voucher of the report in the header, on screen.
    void imprimeTestigo();
    // Whether a new report has a line the posting would store; when it has
    // none the user is told so and nothing is saved.
    bool hayRenglonesParaGrabar();
    // Whether the grid row is a line the posting stores (an article with a
    // quantity or packs), and how many such lines the grid holds.
    bool renglonQueSeGraba(int fila) const;
    int renglonesQueSeGraban() const;
    // The first grid row whose work-order quantity, added to the rows before
    // it of the same supply line, exceeds the balance that line has now
    // (read inside the save's transaction); -1 when none does. `saldo` gets
    // that row's balance.
    int renglonSobreAplicable(double& saldo);

    // ---- Entry editing (validacion_*.cpp, editor_celda.cpp, consultas_cabecera.cpp)
    // Connects the events of the header boxes, the grid and the editor.
    void conectaEdicion();
    // The rule of one data name; the refusal's text, or an empty text when
    // the value passes. They may raise errors into CampoValida's handler.
    QString validaCabecera(const QString& dato, Ui::TextBox& campo);
    // Whether validaCabecera has a rule for a data name: the others pass as
    // they are.
    static bool cabeceraConRegla(const QString& dato);
    QString validaArticulo(Ui::TextBox& campo);
    QString validaUnidad(const QString& texto);
    QString validaDepositoLinea(const QString& texto);
    QString validaCantidad(Ui::TextBox& campo);
    QString validaNumeroParte();
    // The stored report of the form recordset: its header into the header
    // boxes, and what the replace question says of it.
    void cargaCabecera();
    void leeGuardado();
    // The number whose stored header the boxes were given, so that checking
    // that number again (the save does) keeps what the storekeeper changed.
    QString cabeceraCargada_;
    // The save's check of every box is running.
    bool validandoParaGrabar_ = false;
    // The stored report being replaced: how many lines it holds, its date,
    // how many of its rows are annulled (of how many), and the work-order
    // lines its rows issued (each as vinculoOrden gives it, with its order's
    // number as people read it).
    int lineasGuardadas_ = 0;
    QDate fechaGuardada_;
    int filasGuardadas_ = 0;
    int filasAnuladas_ = 0;
    std::vector<std::pair<QString, QString>> vinculosGuardados_;
    // A work-order line as one text: the order's type and number and the
    // line's id, compared without regard to case or blanks.
    static QString vinculoOrden(const QString& tc, const QString& idComprobante, const QString& linea);
    // The replace question of a correction, naming what changes.
    QString preguntaReemplazo(const QString& id) const;
    // The report number of the header boxes read into its voucher key: the
    // one reading the number's check, the replace question, the save, the
    // book's advance and the print use. numeroDeCabecera is its key, empty
    // when the boxes hold no number a key can be.
    ast::Clave::NumeroLeido numeroLeido() const;
    QString numeroDeCabecera() const;
    // Whether the key is the number the window proposed and the storekeeper
    // has not typed over: a new report's, even when another workstation has
    // stored a report under it since.
    bool esNumeroPropuesto(const QString& clave) const;
    void avisaAnulado(const QString& numero);
    // The search button follows the boxes its search needs.
    void habilitaBuscar(bool conFecha);
    // Tab leaving a header box checks it as Enter does.
    void tabEnCabecera(int& KeyCode, int Shift);
    // A header box the save refused while the report is in line mode: its
    // frame opens and it takes the focus, the grid keeping its lines.
    void reabreCabecera(Ui::TextBox& campo);
    // The header box passed again: its frame closes and line mode goes on.
    void cierraCabecera();
    // Why a cell of the grid takes no key (its line's work order keeps it, the
    // line has no article yet, the report stores nothing of it); empty when
    // it takes them.
    QString porQueCerrada(int fila, int columna) const;
    // A key typed (or a double click) on the grid that opened no editor:
    // the storekeeper hears it, and the status bar says why.
    void avisaCeldaCerrada(int KeyAscii);
    // Puts the open editor's text into its cell, validating it first when no
    // validation has passed it yet. False when it was refused: the editor
    // then reopens over that cell with the text as typed.
    bool confirmaEditor();
    // Reopens a refused cell's editor with its text, on the line it was
    // typed into wherever that line is now; nothing when the line is gone.
    void vuelveACelda(quint64 linea, int columna, const QString& texto);
    // The grid's key of the row the open editor was opened over: what the
    // editor holds belongs to that line, wherever rows that come or go
    // before it move it.
    quint64 lineaEditor_ = 0;
    // An open editor whose line moved (work-order lines left or came) moves
    // with it, and the grid's cursor too, so that its commit lands on that
    // line; one whose line is gone closes, and what it held is dropped with
    // a message that says so. False when it dropped the edit.
    bool sigueEditor();
    // Tells the storekeeper that what an edit held was dropped with its line.
    void avisaEdicionPerdida(const QString& texto);
    // Whether the editor holds exactly what its last validation passed.
    bool editorValidado() const;
    // The table pick list of a Tag; the chosen key, or an empty text.
    QString eligeDeTabla(const QString& tabla, QString& filtro);
    // The voucher list of a type; the number chosen goes into the boxes
    // whose DataFields are the prefix and SUCURSAL, NUMERO and LETRA.
    void consultaComprobantes(const QString& TC, const QString& prefijo);

    // The last number given to a line sent to the basket (the grid row's
    // RowData names the line; 0 a line never sent).
    int numeroBorrador_ = 0;
    // While the lines go to the basket, each row's stock as entering it
    // shows it: the balances of the lines read together (by depot, article
    // and unit, as stockDeLinea asks), and the row's detail left for the
    // last row.
    QHash<QString, double> saldosRecorrido_;
    bool recorriendoBorrador_ = false;
    bool detalleRecorrido_ = false;
    // The grid's lines changed: an open basket filled from them follows.
    void sigueBorrador();
    // The row of the line of that number; -1 when the grid holds none.
    int filaDeBorrador(int numero) const;
    // Types a line of the basket into an empty row through the cell editor,
    // as a user types it: the code, checked and completed as a typed code
    // is, then its quantity (1 for none). False when either was refused.
    bool tipeaDeBorrador(int fila, const QString& codigo, const QString& cantidad);
    // Checks a quantity that comes back from the basket on its line, as a
    // typed one is checked, and writes it into the line: as checked when it
    // passes, as given when it is refused. False when refused.
    bool cantidadDeBorrador(int fila, const QString& texto);
    // Counts the hand-backs: a cell refused before one does not reopen its
    // editor over the lines the hand-back changed.
    int tomasDeBorrador_ = 0;

    // The editor's text as its last validation passed it, and where.
    struct EditorValidado {
        int fila = -1;
        int columna = -1;
        QString texto;
    } validado_;
    // The commit of the editor is running (its validation may show a box).
    bool confirmando_ = false;
    // The report number the window proposed for a new report: a check of
    // this unchanged number keeps the report new, never replacing a report
    // another workstation has since stored under it.
    QString numeroPropuesto_;
    // The storekeeper has typed into the branch, number or letter box since
    // the window proposed its number.
    bool numeroTipeado_ = false;
    // What a line's stock adds, while the report replaces a stored one, of
    // what that one took (0 for a new report): its correction may take it
    // again.
    double tomadoDeLinea(const QString& deposito, const QString& articulo, const QString& unidad);
    // The stock a line shows: the balance of its depot, article and unit,
    // and what tomadoDeLinea gives back.
    double stockDeLinea(const QString& deposito, const QString& articulo, const QString& unidad);
    // The row's stock cell read afresh, as entering the row reads it.
    void escribeStockDeFila(int fila);
    // The save's pass over the grid is running: it reads the lines' stock
    // itself, once for all of them.
    bool pasadaGrilla_ = false;
    // The cell of the line a check of the pass refused, when it is not the
    // cell being checked (-1 when it is): the pass makes that one current.
    int columnaRechazada_ = -1;
    // In the save's pass, before the article's check completes the line: the
    // refusal of a line whose unit or shown depot is not the one the report
    // is stored in (the article's unit, the header's depot), its cell made
    // current; empty when the line is stored as it shows.
    QString otraUnidadODeposito(int fila, const QString& unidadArticulo);
    // The refusals of a line in a unit other than its article's, or in a
    // depot other than the header's, named by the line's number and code.
    QString textoOtraUnidad(int fila, const QString& unidad, const QString& unidadArticulo) const;
    QString textoOtroDeposito(int fila, const QString& deposito, const QString& depositoCabecera) const;
    // Before the save checks the lines, those left in a depot other than the
    // header's move to it: asked in one question where the depot shows
    // (false when the storekeeper keeps them, the first one's depot then
    // current), silently where it does not. A moved line kept by lot or
    // serial number has its lots chosen again.
    bool lineasAlDepositoDeCabecera();
    // What an article cell writes into its line, as read from the article
    // master.
    struct ArticuloLinea {
        QString descripcion, unidad, precio, serie, lote, codigo;
    };
    // The pass's article rows, read once for all its lines on the first
    // article it checks and keyed as the database compares codes; a code
    // not kept here is read on its own.
    QHash<QString, ArticuloLinea> articulosPasada_;
    // By line: the trimmed code the pass read for it and that code's key.
    std::vector<std::pair<QString, QString>> clavesPasada_;
    bool articulosLeidos_ = false;
    // Whether each unit code the pass looked up exists, by its text as checked.
    QHash<QString, bool> unidadesPasada_;
    // The rule of the cell the save's pass presents to the editor, worked
    // out once for its column in that pass (-1 outside it: the check works
    // it out from the editor's data name).
    int reglaPasada_ = -1;
    // Whether the search button's boxes are filled, worked out once in the
    // pass (no header box changes in it): without and with the date boxes.
    int buscarPasada_[2] = {-1, -1};
    // Set by the save's pass while it walks the grid without drawing it:
    // brings the grid into view as the walk would have it, before a check
    // shows a box over it.
    std::function<void()> antesDeAviso_;
    // In the save's pass the hidden editor is not given every cell's text
    // (each setText lays out, signals and tells the accessibility layer): the
    // cell's checks read and write it here, and the editor takes the last
    // one as the pass ends. Nothing shows the hidden editor meanwhile.
    std::optional<QString> textoPasada_;
    QString textoDe(const Ui::TextBox& campo) const;
    void ponTexto(Ui::TextBox& campo, const QString& texto);
    // The line whose detail the status bar shows in the pass: drawn before a
    // box and as the pass ends, not at every line (-1: none is owed).
    int detallePasada_ = -1;
    void detallePendiente();
    // A line's total as its cell shows it. In the save's pass the article's
    // check and then the quantity's write the same total into the line: the
    // last one written is kept for the pass (the regional settings do not
    // change in it), and the same amount is not written out again.
    QString textoTotal(double total);
    std::optional<std::pair<double, QString>> totalPasada_;
    // The header's depot as a line takes it (trimmed). The save's pass,
    // which changes no header box, reads it once.
    QString depositoDeCabecera();
    std::optional<QString> depositoPasada_;
    void leeArticulosPasada();
    static ArticuloLinea articuloDeFila(Db::Recordset& rs, bool enOrden = false);
    // The date the date picker gave last.
    QString fechaElegida_;
    // The header box a save's refusal opened in line mode, until it passes.
    QPointer<Ui::TextBox> campoReabierto_;
};
