// The advanced filters, the quick search by description and the window's
// close button. Both searches hand the article query one condition text,
// clauses joined by " AND "; every typed text reaches it as a LIKE pattern
// literal, so whatever is typed the statement stays one query ("%" and "_"
// keep their meaning as wildcards).
#include <QRegularExpression>

#include "article_lookup/frm_cons_articulos.h"
#include "article_lookup/lista_articulos.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/frame.h"
#include "platform/ui/keys.h"
#include "platform/ui/list_view.h"
#include "platform/ui/text_box.h"

namespace {

// Starts with a blank and ends with none, so clauses join cleanly with " AND ". The column goes in
// as it stands, so pass only fixed names; typed text belongs in the pattern, which is made a
// literal here.
QString clausula(const QString& columna, const QString& patron) {
    return u' ' + columna + QStringLiteral(" like ") + Db::ConexionBD::FormateaLiteral(patron, QStringLiteral("'"));
}

}  // namespace

namespace ListaArticulos {

// Reads the number at the start of the text once its blanks are gone and stops at the first
// character that cannot belong to it: "1 2.5x" gives 12.5, "3,5" gives 3. The value comes back in
// valor, its text as the result.
QString ClaseNormalizada(const QString& texto, double& valor) {
    QString sinBlancos = texto;
    sinBlancos.remove(u' ');
    static const QRegularExpression numero(QStringLiteral("^[+-]?[0-9]*(\\.[0-9]*)?"));
    const QString parte = numero.match(sinBlancos).captured(0);
    // The pattern also matches an empty text, a lone sign or a lone point; without a digit the
    // value is 0.
    valor = parte.contains(QRegularExpression(QStringLiteral("[0-9]"))) ? parte.toDouble() : 0.0;
    if (valor == 0) valor = 0;  // no "-0"
    return QString::number(valor, 'g', 15);
}

}  // namespace ListaArticulos

void FrmConsArticulos::CmdBuscar_Click() {
    Ui::TextBox* clase = nullptr;
    double valorClase = 0;
    // A return leaves only its own step, so this flag carries the refusal on to the later steps,
    // which then neither search nor move the focus.
    bool refusada = false;
    QString W;
    const bool contiene = OptSearch(1).isChecked();
    const QString prefijo = contiene ? QStringLiteral("%") : QString();
    Steps::run({
                   [&] {
                       // The normalized class is written back, so the box shows the value that is
                       // checked next.
                       clase = &txtFields(AyudaFormulario::IndiceCampo(QStringLiteral("CLASE"), txtFields));
                       clase->setText(ListaArticulos::ClaseNormalizada(clase->Text(), valorClase));
                   },
                   [&] {
                       // 5 still passes and 5.5 is refused; an empty box counts as 0 and passes.
                       if (valorClase <= 5) return;
                       refusada = true;
                       Ui::MsgBox(QStringLiteral("Clase de Precio incorrecta!"), Ui::vbOKOnly, QString());
                   },
                   [&] {
                       if (refusada) return;
                       // Pairs each box's DataField with the column it filters; the supplier's
                       // name has another column when pListasCompras is set.
                       const std::pair<const char*, QString> filtros[] = {
                           {"Codigo", QStringLiteral("VT_RubroTipoArtDesc.IdArticulo")},
                           {"DescripcionArticulo", QStringLiteral("Descripcion")},
                           {"DescripcionRubro", QStringLiteral("DescrRubros")},
                           {"DescripcionTipo", QStringLiteral("DescrTipo")},
                           {"DescripcionFamilia", QStringLiteral("DescrFamilia")},
                           {"CodigoArtProveedor", QStringLiteral("CodigoArtProveedor")},
                           {"NombreProveedor",
                            pListasCompras ? QStringLiteral("Razon_Social") : QStringLiteral("NombreProveedor")},
                       };
                       for (const auto& [dataField, columna] : filtros) {
                           const QString v =
                               txtFields(AyudaFormulario::IndiceCampo(QString::fromLatin1(dataField), txtFields))
                                   .Text()
                                   .trimmed();
                           if (v.isEmpty()) continue;
                           // The joiner goes in only after a first clause. With "Contiene", code
                           // A1 and description tor ask for %A1% and %tor%; otherwise for A1% and
                           // tor%.
                           if (!W.trimmed().isEmpty()) W += QStringLiteral(" AND ");
                           W += clausula(columna, prefijo + v + u'%');
                       }
                   },
                   [&] {
                       if (refusada) return;
                       QString rubro, tipo, familia, proveedor;
                       bool busqueda = true, repetir = false;
                       // With all the boxes blank W is empty and the load still runs. repetir is
                       // false here, unlike on leaving a price context box, which repeats the last
                       // load.
                       cargarArticulos(rubro, tipo, familia, proveedor, W, busqueda, repetir);
                   },
                   [&] {
                       if (!refusada) ListView1->setFocus();
                   },
               },
               Utilidades::ReportaCon(QStringLiteral("CmdBuscar_Click")));
}

