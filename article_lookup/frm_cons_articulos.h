#pragma once

#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "article_basket/receptor_borrador.h"
#include "common/moneda.h"
#include "platform/db/conexion_bd.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/ui/control_array.h"

class ClsCmnCptes;
class SkinFramework;

namespace Ui {
class CheckBox;
class FlexGrid;
class Frame;
class ImageList;
class ListItem;
class ListView;
class StatusBar;
class TabControl;
class TextBox;
class TreeNode;
class TreeView;
}  // namespace Ui

// The article lookup window: the category and family trees, the advanced
// filters and the quick search, the article list with the prices of the
// chosen price list and class, the article's detail and the basket of chosen
// articles. The consumption report opens it beside itself (modeless); it can
// also be the only window of its own program, and then it starts the common
// services itself and ends the process when it closes.
class FrmConsArticulos : public QWidget {
    Q_OBJECT

public:
    // The single window, created on first reference (setting a member does
    // not load it; Form_Load does).
    static FrmConsArticulos& instancia();
    static bool existe();
    // Destroys the window (tests start each case on a fresh one), and the
    // next one if it was made.
    static void libera();
    // Makes the next window's controls once the program has nothing else to
    // do: the lookup the report opens anew on every "Borrador" is then only
    // loaded and shown. A window made so was never loaded nor shown, as a
    // new one.
    static void PreparaSiguiente();

    // How the process ends when the window closes in standalone use. The
    // desktop quits the application's event loop; tests put a recorder in.
    static std::function<void()> FinProceso;

    // ---- Public members set by the opening window ------------------------
    bool DesdeForm = false;
    // The window the basket is filled from and handed back to (set by it
    // when it opens the lookup; it clears it when it goes).
    ReceptorBorrador* Receptor = nullptr;
    bool EsCompras = false;
    bool EsVentas = false;
    bool EsStock = false;
    bool pListasCompras = false;
    QString pIdArticulo;
    QString pDescripcion;
    // The name of the price column in use ("Precio1".."Precio8", "Costo").
    QVariant jPrecio;
    bool TieneSimilares = false;

    // ---- Window events ------------------------------------------------------
    void Form_Load();
    // Whether the window's load has run.
    bool cargada() const { return cargada_; }
    void Form_Resize();
    void Form_Unload(int& Cancel);
    void Form_KeyDown(int& KeyCode, int Shift);
    void Inicializa();
    void Validar();
    void txtFields_GotFocus(int Index);
    void txtFields_LostFocus(int Index);
    void txtFields_Validate(int Index);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    // Tab in a box of the field array, which the toolkit would use to move
    // the focus before the box's own key handler saw it.
    void tabEnCampo(int& KeyCode, int Shift);
    void SSTab1_Click();
    void ListView1_BeforeLabelEdit(int& Cancel);
    void ListView1_AfterLabelEdit(int& Cancel);

    // ---- Category and family trees ----------------------------------------
    void CargarRubros();
    void CargarFamilias();
    static void ExtraeRubroTipoProveedor(QString Clave, QString& Rubro, QString& Tipo, QString& Familia,
                                         QString& Proveedor);
    void TreeView1_NodeClick(const Ui::TreeNode& Node);
    void TreeView2_NodeClick(const Ui::TreeNode& Node);
    void TreeView1_Collapse(const Ui::TreeNode& Node);
    void TreeView1_BeforeLabelEdit(int& Cancel);
    void TreeView1_AfterLabelEdit(int& Cancel);

