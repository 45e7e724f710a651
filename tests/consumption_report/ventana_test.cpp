// The consumption report window on a real database: its start, its layout,
// the open work-order list and the supply lines of a ticked work order.
#include <QAction>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "clic_buscar.h"
#include "common/numeros.h"
#include "platform/ui/barnix.h"
#include "platform/ui/check_box.h"
#include "platform/ui/frame.h"
#include "platform/ui/keys.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/twips.h"
#include "stock_posting/stock.h"
#include "support/clics.h"
#include "ventana_fixture.h"

namespace {

// Each test fills the databases through base() where it needs extra rows, starts the window with
// arranca(), drives it by search, ticks and keys, and reads back the list, grid, header boxes and
// recorded dialogs. Ticking needs a loaded list, so a search or a launch parameter comes first.
// This key is the type padded to four characters, branch 0001, number 00000102, letter X, a blank
// and complement 0; grid column 34 carries the same text on each line the work order loaded.
const QString kOrden102 = QStringLiteral("OT  000100000102X 0");

// ---------------------------------------------------------------- start and layout

TEST_F(VentanaTest, OpensInHeaderModeWithTodayTheDefaultsAndNoList) {
    // No launch parameter is given, so the load neither searches nor ticks anything and the window
    // stays in header mode.
    FrmMvFermiat& w = arranca();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Fermiat"));
    EXPECT_EQ(campo(w, "FECHA"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(campo(w, "IdDeposito"), QStringLiteral("1"));
    EXPECT_EQ(campo(w, "IdMotivoStock"), QStringLiteral("1"));
    // The demo book has issued no report of its branch yet.
    EXPECT_EQ(campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA"), QStringLiteral("000100000001X"));
    EXPECT_EQ(w.TablaActiva, QStringLiteral("V_MV_Stock"));
    EXPECT_FALSE(w.Nuevo || w.Baja || w.Modifica);
    EXPECT_EQ(w.lvwDB->ListItems().Count(), 0);
    EXPECT_FALSE(w.CmdBuscar->isEnabled());
    EXPECT_TRUE(w.FrmDatos->isEnabled());
    EXPECT_TRUE(w.FrmParam->isEnabled());
    EXPECT_FALSE(w.MSFlexGrid2->isEnabled());
    EXPECT_EQ(w.ChkCompleta->Value(), Ui::CheckBox::vbUnchecked);
    EXPECT_EQ(w.ChkImprimir->Value(), Ui::CheckBox::vbChecked);
    EXPECT_TRUE(w.RsFormulario && w.RsFormulario->IsOpen());
    // Header mode: a new report, look-ups and deletion; no saving or abandoning.
    const bool cabecera[] = {true, false, false, true, true, true, false, true};
    // Switches count from 1 and the array from 0, so switch 2 is checked against cabecera[1],
    // which is false. After a search, switches 1 and 2 trade states.
    for (int s = 1; s <= 8; ++s) EXPECT_EQ(w.Barnix1->Switch(s), cabecera[s - 1]) << "switch " << s;
    // The grid's own layout: 101 columns, the header row and one empty row.
    EXPECT_EQ(w.MSFlexGrid2->Cols(), 101);
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 2);
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(0, 23), QStringLiteral("Aplicable"));
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(0, 34), QStringLiteral("Cpte Origen"));
    // Zero width hides columns 14 and 15, but they still hold the price and the amount of each
    // line, which later tests read through TextMatrix.
    EXPECT_EQ(w.MSFlexGrid2->ColWidth(14), 0);
    EXPECT_EQ(w.MSFlexGrid2->ColWidth(15), 0);
    EXPECT_GT(w.MSFlexGrid2->ColWidth(23), 0);
    EXPECT_GT(w.MSFlexGrid2->ColWidth(34), w.MSFlexGrid2->ColWidth(23));
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(VentanaTest, ScreenshotShowsTheControlsWhereTheLayoutPutsThem) {
    FrmMvFermiat& w = arranca();
    w.show();
    // The pending show and layout events must run before any position is read, or the controls
    // could still have their initial geometry.
    QApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(666, 523));

    // Each control's place in the window, in twips.
    const struct {
        // Goes into the trace, so a failure in the shared loop tells which control is out of
        // place.
        const char* nombre;
        QWidget* control;
        int left, top, width, height;
    } casos[] = {
        {"Barnix1", w.Barnix1, -120, 0, 10095, 975},
        {"CmdBorrador", w.CmdBorrador, 9120, 120, 855, 690},
        {"FrmDatos", w.FrmDatos, 0, 960, 6060, 1695},
        {"FrmParam", w.FrmParam, 6045, 960, 3840, 1695},
        {"lvwDB", w.lvwDB, 0, 2640, 9975, 1455},
        {"MSFlexGrid2", w.MSFlexGrid2, 0, 4080, 9975, 2655},
        {"txtFields(11)", w.Campo(QStringLiteral("ControladoPor")), 1320, 6720, 8430, 285},
        {"prgLoad", w.prgLoad, 0, 7080, 9735, 255},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NE(c.control, nullptr);
        // The position is mapped to the window because geometry() is relative to the parent, which
        // would give wrong numbers for a control nested in a frame.
        const QRect r(c.control->mapTo(&w, QPoint(0, 0)), c.control->size());
        // At 15 twips a pixel, FrmParam must start at 6045 / 15 = 403 and 960 / 15 = 64, and
        // measure 256 by 113 pixels.
        EXPECT_EQ(r, Ui::TwipsRect(c.left, c.top, c.width, c.height));
    }
    // Only the corner of the two check boxes is fixed, at 488 pixels down and 0 or 320 across;
    // their sizes are left open.
    EXPECT_EQ(w.ChkCompleta->mapTo(&w, QPoint(0, 0)), QPoint(0, 7320 / 15));
    EXPECT_EQ(w.ChkImprimir->mapTo(&w, QPoint(0, 0)), QPoint(4800 / 15, 7320 / 15));
    // QRect::bottom() is the last row inside the rectangle, not the one after it, so a bar flush
    // with the window's edge ends at height - 1.
    EXPECT_EQ(w.StatusBar1->geometry().bottom(), w.height() - 1);
    // The header boxes lie inside their frames; the remarks box in the window.
    const char* datos[] = {"FECHA", "IdDeposito", "IdTecnico", "SUCURSAL", "NUMERO", "LETRA", "IdMotivoStock"};
    // The parent matters beyond the looks: Qt disables the children of a disabled frame, and that
    // is how line mode locks all of these boxes at once.
    for (const char* d : datos) EXPECT_EQ(w.Campo(QString::fromLatin1(d))->parentWidget(), w.FrmDatos) << d;
    const char* busqueda[] = {"FechaDesde", "P_SUCURSAL", "P_NUMERO", "P_LETRA"};
    for (const char* d : busqueda) EXPECT_EQ(w.Campo(QString::fromLatin1(d))->parentWidget(), w.FrmParam) << d;
    EXPECT_EQ(w.CmdBuscar->parentWidget(), w.FrmParam);
    EXPECT_EQ(w.CmdBuscar->text(), QStringLiteral("&Buscar"));
    EXPECT_EQ(w.CmdBorrador->text(), QStringLiteral("&Borrador"));
    EXPECT_EQ(w.FrmDatos->Caption(), QStringLiteral("Datos del Parte"));
    EXPECT_EQ(w.FrmParam->Caption(), QStringLiteral("Busqueda"));
    // The basket button is drawn over the toolbar, not under it.
    EXPECT_EQ(w.childAt(w.CmdBorrador->geometry().center()), w.CmdBorrador);

    const QString carpeta = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
    // QPixmap::save() does not create folders, so the path has to exist first; mkpath() also
    // succeeds when it is already there.
    QDir().mkpath(carpeta);
    const QString archivo = carpeta + QStringLiteral("/FrmMvFermiat.png");
    const QPixmap foto = w.grab();
    ASSERT_TRUE(foto.save(archivo));
    // Reading the file back shows that a whole image reached the disk, not only that save()
    // returned true.
    const QImage imagen(archivo);
    EXPECT_EQ(imagen.size(), w.size());
}

TEST_F(VentanaTest, EveryToolbarButtonHasAKeyOfItsOwnShownInItsTooltip) {
    FrmMvFermiat& w = arranca();
    QSet<int> teclas;
    const QStringList claves = {"NUEVO",     "BORRAR",  "GRABAR", "PLANILLA",
                                "CONSULTAR", "REPORTE", "CERRAR", "CANCELAR"};
    for (const QString& clave : claves) {
        QAction* boton = w.Barnix1->Boton(clave);
        ASSERT_NE(boton, nullptr) << clave.toStdString();
        // A button without the property gives an invalid QVariant, which toInt() turns into 0, so
        // the lower bound below also catches a button that has no key.
        const int tecla = boton->property("BarnixKeyCode").toInt();
        EXPECT_GE(tecla, Ui::vbKeyF1) << clave.toStdString();
        // The key is looked up before it is inserted, so the second button to claim a key is the
        // one that fails.
        EXPECT_FALSE(teclas.contains(tecla)) << clave.toStdString();
        teclas.insert(tecla);
        EXPECT_TRUE(boton->toolTip().contains(QStringLiteral("(F"))) << boton->toolTip().toStdString();
    }
}

TEST_F(VentanaTest, TheKeyboardWalksFromTheDateThroughTheHeaderToTheListAndTheGrid) {
    FrmMvFermiat& w = arranca();
    QStringList orden;
    QWidget* x = w.Campo(QStringLiteral("FECHA"));
    // Qt's focus chain is a ring with no end of its own. The walk stops at the first name seen
    // twice, and the limit of 40 steps ends it in any case.
    for (int i = 0; i < 40 && x; ++i, x = x->nextInFocusChain()) {
        // The chain also holds widgets that Tab does not stop at, such as frames and labels, and
        // these are passed over.
        if (x->window() != &w || !(x->focusPolicy() & Qt::TabFocus)) continue;
        auto* box = qobject_cast<Ui::TextBox*>(x);
        // Header boxes go by their DataField. The grid's editor txtEdit2 is a text box too, but it
        // belongs to no header field, so it goes by its object name.
        const QString nombre = box && box != w.txtEdit2 ? box->DataField() : x->objectName();
        if (orden.contains(nombre)) break;
        if (!nombre.isEmpty()) orden << nombre;
    }
    // Only the first 14 stops have a fixed order; the remarks box just has to come somewhere after
    // them.
    EXPECT_EQ(orden.mid(0, 14),
              QStringList({"FECHA", "SUCURSAL", "NUMERO", "LETRA", "IdDeposito", "IdMotivoStock", "IdTecnico",
                           "FechaDesde", "P_SUCURSAL", "P_NUMERO", "P_LETRA", "CmdBuscar", "lvwDB", "MSFlexGrid2"}));
    EXPECT_TRUE(orden.contains(QStringLiteral("ControladoPor")));

    // Enter in a header box moves to the next one; once the date, depot and
    // technician are filled the search can be reached.
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The load has already filled the date with today and the depot with 1, so the technician is
    // the last of the three values the search waits for.
    escribe(w, "IdTecnico", QStringLiteral("1"));
    Ui::TextBox* tecnico = w.Campo(QStringLiteral("IdTecnico"));
    QTest::mouseClick(tecnico, Qt::LeftButton);
    QTest::keyClick(tecnico, Qt::Key_Return);
    // Return in the technician box both enables the search and moves on, and the next stop is
    // FechaDesde, as in the order checked above.
    EXPECT_TRUE(w.CmdBuscar->isEnabled());
    EXPECT_EQ(w.focusWidget(), w.Campo(QStringLiteral("FechaDesde")));
}

// ---------------------------------------------------------------- open work orders

TEST_F(VentanaTest, ListsEachOpenWorkOrderWithSupplyLinesOnceSortedByItsText) {
    base().exec(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, Nombre, FINALIZADA) VALUES "
        "('OT  ', '000100000099X', 0, NULL, NULL, NULL, 0)"));
    // A work order is listed only if it has supply lines, so the header row inserted above would
    // not show without this one.
    base().exec(QStringLiteral("INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IdComplemento, IdArticulo, "
                               "Cantidad, Importe) VALUES ('OT  ', '000100000099X', 0, 'CABLE-2.5', 3, 520)"));
    FrmMvFermiat& w = arranca();
    // Enabling the button directly skips the filling of the header, which is not what this test is
    // about.
    w.CmdBuscar->setEnabled(true);
    ClicBuscar(w);
    // The row inserted last comes first because 099 sorts before 101. Its NULL account, name and
    // date read as empty text. Work order 102 has three supply lines but one item, while 103 has
    // two items because complements 0 and 1 are separate orders.
    EXPECT_EQ(items(w), QStringList({
                            "OT  000100000099X 0|000100000099X 0|||",
                            "OT  000100000101X 0|000100000101X 0|1000012|Taller Mecánico Rivas|02/11/2026",
                            "OT  000100000102X 0|000100000102X 0|1000027|Transportes del Plata S.A.|16/11/2026",
                            "OT  000100000103X 0|000100000103X 0|1000035|Municipalidad de San Isidro|01/12/2026",
                            "OT  000100000103X 1|000100000103X 1|1000035|Municipalidad de San Isidro|03/12/2026",
                            "OT  000200000007X 0|000200000007X 0|1000063|Frigorífico Pampa|09/12/2026",
                        }));
    EXPECT_EQ(w.lvwDB->ColumnHeaders().Count(), 4);
    EXPECT_EQ(w.lvwDB->ColumnHeaders().Text(1), QStringLiteral("Orden Trabajo"));
    EXPECT_EQ(w.lvwDB->ColumnHeaders().Text(4), QStringLiteral("Fecha"));
    EXPECT_FALSE(w.prgLoad->isVisible());
    // Line mode: the grid can be edited, the frames cannot.
    EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
    EXPECT_FALSE(w.FrmParam->isEnabled());
    EXPECT_FALSE(w.FrmDatos->isEnabled());
    EXPECT_TRUE(w.Barnix1->Switch(2));
    EXPECT_FALSE(w.Barnix1->Switch(1));

    // A header click sorts by that column, and again the same way.
    Clics::EnEncabezado(*w.lvwDB, 2);
    // The empty name of order 099 sorts ahead of all the others, so the first real name stands at
    // position 2.
    EXPECT_EQ(w.lvwDB->ListItems().Item(1).SubItems(2), QString());
    EXPECT_EQ(w.lvwDB->ListItems().Item(2).SubItems(2), QStringLiteral("Frigorífico Pampa"));
    // If the second click reversed the order, Transportes would be first and Taller second;
    // finding Frigorífico still at 2 shows that the direction did not change.
    Clics::EnEncabezado(*w.lvwDB, 2);
    EXPECT_EQ(w.lvwDB->ListItems().Item(2).SubItems(2), QStringLiteral("Frigorífico Pampa"));
    // Item texts cannot be edited: F2 on an item opens no editor, the list
    // keeps the focus.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.lvwDB->setFocus();
    w.lvwDB->setCurrentItem(w.lvwDB->ListItems().Item(1).item());
    QTest::keyClick(w.lvwDB, Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), w.lvwDB);
    // The key press alone could fail to open an editor for other reasons, so the item's own flag
    // is checked as well.
    EXPECT_FALSE(w.lvwDB->ListItems().Item(1).item()->flags() & Qt::ItemIsEditable);
}

