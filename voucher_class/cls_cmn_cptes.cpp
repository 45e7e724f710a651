#include "voucher_class/cls_cmn_cptes.h"

#include <cmath>

#include "common/numeros.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/status_bar.h"
#include "voucher_class/configuracion_cptes.h"

ClsCmnCptes::ClsCmnCptes() {
    // 1-2: VAT rates.
    PorcentajeIVA = Utilidades::ValorNumerico(ConfiguracionCptes::Lee(QStringLiteral("PIVA"))).toDouble();
    PorcentajeIVARec = Utilidades::ValorNumerico(ConfiguracionCptes::Lee(QStringLiteral("PIVARec"))).toDouble();
    // 3: accounting entries of stock movements (exactly "SI", any case).
    GeneraAsientos =
        ConfiguracionCptes::Lee(QStringLiteral("AsientosXStock")).compare(QStringLiteral("SI"), Qt::CaseInsensitive) ==
        0;
    // 4: description length; the value's leading number, 100 when none.
    gLenDesc = Numeros::AEntero16(Numeros::Val(ConfiguracionCptes::Lee(QStringLiteral("LenDescripcion"))));
    if (gLenDesc == 0) gLenDesc = 100;
}

bool ClsCmnCptes::NumeroEsFraccion(const QVariant& Numero) {
    const QString texto = Numero.typeId() == QMetaType::QString ? Numero.toString() : Numeros::TextoDeValor(Numero);
    const double v = Utilidades::ValorMoneda(texto);
    // Rounded half to even as a whole number of any size: a quantity beyond
    // the 16-bit range is a quantity like any other.
    return v - std::nearbyint(v) != 0.0;
}

void ClsCmnCptes::MuestraDetalle(const QString& Detalle, Ui::StatusBar& StatB, qint32 Columna) {
    StatB.Panels().Item(Columna).setText(Detalle);
}

void ClsCmnCptes::MuestraDetalleTareas(Ui::FlexGrid& MSFlexGrid1, Ui::StatusBar& StatB) {
    const int fila = MSFlexGrid1.Row();
    MuestraDetalle(
        MSFlexGrid1.TextMatrix(fila, 0).trimmed() + QStringLiteral(" - ") + MSFlexGrid1.TextMatrix(fila, 1).trimmed(),
        StatB, 4);
}

void ClsCmnCptes::MuestraDetalleArticulos(Ui::FlexGrid& MSFlexGrid2, Ui::StatusBar& StatB, qint32 Columna) {
    // Every statement runs whatever the one before it did.
    int fila = 0;
    Steps::runSkipping({
        [&] { fila = MSFlexGrid2.Row(); },
        [&] { MuestraDetalleArticulos(MSFlexGrid2, StatB, Columna, fila); },
    });
}

void ClsCmnCptes::MuestraDetalleArticulos(Ui::FlexGrid& MSFlexGrid2, Ui::StatusBar& StatB, qint32 Columna, int fila) {
    Steps::runSkipping({
        [&] {
            MuestraDetalle(MSFlexGrid2.TextMatrix(fila, 0).trimmed() + QStringLiteral(" - ") +
                               MSFlexGrid2.TextMatrix(fila, 1).trimmed(),
                           StatB, Columna);
        },
        [&] {
            // A bar without a stock panel shows no stock.
            Ui::Panel stock = StatB.Panels().Find(QStringLiteral("Stock"));
            if (!stock.isNull())
                stock.setText(QStringLiteral("Stock: ") +
                              Numeros::TextoPorDefecto(Utilidades::ValorMoneda(MSFlexGrid2.TextMatrix(fila, 31))));
        },
    });
}

void ClsCmnCptes::MuestraDetalleOtrosConceptos(Ui::FlexGrid& MSFlexGrid3, Ui::StatusBar& StatB) {
    MuestraDetalle(MSFlexGrid3.TextMatrix(MSFlexGrid3.Row(), 0).trimmed(), StatB, 4);
}
