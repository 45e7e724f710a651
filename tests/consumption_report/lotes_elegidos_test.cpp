// An article kept by lot or serial number leaves stock only with the lots
// or serial numbers the storekeeper chose: a line whose lot dialog was
// cancelled, or whose quantity came from a ticked work order, is refused at
// the save (nothing stored) until its lots are chosen. The lot dialog takes
// typed quantities as the grid does, and no quantity typed too large ends in
// a technical error. All typed into the shown window on a C and a Spanish
// (Argentina) desktop, down to the stored rows.
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "common/numeros.h"
#include "common/regiones.h"
#include "filas_consulta.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "parte_por_teclado.h"
#include "platform/ui/check_box.h"
#include "ventana_en_region.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kTreintaCifras = QStringLiteral("123456789012345678901234567890");

class LotesElegidosTest : public VentanaEnEscritorioTest {
protected:
    FrmMvFermiat& enLineas() {
        FrmMvFermiat& w = abre();
        ParteTeclado::Cabecera(w);
        return w;
    }

    // The lot dialog as it opens, active; `accion` acts on it by keys.
    void enDialogo(std::function<void(FrmCargaLotesySeries&)> accion) {
        dialogos->modal([accion](QWidget& v) {
            auto& d = dynamic_cast<FrmCargaLotesySeries&>(v);
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            accion(d);
        });
    }
    // F2 in the dialog accepts what it proposes; a serial number is taken
    // by typing 1 on its row first.
    void aceptaPropuesta(bool primeraSerie = false) {
        enDialogo([primeraSerie](FrmCargaLotesySeries& d) {
            Ui::FlexGrid& g = *d.MSFlexGrid1;
            g.setFocus();
            if (primeraSerie) {
                ASSERT_EQ(g.Row(), 1);
                ASSERT_EQ(g.Col(), 3);
                QTest::keyClicks(&g, QStringLiteral("1"));
                QTest::keyClick(d.TxtEdit, Qt::Key_Return);
            }
            QTest::keyClick(&g, Qt::Key_F2);
        });
    }