TEST_F(VentanaTest, FiltersByNumberAndFromDate) {
    // The time of 10:30 makes the from-date cases meaningful: a search from 01/12/2026 must still
    // find an order dated later on that day. The doubled quote is SQL's way to store O'Higgins.
    base().exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, Nombre) VALUES "
                               "('OT  ', '000100000106X', 0, '2026-12-01 10:30:00', 'O''Higgins')"));
    base().exec(QStringLiteral("INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IdComplemento, IdArticulo, "
                               "Cantidad) VALUES ('OT  ', '000100000106X', 0, 'CABLE-2.5', 3)"));
    const struct {
        const char* nombre;
        // The three number boxes are joined and compared as one text, so branch 1 gives
        // 100000103X, which matches nothing. Without a number the branch and letter are ignored:
        // in the third case only the date 03/12/2026 counts, which leaves the orders of 3 and 9
        // December.
        QString sucursal, numero, letra, desde;
        QStringList textos;
    } casos[] = {
        {"number", "0001", "00000103", "X", "", {"000100000103X 0", "000100000103X 1"}},
        {"number without letter finds nothing", "0001", "00000103", "", "", {}},
        {"branch and letter without number do not filter", "0002", "", "Z", "03/12/2026",
         {"000100000103X 1", "000200000007X 0"}},
        {"branch not padded: the texts join as typed", "1", "00000103", "X", "", {}},
        {"from-date day first, on the day counts", "", "", "", "01/12/2026",
         {"000100000103X 0", "000100000103X 1", "000100000106X 0", "000200000007X 0"}},
        {"two-digit year and no zeros", "", "", "", "9/12/26", {"000200000007X 0"}},
        {"a finalised one never lists", "0001", "00000104", "X", "", {}},
        {"an apostrophe in the number is only text", "0001", "0000'10", "X", "", {}},
    };
    FrmMvFermiat& w = arranca();
    // One window serves all the cases. Each case writes all four boxes, so no filter is left over
    // from the one before, and each load has to replace the previous list.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        escribe(w, "P_SUCURSAL", c.sucursal);
        escribe(w, "P_NUMERO", c.numero);
        escribe(w, "P_LETRA", c.letra);
        escribe(w, "FechaDesde", c.desde);
        // The list is loaded by a direct call because the button would also switch to line mode,
        // which disables the search frame.
        ASSERT_TRUE(w.CargarListV());
        QStringList textos;
        for (int i = 1; i <= w.lvwDB->ListItems().Count(); ++i) textos << w.lvwDB->ListItems().Item(i).Text();
        EXPECT_EQ(textos, c.textos);
    }
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(VentanaTest, AFromDateThatIsNoDateIsRefusedAndTheWindowStaysInHeaderMode) {
    FrmMvFermiat& w = arranca();
    // The text has the right shape but names no day of the calendar, so a check of the format
    // alone would let it through.
    escribe(w, "FechaDesde", QStringLiteral("31/02/2026"));
    // The answer is queued before the click because the message comes up while the click is still
    // being handled.
    dialogos->answer(Ui::vbOK);
    w.CmdBuscar->setEnabled(true);
    ClicBuscar(w);
    ASSERT_EQ(dialogos->boxes().size(), 1u);
    EXPECT_TRUE(dialogos->boxes()[0].text.contains(QStringLiteral("31/02/2026")));
    EXPECT_EQ(dialogos->boxes()[0].icon, Ui::vbCritical);
    EXPECT_EQ(w.lvwDB->ListItems().Count(), 0);
    EXPECT_TRUE(w.FrmParam->isEnabled());
    // The refused text stays in its box, where the user can correct it.
    EXPECT_EQ(campo(w, "FechaDesde"), QStringLiteral("31/02/2026"));
}

