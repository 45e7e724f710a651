/*
 * Lets the operator enter lot quantities in a grid through one text box laid over the current
 * cell, and weighs their sum against the quantity requested. A key or a double click on the grid
 * opens the box; a navigation key in it goes through the check in TxtEdit_KeyDown and on to
 * EditKeyCode, while a change of cell or focus goes through confirmaEditor. Both routes end in
 * escribeEditor, which writes to the grid's current cell, so the text must be stored before the
 * row or column moves. Whether the box is hidden is the shared sign that no edit is open, and
 * ErrorEnCampo carries the verdict of CampoValida.
 */
#include "lots/dialogo_grilla_lotes.h"

#include <QAction>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <vector>

#include "common/globals.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "common/window_setup.h"
#include "platform/db/conexion_bd.h"
#include "platform/forms/ayuda_formulario.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/editor_en_celda.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/iconos.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "platform/ui/twips.h"
#include "voucher_class/cls_cmn_cptes.h"

namespace Lotes {

const QString DialogoGrillaLotes::kAviso = QStringLiteral("Aviso al Operador");
const QString DialogoGrillaLotes::kAvisoExcl = QStringLiteral("Aviso al Operador!!!");

DialogoGrillaLotes::DialogoGrillaLotes(const Disposicion& d, QWidget* parent)
    : QDialog(parent), columnaCantidad_(d.columnaCantidad) {
    setObjectName(d.nombre);
    setWindowTitle(d.titulo);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The layout is given in twips, 15 to a pixel at 96 dpi: 6675 by 4005 becomes 445 by 267
    // pixels there.
    setFixedSize(Ui::TwipsToPixels(6675), Ui::TwipsToPixels(4005));
    // Before the controls: the grid sizes its rows by the font it starts with.
    if (d.puntosLetra > 0) {
        QFont letra = font();
        letra.setPointSize(d.puntosLetra);
        setFont(letra);
    }

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setGeometry(Ui::TwipsRect(0, 0, 6675, 420));
    int indice = 0;
    for (const BotonBarra& b : d.botones) {
        // Buttons are numbered from 1 in the order of the list. The copy is what the lambda
        // captures, since the counter goes on changing.
        const int boton = ++indice;
        QAction* accion = Toolbar1->addAction(Ui::IconoEstandar(b.icono, this), QString());
        accion->setToolTip(QString::fromUtf8(b.ayuda));
        accion->setShortcut(QKeySequence(b.tecla));
        accion->setShortcutContext(Qt::WindowShortcut);
        connect(accion, &QAction::triggered, this, [this, boton] { Toolbar1_ButtonClick(boton); });
    }

    lblArticulo = new QLabel(QStringLiteral("Artículo-Descripción"), this);
    lblArticulo->setObjectName(QStringLiteral("lblArticulo"));
    lblArticulo->setGeometry(Ui::TwipsRect(0, 480, 6615, 255));
    lblArticulo->setAlignment(Qt::AlignCenter);
    lblArticulo->setAutoFillBackground(true);
    QPalette paleta = lblArticulo->palette();
    paleta.setColor(QPalette::Window, Ui::ColorDeReferencia(0xC0FFC0));
    lblArticulo->setPalette(paleta);
    QFont letraEtiqueta(QStringLiteral("Times New Roman"), 9);
    letraEtiqueta.setItalic(true);
    lblArticulo->setFont(letraEtiqueta);

    MSFlexGrid1 = new Ui::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->Move(0, 720, 6615, 2895);
    // One heading row and one heading column leave row 1 as the first data row, where SumaFilas
    // and completaComoPrimeraFila start.
    MSFlexGrid1->setRows(2);
    MSFlexGrid1->setCols(2);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(1);

    TxtEdit = new Ui::TextBox(this);
    TxtEdit->setObjectName(QStringLiteral("TxtEdit"));
    TxtEdit->setFrame(false);
    TxtEdit->Move(2025, 3075, 855, 285);
    TxtEdit->hide();

    CmdAceptar = new QPushButton(d.textoAceptar, this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one; here Enter belongs to the cell editor, which moves on with it.
    CmdAceptar->setGeometry(Ui::TwipsRect(1080, 3720, 1695, 255));
    CmdAceptar->setAutoDefault(false);
    if (!d.ayudaAceptar.isEmpty()) CmdAceptar->setToolTip(d.ayudaAceptar);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(Ui::TwipsRect(3720, 3720, 1695, 255));
    CmdCancelar->setAutoDefault(false);

    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(MSFlexGrid1, &Ui::FlexGrid::KeyPress, this, [this](int& k) { MSFlexGrid1_KeyPress(k); });
    connect(MSFlexGrid1, &Ui::FlexGrid::DblClick, this, [this] { MsflexGridEdt(Ui::vbKeySpace); });
    connect(MSFlexGrid1, &Ui::FlexGrid::LeaveCell, this, [this] { MSFlexGrid1_LeaveCell(); });
    connect(MSFlexGrid1, &Ui::FlexGrid::GotFocus, this, [this] { MSFlexGrid1_GotFocus(); });
    connect(TxtEdit, &Ui::TextBox::KeyPress, this, [this](int& k) { TxtEdit_KeyPress(k); });
    connect(TxtEdit, &Ui::TextBox::KeyDown, this, [this](int& k, int s) { TxtEdit_KeyDown(k, s); });
}

// Defined where ClsCmnCptes is a complete type, which its owning pointer needs in order to delete
// it.
DialogoGrillaLotes::~DialogoGrillaLotes() = default;

ClsCmnCptes& DialogoGrillaLotes::CmnCptes() {
    // Created at the first call and kept for the life of the dialog.
    if (!cmnCptes_) cmnCptes_ = std::make_unique<ClsCmnCptes>();
    return *cmnCptes_;
}

void DialogoGrillaLotes::Form_Load() {
    Steps::runSkipping({[&] { Utilidades::PreparaFormulario(*this, 0); },
                        [&] { ModGlobal::ConfiguraFormulario(*this); }});
}

// Adds up the quantity column, leaving out row MenosCual. With 5, 3 and 2 in rows 1 to 3,
// SumaFilas(2) gives 7, and SumaFilas(-1) gives 10 because no row has that number.
double DialogoGrillaLotes::SumaFilas(qint32 MenosCual) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    double suma = 0;
    // Until the grid has been given its quantity column there is nothing to add.
    if (g.Cols() <= columnaCantidad_) return 0;
    for (int fila = 1; fila < g.Rows(); ++fila)
        if (fila != MenosCual) suma += Utilidades::ValorMoneda(g.TextMatrix(fila, columnaCantidad_));
    return suma;
}

// If reading either figure fails, the error is registered and the answer stays false, so a failure
// never counts as a match.
bool DialogoGrillaLotes::ValidaCantidadCantidadPedida() {
    bool iguales = false;
    Steps::run({[&] { iguales = SumaFilas(-1) == cantidadPedida(); }},
               [](const AppError& e) { return gConexion().RegistraError(e, QString()); });
    return iguales;
}

// ---------------------------------------------------------------- the editor

void DialogoGrillaLotes::MSFlexGrid1_KeyPress(int& KeyAscii) { MsflexGridEdt(KeyAscii); }

void DialogoGrillaLotes::TxtEdit_KeyPress(int& KeyAscii) {
    // A quantity keeps what is typed, as the report's cells do: a letter is
    // not dropped (which would make "1O" a 1), the text is refused whole
    // when it is checked. Only the first decimal key becomes the region's.
    if (TxtEdit->TipoCampo() == Ui::TextBox::Numerico) {
        AyudaFormulario::TeclaDecimal(TxtEdit->text(), KeyAscii);
        return;
    }
    AyudaFormulario::FiltraTecla(*TxtEdit, KeyAscii);
}

void DialogoGrillaLotes::TxtEdit_KeyDown(int& KeyCode, int) {
    if (!AyudaFormulario::EsTeclaNavegacion(KeyCode)) return;
    // Esc drops the typed text without any check.
    if (KeyCode != Ui::vbKeyEscape) {
        // The check has to come first, because EditKeyCode writes the text into the cell without
        // checking it.
        CampoValida(*TxtEdit);
        if (ErrorEnCampo) {
            // The refused text stays, selected: the next key replaces it.
            TxtEdit->setFocus();
            TxtEdit->selectAll();
            KeyCode = 0;
            return;
        }
    }
    EditKeyCode(KeyCode, 0);
    KeyCode = 0;
}

// Notes the cell and the text that passed a check, so that confirmaEditor does not check the same
// text in the same cell a second time. A change of row, column or text makes the note void.
void DialogoGrillaLotes::recuerdaValidado() {
    validadoFila_ = MSFlexGrid1->Row();
    validadoCol_ = MSFlexGrid1->Col();
    validadoTexto_ = TxtEdit->text();
}

void DialogoGrillaLotes::escribeEditor() {
    if (TxtEdit->isHidden()) return;
    MSFlexGrid1->setTextMatrix(MSFlexGrid1->Row(), MSFlexGrid1->Col(), TxtEdit->text());
    TxtEdit->hide();
}

// Returns false only when the text is refused. A closed editor has nothing to confirm, and a call
// that arrives while CampoValida is still running (a message it shows can move the focus) returns
// at once instead of checking again.
bool DialogoGrillaLotes::confirmaEditor() {
    if (TxtEdit->isHidden() || confirmando_) return true;
    Ui::FlexGrid& g = *MSFlexGrid1;
    const int fila = g.Row();
    const int columna = g.Col();
    const bool yaValidado = validadoFila_ == fila && validadoCol_ == columna && validadoTexto_ == TxtEdit->text();
    if (!yaValidado) {
        confirmando_ = true;
        CampoValida(*TxtEdit);
        confirmando_ = false;
        if (ErrorEnCampo) {
            // The refused text goes back into the editor over its own cell
            // once the move under way is over; the cell keeps its value.
            const QString texto = TxtEdit->text();
            // Hidden now so that further cell or focus changes find no open edit. The timer is
            // tied to the dialog and does not fire if the dialog is destroyed first.
            TxtEdit->hide();
            QTimer::singleShot(0, this, [this, fila, columna, texto] { vuelveACelda(fila, columna, texto); });
            return false;
        }
    }
    escribeEditor();
    return true;
}

void DialogoGrillaLotes::vuelveACelda(int fila, int columna, const QString& texto) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    // The grid may have shrunk between the refusal and this deferred call.
    if (fila >= g.Rows() || columna >= g.Cols()) return;
    g.setRow(fila);
    g.setCol(columna);
    MsflexGridEdt(0);
    if (TxtEdit->isHidden()) return;
    TxtEdit->setText(texto);
    TxtEdit->selectAll();
}