    // ---- Article query and list columns -----------------------------------
    // Fills the article list: the category codes ("NULL" selects the
    // articles without one; empty: no restriction), the search condition
    // (used when Busqueda), or the last completed query again.
    void cargarArticulos(QString& Rubro, QString& Tipo, QString& Familia, QString& Proveedor, QString& Where,
                         bool& Busqueda, bool& RepetirUltimaConsulta);
    void Encolumnar(qint16& Tipo);
    void AjustaColumnas();
    // The basket's columns: as the layout gives them while the basket holds
    // no article; with articles, each wide enough for its caption and cells
    // and the rest of the grid's width shared in the layout's proportions.
    // A basket out of sight (its tab not shown) is fitted as it comes into
    // view.
    void AjustaColumnasBorrador();
    // Whether the thumbnail list holds a picture of that key.
    bool existeEnImage(const QString& Clave) const;
    // Whether a basket row holds the article (column 0, trimmed, any case).
    bool ExisteEnBorrador(const QString& IdArticulo) const;
    // The SQL text of the last load that ran to its end ("" none).
    const QString& ultimaConsulta() const { return UltimaConsulta; }

    // ---- Advanced filters and quick search --------------------------------
    void CmdBuscar_Click();
    void OptSearch_Click(int Index);
    void CmdAceptarBusqueda_Click();
    void TxtBusqueda_KeyPress(int& KeyAscii);
    void CmdCerrarBusqueda_Click();
    void CmdCancelar_Click();

    // ---- List events --------------------------------------------------------
    // A header click sorts by that column (from 1), the direction flipping
    // on every click; a letter or a digit 1-9 typed in the list opens the
    // quick search with it.
    void ListView1_ColumnClick(int ColumnIndex);
    void ListView1_KeyDown(int& KeyCode, int Shift);

    // ---- Article detail, similar articles and stock by depot -------------
    // Shows the article in the detail frame (found or not), prepares the
    // quantity panel's description and unit and lists its stock by depot.
    void MuestraDatosArticulo(const QString& IdArticulo);
    // The unit a basket line of the article takes, by the window's mode,
    // from its row of the article master.
    QString unidadSegunModo(const Db::Recordset& rs) const;
    void ListView1_Click();
    void ListView1_DblClick();
    void ListView1_ItemClick(const Ui::ListItem& Item);
    void ListView1_KeyPress(int& KeyAscii);
    // The articles recorded as equivalent to that one, with their price and
    // stock in units; TieneSimilares tells whether there were any.
    void CargaArticulosSimilares(const QString& IdArticulo);
    void InicializaGridSimilares();
    // The article's stock in every depot.
    void CargarDepositosGrid(const QString& IdArticulo);
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyPress(int& KeyAscii);
    QFrame* LineaDatos = nullptr;
    QLabel* lblDatos = nullptr;
    QLabel* lblMasDatos = nullptr;
    QLabel* lblMasdatos2 = nullptr;

    // ---- Commands whose work lies beside the list -------------------------
    void CmdConsultar_Click();
    void CmdAceptaCierra_Click();
    // Checks the active field; sets ErrorValidacion when it is refused.
    void CampoValida(Ui::TextBox& Campo);

    // The box bound to a DataField (nullptr when none is).
    Ui::TextBox* Campo(const QString& dataField) const;
    // The voucher class of the window, created on first use.
    ClsCmnCptes& Clase();

    // ---- Controls ----------------------------------------------------------
    AyudaFormulario::Campos txtFields;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdExpExcel = nullptr;
    QPushButton* CmdConsultar = nullptr;
    QPushButton* CmdAceptaCierra = nullptr;
    QPushButton* cmdDescargar = nullptr;
    Ui::CheckBox* chkImagenes = nullptr;
    QLabel* LblDescLPrecios = nullptr;
    QLabel* LblDescClasePrecio = nullptr;
    QLabel* LblDescCondicionVenta = nullptr;

    Ui::TabControl* SSTab1 = nullptr;
    Ui::TreeView* TreeView1 = nullptr;
    Ui::TreeView* TreeView2 = nullptr;
    Ui::Frame* FrmFiltros = nullptr;
    Ui::ControlArray<QRadioButton> OptSearch{QStringLiteral("OptSearch")};
    QPushButton* CmdBuscar = nullptr;