// ---------------------------------------------------------------- supply lines

TEST_F(VentanaTest, TickingLoadsTheSupplyLinesAndUntickingRemovesExactlyThem) {
    FrmMvFermiat& w = arranca();
    w.CmdBuscar->setEnabled(true);
    ClicBuscar(w);
    marca(w, kOrden102);
    // Of these columns, 0 is the article, 1 its description, 5 the unit, 7 the quantity, 14 the
    // price, 15 the amount, 23 the balance still applicable and 34 the key of the work order.
    const std::initializer_list<int> columnas = {0, 1, 5, 6, 7, 14, 15, 19, 20, 23, 34, 35};
    // With ChkCompleta unticked the quantity starts at 0, and so does the amount; the balance is
    // only shown. The cable has 34 metres pending, yet columns 7 and 15 read 0.
    EXPECT_EQ(filas(w, columnas),
              QStringList({
                  "4712|Filtro de aire|UN|1|0|1650|0|0|0|2|" + kOrden102 + "|4",
                  "CABLE-2.5|Cable unipolar 2,5 mm|MT|1|0|520|0|0|0|34|" + kOrden102 + "|5",
                  "LAMP-LED-9W|Lámpara LED 9 W|UN|1|0|2400|0|0|0|4|" + kOrden102 + "|6",
              }));
    // The grid ends with one empty row; the status bar shows the last line validated.
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 5);
    EXPECT_TRUE(w.MSFlexGrid2->TextMatrix(4, 0).isEmpty());
    EXPECT_TRUE(w.StatusBar1->Panels().Item(1).Text().contains(QStringLiteral("LAMP-LED-9W")));
    // The line's stock: the balance of its article in the header's depot and its unit.
    double stock = -1;
    // ControlStock returns the balance through its last argument. Starting from -1 makes the next
    // check fail if the call leaves the variable untouched.
    Stock::ControlStock(QStringLiteral("1"), QStringLiteral("LAMP-LED-9W"), QStringLiteral("UN"), stock);
    EXPECT_GT(stock, 0);
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(3, 31), Numeros::TextoPorDefecto(stock));
    EXPECT_EQ(w.StatusBar1->Panels().Item(QStringLiteral("STOCK")).Text(),
              QStringLiteral("Stock: ") + Numeros::TextoPorDefecto(stock));
    // A row from a work order keeps its article: the editor does not open on it.
    EXPECT_FALSE(w.txtEdit2->isVisible());

    // Another work order and a typed line stay when the first is unticked.
    w.ChkCompleta->setValue(Ui::CheckBox::vbChecked);
    // Row 4 is the empty last row. The text is set straight into the cell, so the line has no
    // quantity and no work order key.
    w.MSFlexGrid2->setTextMatrix(4, 0, QStringLiteral("MANUAL"));
    marca(w, QStringLiteral("OT  000200000007X 0"));
    marca(w, kOrden102, false);
    // Lines are removed by the key in column 34, not by article: order 102 also brought in a 4712,
    // but the 4712 of the other order stays. The typed line stays because its key is empty.
    EXPECT_EQ(filas(w, {0, 7, 34}), QStringList({"MANUAL||", "KIT-SERVICE|2|OT  000200000007X 0",
                                                 "4712|2|OT  000200000007X 0"}));
    // Ticking again brings the lines back once, now with their whole balance.
    marca(w, kOrden102);
    // The item is already ticked, so this second call only clicks its text and sends no Space. A
    // plain click must not load the lines again.
    marca(w, kOrden102);
    EXPECT_EQ(filas(w, {0, 7}).filter(QStringLiteral("CABLE-2.5")), QStringList({"CABLE-2.5|34"}));
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(VentanaTest, CompletingTakesTheBalanceAndTheTotalFollowsIt) {
    FrmMvFermiat& w = arranca();
    w.CmdBuscar->setEnabled(true);
    ClicBuscar(w);
    // The box has to be ticked before the work order, since the quantity is set while the lines
    // load.
    w.ChkCompleta->setValue(Ui::CheckBox::vbChecked);
    marca(w, kOrden102);
    // The quantity now equals the balance, and the amount is quantity times price: 2 x 1650 =
    // 3300, 34 x 520 = 17680 and 4 x 2400 = 9600.
    EXPECT_EQ(filas(w, {0, 7, 15, 23}),
              QStringList({"4712|2|3300|2", "CABLE-2.5|34|17680|34", "LAMP-LED-9W|4|9600|4"}));
}