    // The current quantity cell asked again: Enter opens its editor on the
    // quantity, Enter confirms it (and opens the lot dialog).
    static void informaDeNuevo(FrmMvFermiat& w, int fila) {
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(fila, 7).center());
        QTest::keyClick(&g, Qt::Key_Return);
        ASSERT_FALSE(w.txtEdit2->isHidden());
        QTest::keyClick(w.txtEdit2, Qt::Key_Return);
    }

    // What a save writes: movement rows, audit rows, the book's counter and
    // the lot and serial balances.
    QStringList escrito() {
        Db::ConexionBD& c = base().conexion();
        return filasConsulta(c, QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'PE'")) +
               filasConsulta(c, QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEAcciones")) +
               filasConsulta(c, QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")) +
               filasConsulta(c, QStringLiteral("SELECT IDARTICULO, IDDEPOSITO, NROLOTE, NROSERIE, SUM(CANTIDAD) FROM "
                                               "STK_SERIES_Y_LOTES GROUP BY IDARTICULO, IDDEPOSITO, NROLOTE, NROSERIE "
                                               "ORDER BY 1, 2, 3, 4"));
    }
    static QString numero(FrmMvFermiat& w) { return campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA"); }
    // Orders 0001-00000101 and 0001-00000103 ticked and saved, their three
    // lot and serial lines' dialogs accepted (the second one cancelled at
    // the first F5, when asked).
    void tresLineasConLotes(bool cancelaLaSegunda);
    // The stored report's rows: article, lot, serial number, quantity.
    QStringList guardado(const QString& id) {
        return filasConsulta(base().conexion(),
                             QStringLiteral("SELECT IdArticulo, NroLote, NroSerie, Cantidad FROM V_MV_STOCK WHERE TC = "
                                            "'PE' AND IdComprobante = '") +
                                 id + QStringLiteral("' ORDER BY ID"));
    }
};

// The lot dialog cancelled by Esc, the serial one by Alt+C: the quantity
// stays, and F5 opens the line's dialog again before anything is written.
// Accepted there, the save goes on and stores the line with what was chosen;
// cancelled again, the save stops, names the line, and leaves the keyboard on
// its quantity, so the keys the box asks for (the quantity, Enter) open the
// dialog, and the next F5 stores the line.
TEST_P(LotesElegidosTest, ALineWhoseLotDialogWasCancelledHasItOpenedAgainByTheSave) {
    const struct {
        const char* articulo;
        const char* cantidad;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        const char* aviso;
        // What each way stores (the first one's report has taken the first
        // serial number when the second one is typed).
        QStringList filas[2];
    } casos[] = {
        {"ACEITE-15W40",
         "7",
         Qt::Key_Escape,
         Qt::NoModifier,
         "No se eligieron los lotes de la línea 1 (ACEITE-15W40): vuelva a informar su cantidad y confírmela con "
         "Enter para elegirlos en la ventana que se abre.",
         {{"ACEITE-15W40|L2026-01||-7"}, {"ACEITE-15W40|L2026-01||-7"}}},
        {"TALADRO-650",
         "1",
         Qt::Key_C,
         Qt::AltModifier,
         "No se eligieron los números de serie de la línea 1 (TALADRO-650): vuelva a informar su cantidad y "
         "confírmela con Enter para elegirlos en la ventana que se abre.",
         {{"TALADRO-650||TP650-0001|-1"}, {"TALADRO-650||TP650-0002|-1"}}},
    };
    for (const auto& c : casos) {
        for (const bool aceptaEnF5 : {true, false}) {
            SCOPED_TRACE(std::string(c.articulo) + (aceptaEnF5 ? ", aceptado en F5" : ", cancelado en F5"));
            FrmMvFermiat& w = enLineas();
            const QStringList antes = escrito();
            ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QString::fromLatin1(c.articulo)));
            bool cancelado = false;
            const auto cancela = [&](FrmCargaLotesySeries& d) {
                d.MSFlexGrid1->setFocus();
                QTest::keyClick(d.MSFlexGrid1, c.tecla, c.modificadores);
                // A button pressed by its letter shows itself pressed a moment.
                QTest::qWait(250);
                cancelado = d.result() == QDialog::Rejected && !d.isVisible();
            };
            enDialogo(cancela);
            ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QString::fromLatin1(c.cantidad)));
            EXPECT_TRUE(cancelado);
            EXPECT_EQ(filas(w, {0, 7, 21}), QStringList({QString::fromLatin1(c.articulo) + u'|' + c.cantidad + u'|'}));
            ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
            // The storekeeper's keyboard is in the remarks when F5 is pressed.
            QTest::mouseClick(w.Campo(QStringLiteral("ControladoPor")), Qt::LeftButton);
            const QString id = numero(w);

            if (aceptaEnF5) {
                aceptaPropuesta(c.modificadores == Qt::AltModifier);
                ParteTeclado::Graba(w);
                EXPECT_EQ(dialogos->pendingAnswers(), 0);
                EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
                EXPECT_EQ(guardado(id), c.filas[0]);
            } else {
                cancelado = false;
                enDialogo(cancela);
                dialogos->answer(Ui::vbOK);
                ParteTeclado::Graba(w);
                EXPECT_TRUE(cancelado);
                ASSERT_EQ(dialogos->texts(), QStringList({QString::fromUtf8(c.aviso)}));
                EXPECT_EQ(escrito(), antes);
                EXPECT_EQ(w.MSFlexGrid2->Row(), 1);
                EXPECT_EQ(w.MSFlexGrid2->Col(), 7);
                // The window comes back in front once the dialog is gone.
                ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
                EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid2);
                EXPECT_EQ(campo(w, "ControladoPor"), QString());

                // As the text says: the quantity again, Enter, and the dialog's choice.
                dialogos->clear();
                aceptaPropuesta(c.modificadores == Qt::AltModifier);
                QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.cantidad));
                ASSERT_FALSE(w.txtEdit2->isHidden());
                QTest::keyClick(w.txtEdit2, Qt::Key_Return);
                ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
                ParteTeclado::Graba(w);
                EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
                EXPECT_EQ(guardado(id), c.filas[1]);
            }
            FrmMvFermiat::libera();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            dialogos->clear();
        }
    }
}

