/*
 * Drives the dialog that offers an account's outstanding charges and checks what accepting it
 * leaves in the global gCargosAAplicar. Apart from the last test, which paints a grid directly,
 * the tests open the dialog through ClsCmnCptes with a callback that acts while it is shown, then
 * compare the list after the call returns. The list outlives each opening, so within a test an
 * expectation can depend on the acceptance before it. Answers to prompts, message boxes and the
 * popup menu have to be set up before the action that brings them up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>

#include "common/frm_menus.h"
#include "fixture.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/list_view.h"
#include "platform/ui/popup_menu.h"
#include "support/captura.h"
#include "support/clics.h"
#include "usuario.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_lookup/cargos_a_aplicar.h"
#include "voucher_lookup/frm_ctrl_cargos_reales.h"

namespace {

using Cargos = std::vector<std::pair<int, QString>>;

// Charges of two client accounts: one with a balance, one whose balance is
// Null (its amount counts), one settled, and one whose number does not fit
// in the record of a chosen charge.
class CargosReales : public BaseConsulta {
protected:
    void SetUp() override {
        BaseConsulta::SetUp();
        exec(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('C001', 'Cliente Uno')"));
        exec(QStringLiteral(
            "INSERT INTO V_MV_CargosAplicados (ID, CUENTA, Matricula, FECHA, Concepto, IMPORTE, SALDO, Observaciones) "
            "VALUES (12, 'C001', ' AB123 ', '2024-03-01 00:00:00', ' Lavado ', 300, 100, ' Sin cargo extra '),"
            "(40, 'C001', 'AB123', '2024-03-02 00:00:00', 'Engrase', 50, NULL, NULL),"
            "(41, 'C001', 'AB123', '2024-03-03 00:00:00', 'Saldado', 70, 0, NULL),"
            "(40000, 'C001', 'CD456', '2024-03-04 00:00:00', 'Fuera de rango', 10, 10, NULL),"
            "(50, 'C002', 'ZZ999', '2024-03-05 00:00:00', 'Otro cliente', 20, 20, NULL)"));
        // The list is global, so charges accepted in one test would otherwise still be there for
        // the next.
        gCargosAAplicar.clear();
    }
    void TearDown() override {
        // The chooser set by clicDerecho captures this fixture, which is destroyed after the test.
        // Left installed, it would be called with a dangling pointer by the next popup menu.
        Ui::setPopupChooser({});
        BaseConsulta::TearDown();
    }

    // Opens the dialog through the voucher class; `accion` acts on it while shown.
    void abre(const QString& cliente, std::function<void(FrmCtrlCargosReales&)> accion) {
        // Registered before the dialog opens, because ControlDeCargosReales returns only after the
        // dialog has been dealt with. The cast is to a reference, so a window of another type
        // throws std::bad_cast instead of passing unnoticed.
        dialogos_->modal([accion](QWidget& w) { accion(dynamic_cast<FrmCtrlCargosReales&>(w)); });
        FrmCtrlCargosReales dialogo;
        ClsCmnCptes cptes;
        cptes.ControlDeCargosReales(dialogo, cliente, QStringLiteral("AB123"));
    }

    // Turns the global list into pairs of number and amount. Going through double drops trailing
    // zeros, so an amount of 100,00 compares as "100" and the closing record as {0, "0"}.
    static Cargos elegidos() {
        Cargos out;
        for (const CargoAAplicar& c : gCargosAAplicar) out.emplace_back(c.Id, QString::number(c.Importe.toDouble()));
        return out;
    }
    // A row's key is "D" followed by the charge number, so charge 12 is "D12" and the lookup does
    // not depend on the row's position.
    static Ui::ListItem fila(FrmCtrlCargosReales& d, const char* clave) {
        return d.ListView1->ListItems().Item(QString::fromLatin1(clave));
    }
    // Right click on a row, answering the popup menu with "Aplicar" (or
    // dismissing it); counts the menus shown.
    void clicDerecho(FrmCtrlCargosReales& d, const char* clave, bool aplicar = true) {
        Ui::ListItem f = fila(d, clave);
        // Has to be in place before the click, since the menu asks for its answer while the click
        // is being handled. Each call replaces the chooser of the call before, along with its
        // `aplicar`.
        Ui::setPopupChooser([this, aplicar](QMenu& menu) -> QAction* {
            ++menus_;
            EXPECT_EQ(menu.objectName(), QStringLiteral("MNU_EmergenteXXVIII"));
            return aplicar ? FrmMenus::instancia().Item(QStringLiteral("MNU_EmergenteXXVIII"),
                                                        QStringLiteral("MNU_EmergenteXXVIICambiaImporte"))
                           : nullptr;
        });
        Clics::EnItem(*d.ListView1, f.item(), Qt::RightButton);
    }

    // Accumulates over a whole test. GoogleTest builds a new fixture for each test, so it starts
    // from 0 every time.
    int menus_ = 0;
};

// Three of the five charges remain: 41 is settled and 50 belongs to C002. Charge 12 shows its
// balance of 100 and not its amount of 300, while charge 40 has a Null balance and shows its
// amount of 50. Charge 40000 is listed too, although it cannot be accepted.
TEST_F(CargosReales, ListsTheAccountsChargesWithABalance) {
    QString titulo;
    QStringList filas, cabeceras;
    abre(QStringLiteral("C001"), [&](FrmCtrlCargosReales& d) {
        titulo = d.Label1->text();
        for (int i = 1; i <= d.ListView1->ColumnHeaders().Count(); ++i)
            cabeceras << d.ListView1->ColumnHeaders().Text(i);
        for (int i = 1; i <= d.ListView1->ListItems().Count(); ++i) {
            Ui::ListItem f = d.ListView1->ListItems().Item(i);
            QStringList celdas{f.Key()};
            // Cells count from 0 while rows and headers count from 1: SubItems(0) is the date and
            // SubItems(3) the pending amount.
            for (int c = 0; c < 5; ++c) celdas << f.SubItems(c);
            filas << celdas.join(u'|');
            EXPECT_FALSE(f.Checked());
        }
        EXPECT_TRUE(d.ListView1->Checkboxes());
        Usuario::pulsa(d, "CmdAceptar");
    });
    EXPECT_EQ(titulo, QStringLiteral("C001 Cliente Uno"));
    EXPECT_EQ(cabeceras, QStringList({"Fecha", "Matricula", "Concepto", "Importe Pendiente", "Observaciones"}));
    // Texts lose their outer blanks and Null remarks give an empty cell. Amounts are padded on the
    // left to 15 characters, so 100,00 gets nine blanks and 50,00 ten.
    EXPECT_EQ(filas, QStringList({"D12|01/03/2024|AB123|Lavado|         100,00|Sin cargo extra",
                                  "D40|02/03/2024|AB123|Engrase|          50,00|",
                                  "D40000|04/03/2024|CD456|Fuera de rango|          10,00|"}));
    // Nothing ticked: the closing record alone.
    EXPECT_EQ(elegidos(), Cargos({{0, "0"}}));
}

// The hint under the list reads whole at the dialog's size, also with the
// desktop's larger letters.
TEST_F(CargosReales, TheHintReadsWhole) {
    // The application font is shared by the whole test program, so it is kept here and put back at
    // the end.
    const QFont escritorio = QApplication::font();
    for (int puntos : {8, 11}) {
        SCOPED_TRACE(puntos);
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), puntos));
        QString texto, cortados;
        abre(QStringLiteral("C001"), [&](FrmCtrlCargosReales& d) {
            texto = d.LblMensaje->text();
            // Joined into one string so that a failure prints the texts that were cut; an empty
            // string means none was.
            cortados = Captura::textosCortados(d).join(u'\n');
            Usuario::pulsa(d, "CmdAceptar");
        });
        EXPECT_EQ(texto, "Puede modifcar el Importe a Aplicar, seleccionandolo con el boton derecho del mouse...");
        EXPECT_EQ(cortados.toStdString(), "");
    }
    QApplication::setFont(escritorio);
}

TEST_F(CargosReales, AcceptingLeavesTheTickedChargesThenAClosingRecord) {
    abre(QStringLiteral("C001"), [](FrmCtrlCargosReales& d) {
        fila(d, "D12").setChecked(true);
        fila(d, "D40").setChecked(true);
        Usuario::pulsa(d, "CmdAceptar");
    });
    EXPECT_EQ(elegidos(), Cargos({{12, "100"}, {40, "50"}, {0, "0"}}));

    // Esc anywhere accepts too.
    abre(QStringLiteral("C001"), [](FrmCtrlCargosReales& d) {
        fila(d, "D40").setChecked(true);
        Usuario::tecla(d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    // Charge 12 of the first acceptance is gone: accepting replaces the list and does not add to
    // it.
    EXPECT_EQ(elegidos(), Cargos({{40, "50"}, {0, "0"}}));

    // The close box leaves the last acceptance as it was.
    abre(QStringLiteral("C001"), [](FrmCtrlCargosReales& d) {
        // Ticks a charge other than the one accepted last, so that an acceptance by the close box
        // would show up in the list.
        fila(d, "D12").setChecked(true);
        d.close();
    });
    EXPECT_EQ(elegidos(), Cargos({{40, "50"}, {0, "0"}}));

    // An account without charges lists nothing.
    abre(QStringLiteral("C999"), [](FrmCtrlCargosReales& d) {
        EXPECT_EQ(d.ListView1->ListItems().Count(), 0);
        // The label is the code, a blank and the description. C999 has no row in MA_CUENTAS, so
        // the text ends in the blank.
        EXPECT_EQ(d.Label1->text(), QStringLiteral("C999 "));
        Usuario::pulsa(d, "CmdAceptar");
    });
    EXPECT_EQ(elegidos(), Cargos({{0, "0"}}));
}

// A charge number beyond 16 bits is reported; going on leaves that charge
// out, any other answer keeps the dialog open and the last acceptance.
TEST_F(CargosReales, AChargeNumberThatDoesNotFitIsReported) {
    // The box comes up while "CmdAceptar" is being pressed, so its answer is given beforehand.
    // Charge 40000 is above 32767, the largest signed 16-bit number.
    dialogos_->answer(Ui::vbIgnore);
    abre(QStringLiteral("C001"), [](FrmCtrlCargosReales& d) {
        fila(d, "D12").setChecked(true);
        fila(d, "D40000").setChecked(true);
        Usuario::pulsa(d, "CmdAceptar");
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(dialogos_->boxes().size(), 1u);
    EXPECT_TRUE(dialogos_->boxes()[0].title.endsWith(QStringLiteral("CmdAceptar_Click")));
    EXPECT_EQ(elegidos(), Cargos({{12, "100"}, {0, "0"}}));

    dialogos_->answer(Ui::vbAbort);
    abre(QStringLiteral("C001"), [](FrmCtrlCargosReales& d) {
        fila(d, "D40").setChecked(true);
        fila(d, "D40000").setChecked(true);
        Usuario::pulsa(d, "CmdAceptar");
        EXPECT_TRUE(d.isVisible());
        d.close();
    });
    // Charge 40 fits and was ticked, yet it is absent: an abandoned acceptance leaves nothing of
    // its own behind, not even the charges that came before the failing one.
    EXPECT_EQ(elegidos(), Cargos({{12, "100"}, {0, "0"}}));
}

TEST_F(CargosReales, TheAmountToApplyCanOnlyBeLowered) {
    // All steps act on one opening of the dialog and build on each other: the amount of row D12
    // goes from 100 to 60 and is accepted at the end.
    abre(QStringLiteral("C001"), [this](FrmCtrlCargosReales& d) {
        // No menu for an unticked row, nor for the left button.
        clicDerecho(d, "D12");
        EXPECT_EQ(menus_, 0);
        fila(d, "D12").setChecked(true);
        Clics::EnItem(*d.ListView1, fila(d, "D12").item());
        EXPECT_EQ(menus_, 0);

        // Higher than shown: refused, the amount stays.
        dialogos_->input(QStringLiteral("120"));
        dialogos_->answer(Ui::vbOK);
        clicDerecho(d, "D12");
        EXPECT_EQ(menus_, 1);
        ASSERT_EQ(dialogos_->inputPrompts().size(), 1);
        // The prompt quotes the amount as the cell shows it, padding included, hence the ten
        // blanks: one of the sentence and nine of the padded 100,00.
        EXPECT_EQ(dialogos_->inputPrompts()[0],
                  QStringLiteral("Ingrese el Nuevo Importe debe ser Menor o Igual a          100,00"));
        ASSERT_EQ(dialogos_->boxes().size(), 1u);
        EXPECT_EQ(dialogos_->boxes()[0].text, QStringLiteral("El Importe debe ser menor o igual al Importe original"));
        EXPECT_EQ(dialogos_->boxes()[0].title, QStringLiteral("Cambio de Importe"));
        EXPECT_EQ(dialogos_->boxes()[0].icon, int(Ui::vbCritical));
        EXPECT_EQ(fila(d, "D12").SubItems(3), QStringLiteral("         100,00"));

        dialogos_->input(QStringLiteral("60"));
        clicDerecho(d, "D12");
        EXPECT_EQ(fila(d, "D12").SubItems(3), QStringLiteral("          60,00"));
        // The bound is now what is shown.
        dialogos_->input(QStringLiteral("80"));
        dialogos_->answer(Ui::vbOK);
        clicDerecho(d, "D12");
        // 80 is below the original 100 but above the 60 now shown, so it is refused. The boxes add
        // up over the test, which makes this the second.
        EXPECT_EQ(dialogos_->boxes().size(), 2u);
        EXPECT_EQ(fila(d, "D12").SubItems(3), QStringLiteral("          60,00"));

        // Zero, a negative amount or a cancelled box change nothing.
        for (const char* respuesta : {"0", "-5", ""}) {
            dialogos_->input(QString::fromLatin1(respuesta));
            clicDerecho(d, "D12");
            EXPECT_EQ(fila(d, "D12").SubItems(3), QStringLiteral("          60,00")) << respuesta;
        }
        // A menu closed without a choice asks nothing.
        const int preguntas = dialogos_->inputPrompts().size();
        clicDerecho(d, "D12", false);
        EXPECT_EQ(dialogos_->inputPrompts().size(), preguntas);

        Usuario::pulsa(d, "CmdAceptar");
    });
    // The accepted amount is the lowered one of the row, not the balance of 100 stored in the
    // database.
    EXPECT_EQ(elegidos(), Cargos({{12, "60"}, {0, "0"}}));
}

TEST_F(CargosReales, PintarFilaPaintsEveryCellOfTheRow) {
    FrmCtrlCargosReales d;
    Ui::FlexGrid grilla;
    grilla.setRows(3);
    grilla.setCols(4);
    grilla.setCol(2);
    long fila = 1, color = 0x00FF00;
    d.PintarFila(grilla, fila, color);
    EXPECT_EQ(grilla.Row(), 1);
    // Column 2 was current before the call and is current again after it, although every column
    // was painted. The current row does move, to the painted one.
    EXPECT_EQ(grilla.Col(), 2);
    for (int c = 0; c < 4; ++c) {
        grilla.setCol(c);
        EXPECT_EQ(grilla.CellBackColor(), color) << c;
    }
    // The row below keeps its own colour, which shows that the paint stays within row 1.
    grilla.setRow(2);
    EXPECT_NE(grilla.CellBackColor(), color);
}

}  // namespace