void DialogoGrillaLotes::MSFlexGrid1_LeaveCell() { confirmaEditor(); }

void DialogoGrillaLotes::MSFlexGrid1_GotFocus() { confirmaEditor(); }

void DialogoGrillaLotes::EditKeyCode(int KeyCode, int) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    // The editor is written and hidden before the grid takes the focus; MSFlexGrid1_GotFocus then
    // finds it closed and does not check the text again.
    const auto alGrid = [&] {
        escribeEditor();
        g.setFocus();
        // Keys typed ahead wait for the move and go to the cell it reaches.
        Ui::AtiendePendientes();
    };
    std::vector<Steps::Step> pasos;
    switch (KeyCode) {
        case Ui::vbKeyReturn:
            pasos = {alGrid, [&] { avanzaTrasEnter(); }};
            break;
        case Ui::vbKeyEscape:
            // The cell was never written, so hiding the editor is enough to keep its old value.
            pasos = {[&] { TxtEdit->hide(); }, [&] { g.setFocus(); }};
            break;
        case Ui::vbKeyUp:
            pasos = {alGrid, [&] {
                         if (g.Row() > g.FixedRows()) g.setRow(g.Row() - 1);
                     }};
            break;
        case Ui::vbKeyDown:
            pasos = {alGrid, [&] {
                         if (g.Row() < g.Rows() - 1) {
                             // On to the next data row, in the column typed
                             // in: the columns before it are the row's
                             // headings (its lot and serial number), and
                             // the entry of serial numbers hides the lot's.
                             g.setRow(g.Row() + 1);
                             // A fixed or hidden column cannot be typed in, so the move goes to
                             // the visible column the grid finds from the first data column on; a
                             // negative result becomes column 0.
                             if (g.Col() < g.FixedCols() || g.isColumnHidden(g.Col()))
                                 g.setCol(std::max(g.columnaVisible(g.FixedCols(), 1), 0));
                         }
                     }};
            break;
        default:
            break;
    }
    // Runs after each key's own steps: when the current cell ends below the grid's edge, the view
    // scrolls one row. For a height of 2895, a cell at 2700 that is 285 high ends at 2985 and
    // scrolls.
    pasos.push_back([&] {
        if (g.Height() < g.CellTop() + g.CellHeight()) g.setTopRow(g.TopRow() + 1);
    });
    Steps::run(pasos,
               [](const AppError& e) {
                   // Columns beyond the grid (30010) and invalid arguments are passed over.
                   if (e.number() == 30010) return int(Steps::AnswerIgnore);
                   const int respuesta = gConexion().RegistraError(e, QStringLiteral("EditKeyCode"));
                   return respuesta == Ui::vbAbort ? 0 : respuesta;
               },
               {.retry = true, .skipInvalidArgument = true});
}