    Ui::TabControl* SSTab2 = nullptr;
    Ui::ListView* ListView1 = nullptr;
    Ui::Frame* FrmBuscar = nullptr;
    Ui::TextBox* TxtBusqueda = nullptr;
    QPushButton* CmdAceptarBusqueda = nullptr;
    QPushButton* CmdCerrarBusqueda = nullptr;
    Ui::Frame* FrmCantidad = nullptr;
    QLabel* LblDescripcion = nullptr;
    QLabel* Label5 = nullptr;
    Ui::TextBox* TxtCantidad = nullptr;
    Ui::TextBox* TxtUnidad = nullptr;
    Ui::TextBox* TxtSimilarTmp = nullptr;
    QPushButton* CmdAceptarCantidad = nullptr;
    QPushButton* CmdCerrarCantidad = nullptr;
    Ui::FlexGrid* MSFlexGrid2 = nullptr;
    Ui::TextBox* txtEdit2 = nullptr;
    QLabel* LblNombre = nullptr;
    QPushButton* CmdGuardaBorrador = nullptr;
    QPushButton* CmdVaciar = nullptr;
    QPushButton* CmdSolicitudCpra = nullptr;

    QLabel* LblSimilares = nullptr;
    Ui::FlexGrid* MSFlexGrid1 = nullptr;
    Ui::Frame* FrmDetalle = nullptr;
    QLabel* PctImagen = nullptr;
    QPlainTextEdit* TxtNotas = nullptr;
    Ui::FlexGrid* MSFlexGrid3 = nullptr;
    QPushButton* CmdFichaStock = nullptr;
    QPushButton* CmdMaestroart = nullptr;
    Ui::TextBox* TxtOculto = nullptr;
    Ui::StatusBar* sbStatusBar = nullptr;
    SkinFramework* SkinFramework1 = nullptr;

    Ui::ImageList* ImageList1 = nullptr;
    Ui::ImageList* ImageArticulos = nullptr;

    // ---- Pictures: download, preview and fitting ---------------------------
    // "Descargar Imagenes": fetches from the image server (setting
    // ServidorImagenes) the picture of every active article with a bar code,
    // shows it in PicLogo, stores it with its thumbnails (Rt_ImgThumbs) and
    // records the stored name in the article's row (RutaImagen).
    void cmdDescargar_Click();
    // Draws the picture fitted and centred into the box; a null picture
    // leaves the box as it is.
    void Escalar_Imagen(const QPixmap& Img1, QLabel& Destino);
    // The window's own fitting routines (the same rules as Stuff10's).
    static void AjustaProporcion(float W, float H, float MW, float MH, float& AnchoAjustado, float& AltoAjustado);
    static void ReducePorcentual(float& A, float& B, float& E);
    // Creates the download's picture holder and preview box and connects the button.
    void creaControlesImagenes();
    // One article of the download: fetch, preview, store and row update.
    void descargaFila(Db::Recordset& rs, const QString& P, const QString& F, const QString& Fb,
                      const QString& servidor, const QString& B, const QString& C);
    // The last decoded picture (hidden) and the preview shown while a download runs.
    QLabel* imglogo = nullptr;
    QLabel* PicLogo = nullptr;

    // The picture folder, as the setting RutaImagenes gives it.
    const QString& carpetaImagenes() const { return CarpetaImagenes; }
    bool errorValidacion() const { return ErrorValidacion; }
    Ui::TextBox* controlActivo() const { return ControlActivo; }