TEST_F(VentanaTest, NumbersWrittenUnderADecimalCommaReadBackTheSame) {
    // This replaces the fixture's decimal point until the test body ends. It stands before
    // arranca() so that the load and the grid both work with the comma.
    Regional::Fijacion coma(Regional::Ajustes::ComaDecimal());
    FrmMvFermiat& w = arranca();
    w.CmdBuscar->setEnabled(true);
    ClicBuscar(w);
    w.ChkCompleta->setValue(Ui::CheckBox::vbChecked);
    marca(w, QStringLiteral("OT  000100000103X 0"));
    // The amount shows that the written quantity was read back correctly: 2,5 x 5600 = 14000. Had
    // the comma been lost, 25 x 5600 would have given 140000.
    EXPECT_EQ(filas(w, {0, 7, 14, 15, 19, 20, 23}),
              QStringList({"TALADRO-650|1|78000|78000|-1|0|1", "12345|2,5|5600|14000|0|0|2,5"}));
}

TEST_F(VentanaTest, AnArticleTheMasterLacksEmptiesItsLineWithAMessage) {
    // Order 105 has no supply lines in the demo data, so this row is also what puts it on the
    // list. Its NULL quantity gives a balance of 0, and its own description and unit do not
    // survive the failed look-up.
    base().exec(QStringLiteral("INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IdComplemento, IdArticulo, "
                               "Descripcion, IdUnidad, Cantidad, Importe) VALUES ('OT  ', '000100000105X', 0, "
                               "'NO-EXISTE', 'Fantasma', 'UN', NULL, 10)"));
    FrmMvFermiat& w = arranca();
    w.CmdBuscar->setEnabled(true);
    ClicBuscar(w);
    dialogos->answer(Ui::vbOK);
    marca(w, QStringLiteral("OT  000100000105X 0"));
    ASSERT_EQ(dialogos->texts(), QStringList({"El Código Informado no es Correcto"}));
    EXPECT_EQ(dialogos->boxes()[0].title, QStringLiteral("Aviso al operador..."));
    EXPECT_EQ(dialogos->boxes()[0].icon, Ui::vbCritical);
    // Its origin and balance stay; the completed columns are emptied.
    EXPECT_EQ(filas(w, {0, 1, 5, 7, 14, 15, 19, 20, 23, 35}).value(0).section(u'|', 0, 8),
              QStringLiteral("NO-EXISTE||||||||0"));
}