// Two ticked orders bring three lines kept by lot or serial number, their
// quantities taken from the orders and no lots chosen: one F5 opens their
// dialogs one after another, in line order, and stores the report. A dialog
// cancelled stops the save on its line, the lots chosen before it kept; the
// next F5 opens only the dialogs still owed.
void LotesElegidosTest::tresLineasConLotes(bool cancelaLaSegunda) {
    FrmMvFermiat& w = enLineas();
    const QStringList antes = escrito();
    ParteTeclado::Clic(w.ChkCompleta);
    ASSERT_EQ(w.ChkCompleta->Value(), Ui::CheckBox::vbChecked);
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::MarcaOrden(w, QStringLiteral("OT  000100000101X 0")));
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::MarcaOrden(w, QStringLiteral("OT  000100000103X 0")));
    ASSERT_EQ(filas(w, {0, 21}),
              QStringList({"4711|", "ACEITE-15W40|", "SELLADOR-300|", "TALADRO-650|", "12345|"}));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    const QString id = numero(w);

    QStringList abiertos;
    const auto acepta = [&](FrmCargaLotesySeries& d) {
        abiertos << d.lblArticulo->text();
        QTest::keyClick(d.MSFlexGrid1, Qt::Key_F2);
    };
    enDialogo(acepta);
    if (cancelaLaSegunda) {
        enDialogo([&](FrmCargaLotesySeries& d) {
            abiertos << d.lblArticulo->text();
            QTest::keyClick(d.MSFlexGrid1, Qt::Key_Escape);
        });
        dialogos->answer(Ui::vbOK);
        ParteTeclado::Graba(w);
        EXPECT_EQ(abiertos, QStringList({"ACEITE-15W40 - Aceite 15W40", "SELLADOR-300 - Sellador siliconado 300 ml"}));
        ASSERT_EQ(dialogos->texts(),
                  QStringList({"No se eligieron los lotes de la línea 3 (SELLADOR-300): vuelva a informar su "
                               "cantidad y confírmela con Enter para elegirlos en la ventana que se abre."}));
        EXPECT_EQ(escrito(), antes);
        EXPECT_EQ(w.MSFlexGrid2->Row(), 3);
        EXPECT_EQ(w.MSFlexGrid2->Col(), 7);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid2);
        // The oil keeps the lots chosen for it; the lines after it have none yet.
        EXPECT_FALSE(w.MSFlexGrid2->TextMatrix(2, 21).isEmpty());
        EXPECT_TRUE(w.MSFlexGrid2->TextMatrix(3, 21).isEmpty());
        EXPECT_TRUE(w.MSFlexGrid2->TextMatrix(4, 21).isEmpty());
        abiertos.clear();
        dialogos->clear();
    }
    enDialogo(acepta);
    aceptaPropuesta(true);
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(abiertos, cancelaLaSegunda ? QStringList({"SELLADOR-300 - Sellador siliconado 300 ml"})
                                         : QStringList({"ACEITE-15W40 - Aceite 15W40",
                                                        "SELLADOR-300 - Sellador siliconado 300 ml"}));
    EXPECT_EQ(guardado(id), QStringList({"4711|||-2", "ACEITE-15W40|L2026-01||-8", "SELLADOR-300|S-118||-1",
                                         "TALADRO-650||TP650-0001|-1", "12345|||-2.5"}));
}

TEST_P(LotesElegidosTest, OneSaveOpensTheDialogsOfEveryLineWithoutItsLots) {
    ASSERT_NO_FATAL_FAILURE(tresLineasConLotes(false));
}

TEST_P(LotesElegidosTest, ADialogCancelledAtTheSaveStopsItOnItsLine) {
    ASSERT_NO_FATAL_FAILURE(tresLineasConLotes(true));
}