    // ---- Look-ups, related programs and spreadsheet export --------------
    // The stock-card and article-master programs for the article in the
    // detail (else the list's selected one).
    void CmdFichaStock_Click();
    void CmdMaestroart_Click();
    // Copies the article list into a new workbook and shows its preview.
    void CmdExpExcel_Click();
    // The suite's programs these buttons start, from the program folder.
    static const QString ProgramaFichaStock;
    static const QString ProgramaMaestroArticulos;

private:
    // Connects the buttons of the look-ups, related programs and export.
    void conectaConsultas();
    // Runs an event whose failures have no handler of their own: a failure
    // is shown with the event's name and the window stays as it is.
    void sinCaida(const QString& evento, const std::function<void()>& accion);
    // Whether the focus is in a box where free text is typed, where
    // Shift+letter types a capital instead of jumping to a filter.
    bool escribeTexto(const QWidget* foco) const;
    // Starts one related program for the current article.
    void abreProgramaRelacionado(const QString& programa, const QString& clave);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    explicit FrmConsArticulos(QWidget* parent = nullptr);
    ~FrmConsArticulos() override;
    void creaControles();
    void creaDetalle();
    // The detail's data labels and the events of the list and the similar grid.
    void creaDetalleArticulo();
    void creaBorrador(QWidget* pagina);
    // The list's quantity of each article in the basket (code trimmed and
    // case-folded); of two rows of one article the later one.
    QHash<QString, QString> cantidadesEnBorrador() const;

    QPointer<Ui::TextBox> ControlActivo;
    bool ErrorValidacion = false;
    bool cargada_ = false;
    // The basket is being handed back: a second accept meanwhile is ignored.
    bool aceptando_ = false;
    QString CarpetaImagenes;
    QString UltimaConsulta;
    // The sale condition's surcharge, a percentage (0 when none is in force).
    Moneda RecargoCondicion;
    // A load is filling the list (it lets window events run): a load asked
    // for meanwhile is not started, so two results never mix in the list.
    bool cargando_ = false;
    // The window is being laid out (a resize inside the layout is ignored).
    bool disponiendo_ = false;
    // The basket's column widths as its layout set them, and as they were
    // last set to fit its cells (a width not the one set means a new layout).
    QVector<int> anchosDisenoBorrador_;
    QVector<int> anchosPuestosBorrador_;
    // The window's lines are being put into the basket: its columns are
    // fitted, and the detail of the article of the cell entered last shown
    // (its code then), once they are all in, not again at every line.
    bool recibiendo_ = false;
    std::optional<QString> detallePendiente_;
    std::unique_ptr<ClsCmnCptes> clase_;

    // ---- The basket of chosen articles (borrador*.cpp, selecciones.cpp,
    // solicitud_compra.cpp) ---------------------------------------------------
public:
    // Empties the basket: the heading row and one empty line, editor hidden.
    void InicializaGrids();
    // Opens the cell editor over the basket's current cell; KeyAscii is the
    // key typed (32 or below: the cell's text is kept).
    void MsflexGridEdt(Ui::FlexGrid& Grilla, Ui::TextBox& Editor, int KeyAscii);
    // Moves the basket's cell cursor for a navigation key of the editor.
    void EditKeyCode(Ui::FlexGrid& Grilla, Ui::TextBox& Editor, int KeyCode, int Shift);
    // The sum of the line amounts (column 15).
    Moneda ObtieneImporte() const;
    // The lines with a quantity other than 0 and the sum of the quantities.
    void ObtieneTotales(Moneda& Items, Moneda& TotCantidades) const;
    // Keeps the basket's lines aside (Obtiene) or appends the kept lines back.
    void ObtieneArt(Ui::FlexGrid& Grilla, bool Obtiene);
    void MSFlexGrid2_Click();
    void MSFlexGrid2_EnterCell();
    void MSFlexGrid2_LeaveCell();
    void MSFlexGrid2_DblClick();
    void MSFlexGrid2_GotFocus();
    void MSFlexGrid2_KeyPress(int& KeyAscii);
    void txtEdit2_GotFocus();
    void txtEdit2_KeyDown(int& KeyCode, int Shift);
    void txtEdit2_KeyPress(int& KeyAscii);

    // The quantity panel: opened for the list's article (or, with Similares,
    // for the similar article of MSFlexGrid1's current row).
    void MuestraCantidad(bool& Similares);
    void CmdAceptarCantidad_Click();
    void CmdCerrarCantidad_Click();
    void TxtCantidad_KeyPress(int& KeyAscii);
    // Appends the article as a new basket line with the quantity and unit of
    // TxtCantidad and TxtUnidad, completed from the article master; an
    // unknown code adds nothing. The basket always ends with an empty line.
    void Insertar(const QString& IdArticulo);
    // A quantity carried by a typed code goes into the current basket line.
    void EspecialPDV(double CantidadEsp);