TEST_F(VentanaTest, TheLaunchParameterPreselectsItsWorkOrderAndLoadsItsLines) {
    // The parameter is cut by position: 0001 is the branch, 00000102 the number, X the letter and
    // the final 0 the complement, 14 characters in all.
    FrmMvFermiat& w = arranca(QStringLiteral("000100000102X0"));
    EXPECT_EQ(campo(w, "P_SUCURSAL"), QStringLiteral("0001"));
    EXPECT_EQ(campo(w, "P_NUMERO"), QStringLiteral("00000102"));
    EXPECT_EQ(campo(w, "P_LETRA"), QStringLiteral("X"));
    EXPECT_EQ(w.ChkCompleta->Value(), Ui::CheckBox::vbChecked);
    ASSERT_EQ(w.lvwDB->ListItems().Count(), 1);
    EXPECT_TRUE(w.lvwDB->ListItems().Item(1).Checked());
    // The quantities are whole balances because the preselection ticks ChkCompleta before the
    // lines come in.
    EXPECT_EQ(filas(w, {0, 7, 34}), QStringList({"4712|2|" + kOrden102, "CABLE-2.5|34|" + kOrden102,
                                                 "LAMP-LED-9W|4|" + kOrden102}));
    EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
    // Unticking the preselected item removes what the load added.
    marca(w, kOrden102, false);
    EXPECT_TRUE(filas(w, {0}).isEmpty());
}