void DialogoGrillaLotes::CmdCancelar_Click() {
    // With the editor hidden first, focus changes while the dialog closes neither check nor store
    // the abandoned text.
    TxtEdit->hide();
    reject();
}

// ---------------------------------------------------------------- helpers

void DialogoGrillaLotes::completaComoPrimeraFila(int columna) {
    // Fills blank cells of a column with the value of row 1 and leaves the others alone: A1,
    // blank, B2, blank becomes A1, A1, B2, A1.
    Ui::FlexGrid& g = *MSFlexGrid1;
    if (g.Rows() < 2 || columna >= g.Cols()) return;
    const QString primero = g.TextMatrix(1, columna).trimmed();
    for (int fila = 1; fila < g.Rows(); ++fila)
        if (g.TextMatrix(fila, columna).trimmed().isEmpty()) g.setTextMatrix(fila, columna, primero);
}

// Sizes each column to its longest text, headings included, measured as that many letters X: 12
// characters give the width of 12 X. Without a filter every column is measured; a column with no
// text at all keeps its width.
void DialogoGrillaLotes::ajustaAnchos(const std::function<bool(int)>& mide) {
    Ui::FlexGrid& g = *MSFlexGrid1;
    for (int col = 0; col < g.Cols(); ++col) {
        if (mide && !mide(col)) continue;
        qsizetype largo = 0;
        for (int fila = 0; fila < g.Rows(); ++fila) largo = std::max(largo, g.TextMatrix(fila, col).size());
        if (largo > 0) g.setColWidth(col, Ui::TextWidth(*this, QString(largo, u'X')));
    }
}