// The blank lot the dialog offers is the storekeeper's choice to make: a
// line issued from it is stored as chosen.
TEST_P(LotesElegidosTest, TheBlankLotChosenInTheDialogIsStored) {
    FrmMvFermiat& w = enLineas();
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("ACEITE-15W40")));
    QStringList ofrecido;
    enDialogo([&](FrmCargaLotesySeries& d) {
        Ui::FlexGrid& g = *d.MSFlexGrid1;
        for (int r = 1; r < g.Rows(); ++r) ofrecido << g.TextMatrix(r, 0) + u'|' + g.TextMatrix(r, 3);
        // The first lot's proposal down to 0, the blank row up to 2.
        g.setFocus();
        QTest::keyClicks(&g, QStringLiteral("0"));
        QTest::keyClick(d.TxtEdit, Qt::Key_Return);
        ASSERT_EQ(g.Row(), 2);
        while (g.Row() < g.Rows() - 1) QTest::keyClick(&g, Qt::Key_Down);
        ASSERT_EQ(g.Col(), 3);
        ASSERT_TRUE(g.TextMatrix(g.Row(), 0).isEmpty());
        QTest::keyClicks(&g, QStringLiteral("2"));
        QTest::keyClick(d.TxtEdit, Qt::Key_Return);
        QTest::keyClick(&g, Qt::Key_F2);
    });
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("2")));
    ASSERT_EQ(ofrecido, QStringList({"L2026-01|2", "L2026-02|0", "L2026-03|0", "|0"}));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    const QString id = numero(w);
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(guardado(id), QStringList({"ACEITE-15W40|||-2"}));
}

// A lot line's quantity typed and left open, the grid scrolled down with the
// mouse wheel, then a click on the empty row after the last line: taking the
// quantity opens the lot dialog and brings its line into view, and once the
// dialog is accepted the click still lands on the row that was under the
// pointer, so the code typed next starts a new line instead of replacing
// another line's article.
TEST_P(LotesElegidosTest, AClickThatOpensTheLotDialogStillLandsOnTheClickedRow) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    aceptaPropuesta();
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("ACEITE-15W40")));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    constexpr int kLineas = 7;
    QStringList esperado{QStringLiteral("ACEITE-15W40|L2026-01||-3")};
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1")));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    for (int i = 2; i <= kLineas + 1; ++i) {
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, i, 0, QStringLiteral("4711")));
        ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, i, 7, QStringLiteral("1")));
        esperado << QStringLiteral("4711|||-1");
    }
    const int vacia = kLineas + 2;
    ASSERT_EQ(g.Rows(), vacia + 1);

    // The first line's quantity typed over and left open with Tab.
    g.verticalScrollBar()->setValue(0);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 7).center());
    ASSERT_EQ(g.Row(), 1);
    QTest::keyClicks(&g, QStringLiteral("3"));
    ASSERT_FALSE(w.txtEdit2->isHidden());
    QTest::keyClick(w.txtEdit2, Qt::Key_Tab);
    ASSERT_FALSE(w.txtEdit2->isHidden());
    ASSERT_NE(QApplication::focusWidget(), &g);

    // Scrolled down until the empty row is the first one shown.
    g.setTopRow(vacia);
    ASSERT_FALSE(g.cellRect(vacia, 0).isEmpty());
    ASSERT_TRUE(g.cellRect(1, 7).isEmpty());
    bool abierto = false;
    enDialogo([&abierto](FrmCargaLotesySeries& d) {
        abierto = true;
        Ui::FlexGrid& lotes = *d.MSFlexGrid1;
        lotes.setFocus();
        QTest::keyClicks(&lotes, QStringLiteral("3"));
        QTest::keyClick(d.TxtEdit, Qt::Key_Return);
        QTest::keyClick(&lotes, Qt::Key_F2);
    });
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(vacia, 0).center());
    EXPECT_TRUE(abierto);
    // The window back in front once the dialog is gone.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(g.Row(), vacia);
    EXPECT_EQ(g.Col(), 0);

    QTest::keyClicks(&g, QStringLiteral("4"));
    ASSERT_FALSE(w.txtEdit2->isHidden());
    QTest::keyClicks(w.txtEdit2, QStringLiteral("712"));
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(g.Col(), 7);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    esperado << QStringLiteral("4712|||-2");
    const QString id = numero(w);
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(guardado(id).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
}