TEST_F(VentanaTest, ALaunchParameterThatNamesNoOpenWorkOrderLeavesAnEmptyList) {
    const struct {
        const char* nombre;
        QString parametro;
        // Tells whether the window goes on to line mode. A parameter of 14 characters takes it
        // there and ticks ChkCompleta even when no order is found; the one of 13 characters is
        // passed over and leaves header mode.
        bool lineas;
    } casos[] = {
        {"13 characters: no preselection", "000100000102X", false},
        {"finalised", "000100000104X0", true},
        {"without supply lines", "000100000105X0", true},
        {"unknown", "000900000001X0", true},
        {"a branch that is no number reads 0", "ABCD00000102X0", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmMvFermiat& w = arranca(c.parametro);
        EXPECT_EQ(w.lvwDB->ListItems().Count(), 0);
        EXPECT_TRUE(filas(w, {0}).isEmpty());
        EXPECT_EQ(w.MSFlexGrid2->isEnabled(), c.lineas);
        EXPECT_EQ(w.ChkCompleta->Value(), c.lineas ? Ui::CheckBox::vbChecked : Ui::CheckBox::vbUnchecked);
        // Only the name of the last case begins with a lower-case a, so this check runs for ABCD
        // alone, whose branch box must read 0000.
        if (c.lineas && QString::fromLatin1(c.nombre).startsWith(u'a')) {
            EXPECT_EQ(campo(w, "P_SUCURSAL"), QStringLiteral("0000"));
        }
        // The next start reads its parameter line anew.
        FrmMvFermiat::libera();
        // The connection is closed too, so the next case starts from an unconnected program as a
        // real launch does.
        gConexion().Desconecta();
    }
}

// ---------------------------------------------------------------- form recordset, close

TEST_F(VentanaTest, AStoredReportLoadsIntoTheHeaderAndTheGridWithoutSigns) {
    // Consumption is stored with negative quantities, and one article code is padded with leading
    // blanks. Both have to be undone when the report is shown.
    base().exec(QStringLiteral(
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, fecha, IdArticulo, Descripcion, IdUnidad, "
        "Cantidad, PrecioVenta, CONTROLADOPOR) VALUES "
        "('PE  ', '000300000077Z', 0, '2026-12-10 00:00:00', 'CABLE-2.5', 'Cable', 'MT', -2.5, 520, 'Obs'),"
        "('PE  ', '000300000077Z', 0, '2026-12-10 00:00:00', '                     4711', 'Filtro', 'UN', -1, 2100, "
        "'Obs'),"
        "('PE  ', '000300000077Z', 0, '2026-12-10 00:00:00', 'LAMP-LED-9W', 'Lámpara', 'UN', -3, 2400, 'Obs')"));
    FrmMvFermiat& w = arranca();
    // The rows are opened into the window's own recordset because AsignarDatos() reads from there.
    // ORDER BY ID keeps them in the order they were inserted.
    gConexion().AbreRecordset(QStringLiteral("SELECT * FROM V_MV_Stock WHERE IDCOMPROBANTE = '000300000077Z' AND "
                                             "IDCOMPLEMENTO = 0 AND TC = 'PE' ORDER BY ID"),
                              w.RsFormulario);
    w.AsignarDatos();
    EXPECT_EQ(campo(w, "SUCURSAL"), QStringLiteral("0003"));
    EXPECT_EQ(campo(w, "NUMERO"), QStringLiteral("00000077"));
    EXPECT_EQ(campo(w, "LETRA"), QStringLiteral("Z"));
    EXPECT_EQ(campo(w, "FECHA"), QStringLiteral("10/12/2026"));
    EXPECT_EQ(campo(w, "ControladoPor"), QStringLiteral("Obs"));
    // The sign is dropped before the amount is worked out: -2.5 is shown as 2.5, and 2.5 x 520 =
    // 1300. The last two columns are empty because these lines come from no work order.
    EXPECT_EQ(filas(w, {0, 1, 5, 7, 14, 15, 34, 35}),
              QStringList({"CABLE-2.5|Cable|MT|2.5|520|1300||", "4711|Filtro|UN|1|2100|2100||",
                           "LAMP-LED-9W|Lámpara|UN|3|2400|7200||"}));
    // One header row and three lines make 4: a stored report gets no empty row at the end, unlike
    // the grid filled from a work order.
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 4);

    // An empty form recordset lays the grid out anew and leaves the header.
    w.AbrirRecordset(QStringLiteral("V_TA_Tecnicos WHERE 1 = 0"));
    ASSERT_TRUE(w.RsFormulario && w.RsFormulario->IsOpen());
    w.AsignarDatos();
    EXPECT_TRUE(filas(w, {0}).isEmpty());
    EXPECT_EQ(campo(w, "NUMERO"), QStringLiteral("00000077"));
}