// Returns true when the sums agree or the operator accepts the new total, and only then is pedida
// changed. With 10 requested and 12 entered, Yes sets pedida to 12; No leaves it at 10 and names
// that figure as the one to reach. The first check reads cantidadPedida() and the rest read
// pedida, so the caller must pass the same figure.
bool DialogoGrillaLotes::ajustaCantidadPedida(double& pedida, const QString& faltaSinFormulario,
                                              const QString& salto) {
    if (ValidaCantidadCantidadPedida()) return true;
    const double suma = SumaFilas(-1);
    const QString ajuste = salto + QStringLiteral("¿Desea Ajustar la Cantidad Solicitada en el Formulario?");
    QString pregunta;
    if (suma > pedida) {
        pregunta = QStringLiteral("La suma de las cantidades Informadas, supera a la solicitada en el Formulario de "
                                  "Carga de Datos");
    } else if (!MostrarForm) {
        // A shortfall without the form offers no adjustment: the operator is told, and the entry
        // stays unaccepted.
        Ui::MsgBox(faltaSinFormulario, Ui::vbOKOnly | Ui::vbInformation, kAvisoExcl);
        return false;
    } else {
        pregunta = QStringLiteral("La suma de las cantidades Informadas, Es Menor a la solicitada en el Formulario "
                                  "de Carga de Datos");
    }
    if (Ui::MsgBox(pregunta + ajuste, Ui::vbYesNo | Ui::vbQuestion, kAvisoExcl) != Ui::vbYes) {
        Ui::MsgBox(QStringLiteral("Debe Ajustar la suma de las cantidades a :") + Numeros::TextoPorDefecto(pedida),
                   Ui::vbOKOnly | Ui::vbCritical, kAviso);
        return false;
    }
    pedida = suma;
    return true;
}

}  // namespace Lotes
