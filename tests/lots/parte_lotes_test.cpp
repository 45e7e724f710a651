// The lot dialog reached from the consumption report's quantity check on the
// demo company, and the whole-report check of a line whose lots do not add
// up to its quantity.
#include <QTest>

#include "consumption_report/ventana_fixture.h"
#include "lots/clave_lote_serie.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "platform/ui/keys.h"

namespace {

const QString Y = QString(Lotes::SeparadorClave);

class ParteLotes : public VentanaTest {
protected:
    // Brings the report to the point where its lines can be typed. The button is enabled by hand
    // first because a disabled widget ignores the click.
    FrmMvFermiat& enLineas() {
        FrmMvFermiat& w = abre();
        w.Campo(QStringLiteral("IdTecnico"))->setText(QStringLiteral("1"));
        w.CmdBuscar->setEnabled(true);
        QTest::mouseClick(w.CmdBuscar, Qt::LeftButton);
        return w;
    }
};

TEST_F(ParteLotes, LaCantidadDeUnArticuloPorLoteAbreElDialogoYEscribeLaLinea) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    tipea(w, 1, 0, QStringLiteral("ACEITE-15W40"));
    g.setRows(3);
    g.setTextMatrix(2, 0, QStringLiteral("ACEITE-15W40"));
    g.setTextMatrix(2, 21, "|L2026-01" + Y + "|");
    g.setTextMatrix(2, 22, QStringLiteral("|20|"));

    QStringList vistas;
    QString titulo, etiqueta;
    // Queued before the quantity is typed, because the modal dialog opens and closes inside that
    // call. The callback only collects texts, which are compared afterwards; the reference cast
    // throws if another kind of dialog appears.
    dialogos->modal([&](QWidget& v) {
        auto& d = dynamic_cast<FrmCargaLotesySeries&>(v);
        titulo = d.windowTitle();
        etiqueta = d.lblArticulo->text();
        for (int r = 1; r < d.MSFlexGrid1->Rows(); ++r)
            vistas << d.MSFlexGrid1->TextMatrix(r, 0) + u'|' + d.MSFlexGrid1->TextMatrix(r, 2) + u'|' +
                          d.MSFlexGrid1->TextMatrix(r, 3);
        d.CmdAceptar->click();
    });
    tipea(w, 1, 7, QStringLiteral("10"));
    EXPECT_FALSE(w.HayError);
    EXPECT_EQ(titulo, "Números de Lote (Deposito:    1)");
    EXPECT_EQ(etiqueta, "ACEITE-15W40 - Aceite 15W40");
    // Line 2 holds 20 of the first lot: 4 are left of it.
    EXPECT_EQ(vistas, (QStringList{"L2026-01|4|4", "L2026-02|16|6", "L2026-03|12|0", "||0"}));
    // Rows with quantity 0 are written too, and the blank last row becomes a key made of the
    // separator alone. Both lists keep four items in the same order, and 4 + 6 + 0 + 0 matches the
    // 10 of the line.
    EXPECT_EQ(g.TextMatrix(1, 21), "|L2026-01" + Y + "|L2026-02" + Y + "|L2026-03" + Y + "|" + Y + "|");
    EXPECT_EQ(g.TextMatrix(1, 22), "|4|6|0|0|");
    EXPECT_EQ(g.TextMatrix(1, 7), "10");
}

TEST_F(ParteLotes, AlGrabarLosLotesDebenSumarLaCantidadDeLaLinea) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    tipea(w, 1, 0, QStringLiteral("ACEITE-15W40"));
    struct Caso {
        const char* nombre;
        QString claves;
        QString cantidades;
        bool valida;
        // Cases that leave this out expect the message about the sum; only the line without lots
        // names another one.
        QString aviso = QStringLiteral("La suma de las cantidades por lote y serie de la línea 1 (ACEITE-15W40)");
    };
    // Against a line quantity of 3: "|3|-|" adds up because "-" counts as zero, "|2|0|" falls
    // short and "|5|" goes over.
    const Caso casos[] = {
        {"suman la cantidad", "|L2026-01" + Y + "|L2026-02" + Y + "|", "|3|-|", true},
        // Never stored without its lots.
        {"sin lotes elegidos", "", "", false, QStringLiteral("No se eligieron los lotes de la línea 1 (ACEITE-15W40)")},
        {"suman menos", "|L2026-01" + Y + "|L2026-02" + Y + "|", "|2|0|", false},
        {"suman mas", "|L2026-01" + Y + "|", "|5|", false},
    };
    w.Grabando = true;
    for (const auto& c : casos) {
        // Drops the previous case's texts, so that the count of one below belongs to this case
        // alone.
        dialogos->clear();
        g.setTextMatrix(1, 7, QStringLiteral("3"));
        g.setTextMatrix(1, 21, c.claves);
        g.setTextMatrix(1, 22, c.cantidades);
        // A line whose lots do not add up has its dialog opened; cancelled,
        // the line is refused by name.
        if (!c.valida) {
            dialogos->modal([](QWidget& d) { dynamic_cast<FrmCargaLotesySeries&>(d).CmdCancelar->click(); });
            dialogos->answer(Ui::vbOK);
        }
        EXPECT_EQ(w.Datosvalidos(), c.valida) << c.nombre;
        if (!c.valida) {
            ASSERT_EQ(dialogos->texts().size(), 1) << c.nombre;
            EXPECT_TRUE(dialogos->texts()[0].startsWith(c.aviso)) << dialogos->texts()[0].toStdString();
            // The refusal leaves the cursor on the quantity of the offending line.
            EXPECT_EQ(g.Row(), 1);
            EXPECT_EQ(g.Col(), 7);
        }
    }
}

}  // namespace