TEST_F(VentanaTest, ClosingEndsTheProcessWithoutAnExitTime) {
    // The window has to be shown and active here, since the key goes to whichever widget has the
    // focus.
    FrmMvFermiat& w = abre();
    tecla(Qt::Key_F12);
    EXPECT_EQ(finesDeProceso, 1);
    EXPECT_FALSE(FrmMvFermiat::existe());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(base().valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso")).isNull());
    // A missing row would also read as NULL in the check above. The count of 1 shows that the
    // entry was logged and only its exit time is empty.
    EXPECT_EQ(base().valor(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")).toInt(), 1);
}

}  // namespace

namespace {

// A second picture: the list loaded and one work order's lines in the grid.
TEST_F(VentanaTest, ScreenshotWithAWorkOrderTicked) {
    FrmMvFermiat& w = arranca(QStringLiteral("000100000102X0"));
    w.show();
    QApplication::processEvents();
    const QString carpeta = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
    QDir().mkpath(carpeta);
    ASSERT_TRUE(w.grab().save(carpeta + QStringLiteral("/FrmMvFermiat_lineas.png")));
    EXPECT_EQ(w.lvwDB->ListItems().Count(), 1);
}

}  // namespace

namespace {

// The header proposes the next number of the consumption reports' book, the
// same each time until a save advances it.
TEST_F(VentanaTest, ProposesTheNextNumberOfTheBook) {
    // The stored number is itself the next one to use: 123 is proposed as 00000123, with branch 1
    // padded to 0001.
    base().exec(QStringLiteral("UPDATE V_TA_CPTE SET X_SUC_DEFAULT = 1, X_ULTIMO_NRO = 123 WHERE CODIGO = 'PE'"));
    FrmMvFermiat& w = arranca();
    EXPECT_EQ(campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA"), QStringLiteral("000100000123X"));
    // Asking a second time must give the same number, so proposing it does not write to the book.
    w.AsignaNroComprobante();
    EXPECT_EQ(campo(w, "NUMERO"), QStringLiteral("00000123"));
    EXPECT_TRUE(dialogos->boxes().empty());
}

}  // namespace

namespace {

// Space on the list's current item ticks it as a click does.
TEST_F(VentanaTest, TheKeyboardTicksAWorkOrder) {
    FrmMvFermiat& w = arranca();
    w.show();
    w.CmdBuscar->setEnabled(true);
    ClicBuscar(w);
    // Space acts on the current item, so the work order is made current first, without a click
    // that could tick it.
    w.lvwDB->setCurrentItem(w.lvwDB->ListItems().Item(kOrden102).item());
    QTest::keyClick(w.lvwDB, Qt::Key_Space);
    EXPECT_TRUE(w.lvwDB->ListItems().Item(kOrden102).Checked());
    EXPECT_EQ(filas(w, {0}), QStringList({"4712", "CABLE-2.5", "LAMP-LED-9W"}));
}

// The bar gives a sign of life: it goes round every 50 work orders.
TEST_F(VentanaTest, TheProgressBarCyclesEveryFiftyRows) {
    const struct {
        int ordenes;
        // The count modulo 50: 49 orders leave the bar at 49, the 50th takes it back to 0 and the
        // 51st to 1.
        int valor;
    } casos[] = {{49, 49}, {50, 0}, {51, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ordenes);
        contenido_ = TestDatabase::Empty;
        // A database for each pass keeps the orders of one case from adding to the count of the
        // next.
        TestDatabase base;
        // The recursive query counts from 1 to %1 and makes numbers such as 000500000049X, each
        // with one supply line so that it is listed. arg() replaces only the lowest-numbered
        // marker, so %08d reaches the database unchanged.
        base.script(QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO) "
                        "SELECT 'OT', printf('0005%08dX', i), 0 FROM n;"
                        "INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IdComplemento, IdArticulo, Cantidad) "
                        "SELECT TC, IDCOMPROBANTE, 0, 'A', 1 FROM V_MV_CPTE;")
                        .arg(c.ordenes));
        gConexion().Desconecta();
        gConexion().setServidor(QStringLiteral("local"));
        gConexion().setBaseDatos(QStringLiteral("demo"));
        gConexion().Conecta(false);
        FrmMvFermiat& w = FrmMvFermiat::instancia();
        // The window is used without Form_Load(), so the connection made above is the one the list
        // is read through.
        ASSERT_TRUE(w.CargarListV());
        EXPECT_EQ(w.lvwDB->ListItems().Count(), c.ordenes);
        EXPECT_EQ(w.prgLoad->Value(), c.valor);
        EXPECT_FALSE(w.prgLoad->isVisible());
        // Releasing the window makes instancia() build a new one for the next case, with its own
        // list and bar.
        FrmMvFermiat::libera();
        // The connection is closed before the pass ends, because the database it uses is destroyed
        // there.
        gConexion().Desconecta();
    }
}

}  // namespace