    // Saved selections: save under the name box's name, load it, empty.
    // Only the basket's own models (type "@@@@") are selections: a model
    // voucher of another type with the same name is never listed, loaded
    // nor replaced.
    bool BuscaSeleccion(const QString& Nombre, Db::RecordsetPtr& rs);
    static const QString ConsultaSelecciones;
    void ActualizarDatos();
    void AsignarDatos2();
    void CmdGuardaBorrador_Click();
    void CmdVaciar_Click();

    // A purchase request from the basket's lines, with its own number.
    void CmdSolicitudCpra_Click();
    void AsignaNroComprobanteSC(QString& Sucursal, QString& Numero, QString& Letra);

    // The sale condition's surcharge in force (a percentage).
    Moneda recargoCondicion() const { return RecargoCondicion; }

    // The lines received from Receptor (borrador_recibidas.cpp). Each basket
    // line keeps the window's number of the line it came from (its grid
    // row's RowData), and the basket answers for what became of it.
    // Empties the basket and fills it with the window's lines that have an
    // article code, in the window's order, each with its unit and quantity.
    void RecibeLineas();
    // The lookup, open beside the window, is brought forward again: the
    // basket keeps its lines as they stand (those added and changed in it
    // too), follows the window's changes, and appends the window's lines it
    // has not received yet.
    void RecibeNuevas();
    // The basket follows the window: a received line takes the window's
    // code, unit and quantity when they changed there since the basket last
    // followed it, so the later of a change in the window and one in the
    // basket stands; one the window no longer holds goes from the basket.
    void SigueAlReceptor();
    // The window's report is gone: the received lines whose code the basket
    // kept go, those whose code it changed stay as lines of its own.
    void SueltaRecibidas();
    // A basket line whose unit the window cannot take its quantity in: its
    // row, code and unit, and the unit the window keeps the line in.
    struct SinEquivalencia {
        int fila = 0;
        QString articulo;
        QString unidad;
        QString destino;
    };
    // What the basket hands back, once an edit open in it is in its cell
    // and it has followed the window. Each quantity is in the unit the
    // window keeps its line in (a line typed anew there takes the article's
    // own unit), converted through the article's equivalences from the
    // unit the basket counts it in; a line without such an equivalence
    // keeps its quantity and is named in sinEquivalencia.
    DevolucionBorrador Devolucion(QList<SinEquivalencia>* sinEquivalencia = nullptr);
    // The basket is being handed back.
    bool devolviendo() const { return aceptando_; }

private:
    // Connects the basket's and the quantity panel's events and gives the
    // panel its look.
    void preparaBorrador();
    // Places the quantity panel's heading, boxes and buttons for its width.
    void disponeCantidad();
    // The panel's width, the window's font and its buttons' widths it was
    // last laid out for.
    std::tuple<int, QFont, int, int> cantidadDispuesta_{-1, QFont(), -1, -1};
    // The article the quantity panel's description and unit were last
    // prepared for (its code, trimmed).
    QString articuloCantidad_;
    // A new load or a new order of the list closes the quantity panel, which
    // was opened for an article of the list as it stood: as "Cancelar" does
    // when the focus is in the panel, else leaving the focus where it is.
    void cierraCantidad();
    // A quantity typed into the basket or the quantity panel: digits and one
    // decimal separator, a point or a comma. The refusal's text, or an empty
    // text when it is one; then the box holds it in the region's form.
    static QString rechazoCantidad(Ui::TextBox& caja);
    // Writes the open editor's text into a cell and hides it.
    void confirmaEditor(int fila, int columna);
    // The lines kept aside by ObtieneArt: codes, quantities and units, one
    // per line kept and as the cells held them (a quantity may hold a
    // decimal comma), and the number of the window's line each came from (0
    // for none).
    QStringList ListaArticulos;
    QStringList ListaCantidades;
    QStringList ListaUnidades;
    QList<int> ListaOrigenes;
    // Keeps the basket's lines aside for ObtieneArt to bring back: every
    // line, or only those received from the window (soloRecibidas).
    void apartaLineas(Ui::FlexGrid& Grilla, bool soloRecibidas);
    // Forgets the lines kept aside: the basket still holds them.
    void descartaApartadas();
    // The received lines set aside (of those numbered in `guardadas`) that a
    // loaded selection holds as they stand (code, unit and quantity): each
    // such row of `Grilla` becomes that received line, which then does not
    // come back a second time.
    void tomaApartadasIguales(Ui::FlexGrid& Grilla, const QSet<int>& guardadas);
    // The basket's own lines (those not received from the window), each as
    // its code, unit and quantity; and the same as they stood when the
    // basket was last loaded from a selection, saved or emptied. Where the
    // two differ, the storekeeper has work a selection loaded by its typed
    // name would replace.
    QStringList lineasPropias() const;
    QStringList propiasGuardadas_;