// Down in the lot dialog, after a quantity typed on the first lot, goes on
// to the next lot's quantity: the next digits are that lot's, and F2 takes
// the two quantities as typed, which F5 stores.
TEST_P(LotesElegidosTest, DownInTheLotDialogGoesToTheNextLotsQuantity) {
    FrmMvFermiat& w = enLineas();
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("ACEITE-15W40")));
    enDialogo([](FrmCargaLotesySeries& d) {
        Ui::FlexGrid& g = *d.MSFlexGrid1;
        g.setFocus();
        ASSERT_EQ(g.Row(), 1);
        ASSERT_EQ(g.Col(), 3);
        for (const char* tecla : {"5"}) QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(tecla));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(g.Row(), 2);
        EXPECT_EQ(g.Col(), 3);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(g.TextMatrix(1, 3) + u'|' + g.TextMatrix(2, 3), QStringLiteral("5|7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    });
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("12")));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    const QString id = numero(w);
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(guardado(id), QStringList({"ACEITE-15W40|L2026-01||-5", "ACEITE-15W40|L2026-02||-7"}));
}

// A drill from depot 2, which holds none: its dialog says so and offers the
// blank row, whose 1 typed and accepted is stored from depot 2 without a
// serial number (nothing sends the storekeeper back to an empty dialog).
TEST_P(LotesElegidosTest, AnArticleWithoutStockInTheDepotIsOfferedTheBlankRow) {
    FrmMvFermiat& w = abre();
    for (const char* dataField : {"IdDeposito", "IdMotivoStock", "IdTecnico"}) {
        Ui::TextBox* box = w.Campo(QString::fromLatin1(dataField));
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(qstrcmp(dataField, "IdDeposito") == 0 ? "2" : "1"));
        QTest::keyClick(box, Qt::Key_Return);
    }
    ParteTeclado::Clic(w.CmdBuscar);
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("TALADRO-650")));
    QString titulo, aviso;
    QStringList ofrecido;
    enDialogo([&](FrmCargaLotesySeries& d) {
        titulo = d.windowTitle();
        aviso = d.lblSinStock->isVisible() ? d.lblSinStock->text() : QString();
        Ui::FlexGrid& g = *d.MSFlexGrid1;
        for (int r = 1; r < g.Rows(); ++r) ofrecido << g.TextMatrix(r, 1) + u'|' + g.TextMatrix(r, 3);
        // The window as the storekeeper finds it.
        const QString carpeta = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
        QDir().mkpath(carpeta);
        EXPECT_TRUE(d.grab().save(carpeta + QStringLiteral("/FrmCargaLotesySeries_sin_stock_%1.png")
                                                .arg(QString::fromLatin1(GetParam().nombre))));
        g.setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    });
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("1")));
    EXPECT_EQ(titulo, QStringLiteral("Números de Serie (Deposito:    2)"));
    EXPECT_EQ(aviso, QStringLiteral("El depósito 2 no tiene stock de este artículo. Lo que informe en la fila en "
                                    "blanco sale sin número de serie."));
    EXPECT_EQ(ofrecido, QStringList({"|0"}));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    const QString id = numero(w);
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(guardado(id), QStringList({"TALADRO-650|||-1"}));
    EXPECT_EQ(base().valor(QStringLiteral("SELECT IdDeposito FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante = '") +
                           id + u'\'')
                  .toString(),
              QStringLiteral("   2"));
}

