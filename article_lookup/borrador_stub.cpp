// Stand-in for the basket's quantity panel until the basket is built: it
// opens the panel for the list's article or the similar grid's one.
#include "article_lookup/frm_cons_articulos.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/text_box.h"

void FrmConsArticulos::MuestraCantidad(bool& Similares) {
    if (FrmCantidad->isVisible()) return;
    TxtCantidad->setText(QStringLiteral("1"));
    TxtSimilarTmp->setText(QString());
    if (Similares) {
        TxtSimilarTmp->setText(QStringLiteral("1"));
        LblDescripcion->setText(MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 2));
    }
    FrmCantidad->show();
    TxtCantidad->setFocus();
    TxtCantidad->selectAll();
}
