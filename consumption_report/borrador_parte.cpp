// The report and the article lookup's basket: "Borrador" opens the lookup
// with the report's lines in its basket, and the basket's accept types its
// lines back into the report's grid.

#include <QCoreApplication>
#include <QPointer>

#include "article_basket/stuff_borrador.h"
#include "article_lookup/frm_cons_articulos.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "platform/steps.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "voucher_class/grilla_parte.h"

using namespace GrillaParte;

void FrmMvFermiat::CmdBorrador_Click() {
    // A lookup already open is brought forward as it is; a new one loads first.
    const bool nueva = !FrmConsArticulos::existe();
    FrmConsArticulos& consulta = FrmConsArticulos::instancia();
    consulta.DesdeForm = true;
    consulta.Receptor = this;
    consulta.EsCompras = false;
    consulta.EsStock = true;
    if (nueva) consulta.Form_Load();
    consulta.show();
    consulta.raise();
    consulta.activateWindow();
    StuffBorrador::EnviaItemsABorrador();
}

QList<ReceptorBorrador::Linea> FrmMvFermiat::LineasParaBorrador() {
    QList<Linea> lineas;
    Ui::FlexGrid& g = *MSFlexGrid2;
    const int n = g.Rows() - 1;
    for (int r = 1; r <= n; ++r) {
        // The report shows each row's details as on any move of its cursor.
        g.setRow(r);
        g.setCol(ColCantidad);
        const QString codigo = g.TextMatrix(r, ColArticulo);
        if (codigo.isEmpty()) continue;
        lineas.append({codigo, g.TextMatrix(r, ColUnidad), g.TextMatrix(r, ColCantidad)});
    }
    return lineas;
}

namespace {

// A quantity held as a single-precision number, written as the region
// writes numbers (so the report's own reading of the cell gives it back).
QString textoCantidad(float cantidad) {
    return Numeros::TextoPorDefecto(QString::number(double(cantidad), 'g', 7).toDouble());
}

}  // namespace

void FrmMvFermiat::ObtieneBorrador() {
    QPointer<FrmConsArticulos> consulta = &FrmConsArticulos::instancia();
    Ui::FlexGrid& g = *MSFlexGrid2;
    const Steps::Reporter reporta = [](const AppError& e) {
        Utilidades::CursorEspera(0);
        if (e.number() == 13) return Steps::AnswerIgnore;
        return Utilidades::MuestraError(e, Ui::vbAbortRetryIgnore | Ui::vbCritical, QStringLiteral("Especial"));
    };
    bool sigue = Steps::run(
        {
            [&] {
                if (g.Rows() > 2) g.setRows(2);
            },
            [&] { Utilidades::CursorEspera(1); },
            // Moving the basket's cursor puts an edit still open there into its cell.
            [&] { consulta->MSFlexGrid2->setRow(0); },
        },
        reporta);
    while (sigue && consulta) {
        Ui::FlexGrid& cesta = *consulta->MSFlexGrid2;
        if (cesta.Rows() == cesta.Row() + 1) break;
        QString codigo;
        float cantidad = 0;
        QStringList partes;
        bool conCodigo = false;
        bool aceptado = false;
        sigue = Steps::run(
            {
                [&] { cesta.setRow(cesta.Row() + 1); },
                [&] {
                    const int r = cesta.Row();
                    const QString linea =
                        cesta.TextMatrix(r, 0) + u'\t' + cesta.TextMatrix(r, 1) + u'\t' + cesta.TextMatrix(r, 7);
                    partes = linea.split(u'\t');
                },
                [&] { codigo = Utilidades::LimpiaTexto(partes.value(0)); },
                [&] {
                    cantidad =
                        float(Utilidades::ValorNumerico(Utilidades::LimpiaTexto(partes.value(2))).toDouble());
                },
                [&] { conCodigo = !codigo.trimmed().isEmpty(); },
                [&] {
                    if (!conCodigo) return;
                    const int fila = g.Rows() - 1;
                    g.setRow(fila);
                    g.setTextMatrix(fila, ColArticulo, codigo.trimmed());
                    g.setTextMatrix(fila, ColDescripcion, QString());
                    g.setTextMatrix(fila, ColCantidad, textoCantidad(cantidad));
                },
                [&] {
                    if (!conCodigo) return;
                    g.setCol(ColArticulo);
                    MSFlexGrid2_DblClick();
                },
                [&] {
                    if (!conCodigo) return;
                    txtEdit2->setText(codigo.trimmed());
                    int tecla = Ui::vbKeyReturn;
                    txtEdit2_KeyDown(tecla, 0);
                    aceptado = !HayError;
                    if (aceptado) return;
                    // A refused code stays in its line as it came, without
                    // being checked (and refused) a second time.
                    g.setTextMatrix(g.Row(), ColArticulo, codigo.trimmed());
                    txtEdit2->hide();
                },
                [&] {
                    if (!aceptado) return;
                    g.setCol(ColCantidad);
                    MSFlexGrid2_DblClick();
                    txtEdit2->setText(cantidad == 0 ? QStringLiteral("1") : textoCantidad(cantidad));
                },
                [&] {
                    if (conCodigo) g.setRows(g.Rows() + 1);
                },
                [&] { QCoreApplication::processEvents(); },
            },
            reporta);
    }
    if (sigue) Utilidades::CursorEspera(0);
}
