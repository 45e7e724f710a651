/*
 * Each test stores stock movements, builds the dialog over them and compares the grid rows with
 * literal strings, so the expected numbers are worked out by hand from the movements. Most go
 * through `abre`, which fills the dialog's public fields and calls `CargaDatos`; quantities then
 * reach the grid through the editor or straight into a cell, and acceptance turns the rows into
 * parallel lists of keys and quantities plus a total. The later tests enter through
 * `PideSerieLote_Salidas`, where the dialog is handled by a callback while the call is still
 * running. Answers to message boxes and that callback have to be queued in `dialogos_` before the
 * action that opens the window, and cleared between cases that share a test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <tuple>

#include "common/numeros.h"
#include "lots/clave_lote_serie.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "lots/ventana_mostrada.h"
#include "platform/ui/keys.h"
#include "platform/ui/text_box.h"
#include "stock_posting/base_stock.h"

// The lot and serial dialog driven headless against a real company database:
// the stock rows it lists, what it takes off and puts back, its proposal, the
// check of a typed quantity, the acceptance and the requests that open it.

namespace {

// Joins lot and serial number into one key. "|A" + Y + "|" is a list holding lot A with no serial
// number, "|" + Y + "SN2|" a serial number with no lot, and Y alone is the key of the blank row.
const QString Y = QString(Lotes::SeparadorClave);

// Adds to the stock fixture what the dialog needs: a loaded dialog, a readable form of its grid,
// and typing through real key events, so that the tests pass through the same editor and checks as
// the user.
class DialogoLotes : public BaseStock {
protected:
    // A query-mode dialog loaded as the issue request loads it.
    std::unique_ptr<FrmCargaLotesySeries> abre(const QString& articulo, double cantidad,
                                               const QString& lotes = QString(), const QString& series = QString(),
                                               const QString& existentes = QString(),
                                               const QString& cantidadesExistentes = QString(),
                                               const QVector<Stock::TomadoComprobante::LoteSerie>& tomado = {}) {
        // All the fields are set before `CargaDatos`, since the rows and the proposal it builds
        // depend on them; a field changed afterwards can only affect later steps such as
        // acceptance.
        auto d = std::make_unique<FrmCargaLotesySeries>();
        d->TomadoReemplazado = tomado;
        d->Cantidad = cantidad;
        d->Articulo = articulo;
        d->EsConsultaDeSerieLote = true;
        // The article code picks the mode. Any other code leaves both flags false, and the dialog
        // still lists and proposes lots, as the test with O'X relies on.
        d->EsLote = articulo == QLatin1String("ACEITE");
        d->EsSerie = articulo == QLatin1String("TALADRO");
        // Padded to four characters, the form in which the movements store the depot.
        d->Deposito = QStringLiteral("   1");
        // In query mode the names mislead: `Lotes` and `LotesExistentes` carry lists of keys,
        // while `Series` and `SeriesExistentes` carry the quantities at the same positions. The
        // first pair is this line's earlier choice, the second what other lines hold.
        d->Lotes = lotes;
        d->Series = series;
        d->LotesExistentes = existentes;
        d->SeriesExistentes = cantidadesExistentes;
        d->MostrarForm = true;
        d->CargaDatos();
        return d;
    }

    // The grid's data rows as "lot|serial|stock|quantity".
    static QStringList filasGrilla(FrmCargaLotesySeries& d) {
        // Starts at row 1 to leave out the headings. Empty cells keep their place, so lot A with
        // stock 5 and quantity 2 reads "A||5|2", and the untouched blank row reads "|||0".
        QStringList out;
        Ui::FlexGrid& g = *d.MSFlexGrid1;
        for (int r = 1; r < g.Rows(); ++r)
            out << QStringList{g.TextMatrix(r, 0), g.TextMatrix(r, 1), g.TextMatrix(r, 2), g.TextMatrix(r, 3)}.join(
                       u'|');
        return out;
    }

    // Types a value into a cell's editor as the user does (without confirming
    // it): the first key on the grid opens the editor, the others go into it.
    static void tipea(FrmCargaLotesySeries& d, int fila, int columna, const QString& texto) {
        // The dialog has to be shown and the grid focused on the right cell before the first key,
        // because that key is what opens `TxtEdit` over the current cell.
        muestra(d);
        d.MSFlexGrid1->setFocus();
        d.MSFlexGrid1->setRow(fila);
        d.MSFlexGrid1->setCol(columna);
        QTest::keyClicks(d.MSFlexGrid1, texto.left(1));
        // A failed ASSERT returns from this helper alone; the calling test carries on, so the
        // later failures of that case may just follow from the missing editor.
        ASSERT_FALSE(d.TxtEdit->isHidden()) << "no editor on " << fila << "," << columna;
        QTest::keyClicks(d.TxtEdit, texto.mid(1));
    }
    // Sends Enter to the editor, so it needs one left open by `tipea`. Any box the check may raise
    // has to be answered in advance.
    static void enter(FrmCargaLotesySeries& d) { QTest::keyClick(d.TxtEdit, Qt::Key_Return); }

    // The stock most tests count on: 5 of A and 4 of B, 9 in all, in depot 1. Changing either
    // number changes nearly every expected row below.
    void lotesAyB() {
        movimiento(QStringLiteral("ACEITE"), QStringLiteral("   1"), QStringLiteral("LT"), 5, QStringLiteral("A"));
        movimiento(QStringLiteral("ACEITE"), QStringLiteral("   1"), QStringLiteral("LT"), 4, QStringLiteral("B"));
    }
};

// One request against the stock of `lotesAyB`. The two "existentes" lists are read in pairs,
// position by position.
struct CasoPropuesta {
    const char* nombre;
    double cantidad;
    QString existentes;
    QString cantidadesExistentes;
    QStringList filas;
};

TEST_F(DialogoLotes, PropuestaSobreLosLotesEnStock) {
    lotesAyB();
    // The proposal walks the rows in order, giving each the smaller of what is still asked and
    // what the lot has left. For 7 with 2 of A held elsewhere, A shows 5 - 2 = 3 and gives 3, and
    // B gives the other 4. Asking 12 proposes 5 + 4 and leaves the missing 3 unassigned, not in
    // the blank row. A key listed twice is added up: 1 + 3 held leaves 1 of A.
    const CasoPropuesta casos[] = {
        {"pide 7", 7, "", "", {"A||5|5", "B||4|2", "|||0"}},
        {"pide 3", 3, "", "", {"A||5|3", "B||4|0", "|||0"}},
        {"pide 12", 12, "", "", {"A||5|5", "B||4|4", "|||0"}},
        {"otra linea tiene 2 de A", 7, "|A" + Y + "|", "|2|", {"A||3|3", "B||4|4", "|||0"}},
        {"otra linea tiene 3 de A", 1, "|A" + Y + "|", "|3|", {"A||2|1", "B||4|0", "|||0"}},
        {"dos lineas sobre A", 2, "|A" + Y + "|A" + Y + "|", "|1|3|", {"A||1|1", "B||4|1", "|||0"}},
        // More held than the lot has: the stock shows it, the proposal skips it.
        {"otras lineas superan el stock", 2, "|A" + Y + "|", "|7|", {"A||-2|0", "B||4|2", "|||0"}},
    };
    for (const auto& c : casos) {
        auto d = abre(QStringLiteral("ACEITE"), c.cantidad, {}, {}, c.existentes, c.cantidadesExistentes);
        EXPECT_EQ(filasGrilla(*d), c.filas) << c.nombre;
        // One space of the title's own text plus the three that pad the depot make the four before
        // the 1.
        EXPECT_EQ(d->windowTitle(), "Números de Lote (Deposito:    1)") << c.nombre;
    }
}

TEST_F(DialogoLotes, FilasDeStockYEleccionAnterior) {
    struct Caso {
        const char* nombre;
        bool conStock;
        QString lotes;
        QString series;
        QStringList filas;
    };
    // An earlier choice replaces the proposal: with 4 of B in stock and 4 of A chosen before, B
    // stays at 0 instead of taking the 4. A lot that was chosen but has no stock row is added
    // after the stock rows, with stock 0, and the blank row stays last.
    const Caso casos[] = {
        // A depot without stock offers the blank row all the same.
        {"sin stock ni eleccion", false, "", "", {"|||0"}},
        {"A elegido antes sin stock de A", true, "|A" + Y + "|", "|4|", {"B||4|0", "A||0|4", "|||0"}},
        {"sin ninguna fila de stock", false, "|A" + Y + "|", "|4|", {"A||0|0", "|||0"}},
        // What the blank row issued before comes back to it.
        {"sin stock, la fila en blanco elegida antes", false, "|" + Y + "|", "|4|", {"|||4"}},
        {"vuelven las cantidades anteriores", true, "|B" + Y + "|" + Y + "|", "|3|1|", {"B||4|3", "|||1"}},
    };
    for (const auto& c : casos) {
        // Both tables are emptied because the cases share one database, and stock left by the
        // previous case would show up as extra rows.
        db_->exec(QStringLiteral("DELETE FROM V_MV_STOCK"));
        db_->exec(QStringLiteral("DELETE FROM STK_SERIES_Y_LOTES"));
        if (c.conStock)
            movimiento(QStringLiteral("ACEITE"), QStringLiteral("   1"), QStringLiteral("LT"), 4, QStringLiteral("B"));
        auto d = abre(QStringLiteral("ACEITE"), 4, c.lotes, c.series);
        EXPECT_EQ(filasGrilla(*d), c.filas) << c.nombre;
    }
}

TEST_F(DialogoLotes, UnLoteEnVariasPosicionesEsUnaFila) {
    // Lot A is stored as 'A' and as 'a ' on two shelves; case and trailing space do not split it,
    // so it is one row of 3 + 2 = 5. The 9 units in depot 2 must not be counted. Asking 7 then
    // takes 5 of A and 2 of B.
    exec(QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, NROSERIE, IDPOSICION, "
                        "CANTIDAD) VALUES ('ACEITE', '   1', 'A', NULL, 'P1', 3), ('ACEITE', '   1', 'a ', NULL, "
                        "'P2', 2), ('ACEITE', '   1', 'B', NULL, 'P1', 4), ('ACEITE', '   2', 'A', NULL, 'P1', 9)"));
    auto d = abre(QStringLiteral("ACEITE"), 7);
    EXPECT_EQ(filasGrilla(*d), (QStringList{"A||5|5", "B||4|2", "|||0"}));
    // No answer is queued, because 5 + 2 + 0 equals the 7 asked and acceptance has nothing to ask.
    acepta(*d);
    // The blank row is written too, as a bare separator with quantity 0, which keeps both lists
    // the same length: three keys, three quantities.
    EXPECT_EQ(d->Lotes, "|A" + Y + "|B" + Y + "|" + Y + "|");
    EXPECT_EQ(d->Series, "|5|2|0|");
}

// What the issues left: S1 on two shelves with 8 of it issued without a
// position, S2 used up the same way; a drill's serial number issued once
// without its lot.
TEST_F(DialogoLotes, UnLoteOUnaSerieTieneLaSumaDeSusFilas) {
    // The values carry their own SQL quotes because `movimientoCon` is given literals, which is
    // also how NULL and the empty position '' can be told apart.
    for (const auto& [lote, posicion, cantidad] :
         {std::tuple{"'S1'", "'EST-A1'", 6}, std::tuple{"'S1'", "'EST-B2'", 4}, std::tuple{"'S1'", "''", -8},
          std::tuple{"'S2'", "'EST-A1'", 5}, std::tuple{"'S2'", "''", -5}})
        exec(movimientoCon(QStringLiteral("ACEITE"), QString::fromLatin1(lote), QStringLiteral("NULL"),
                           QString::fromLatin1(posicion), cantidad));
    // S1 adds up to 6 + 4 - 8 = 2 across its positions, and S2 to 5 - 5 = 0, so S2 gets no row.
    // Only 2 of the 10 asked can be proposed.
    auto lote = abre(QStringLiteral("ACEITE"), 10);
    EXPECT_EQ(filasGrilla(*lote), (QStringList{"S1||2|2", "|||0"}));

    movimiento(QStringLiteral("TALADRO"), QStringLiteral("   1"), QStringLiteral("UN"), 1, QStringLiteral("L1"),
               QStringLiteral("SN1"));
    movimiento(QStringLiteral("TALADRO"), QStringLiteral("   1"), QStringLiteral("UN"), 1, QStringLiteral("L1"),
               QStringLiteral("SN2"));
    movimiento(QStringLiteral("TALADRO"), QStringLiteral("   1"), QStringLiteral("UN"), -1, QString(),
               QStringLiteral("SN1"));
    // SN1 came in under lot L1 and went out without a lot, yet the two movements cancel to 0 and
    // its row disappears. Serial numbers are therefore summed by serial alone, and the lot column
    // of SN2 stays empty although it came in with L1.
    auto serie = abre(QStringLiteral("TALADRO"), 1);
    EXPECT_EQ(filasGrilla(*serie), (QStringList{"|SN2||0", "|||0"}));
}

TEST_F(DialogoLotes, NumerosDeSerie) {
    for (const char* s : {"SN1", "SN2", "SN3"})
        movimiento(QStringLiteral("TALADRO"), QStringLiteral("   1"), QStringLiteral("UN"), 1, QString(),
                   QString::fromLatin1(s));
    // Another line already issues SN2.
    auto d = abre(QStringLiteral("TALADRO"), 2, {}, {}, "|" + Y + "SN2|", "|1|");
    EXPECT_EQ(d->windowTitle(), "Números de Serie (Deposito:    1)");
    // Rows of a serial article start at 0 even though 2 were asked; the user picks the units. The
    // stock column is blank except for SN2, where 1 in stock less 1 held by another line shows as
    // 0.
    EXPECT_EQ(filasGrilla(*d), (QStringList{"|SN1||0", "|SN2|0|0", "|SN3||0", "|||0"}));

    // The cases run in order on the same dialog. A serial number is one unit, so 2 is refused on
    // row 1; row 2 has nothing left, so even 1 is refused; the blank row has no stock to compare
    // with and takes 6.
    const struct {
        int fila;
        const char* valor;
        bool rechazado;
    } tipeos[] = {{1, "2", true}, {2, "1", true}, {1, "1", false}, {3, "1", false}, {4, "6", false}};
    for (const auto& t : tipeos) {
        tipea(*d, t.fila, 3, QString::fromLatin1(t.valor));
        // Queued before Enter, since the box opens inside that key press and needs its answer
        // there.
        if (t.rechazado) dialogos_->answer(Ui::vbOK);
        enter(*d);
        EXPECT_EQ(d->ErrorEnCampo, t.rechazado) << t.fila << " " << t.valor;
        if (t.rechazado) {
            // The texts pile up over the loop, which does not clear them, so the last one belongs
            // to this case.
            EXPECT_EQ(dialogos_->texts().last(), "La Cantidad supera a la cantidad disponible en Stock");
            // A refusal leaves the editor open with the bad text. Escape discards it, so the next
            // `tipea` starts from the grid and the cell keeps its 0.
            QTest::keyClick(d->TxtEdit, Qt::Key_Escape);
        }
    }
    EXPECT_EQ(filasGrilla(*d), (QStringList{"|SN1||1", "|SN2|0|0", "|SN3||1", "|||6"}));
}

TEST_F(DialogoLotes, MensajesDeCantidad) {
    lotesAyB();
    // A null message means the value is accepted. Rows 1 and 2 are A and B, and row 3 is the blank
    // one, which has no stock limit but still has the fixed maximum of 999999999.
    const struct {
        const char* nombre;
        int fila;
        const char* valor;
        const char* mensaje;
    } casos[] = {
        {"negativa", 1, "-1", "La Cantidad no puede ser Menor a Cero"},
        {"con decimales", 1, "3.5", "No Puede Informase Cantidades que no Sean Enteras"},
        {"supera el stock", 1, "6", "La Cantidad supera a la cantidad disponible en Stock"},
        {"todo el stock", 1, "5", nullptr},
        {"fila en blanco sin tope", 3, "6", nullptr},
        // Kept as typed and refused whole: no letter is dropped on the way.
        {"letra tras una cifra", 1, "1O", "\"1O\" no es una cantidad válida."},
        {"exponente", 1, "1e3", "\"1e3\" no es una cantidad válida."},
        {"treinta cifras", 3, "123456789012345678901234567890",
         "La cantidad informada es demasiado grande: no puede superar 999999999."},
        // Whole beyond the 16-bit range, as any other quantity.
        {"mas de 32767 en la fila en blanco", 3, "40000", nullptr},
    };
    for (const auto& c : casos) {
        auto d = abre(QStringLiteral("ACEITE"), 7);
        // Read before typing, because the cell already holds the proposal for 7: 5 in row 1 and 0
        // in row 3. A refused value must leave exactly that.
        const QString antes = d->MSFlexGrid1->TextMatrix(c.fila, 3);
        tipea(*d, c.fila, 3, QString::fromLatin1(c.valor));
        if (c.mensaje) dialogos_->answer(Ui::vbOK);
        enter(*d);
        if (c.mensaje) {
            // ASSERT rather than EXPECT: `back()` on an empty list would be undefined behaviour.
            ASSERT_FALSE(dialogos_->boxes().empty()) << c.nombre;
            const auto& caja = dialogos_->boxes().back();
            EXPECT_EQ(caja.text, QString::fromUtf8(c.mensaje)) << c.nombre;
            EXPECT_EQ(caja.title, "Aviso al Operador") << c.nombre;
            EXPECT_EQ(caja.icon, Ui::vbCritical) << c.nombre;
            // The refused text stays in the editor; the cell keeps its value.
            EXPECT_TRUE(d->ErrorEnCampo) << c.nombre;
            EXPECT_FALSE(d->TxtEdit->isHidden()) << c.nombre;
            EXPECT_EQ(d->TxtEdit->text(), QString::fromLatin1(c.valor)) << c.nombre;
            // Selected: the next key replaces it.
            EXPECT_EQ(d->TxtEdit->selectedText(), QString::fromLatin1(c.valor)) << c.nombre;
            EXPECT_EQ(d->MSFlexGrid1->TextMatrix(c.fila, 3), antes) << c.nombre;
        } else {
            EXPECT_FALSE(d->ErrorEnCampo) << c.nombre;
            EXPECT_EQ(d->MSFlexGrid1->TextMatrix(c.fila, 3), QString::fromLatin1(c.valor)) << c.nombre;
        }
        // Without this, the box of one case would still be the last one in the next, and a check
        // that raised nothing could seem to pass.
        dialogos_->clear();
    }
}

TEST_F(DialogoLotes, AceptacionYPreguntasDeAjuste) {
    lotesAyB();
    // `respuestas` are consumed in the order the boxes open, so they have to match `mensajes` one
    // to one.
    struct Caso {
        const char* nombre;
        QString cantidades;  // quantities typed into rows 1 and 2
        bool mostrar;
        std::vector<int> respuestas;
        QStringList mensajes;
        bool aceptada;
        double cantidadFinal;
    };
    const QString ajuste = "\n¿Desea Ajustar la Cantidad Solicitada en el Formulario?";
    const QString supera =
        "La suma de las cantidades Informadas, supera a la solicitada en el Formulario de Carga de Datos" + ajuste;
    const QString menor =
        "La suma de las cantidades Informadas, Es Menor a la solicitada en el Formulario de Carga de Datos" + ajuste;
    const QString debe = "Debe Ajustar la suma de las cantidades a :7";
    // With 7 asked, "5,4" adds up to 9 and "5,0" to 5. Yes accepts and changes the dialog's
    // quantity to that sum; No opens a second box naming the 7 and leaves the dialog unaccepted
    // with its quantity unchanged. With `MostrarForm` false a shortfall is not a question: a
    // single notice, and no acceptance.
    const Caso casos[] = {
        {"suma igual", "5,2", true, {}, {}, true, 7},
        {"supera, Si", "5,4", true, {Ui::vbYes}, {supera}, true, 9},
        {"supera, No", "5,4", true, {Ui::vbNo, Ui::vbOK}, {supera, debe}, false, 7},
        {"menor, Si", "5,0", true, {Ui::vbYes}, {menor}, true, 5},
        {"menor, No", "5,0", true, {Ui::vbNo, Ui::vbOK}, {menor, debe}, false, 7},
        {"menor sin ventana", "5,0", false, {Ui::vbOK}, {"El Stock es Menor a la cantidad solicitada "}, false, 7},
    };
    for (const auto& c : casos) {
        auto d = abre(QStringLiteral("ACEITE"), 7);
        // Set again after loading, so the rows are the same in all the cases and only acceptance
        // sees the difference.
        d->MostrarForm = c.mostrar;
        const QStringList q = c.cantidades.split(u',');
        // Written straight into the cells, without the editor or its check, so that what is tested
        // is the sum and not each quantity.
        d->MSFlexGrid1->setTextMatrix(1, 3, q[0]);
        d->MSFlexGrid1->setTextMatrix(2, 3, q[1]);
        for (int r : c.respuestas) dialogos_->answer(r);
        // Without the window the opener accepts for the user: no one can press it.
        if (c.mostrar)
            acepta(*d);
        else
            d->CmdAceptar_Click();
        EXPECT_EQ(dialogos_->texts(), c.mensajes) << c.nombre;
        // A dialog that was never accepted has a result other than Accepted, whether it was closed
        // or is still open.
        EXPECT_EQ(d->result() == QDialog::Accepted, c.aceptada) << c.nombre;
        EXPECT_EQ(d->Cantidad, c.cantidadFinal) << c.nombre;
        if (c.aceptada) {
            EXPECT_EQ(d->Lotes, "|A" + Y + "|B" + Y + "|" + Y + "|") << c.nombre;
            EXPECT_EQ(d->Series, "|" + q[0] + "|" + q[1] + "|0|") << c.nombre;
        } else {
            // `abre` left both lists empty, so empty here shows that a refused acceptance writes
            // neither of them.
            EXPECT_EQ(d->Lotes, "") << c.nombre;
            EXPECT_EQ(d->Series, "") << c.nombre;
        }
        dialogos_->clear();
    }
}

TEST_F(DialogoLotes, CeldaEnBlancoEsGuion) {
    lotesAyB();
    auto d = abre(QStringLiteral("ACEITE"), 7);
    // An emptied cell counts as nothing in the sum, still 5 + 2 = 7, but is written as "-" so that
    // the quantities keep their positions against the keys.
    d->MSFlexGrid1->setTextMatrix(3, 3, QString());
    acepta(*d);
    EXPECT_EQ(d->Series, "|5|2|-|");
}

TEST_F(DialogoLotes, ValorPendienteEnElEditor) {
    lotesAyB();
    // Pending when F2 is pressed: counted like one confirmed with Enter.
    {
        auto d = abre(QStringLiteral("ACEITE"), 7);
        // B goes from the proposed 2 to 4 without Enter. F2 has to take that text in before adding
        // up: 5 + 4 = 9 against 7, which is why a Yes is queued.
        tipea(*d, 2, 3, QStringLiteral("4"));
        dialogos_->answer(Ui::vbYes);
        QTest::keyClick(d->TxtEdit, Qt::Key_F2);
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(d->Cantidad, 9);
        EXPECT_EQ(d->Series, "|5|4|0|");
        dialogos_->clear();
    }
    // Pending and refused: the acceptance stops and nothing is written.
    {
        auto d = abre(QStringLiteral("ACEITE"), 7);
        // B has 4, so the pending 8 is refused. The single text expected below shows that
        // acceptance stops there and does not go on to ask about the sum.
        tipea(*d, 2, 3, QStringLiteral("8"));
        dialogos_->answer(Ui::vbOK);
        acepta(*d);
        EXPECT_EQ(dialogos_->texts(), QStringList{"La Cantidad supera a la cantidad disponible en Stock"});
        EXPECT_NE(d->result(), QDialog::Accepted);
        EXPECT_EQ(d->Lotes, "");
        // Still the 2 proposed for B: 7 asked less the 5 of A.
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(2, 3), "2");
        dialogos_->clear();
    }
    // Left by moving to another cell: checked too; a refused value never
    // reaches its cell and comes back in the editor over it.
    {
        auto d = abre(QStringLiteral("ACEITE"), 7);
        tipea(*d, 1, 3, QStringLiteral("9"));
        dialogos_->answer(Ui::vbOK);
        d->MSFlexGrid1->setRow(2);
        // Runs whatever the move left in the event queue before the results are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogos_->texts(), QStringList{"La Cantidad supera a la cantidad disponible en Stock"});
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(1, 3), "5");
        EXPECT_FALSE(d->TxtEdit->isHidden());
        EXPECT_EQ(d->TxtEdit->text(), "9");
        // The selection returns to the cell whose value was refused, so the editor stays over the
        // row it belongs to and not over the one the user moved to.
        EXPECT_EQ(d->MSFlexGrid1->Row(), 1);
        dialogos_->clear();
        // The editor still has the focus: the user types over its text.
        QTest::keyClick(d->TxtEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->TxtEdit, QStringLiteral("3"));
        // 3 is within the 5 of A, so the same move now writes it to row 1, with no box to answer
        // and no need to process events first.
        d->MSFlexGrid1->setRow(2);
        EXPECT_EQ(d->MSFlexGrid1->TextMatrix(1, 3), "3");
    }
}

TEST_F(DialogoLotes, BotonesDeLaBarra) {
    // Built without `abre`, because this is the loading mode: `EsConsultaDeSerieLote` is not set
    // and no stock is listed.
    auto d = std::make_unique<FrmCargaLotesySeries>();
    d->Cantidad = 5;
    d->EsSerie = true;
    d->CargaDatos();
    Ui::FlexGrid& g = *d->MSFlexGrid1;
    // A quantity of 5 gives five rows to fill, one per unit, plus the heading. What is typed goes
    // into column 1; column 0 has no width.
    ASSERT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.TextMatrix(0, 1), "Número de Serie");
    EXPECT_EQ(g.ColWidth(0), 0);
    for (int r = 1; r <= 5; ++r) g.setTextMatrix(r, 1, QStringLiteral("S%1").arg(r));
    g.setRow(2);
    g.setCol(1);
    // The first button copies the current cell downwards: from row 2, S2 replaces S3 to S5, while
    // row 1, above it, keeps S1.
    pulsaBarra(*d, 1);
    EXPECT_EQ((QStringList{g.TextMatrix(1, 1), g.TextMatrix(3, 1), g.TextMatrix(5, 1)}),
              (QStringList{"S1", "S2", "S2"}));
    // The second clears the rows below the current one and keeps the current one, so S2 stays in
    // row 2 only.
    pulsaBarra(*d, 2);
    EXPECT_EQ((QStringList{g.TextMatrix(2, 1), g.TextMatrix(3, 1), g.TextMatrix(5, 1)}), (QStringList{"S2", "", ""}));
}

TEST_F(DialogoLotes, ModoCarga) {
    struct Caso {
        const char* nombre;
        bool serie, lote, asterisco;
        QString anteriores;
        QStringList tipeados;  // row 1 first
        QString lotes, series;
        QString mensaje;
    };
    // In this mode `Lotes` holds lots and `Series` serial numbers, with no quantities. Three units
    // are asked: a single L9 in row 1 is written three times, and S1 and S2 are completed with S1
    // again. With the asterisk format on, S2 without an asterisk stops the acceptance, while
    // "S1*1" alone passes and fills the three rows.
    const Caso casos[] = {
        {"serie, anteriores", true, false, false, "|S1|S2|", {}, "", "|S1|S2|S1|", ""},
        {"lote, solo la fila 1", false, true, false, "", {"L9"}, "|L9|L9|L9|", "", ""},
        {"serie con asterisco", true, false, true, "", {"S1*1", "S2"}, "", "", "Segun configuracion"},
        {"serie con asterisco correcta", true, false, true, "", {"S1*1"}, "", "|S1*1|S1*1|S1*1|", ""},
    };
    for (const auto& c : casos) {
        // Written in both senses for each case, because a SI stored by an earlier one would
        // otherwise still be there.
        setting(QStringLiteral("ART_FormatoSerieAsterisco"), c.asterisco ? QStringLiteral("SI") : QStringLiteral("NO"));
        auto d = std::make_unique<FrmCargaLotesySeries>();
        d->Cantidad = 3;
        d->EsSerie = c.serie;
        d->EsLote = c.lote;
        d->SeriesAnteriores = c.serie ? c.anteriores : QString();
        d->LotesAnteriores = c.lote ? c.anteriores : QString();
        d->CargaDatos();
        for (int i = 0; i < c.tipeados.size(); ++i) d->MSFlexGrid1->setTextMatrix(i + 1, 1, c.tipeados[i]);
        if (!c.mensaje.isEmpty()) dialogos_->answer(Ui::vbOK);
        acepta(*d);
        if (c.mensaje.isEmpty()) {
            EXPECT_EQ(d->result(), QDialog::Accepted) << c.nombre;
            EXPECT_EQ(d->Lotes, c.lotes) << c.nombre;
            EXPECT_EQ(d->Series, c.series) << c.nombre;
        } else {
            // Exactly one box is required before its text is read; only the beginning of the
            // message is compared.
            ASSERT_EQ(dialogos_->texts().size(), 1) << c.nombre;
            EXPECT_TRUE(dialogos_->texts()[0].startsWith(c.mensaje)) << c.nombre;
            EXPECT_NE(d->result(), QDialog::Accepted) << c.nombre;
        }
        dialogos_->clear();
    }
}

// A voucher that replaces a stored one may take again what that one took:
// its lots and serial numbers are offered with it added, proposed first up
// to it, and kept on offer up to it where other movements have since left
// them at or below zero.
TEST_F(DialogoLotes, LoTomadoPorElComprobanteReemplazadoSeOfreceYSeProponePrimero) {
    using Tomado = QVector<Stock::TomadoComprobante::LoteSerie>;
    struct Caso {
        const char* nombre;
        double cantidad;
        std::vector<std::pair<const char*, double>> otrosMovimientos;  // of lot: quantity
        Tomado tomado;
        QString existentes, cantidadesExistentes;
        QStringList filas;
    };
    // What was taken is added to the stock: B shows 4 + 2 = 6. The proposal gives that lot first,
    // but no more than was taken, so of 3 asked B gets 2 and A the last 1. A negative stock counts
    // as 0 before adding: A is at 5 - 7 = -2 and offers 3, not 1. With several lots the order is
    // that of the taken list, B before A. What other lines hold still comes off: 4 + 2 - 5 leaves
    // 1 of B.
    const Caso casos[] = {
        {"nada tomado", 3, {}, {}, "", "", {"A||5|3", "B||4|0", "|||0"}},
        {"lote que vacio", 2, {{"C", 3}, {"C", -3}}, {{"C", "", 3}}, "", "", {"A||5|0", "B||4|0", "C||3|2", "|||0"}},
        {"un lote con stock", 3, {}, {{"B", "", 2}}, "", "", {"A||5|1", "B||6|2", "|||0"}},
        {"un lote bajo cero", 4, {{"A", -7}}, {{"A", "", 3}}, "", "", {"A||3|3", "B||4|1", "|||0"}},
        {"lo tomado, hasta lo tomado", 2, {}, {{"B", "", 1}}, "", "", {"A||5|1", "B||5|1", "|||0"}},
        {"dos lotes en su orden", 3, {}, {{"B", "", 2}, {"A", "", 2}}, "", "", {"A||7|1", "B||6|2", "|||0"}},
        {"otra linea tiene parte", 3, {}, {{"B", "", 2}}, "|B" + Y + "|", "|5|", {"A||5|2", "B||1|1", "|||0"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts again from 5 of A and 4 of B; without the delete the movements would
        // add up from case to case.
        db_->exec(QStringLiteral("DELETE FROM V_MV_STOCK"));
        lotesAyB();
        for (const auto& [lote, cantidad] : c.otrosMovimientos)
            movimiento(QStringLiteral("ACEITE"), QStringLiteral("   1"), QStringLiteral("LT"), cantidad,
                       QString::fromLatin1(lote));
        auto d = abre(QStringLiteral("ACEITE"), c.cantidad, {}, {}, c.existentes, c.cantidadesExistentes, c.tomado);
        EXPECT_EQ(filasGrilla(*d), c.filas);
    }
    // What the offer allows is what the check takes: more than the lot
    // offers is refused, its whole offer is taken.
    db_->exec(QStringLiteral("DELETE FROM V_MV_STOCK"));
    lotesAyB();
    movimiento(QStringLiteral("ACEITE"), QStringLiteral("   1"), QStringLiteral("LT"), -7, QStringLiteral("A"));
    // A offers 3 and B 4, so the 4 asked are proposed as 3 and 1. Typing 4 over A goes one past
    // its offer.
    auto d = abre(QStringLiteral("ACEITE"), 4, {}, {}, {}, {}, {{"A", "", 3}});
    tipea(*d, 1, 3, QStringLiteral("4"));
    dialogos_->answer(Ui::vbOK);
    enter(*d);
    EXPECT_EQ(dialogos_->texts(), QStringList{"La Cantidad supera a la cantidad disponible en Stock"});
    // Drops the refused text; left in the editor it would be checked again by the acceptance and
    // stop it.
    QTest::keyClick(d->TxtEdit, Qt::Key_Escape);
    // The proposal, 3 + 1, equals the 4 asked, so no answer is queued.
    acepta(*d);
    EXPECT_EQ(d->Lotes, "|A" + Y + "|B" + Y + "|" + Y + "|");
    EXPECT_EQ(d->Series, "|3|1|0|");
}

// A serial number the replaced voucher issued is offered again and proposed;
// the others stay as a serial article's rows are: typed by the user.
TEST_F(DialogoLotes, LaSerieQueElComprobanteReemplazadoEmitioVuelveAOfrecerse) {
    for (const char* s : {"SN1", "SN2", "SN3"})
        movimiento(QStringLiteral("TALADRO"), QStringLiteral("   1"), QStringLiteral("UN"), 1, QString(),
                   QString::fromLatin1(s));
    movimiento(QStringLiteral("TALADRO"), QStringLiteral("   1"), QStringLiteral("UN"), -1, QString(),
               QStringLiteral("SN2"));
    // SN2 came in and went out, so on its own stock it would have no row. The voucher's unit
    // brings it back with 1 proposed; the second unit asked is not assigned to SN1 or SN3.
    auto d = abre(QStringLiteral("TALADRO"), 2, {}, {}, {}, {}, {{"", "SN2", 1}});
    EXPECT_EQ(filasGrilla(*d), (QStringList{"|SN1||0", "|SN2||1", "|SN3||0", "|||0"}));
    // One serial number is one unit.
    tipea(*d, 2, 3, QStringLiteral("2"));
    dialogos_->answer(Ui::vbOK);
    enter(*d);
    EXPECT_EQ(dialogos_->texts(), QStringList{"La Cantidad supera a la cantidad disponible en Stock"});
}

// The headings take no typed text: a digit typed as the dialog opens goes
// into the first row's quantity (the blank row's, when the depot holds no
// stock).
TEST_F(DialogoLotes, LosEncabezadosNoTomanLoTipeado) {
    struct Caso {
        const char* nombre;
        const char* articulo;
        bool conStock;
        QStringList filas;  // after the digit and Enter
    };
    // The digit replaces the quantity of the first row only. 9 are asked, so A goes from 5 to 3
    // while B keeps its 4.
    const Caso casos[] = {
        {"lotes", "ACEITE", true, {"A||5|3", "B||4|4", "|||0"}},
        {"series", "TALADRO", true, {"|SN1||1", "|||0"}},
        {"sin stock", "ACEITE", false, {"|||3"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        db_->exec(QStringLiteral("DELETE FROM V_MV_STOCK"));
        if (c.conStock) {
            lotesAyB();
            movimiento(QStringLiteral("TALADRO"), QStringLiteral("   1"), QStringLiteral("UN"), 1, QString(),
                       QStringLiteral("SN1"));
        }
        auto g = grilla({{{0, c.articulo}}});
        g->setRow(1);
        QStringList encabezados, filas;
        // The callback is stored now and runs when the request below opens the dialog. It gathers
        // headings and rows by reference, since the dialog belongs to the request and is not
        // available afterwards.
        dialogos_->modal([&](QWidget& w) {
            auto& d = dynamic_cast<FrmCargaLotesySeries&>(w);
            muestra(d);
            d.activateWindow();
            // No widget has the keyboard focus until the window is active, and the keys are sent
            // to whichever one has it.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            // Taken from the application instead of focusing the grid, since where the first key
            // lands on opening is exactly what is being tested.
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            // A serial number admits one unit, so a 3 there would be refused and raise a box that
            // nobody answers.
            QTest::keyClicks(foco, c.articulo == QLatin1String("TALADRO") ? QStringLiteral("1") : QStringLiteral("3"));
            if (!d.TxtEdit->isHidden()) QTest::keyClick(d.TxtEdit, Qt::Key_Return);
            Ui::FlexGrid& grid = *d.MSFlexGrid1;
            for (int col = 0; col < grid.Cols(); ++col) encabezados << grid.TextMatrix(0, col);
            filas = filasGrilla(d);
            // Closes the dialog so that the request can return; the rows have already been copied.
            cancela(d);
        });
        double cantidad = 9;
        QString claves, cantidades, deposito = QStringLiteral("1");
        ClsCmnCptes().PideSerieLote_Salidas(*g, QString::fromLatin1(c.articulo), QString(), cantidad, QString(),
                                            QString(), claves, cantidades, c.articulo == QLatin1String("ACEITE"),
                                            c.articulo == QLatin1String("TALADRO"), false, deposito, true);
        EXPECT_EQ(encabezados, (QStringList{"LOTE", "SERIE", "CANT. STOCK", "CANT. "}));
        EXPECT_EQ(filas, c.filas);
    }
}

// ---------------------------------------------------------------- the requests

TEST_F(DialogoLotes, PideSerieLoteSalidasTomaLoQueOtrasLineasTienen) {
    lotesAyB();
    setting(QStringLiteral("DepositoDefault"), QStringLiteral("1"));
    auto g = grilla({{{0, "ACEITE"}, {21, "|A" + Y + "|"}, {22, "|2|"}},
                     {{0, "aceite"}, {21, "|B" + Y + "|"}, {22, "|1|"}},
                     {{0, "FILTRO"}}});
    g->setRow(2);
    QStringList vistas;
    dialogos_->modal([&](QWidget& w) {
        auto& d = dynamic_cast<FrmCargaLotesySeries&>(w);
        vistas = filasGrilla(d);
        EXPECT_EQ(d.lblArticulo->text(), "aceite - Aceite 15W40");
        // The rows were copied before this change. 3 of A plus the 1 of B already there equal the
        // 4 asked, so F2 accepts without a question.
        d.MSFlexGrid1->setTextMatrix(1, 3, QStringLiteral("3"));
        muestra(d);
        QTest::keyClick(d.MSFlexGrid1, Qt::Key_F2);
    });
    double cantidad = 4;
    QString claves, cantidades, deposito;
    ClsCmnCptes().PideSerieLote_Salidas(*g, QStringLiteral("aceite"), QStringLiteral("Aceite 15W40"), cantidad,
                                        g->TextMatrix(2, 21), g->TextMatrix(2, 22), claves, cantidades, true, false,
                                        false, deposito, true);
    // Line 1 holds 2 of A; line 2's own earlier choice comes back as its quantity.
    EXPECT_EQ(vistas, (QStringList{"A||3|0", "B||4|1", "|||0"}));
    // The depot was passed empty and comes back as the default one.
    EXPECT_EQ(deposito, "1");
    EXPECT_EQ(claves, "|A" + Y + "|B" + Y + "|" + Y + "|");
    EXPECT_EQ(cantidades, "|3|1|0|");
    EXPECT_EQ(cantidad, 4);
}

TEST_F(DialogoLotes, PideSerieLoteSalidasCancelarYCantidadCero) {
    lotesAyB();
    auto g = grilla({{{0, "ACEITE"}}});
    g->setRow(1);
    // Cancel: the line keeps what it had and the quantity typed.
    dialogos_->modal([](QWidget& w) { cancela(w); });
    double cantidad = 6;
    // Marker values: after the cancel they must have been replaced by the line's own lists, not
    // merely left alone.
    QString claves = QStringLiteral("x"), cantidades = QStringLiteral("y"), deposito = QStringLiteral("1");
    ClsCmnCptes cls;
    cls.PideSerieLote_Salidas(*g, QStringLiteral("ACEITE"), QString(), cantidad, "|A" + Y + "|", "|4|", claves,
                              cantidades, true, false, false, deposito, true);
    EXPECT_EQ(claves, "|A" + Y + "|");
    EXPECT_EQ(cantidades, "|4|");
    EXPECT_EQ(cantidad, 6);
    // A quantity of 0 opens nothing and leaves the outputs as they were; an
    // empty depot still becomes the default one.
    setting(QStringLiteral("DepositoDefault"), QStringLiteral("2"));
    // The empty depot is the one thing this call may change; the default is now 2, to tell it from
    // the 1 used before.
    cantidad = 0;
    deposito.clear();
    cls.PideSerieLote_Salidas(*g, QStringLiteral("ACEITE"), QString(), cantidad, QString(), QString(), claves,
                              cantidades, true, false, false, deposito, true);
    EXPECT_EQ(deposito, "2");
    EXPECT_EQ(claves, "|A" + Y + "|");
    // Without the window the proposal is taken as it stands.
    cantidad = 7;
    // Emptied so that what is read below can only come from this call. The depot is set explicitly
    // again, because the lots are in 1 and the default is now 2.
    claves.clear();
    cantidades.clear();
    deposito = QStringLiteral("1");
    cls.PideSerieLote_Salidas(*g, QStringLiteral("ACEITE"), QString(), cantidad, QString(), QString(), claves,
                              cantidades, true, false, false, deposito, false);
    EXPECT_EQ(claves, "|A" + Y + "|B" + Y + "|" + Y + "|");
    EXPECT_EQ(cantidades, "|5|2|0|");
}

TEST_F(DialogoLotes, CodigosConApostrofoNoCambianLaConsulta) {
    // Doubled apostrophes are SQL's way of writing one: the article is O'X and its lot L'1.
    exec(
        QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, CANTIDAD) VALUES "
                       "('O''X', '   1', 'L''1', 3), ('ACEITE', '   1', 'A', 9)"));
    auto d = abre(QStringLiteral("O'X"), 2);
    EXPECT_EQ(filasGrilla(*d), (QStringList{"L'1||3|2", "|||0"}));
    // The whole text is compared as an article code and equals none, so only the blank row
    // appears. If the quotes took part in the condition, the stored rows, such as the 9 of A,
    // would be listed.
    d = abre(QStringLiteral("ACEITE' OR '1'='1"), 2);
    EXPECT_EQ(filasGrilla(*d), QStringList{"|||0"});
}

// The line the dialog writes, handed to stock posting, posts one movement
// per lot with the lot's quantity.
TEST_F(DialogoLotes, LaLineaEscritaPosteaUnaFilaPorLote) {
    lotesAyB();
    // Only column 0 matters to the dialog's request here; the others complete the line for
    // `ActualizaStock`.
    auto g = grilla({{{0, "ACEITE"}, {1, "Aceite 15W40"}, {5, "LT"}, {6, "1"}, {19, "0"}, {20, "-1"}, {61, "0"}}});
    g->setRow(1);
    double cantidad = 7;
    QString claves, cantidades, deposito = QStringLiteral("1");
    ClsCmnCptes cls;
    cls.PideSerieLote_Salidas(*g, QStringLiteral("ACEITE"), QString(), cantidad, QString(), QString(), claves,
                              cantidades, true, false, false, deposito, false);
    // The request returns its lists by reference and does not write them to the grid, so the test
    // places them in the columns the posting reads, along with the quantity.
    g->setTextMatrix(1, 21, claves);
    g->setTextMatrix(1, 22, cantidades);
    g->setTextMatrix(1, 7, Numeros::TextoPorDefecto(cantidad));
    auto a = argumentosParte();
    cls.ActualizaStock(*g, a);
    ASSERT_FALSE(a.HayError);
    const auto f = filasParte();
    // Three keys were written but two movements are expected: the blank row, with quantity 0,
    // posts nothing. ASSERT protects the indexing that follows.
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0]["NROLOTE"].toString().trimmed(), "A");
    // The dialog's quantities are positive; the posting stores an issue with a negative sign.
    EXPECT_EQ(f[0]["CANTIDAD"].toDouble(), -5);
    EXPECT_EQ(f[1]["NROLOTE"].toString().trimmed(), "B");
    EXPECT_EQ(f[1]["CANTIDAD"].toDouble(), -2);
}

TEST_F(DialogoLotes, CapturaSobreTresLotes) {
    lotesAyB();
    movimiento(QStringLiteral("ACEITE"), QStringLiteral("   1"), QStringLiteral("LT"), 12, QStringLiteral("C-2026"));
    auto d = abre(QStringLiteral("ACEITE"), 11);
    // Set by hand because `abre` does not go through the request, which is where the other test
    // sees this text filled in.
    d->lblArticulo->setText(QStringLiteral("ACEITE - Aceite 15W40"));
    d->show();
    // Lets the window lay itself out and paint before it is captured.
    QCoreApplication::processEvents();
    const QImage imagen = d->grab().toImage();
    EXPECT_FALSE(imagen.isNull());
    // The image goes to the build directory, under a fixed name that each run overwrites. It is
    // saved for looking at and compared with nothing; what the test checks is the rows: 5 + 4 and
    // the remaining 2 of C-2026.
    const QString ruta = QStringLiteral(FERMIAT_BINARY_DIR) + QStringLiteral("/dialogo_lotes.png");
    EXPECT_TRUE(imagen.save(ruta));
    EXPECT_EQ(filasGrilla(*d), (QStringList{"A||5|5", "B||4|4", "C-2026||12|2", "|||0"}));
}

}  // namespace
