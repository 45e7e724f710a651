/*
 * Sets up a grid's floating text box for the column being edited: the data field, the tag naming a
 * table or view, and the maximum length. The editor's name picks one of three tables, the column
 * picks the row, and the row's values are copied into the box.
 */
#include <QStringList>

#include "platform/ui/text_box.h"
#include "voucher_class/cls_cmn_cptes.h"

namespace {

// Field properties of one grid column's editor.
struct Propiedades {
    int columna;
    const char* dataField;
    const char* tag;
    int maxLength;
};

const Propiedades kTareas[] = {
    {0, "IdTarea", "v_ta_tareas", 4}, {1, "Descripcion", "", 0}, {2, "HorasEstimadas", "", 0},
    {3, "ValorHora", "", 0},          {4, "Total", "", 0},
};

// Column numbers jump from 15 to 40 and 93, so a row's position is not its column and the table
// has to be searched.
const Propiedades kArticulos[] = {
    {0, "IdArticulo", "v_ma_articulos", 35},
    {1, "Descripcion", "", 50},
    {2, "IdListaPrecioArticulo", "V_MA_PRECIOS", 4},
    {3, "Espesor", "", 0},
    {4, "Ancho", "", 0},
    {5, "IdUnidad", "V_TA_UNIDAD", 4},
    {6, "IdDepositoArt", "V_TA_DEPOSITO", 4},
    {7, "Cantidad", "", 0},
    {8, "Largo", "", 0},
    {9, "IdUnidadEquiv", "V_TA_UNIDAD", 4},
    {10, "CantidadEquiv", "", 0},
    {11, "PorcDtoArticulo", "", 0},
    {12, "Ud_Pr", "V_TA_UNIDAD", 4},
    {13, "Importe_Ud", "", 0},
    {14, "ArtImporte", "", 0},
    {15, "Total", "", 0},
    {40, "Impuestos", "", 0},
    {93, "ITC", "", 0},
};

const Propiedades kOtrosConceptos[] = {
    {0, "OCDescripcion", "MA_CUENTAS/SOLOIMPUTABLES", 200},
    {1, "OCImporteSinIva", "", 0},
    {2, "OCImporte", "", 0},
};

// The array is taken by reference so that its size is deduced; a column without a row gives null.
template <size_t N>
const Propiedades* busca(const Propiedades (&tabla)[N], qint32 columna) {
    for (const Propiedades& p : tabla)
        if (p.columna == columna) return &p;
    return nullptr;
}

}  // namespace

void ClsCmnCptes::TextPropiedades(Ui::TextBox& Texto, qint32 Columna) {
    // Cleared first because one box serves many columns: an unlisted column or unknown editor must
    // not keep the previous column's properties.
    Texto.setDataField(QString());
    Texto.setTag(QString());
    Texto.setMaxLength(0);

    // The editor's name tells which grid it edits.
    const QString nombre = Texto.Name().trimmed();
    // Whole names are compared, so TxtEdit does not match TxtEdit2. For example, TXTAUX2 on column
    // 5 gets IdUnidad, V_TA_UNIDAD and length 4.
    auto es = [&nombre](const QStringList& nombres) { return nombres.contains(nombre, Qt::CaseInsensitive); };
    const Propiedades* p = nullptr;
    if (es({QStringLiteral("TxtEdit")}))
        p = busca(kTareas, Columna);
    else if (es({QStringLiteral("TxtEdit2"), QStringLiteral("TXTAUX1"), QStringLiteral("TXTAUX2"),
                 QStringLiteral("TXTAUX3")}))
        p = busca(kArticulos, Columna);
    else if (es({QStringLiteral("TxtEdit3")}))
        p = busca(kOtrosConceptos, Columna);
    if (!p) return;

    Texto.setDataField(QString::fromLatin1(p->dataField));
    Texto.setTag(QString::fromLatin1(p->tag));
    Texto.setMaxLength(p->maxLength);
}