    // Puts the window's lines into the basket, but those whose number it
    // already knows, their articles read together.
    void recibeTodas(const QList<ReceptorBorrador::Linea>& lineas, const QSet<int>& conocidas);
    // What a basket line takes of an article's row of the master: its code
    // and description (trimmed), its taxes and its flags; the columns a read
    // selects for it.
    struct ArticuloCesta {
        QString codigo;
        QString descripcion;
        QString impuestos;
        QStringList banderas;
    };
    // Where a recordset holds each field a basket line takes (-1 for one it
    // lacks), found by name once for all its rows.
    using LugaresCesta = std::array<int, 9>;
    static LugaresCesta lugaresCesta(const Db::Recordset& rs);
    static ArticuloCesta articuloCesta(const Db::Recordset& rs);
    static ArticuloCesta articuloCesta(const Db::Recordset& rs, const LugaresCesta& lugares);
    static const QString ColumnasCesta;
    // Writes the article's line into a basket row, as an insertion writes
    // it, from its row of the article master.
    void escribeArticulo(int fila, const ArticuloCesta& art, const QString& cantidad, const QString& unidad);
    // A line received from the window: its code, unit and quantity there
    // when the basket last followed it, and the code and quantity the
    // basket wrote into its own line then.
    struct Recibida {
        ReceptorBorrador::Linea enVentana;
        QString codigo;
        QString cantidad;
    };
    // By the window's number of the line. A number whose basket line has no
    // code any more names a line removed in the basket.
    QHash<int, Recibida> recibidas_;
    // By a selection's id: the received lines it was saved with from this
    // basket. Loaded again, those lines are the window's, not new ones.
    QHash<qint16, QSet<int>> recibidasEnSeleccion_;
    // The basket row of each received line that still has one.
    QHash<int, int> filasRecibidas() const;
    // Writes the window's line into the basket row of a received line (a
    // new row when it has none); false when no article has its code.
    bool escribeRecibida(int fila, const ReceptorBorrador::Linea& linea);
    // Appends a line of the window to the basket, as received from it, as
    // an insertion puts it: from its article's row among `leidos` (by
    // ModGlobal::ClaveCodigoAscii of its code), or read on its own. True
    // when taken from `leidos`: the quantity panel's boxes and the editor
    // are then left as they were, for the caller to fill once. The cursor
    // goes to the line's row only when `mueve` (the last line) or while an
    // editor is open, as a line read on its own always moves it.
    bool recibeLinea(const ReceptorBorrador::Linea& linea, const QHash<QString, ArticuloCesta>& leidos, bool mueve);
    // Removes basket rows (the basket keeps one line and its empty last row).
    void quitaFilas(QList<int> filas);
    // Tells which basket lines the window cannot take in their unit, and
    // puts the keyboard on the first one's unit.
    void rechazaUnidades(const QList<SinEquivalencia>& lineas);
};