// "1O", "1e3" and thirty digits typed into the lot dialog are kept as typed
// and refused, each with a text that says why; the refused text is selected,
// so the next keys replace it. A quantity then taken is the one stored.
TEST_P(LotesElegidosTest, TheLotDialogRefusesTextsThatAreNoQuantityAsTyped) {
    FrmMvFermiat& w = enLineas();
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("ACEITE-15W40")));
    const struct {
        QString tecleado;
        QString aviso;
    } malos[] = {
        {QStringLiteral("1O"), QStringLiteral("\"1O\" no es una cantidad válida.")},
        {QStringLiteral("1e3"), QStringLiteral("\"1e3\" no es una cantidad válida.")},
        {kTreintaCifras, Numeros::TextoCantidadExcesiva()},
        {QStringLiteral("-1"), QStringLiteral("La Cantidad no puede ser Menor a Cero")},
    };
    QStringList avisos;
    enDialogo([&](FrmCargaLotesySeries& d) {
        Ui::FlexGrid& g = *d.MSFlexGrid1;
        g.setFocus();
        ASSERT_EQ(g.Row(), 1);
        ASSERT_EQ(g.Col(), 3);
        // The first key opens the editor on the cell; the next ones replace
        // whatever the last refusal left selected.
        QTest::keyClicks(&g, malos[0].tecleado.left(1));
        ASSERT_FALSE(d.TxtEdit->isHidden());
        QTest::keyClicks(d.TxtEdit, malos[0].tecleado.mid(1));
        for (const auto& m : malos) {
            SCOPED_TRACE(m.tecleado.toStdString());
            if (&m != &malos[0]) QTest::keyClicks(d.TxtEdit, m.tecleado);
            EXPECT_EQ(d.TxtEdit->text(), m.tecleado);
            dialogos->answer(Ui::vbOK);
            QTest::keyClick(d.TxtEdit, Qt::Key_Return);
            ASSERT_FALSE(d.TxtEdit->isHidden());
            EXPECT_EQ(d.TxtEdit->text(), m.tecleado);
            EXPECT_EQ(d.TxtEdit->selectedText(), m.tecleado);
            EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("7"));
        }
        avisos = dialogos->texts();
        QTest::keyClicks(d.TxtEdit, QStringLiteral("7"));
        QTest::keyClick(d.TxtEdit, Qt::Key_Return);
        EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("7"));
        QTest::keyClick(&g, Qt::Key_F2);
    });
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("7")));
    QStringList esperados;
    for (const auto& m : malos) esperados << m.aviso;
    EXPECT_EQ(avisos, esperados);
    EXPECT_EQ(dialogos->texts(), esperados);

    const QString id = numero(w);
    dialogos->clear();
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(guardado(id), QStringList({"ACEITE-15W40|L2026-01||-7"}));
}

// Thirty digits typed as a line's quantity are refused at the cell with a
// plain text, again at F5, and nothing is stored; a quantity that fits is.
TEST_P(LotesElegidosTest, AQuantityTooLargeIsRefusedAtTheCellAndAtTheSave) {
    FrmMvFermiat& w = enLineas();
    const QStringList antes = escrito();
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 0, QStringLiteral("4711")));
    dialogos->answer(Ui::vbOK);
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, kTreintaCifras));
    EXPECT_EQ(dialogos->texts(), QStringList({Numeros::TextoCantidadExcesiva()}));
    ASSERT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.txtEdit2->selectedText(), kTreintaCifras);
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 7), QStringLiteral("1"));

    dialogos->clear();
    dialogos->answer(Ui::vbOK);
    ParteTeclado::Graba(w);
    EXPECT_EQ(dialogos->texts(), QStringList({Numeros::TextoCantidadExcesiva()}));
    EXPECT_EQ(escrito(), antes);

    // The refused text comes back selected: the largest quantity replaces
    // it and is taken, then a plain one replaces that.
    QApplication::processEvents();
    ASSERT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.txtEdit2->selectedText(), kTreintaCifras);
    dialogos->clear();
    QTest::keyClicks(w.txtEdit2, QStringLiteral("999999999"));
    QTest::keyClick(w.txtEdit2, Qt::Key_Return);
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 7), QStringLiteral("999999999"));
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(ParteTeclado::TipeaCelda(w, 1, 7, QStringLiteral("2")));
    const QString id = numero(w);
    ParteTeclado::Graba(w);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(guardado(id), QStringList({"4711|||-2"}));
}

INSTANTIATE_TEST_SUITE_P(Escritorios, LotesElegidosTest, ::testing::ValuesIn(kEscritorios),
                         [](const ::testing::TestParamInfo<Escritorio>& i) { return std::string(i.param.nombre); });

}  // namespace