// Choosing an option starts no search: both searches read OptSearch(1) when they run.
void FrmConsArticulos::OptSearch_Click(int Index) {
    Q_UNUSED(Index);
    Steps::runSkipping({[&] { ListView1->setFocus(); }});
}

// Shares the "Contiene" option with the advanced filters but ignores their boxes. An empty text
// loads nothing and just closes the frame.
void FrmConsArticulos::CmdAceptarBusqueda_Click() {
    QString s = TxtBusqueda->Text().trimmed();
    if (!s.isEmpty()) {
        QString W;
        if (OptSearch(1).isChecked()) {
            // Every typed word must occur, in the typed order.
            s.replace(u' ', u'%');
            // "tor 3" becomes %tor%3%, which finds "tornillo 3" but not "3 tornillos".
            W = clausula(QStringLiteral("Descripcion"), u'%' + s + u'%');
        } else {
            // Blanks stay as typed here: the description must begin with the whole text.
            W = clausula(QStringLiteral("Descripcion"), s + u'%');
        }
        QString rubro, tipo, familia, proveedor;
        bool busqueda = true, repetir = false;
        cargarArticulos(rubro, tipo, familia, proveedor, W, busqueda, repetir);
    }
    FrmBuscar->hide();
    ListView1->setFocus();
}

void FrmConsArticulos::TxtBusqueda_KeyPress(int& KeyAscii) {
    if (KeyAscii != Ui::vbKeyReturn) return;
    KeyAscii = 0;
    CmdAceptarBusqueda_Click();
}

void FrmConsArticulos::CmdCerrarBusqueda_Click() {
    Steps::runSkipping({[&] { FrmBuscar->hide(); }, [&] { ListView1->setFocus(); }});
}

// Typing over the list opens the quick search with that key as its first character. Shift is left
// out because Shift+letter jumps to the filter boxes, and a frame already open keeps its text.
void FrmConsArticulos::ListView1_KeyDown(int& KeyCode, int Shift) {
    if (Shift != 0 || AyudaFormulario::EsTeclaNavegacion(KeyCode)) return;
    const bool letra = KeyCode >= 'A' && KeyCode <= 'Z';
    const bool cifra = KeyCode >= '1' && KeyCode <= '9';
    if (!(letra || cifra) || FrmBuscar->isVisible()) return;
    Steps::runSkipping({
        [&] { TxtBusqueda->setText(QString(QChar(KeyCode))); },
        [&] { FrmBuscar->show(); },
        [&] {
            TxtBusqueda->setFocus();
            // Placed after the focus is set, so the caret stands behind the first character and
            // the next one typed follows it.
            TxtBusqueda->setSelStart(1);
        },
    });
}

void FrmConsArticulos::ListView1_ColumnClick(int ColumnIndex) {
    cierraCantidad();
    ListView1->setSorted(true);
    // Columns count from 1, sort keys from 0: the first column sorts by key 0.
    ListView1->setSortKey(ColumnIndex - 1);
    // The order flips on each click, whichever column it falls on; a newly chosen column does not
    // restart as ascending.
    ListView1->setSortOrder(ListView1->SortOrder() == Ui::lvwAscending ? Ui::lvwDescending : Ui::lvwAscending);
}

// The chosen article is cleared before closing, so none is left as the selection. Form_Unload then
// either hides this window and schedules its deletion, or ends the process, depending on
// DesdeForm.
void FrmConsArticulos::CmdCancelar_Click() {
    pIdArticulo.clear();
    pDescripcion.clear();
    int cancel = 0;
    Form_Unload(cancel);
}
