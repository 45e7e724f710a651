// Filling a consumption report by keyboard and mouse on a real database: the
// header boxes' checks, the item grid's in-cell editor and cell checks, the
// look-ups, the grid keys and the whole-report check before a save.
#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <ostream>

#include "common/numeros.h"
#include "filas_consulta.h"
#include "parte_por_teclado.h"
#include "platform/ui/barnix.h"
#include "platform/ui/keys.h"
#include "platform/ui/list_view.h"
#include "platform/ui/status_bar.h"
#include "platform/visor/dialogo_seleccion.h"
#include "stock_posting/stock.h"
#include "support/clics.h"
#include "ventana_fixture.h"
#include "voucher_lookup/frm_cons_comprobantes.h"

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class EdicionTest : public VentanaTest {
protected:
    // The report's header filled and the search run: the grid takes lines.
    FrmMvFermiat& enLineas() {
        FrmMvFermiat& w = abre();
        escribe(w, "IdTecnico", QStringLiteral("1"));
        w.CmdBuscar->setEnabled(true);
        ParteTeclado::Clic(w.CmdBuscar);
        EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
        return w;
    }

    static Ui::TextBox* box(FrmMvFermiat& w, const char* dataField) { return w.Campo(QString::fromLatin1(dataField)); }

    // Enter in a header box, after the user put the focus there.
    static void enterEn(FrmMvFermiat& w, const char* dataField) {
        Ui::TextBox* b = box(w, dataField);
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::keyClick(b, Qt::Key_Return);
    }

    static void celda(FrmMvFermiat& w, int fila, int columna) {
        w.MSFlexGrid2->setRow(fila);
        w.MSFlexGrid2->setCol(columna);
    }

    // A double click on a cell, the text typed into the editor and a key.
    // A column the grid hides (the depot) takes no click: Enter walks into
    // it, and Enter on the grid opens the editor there.
    static void tipea(FrmMvFermiat& w, int fila, int columna, const QString& texto, Qt::Key tecla = Qt::Key_Return) {
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        if (g.isColumnHidden(columna)) {
            celda(w, fila, columna);
            g.setFocus();
            QTest::keyClick(&g, Qt::Key_Return);
        } else {
            Clics::DobleEnCelda(g, fila, columna);
        }
        ASSERT_FALSE(w.txtEdit2->isHidden()) << "no editor on " << fila << "," << columna;
        w.txtEdit2->setText(texto);
        QTest::keyClick(w.txtEdit2, tecla);
    }

    static QString texto(FrmMvFermiat& w, int fila, int columna) { return w.MSFlexGrid2->TextMatrix(fila, columna); }

    // A click on the toolbar's "GRABAR", its refusal answered with OK.
    void grabar(FrmMvFermiat& w) {
        dialogos->answer(Ui::vbOK);
        ParteTeclado::Clic(w.Barnix1->widgetForAction(w.Barnix1->Boton(QStringLiteral("GRABAR"))));
    }

    // The one box shown since the last clear: its text, with its title and icon checked.
    void unAviso(const QString& esperado, const char* titulo = "Aviso al operador...") {
        ASSERT_EQ(dialogos->texts(), QStringList({esperado}));
        EXPECT_EQ(dialogos->boxes()[0].title, QString::fromUtf8(titulo));
        EXPECT_EQ(dialogos->boxes()[0].icon, Ui::vbCritical);
        EXPECT_EQ(dialogos->boxes()[0].buttons, Ui::vbOKOnly);
    }

    // A work-order line in row 1: its origin line and what it may still issue.
    static void lineaDeOrden(FrmMvFermiat& w, const QString& articulo, const QString& aplicable) {
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        g.setTextMatrix(1, 0, articulo);
        g.setTextMatrix(1, 23, aplicable);
        g.setTextMatrix(1, 34, QStringLiteral("OT  000100000102X 0"));
        g.setTextMatrix(1, 35, QStringLiteral("6"));
        g.setTextMatrix(1, 7, QStringLiteral("0"));
    }
};

// ---------------------------------------------------------------- header boxes

TEST_F(EdicionTest, EachHeaderRefusalShowsItsTextAndKeepsTheFocus) {
    const struct {
        const char* dataField;
        const char* valor;
        const char* aviso;
    } casos[] = {
        {"FECHA", "", "Se debe informar el Campo: FECHA"},
        {"FECHA", "31/02/2026", "La Fecha Ingresada no es válida!!!"},
        {"FECHA", "12/2026", "La Fecha Ingresada no es válida!!!"},
        {"FECHA", "mañana", "La Fecha Ingresada no es válida!!!"},
        {"IdDeposito", "", "Se debe informar el Campo: IdDeposito"},
        {"IdDeposito", "9", "El Deposito Informado es Inexistente"},
        {"IdTecnico", "9", "El Codigo Informada no Existe!!!"},
        {"IdMotivoStock", "", "Debe Informar el Motivo de Stock"},
        {"IdMotivoStock", "9", "El Motivo de Stock es Inexistente"},
        {"SUCURSAL", " ", "Se debe informar el Campo: SUCURSAL"},
        {"NUMERO", "", "Se debe informar el Campo: NUMERO"},
        {"LETRA", "", "Se debe informar el Campo: LETRA"},
    };
    FrmMvFermiat& w = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.dataField) + " = \"" + c.valor + "\"");
        dialogos->clear();
        dialogos->answer(Ui::vbOK);
        escribe(w, c.dataField, QString::fromUtf8(c.valor));
        enterEn(w, c.dataField);
        unAviso(QString::fromUtf8(c.aviso));
        EXPECT_TRUE(w.HayError);
        EXPECT_EQ(w.focusWidget(), box(w, c.dataField));
        EXPECT_EQ(campo(w, c.dataField), QString::fromUtf8(c.valor));
        escribe(w, "IdDeposito", QStringLiteral("1"));
        escribe(w, "IdMotivoStock", QStringLiteral("1"));
    }
    // The labels of codes that do not exist say so; a technician's keeps its text.
    EXPECT_EQ(w.LblDescDeposito->text(), QStringLiteral("..."));
    EXPECT_EQ(w.lblMotivoStock->text(), QStringLiteral("..."));
    EXPECT_EQ(w.LblTecnico->text(), QStringLiteral("..."));
}

TEST_F(EdicionTest, TypedCodesFindTheStoredPaddedCodesAndTheFocusMovesOn) {
    base().exec(QStringLiteral("INSERT INTO V_TA_DEPOSITO (IDDeposito, DESCRIPCION) VALUES ('   7', 'Obrador Norte')"));
    const struct {
        const char* dataField;
        const char* valor;
        QLabel* FrmMvFermiat::*etiqueta;
        const char* descripcion;
        const char* siguiente;
    } casos[] = {
        {"IdDeposito", "1", &FrmMvFermiat::LblDescDeposito, "Depósito Central", "IdMotivoStock"},
        {"IdDeposito", "7", &FrmMvFermiat::LblDescDeposito, "Obrador Norte", "IdMotivoStock"},
        {"IdTecnico", "2", &FrmMvFermiat::LblTecnico, "María Gómez", "FechaDesde"},
        {"IdMotivoStock", " 3", &FrmMvFermiat::lblMotivoStock, "Reposición en garantía", "IdTecnico"},
    };
    FrmMvFermiat& w = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.dataField) + " = " + c.valor);
        escribe(w, c.dataField, QString::fromLatin1(c.valor));
        enterEn(w, c.dataField);
        EXPECT_FALSE(w.HayError);
        EXPECT_EQ((w.*c.etiqueta)->text(), QString::fromUtf8(c.descripcion));
        // The label is narrower than long descriptions; its tooltip keeps the whole.
        EXPECT_EQ((w.*c.etiqueta)->toolTip(), QString::fromUtf8(c.descripcion));
        EXPECT_EQ(w.focusWidget(), box(w, c.siguiente));
    }
    // A blank technician passes without a look-up; the remarks take anything.
    escribe(w, "IdTecnico", QString());
    enterEn(w, "IdTecnico");
    EXPECT_FALSE(w.HayError);
    escribe(w, "ControladoPor", QStringLiteral("entregar en obra"));
    enterEn(w, "ControladoPor");
    EXPECT_FALSE(w.HayError);
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(EdicionTest, TheSearchButtonFollowsTheDateTheDepotAndTheTechnician) {
    FrmMvFermiat& w = abre();
    EXPECT_FALSE(w.CmdBuscar->isEnabled());
    escribe(w, "IdTecnico", QStringLiteral("1"));
    enterEn(w, "IdTecnico");
    EXPECT_TRUE(w.CmdBuscar->isEnabled());
    // Any box checked with the technician blank turns it off again.
    escribe(w, "IdTecnico", QString());
    enterEn(w, "IdMotivoStock");
    EXPECT_FALSE(w.CmdBuscar->isEnabled());
    escribe(w, "IdTecnico", QStringLiteral("1"));
    escribe(w, "FECHA", QString());
    enterEn(w, "IdMotivoStock");
    EXPECT_FALSE(w.CmdBuscar->isEnabled());
}

// The branch and the number are plain digits, zero-filled when left; any
// other text is no part of a voucher key, and is refused as it stands.
TEST_F(EdicionTest, BranchAndNumberAreZeroFilledWhenLeft) {
    const struct {
        const char* dataField;
        const char* valor;
        const char* queda;
        const char* rechazo;
    } casos[] = {
        {"SUCURSAL", "1", "0001", nullptr},
        {"NUMERO", "25", "00000025", nullptr},
        {"SUCURSAL", "AB", "AB",
         "La sucursal \"AB\" no es válida: debe ser un número de 1 a 9999, escrito solo con dígitos."},
        {"NUMERO", "2.6", "2.6",
         "El número \"2.6\" no es válido: debe ser un número de 1 a 99999999, escrito solo con dígitos."},
        {"SUCURSAL", "12345", "12345",
         "La sucursal \"12345\" no es válida: debe ser un número de 1 a 9999, escrito solo con dígitos."},
    };
    FrmMvFermiat& w = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.dataField) + " = " + c.valor);
        dialogos->clear();
        if (c.rechazo) dialogos->answer(Ui::vbOK);
        box(w, c.dataField)->setMaxLength(0);
        escribe(w, c.dataField, QString::fromLatin1(c.valor));
        enterEn(w, c.dataField);
        EXPECT_EQ(w.HayError, c.rechazo != nullptr);
        EXPECT_EQ(dialogos->texts(), c.rechazo ? QStringList{QString::fromUtf8(c.rechazo)} : QStringList());
        EXPECT_EQ(campo(w, c.dataField), QString::fromLatin1(c.queda));
    }
}

TEST_F(EdicionTest, AStoredNumberSwitchesToReplacingItAndAnUnknownOneToNew) {
    FrmMvFermiat& w = abre();
    // The demo's report 0002-00000001X holds three issue rows.
    escribe(w, "SUCURSAL", QStringLiteral("2"));
    escribe(w, "NUMERO", QStringLiteral("1"));
    escribe(w, "LETRA", QStringLiteral("X"));
    enterEn(w, "LETRA");
    EXPECT_FALSE(w.HayError);
    EXPECT_TRUE(w.Modifica);
    EXPECT_FALSE(w.Nuevo || w.Baja);
    int guardadas = 0;
    for (w.RsFormulario->MoveFirst(); !w.RsFormulario->Eof(); w.RsFormulario->MoveNext()) {
        EXPECT_EQ(w.RsFormulario->Fields(QStringLiteral("IdComprobante")).toString(), QStringLiteral("000200000001X"));
        ++guardadas;
    }
    EXPECT_EQ(guardadas, 3);
    // Nothing on screen changes: the stored lines are not loaded.
    EXPECT_TRUE(filas(w, {0}).isEmpty());

    // A number no report holds in branch 0002, which no book issues: a new
    // report cannot be numbered there.
    dialogos->answer(Ui::vbOK);
    escribe(w, "NUMERO", QStringLiteral("00000044"));
    enterEn(w, "LETRA");
    EXPECT_TRUE(w.HayError);
    EXPECT_EQ(dialogos->texts(), QStringList({"La sucursal 0002 no corresponde a ningún talonario del comprobante PE. "
                                              "Un parte nuevo no puede numerarse en ella."}));
    dialogos->clear();

    // The same number in the book's branch is a new report.
    escribe(w, "SUCURSAL", QStringLiteral("1"));
    enterEn(w, "LETRA");
    EXPECT_FALSE(w.HayError);
    EXPECT_TRUE(w.Nuevo);
    EXPECT_FALSE(w.Modifica);
    ASSERT_TRUE(w.RsFormulario);
    EXPECT_TRUE(w.RsFormulario->Eof());

    // A letter that is an apostrophe names no book's letter: refused, never statement text.
    dialogos->answer(Ui::vbOK);
    escribe(w, "LETRA", QStringLiteral("'"));
    enterEn(w, "LETRA");
    EXPECT_TRUE(w.HayError);
    EXPECT_TRUE(w.Nuevo);
    EXPECT_EQ(dialogos->texts(), QStringList({"La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M"}));
}

TEST_F(EdicionTest, TheNumberOfAnAnnulledReportWarnsWhoAnnulledIt) {
    base().exec(QStringLiteral(
        "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, fecha, IdArticulo, Cantidad, Anulado) VALUES "
        "('PE  ', '000100000050X', 0, '2026-12-01 00:00:00', 'CABLE-2.5', -1, 1),"
        "('PE  ', '000100000051X', 0, '2026-12-01 00:00:00', 'CABLE-2.5', -1, 1)"));
    base().exec(QStringLiteral(
        "INSERT INTO V_MV_CPTEAcciones (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, "
        "SYSTEMUSER) VALUES "
        "('PE  ', '000100000050X', 0, 'A', '2026-12-01 09:00:00', 'ana', 'CAJA1', 'sa'),"
        "('PE  ', '000100000050X', 0, 'B', '2026-12-02 17:45:00', 'luis', 'DEPO2', 'DEMO')"));
    const struct {
        const char* numero;
        QString aviso;
    } casos[] = {
        {"50", QStringLiteral("El Comprobante Fue Anulado Previamente en la Terminal DEPO2 Por el Usuario de Redluis "
                              "(DEMO) el 02/12/2026 17:45:00")},
        {"51", QStringLiteral("El Comprobante Fue Anulado Previamente ")},
    };
    FrmMvFermiat& w = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        dialogos->clear();
        dialogos->answer(Ui::vbOK);
        escribe(w, "NUMERO", QString::fromLatin1(c.numero));
        escribe(w, "LETRA", QStringLiteral("X"));
        enterEn(w, "NUMERO");
        enterEn(w, "LETRA");
        unAviso(c.aviso, "Aviso al operador");
        // A warning, not a refusal: the report can be replaced.
        EXPECT_FALSE(w.HayError);
        EXPECT_TRUE(w.Modifica);
    }
}

// An error inside a check refuses the value, whatever the answer to the error.
TEST_F(EdicionTest, AFailingLookUpRefusesTheFieldAndReplacesNoReport) {
    FrmMvFermiat& w = abre();
    escribe(w, "SUCURSAL", QStringLiteral("2"));
    escribe(w, "NUMERO", QStringLiteral("1"));
    enterEn(w, "LETRA");
    ASSERT_TRUE(w.Modifica);

    base().exec(QStringLiteral("ALTER TABLE V_MV_STOCK RENAME TO V_MV_STOCK_APARTE"));
    base().exec(QStringLiteral("ALTER TABLE V_TA_Tecnicos RENAME TO V_TA_Tecnicos_Aparte"));
    const struct {
        const char* dataField;
        int respuesta;
    } casos[] = {{"LETRA", Ui::vbIgnore}, {"LETRA", Ui::vbAbort}, {"IdTecnico", Ui::vbIgnore}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.dataField) + " " + std::to_string(c.respuesta));
        dialogos->clear();
        dialogos->answer(c.respuesta);
        escribe(w, "IdTecnico", QStringLiteral("1"));
        enterEn(w, c.dataField);
        ASSERT_EQ(dialogos->boxes().size(), 1u);
        EXPECT_TRUE(dialogos->boxes()[0].title.endsWith(QStringLiteral("CAMPO_VALIDA")));
        EXPECT_TRUE(w.HayError);
        EXPECT_FALSE(w.Modifica);
        EXPECT_EQ(w.focusWidget(), box(w, c.dataField));
    }
}

TEST_F(EdicionTest, HeaderKeysAreFilteredByTheBoxesKind) {
    const struct {
        const char* dataField;
        char tecla;
        bool pasa;
    } casos[] = {
        {"NUMERO", '7', true}, {"NUMERO", 'a', false},    {"FECHA", '/', true},
        {"FECHA", 'x', false}, {"IdDeposito", 'a', true}, {"ControladoPor", '%', true},
    };
    FrmMvFermiat& w = abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.dataField) + " " + c.tecla);
        Ui::TextBox* b = box(w, c.dataField);
        b->clear();
        QTest::keyClick(b, c.tecla);
        EXPECT_EQ(b->text(), c.pasa ? QString(QChar(c.tecla)) : QString());
    }
}

// ---------------------------------------------------------------- item cells

TEST_F(EdicionTest, AnArticleCodeCompletesItsLineAndTheStatusBar) {
    FrmMvFermiat& w = enLineas();
    tipea(w, 1, 0, QStringLiteral("4711"));
    EXPECT_TRUE(dialogos->boxes().empty());
    const std::initializer_list<int> columnas = {0, 1, 5, 6, 7, 14, 15, 19, 20, 31};
    EXPECT_EQ(filas(w, columnas), QStringList({"4711|Filtro de aceite|UN|1|1|2100|2100|0|0|40"}));
    EXPECT_EQ(w.MSFlexGrid2->Col(), 5);
    EXPECT_EQ(w.StatusBar1->Panels().Item(1).Text(), QStringLiteral("4711 - Filtro de aceite"));
    EXPECT_EQ(w.StatusBar1->Panels().Item(QStringLiteral("STOCK")).Text(), QStringLiteral("Stock: 40"));

    // A changed unit and depot come back from the master; the quantity stays.
    w.MSFlexGrid2->setTextMatrix(1, 5, QStringLiteral("CJ"));
    w.MSFlexGrid2->setTextMatrix(1, 6, QStringLiteral("2"));
    tipea(w, 1, 7, QStringLiteral("3"));
    tipea(w, 1, 0, QStringLiteral("4711"));
    EXPECT_EQ(filas(w, {5, 6, 7, 15}), QStringList({"UN|1|3|6300"}));
}

TEST_F(EdicionTest, EachCellRefusalShowsItsTextAndKeepsTheEditorOpen) {
    const struct {
        const char* nombre;
        int columna;
        QString valor;
        QString aviso;
    } casos[] = {
        {"unknown article", 0, "NO-EXISTE", "El Código Informado no es Correcto"},
        {"article longer than its column", 0, QString(26, u'1'), "El Código Informado no es Correcto"},
        {"unknown unit", 5, "ZZ", "El Codigo de Unidad Informado es Inexistente"},
        {"unit longer than its column", 5, "UNIDAD", "El Codigo de Unidad Informado es Inexistente"},
        {"blank depot", 6, " ", "Se debe informar el Campo: Deposito"},
        {"negative quantity", 7, "-1", "La cantidad debe ser mayor o igual a cero"},
    };
    // The depot shows, so that it can be typed.
    base().ajuste(QStringLiteral("PideDepositoEnCptes"), QStringLiteral("SI"));
    FrmMvFermiat& w = enLineas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        tipea(w, 1, 0, QStringLiteral("CABLE-2.5"));
        dialogos->clear();
        dialogos->answer(Ui::vbOK);
        tipea(w, 1, c.columna, c.valor);
        unAviso(c.aviso);
        EXPECT_TRUE(w.HayError);
        EXPECT_FALSE(w.txtEdit2->isHidden());
        EXPECT_EQ(w.txtEdit2->text(), c.valor);
        EXPECT_EQ(w.focusWidget(), w.txtEdit2);
        EXPECT_EQ(w.MSFlexGrid2->Col(), c.columna);
        int esc = Ui::vbKeyEscape;
        w.EditKeyCode(*w.MSFlexGrid2, *w.txtEdit2, esc, 0);
    }
    // A wrong code empties the line's completed columns.
    dialogos->clear();
    dialogos->answer(Ui::vbOK);
    tipea(w, 1, 0, QStringLiteral("NO-EXISTE"));
    EXPECT_EQ(filas(w, {0, 1, 5, 7, 14, 15, 19, 20}), QStringList({"CABLE-2.5|||||||"}));
}

TEST_F(EdicionTest, QuantitiesOfWorkOrderLinesStopAtTheirBalance) {
    const struct {
        const char* nombre;
        bool deOrden;
        const char* cantidad;
        bool pasa;
    } casos[] = {
        {"the balance itself", true, "5", true},
        {"above the balance", true, "6", false},
        {"zero", true, "0", true},
        {"a line typed by hand has no ceiling", false, "600", true},
        {"more than the stock on hand", false, "100000", true},
    };
    FrmMvFermiat& w = enLineas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        w.InicializaGrids();
        if (c.deOrden)
            lineaDeOrden(w, QStringLiteral("LAMP-LED-9W"), QStringLiteral("5"));
        else
            tipea(w, 1, 0, QStringLiteral("LAMP-LED-9W"));
        w.MSFlexGrid2->setTextMatrix(1, 14, QStringLiteral("2400"));
        dialogos->clear();
        if (!c.pasa) dialogos->answer(Ui::vbOK);
        tipea(w, 1, 7, QString::fromLatin1(c.cantidad));
        EXPECT_EQ(w.HayError, !c.pasa);
        if (c.pasa) {
            EXPECT_TRUE(dialogos->boxes().empty());
            EXPECT_EQ(texto(w, 1, 7), QString::fromLatin1(c.cantidad));
            EXPECT_EQ(texto(w, 1, 15), Numeros::TextoPorDefecto(2400 * Numeros::Val(QString::fromLatin1(c.cantidad))));
        } else {
            unAviso(QStringLiteral("La Cantidad Informada supera lo Aplicable"));
            EXPECT_EQ(w.focusWidget(), w.txtEdit2);
            EXPECT_EQ(w.txtEdit2->text(), QString::fromLatin1(c.cantidad));
        }
    }
}

TEST_F(EdicionTest, LotAndSerialArticlesTakeWholeQuantitiesAndKeepTheirLots) {
    FrmMvFermiat& w = enLineas();
    tipea(w, 1, 0, QStringLiteral("ACEITE-15W40"));
    ASSERT_EQ(texto(w, 1, 20), QStringLiteral("-1"));
    w.MSFlexGrid2->setTextMatrix(1, 21, QStringLiteral("|L2026-01|"));
    w.MSFlexGrid2->setTextMatrix(1, 22, QStringLiteral("|2|"));

    dialogos->answer(Ui::vbOK);
    tipea(w, 1, 7, QStringLiteral("1.5"));
    unAviso(QStringLiteral("No puede fraccionar un Articulo que Use Lote o Serie"));
    EXPECT_EQ(w.focusWidget(), w.txtEdit2);
    EXPECT_EQ(w.MSFlexGrid2->Col(), 7);

    // A whole quantity, typed over the refused one in the editor still open,
    // asks for the lots; cancelling the lot dialog gives the line's own lots
    // back as they were.
    dialogos->clear();
    dialogos->modal([](QWidget& d) { QMetaObject::invokeMethod(&d, "reject"); });
    w.txtEdit2->selectAll();
    QTest::keyClicks(w.txtEdit2, QStringLiteral("2"));
    QTest::keyClick(w.txtEdit2, Qt::Key_Return);
    EXPECT_FALSE(w.HayError);
    EXPECT_EQ(filas(w, {7, 15, 21, 22}), QStringList({"2|12400||L2026-01|||2|"}));
    // A quantity of 0 asks nothing and leaves the line without lots.
    tipea(w, 1, 7, QStringLiteral("0"));
    EXPECT_EQ(filas(w, {7, 21, 22}), QStringList({"0||"}));

    // While saving, fractions are not checked and the lots stay as chosen: a
    // line that holds a fraction already is saved with its lot.
    w.MSFlexGrid2->setTextMatrix(1, 7, QStringLiteral("1.5"));
    w.MSFlexGrid2->setTextMatrix(1, 21, QStringLiteral("|L2026-01|"));
    w.MSFlexGrid2->setTextMatrix(1, 22, QStringLiteral("|1.5|"));
    boton(w, "GRABAR");
    EXPECT_FALSE(w.HayError);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(filasConsulta(base().conexion(), QStringLiteral("SELECT IdArticulo, Cantidad, NroLote FROM V_MV_STOCK "
                                                              "WHERE TC = 'PE' AND IdComprobante = '000100000001X'")),
              QStringList({"ACEITE-15W40|-1.5|L2026-01"}));
}

// Another article than the committed one drops what belonged to the old one;
// the same code checked again keeps everything.
TEST_F(EdicionTest, AChangedArticleDropsItsLotsAndTypedOrigin) {
    const struct {
        const char* nombre;
        const char* codigo;
        bool limpia;
    } casos[] = {
        {"same code", "CABLE-2.5", false},
        {"same code in other case", "cable-2.5", false},
        {"another code", "4711", true},
        {"blank", "", true},
    };
    FrmMvFermiat& w = enLineas();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        tipea(w, 1, 0, QStringLiteral("CABLE-2.5"));
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        g.setTextMatrix(1, 21, QStringLiteral("|A|"));
        g.setTextMatrix(1, 22, QStringLiteral("|1|"));
        g.setTextMatrix(1, 34, QStringLiteral("OT  000100000101X 0"));
        tipea(w, 1, 0, QString::fromLatin1(c.codigo));
        EXPECT_FALSE(w.HayError);
        EXPECT_EQ(texto(w, 1, 21).isEmpty(), c.limpia);
        EXPECT_EQ(texto(w, 1, 22).isEmpty(), c.limpia);
        EXPECT_EQ(texto(w, 1, 34).isEmpty(), c.limpia);
    }
    // A work-order line keeps its origin when its code is checked.
    w.InicializaGrids();
    lineaDeOrden(w, QStringLiteral("LAMP-LED-9W"), QStringLiteral("4"));
    w.MSFlexGrid2->setTextMatrix(1, 21, QStringLiteral("|A|"));
    celda(w, 1, 0);
    w.txtEdit2->setDataField(QStringLiteral("IdArticulo"));
    w.txtEdit2->setText(QStringLiteral("4711"));
    w.CampoValida(*w.txtEdit2);
    EXPECT_EQ(filas(w, {21, 23, 34, 35}), QStringList({"|4|OT  000100000102X 0|6"}));
}

// ---------------------------------------------------------------- the editor

// The depot column is hidden (the settings do not ask for it): Enter on the
// unit goes on to the quantity, and no key lands in the hidden cell; Enter on
// the quantity goes on to the code of a new row.
TEST_F(EdicionTest, EnterWalksTheEditableColumnsAndThenANewRow) {
    FrmMvFermiat& w = enLineas();
    ASSERT_TRUE(w.MSFlexGrid2->isColumnHidden(6));
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    g.setFocus();
    celda(w, 1, 0);
    QTest::keyClicks(&g, QStringLiteral("4"));
    ASSERT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.focusWidget(), w.txtEdit2);
    QTest::keyClicks(w.txtEdit2, QStringLiteral("711"));
    const struct {
        int columna;
        int fila;
    } pasos[] = {{5, 1}, {7, 1}, {0, 2}};
    for (const auto& p : pasos) {
        QTest::keyClick(w.txtEdit2, Qt::Key_Return);
        EXPECT_TRUE(w.txtEdit2->isHidden());
        EXPECT_EQ(g.Row(), p.fila);
        EXPECT_EQ(g.Col(), p.columna);
        if (p.fila > 1) break;
        // Enter on the grid opens the editor on the cell's text again.
        QTest::keyClick(&g, Qt::Key_Return);
        ASSERT_FALSE(w.txtEdit2->isHidden());
        EXPECT_EQ(w.txtEdit2->text(), texto(w, 1, p.columna));
    }
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(filas(w, {0, 5, 6, 7}), QStringList({"4711|UN|1|1"}));
    // The new row's quantity waits for an article, and says so.
    Clics::DobleEnCelda(g, 2, 7);
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.StatusBar1->Panels().Item(1).Text(), QStringLiteral("Informe primero el código del artículo de la línea."));
    EXPECT_TRUE(dialogos->boxes().empty());
}

// The depot column is hidden here: no key opens an editor out of sight.
TEST_F(EdicionTest, WhichCellsOpenTheEditor) {
    FrmMvFermiat& w = enLineas();
    lineaDeOrden(w, QStringLiteral("LAMP-LED-9W"), QStringLiteral("4"));
    w.MSFlexGrid2->setRows(3);
    const struct {
        int fila;
        int columna;
        bool abre;
    } casos[] = {
        {1, 0, false},  {1, 34, false}, {1, 7, true},   {1, 5, true}, {1, 6, false}, {1, 1, false},
        {1, 14, false}, {1, 15, false}, {1, 23, false}, {2, 0, true}, {2, 34, true}, {2, 7, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.fila) + "," + std::to_string(c.columna));
        celda(w, c.fila, c.columna);
        QTest::keyClicks(w.MSFlexGrid2, QStringLiteral("a"));
        EXPECT_EQ(!w.txtEdit2->isHidden(), c.abre);
        if (c.abre) {
            EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("a"));
        }
        w.txtEdit2->hide();
    }
    // Control keys and the double click open the editor on the cell's text.
    celda(w, 1, 7);
    QTest::keyClick(w.MSFlexGrid2, Qt::Key_Backspace);
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtEdit2->cursorPosition(), 1);
    EXPECT_EQ(w.txtEdit2->DataField(), QStringLiteral("Cantidad"));
}

TEST_F(EdicionTest, AValueLeftByMovingAwayIsCheckedAsEnterChecksIt) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    tipea(w, 1, 0, QStringLiteral("4711"));
    // A good unit goes into its cell when the cursor moves on.
    Clics::DobleEnCelda(g, 1, 5);
    w.txtEdit2->setText(QStringLiteral("un"));
    celda(w, 1, 6);
    QApplication::processEvents();
    EXPECT_EQ(texto(w, 1, 5), QStringLiteral("un"));
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_TRUE(dialogos->boxes().empty());

    // A wrong one is refused: the cell keeps its value and the cursor comes
    // back to it with the editor open on the text as typed.
    Clics::DobleEnCelda(g, 1, 5);
    w.txtEdit2->setText(QStringLiteral("ZZ"));
    dialogos->answer(Ui::vbOK);
    celda(w, 1, 7);
    QApplication::processEvents();
    unAviso(QStringLiteral("El Codigo de Unidad Informado es Inexistente"));
    EXPECT_EQ(texto(w, 1, 5), QStringLiteral("un"));
    EXPECT_EQ(g.Col(), 5);
    EXPECT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("ZZ"));

    // The grid taking the focus commits the same way.
    dialogos->clear();
    dialogos->answer(Ui::vbOK);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, 5).center());
    QApplication::processEvents();
    unAviso(QStringLiteral("El Codigo de Unidad Informado es Inexistente"));
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(texto(w, 1, 5), QStringLiteral("un"));
}

TEST_F(EdicionTest, EscUpAndDownInTheEditor) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    tipea(w, 1, 0, QStringLiteral("4711"));
    tipea(w, 1, 7, QStringLiteral("2"), Qt::Key_Down);
    // Down on the last row only commits.
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(texto(w, 1, 7), QStringLiteral("2"));
    g.setRows(3);
    tipea(w, 1, 7, QStringLiteral("3"), Qt::Key_Down);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 0);
    tipea(w, 2, 0, QStringLiteral("CABLE-2.5"), Qt::Key_Up);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(texto(w, 2, 0), QStringLiteral("CABLE-2.5"));
    // Up on the first line stays; Esc drops what was typed.
    tipea(w, 1, 7, QStringLiteral("4"), Qt::Key_Up);
    EXPECT_EQ(g.Row(), 1);
    tipea(w, 1, 7, QStringLiteral("9"), Qt::Key_Escape);
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(texto(w, 1, 7), QStringLiteral("4"));
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"4711|4", "CABLE-2.5|1"}));
}

TEST_F(EdicionTest, TheFirstDecimalKeyBecomesTheRegionalSeparatorAndASecondOneIsRefused) {
    Regional::Fijacion coma(Regional::Ajustes::ComaDecimal());
    FrmMvFermiat& w = enLineas();
    tipea(w, 1, 0, QStringLiteral("CABLE-2.5"));
    Clics::DobleEnCelda(*w.MSFlexGrid2, 1, 7);
    w.txtEdit2->clear();
    // A second separator stays as typed, and the text is no number.
    QTest::keyClicks(w.txtEdit2, QStringLiteral("2.5.,"));
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("2,5.,"));
    dialogos->answer(Ui::vbOK);
    QTest::keyClick(w.txtEdit2, Qt::Key_Return);
    EXPECT_EQ(dialogos->texts(), QStringList({"La cantidad debe ser mayor o igual a cero"}));
    EXPECT_FALSE(w.txtEdit2->isHidden());
    QTest::keyClick(w.txtEdit2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.txtEdit2, QStringLiteral("2.5"));
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("2,5"));
    QTest::keyClick(w.txtEdit2, Qt::Key_Return);
    EXPECT_EQ(texto(w, 1, 7), QStringLiteral("2,5"));
    EXPECT_EQ(texto(w, 1, 15), QStringLiteral("1300"));
    // Codes keep both keys as typed; a closed cell opens on the key itself.
    celda(w, 2, 0);
    QTest::keyClicks(w.MSFlexGrid2, QStringLiteral("."));
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("."));
    QTest::keyClicks(w.txtEdit2, QStringLiteral(",."));
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral(".,."));
}

// ---------------------------------------------------------------- grid keys and cells

TEST_F(EdicionTest, DeleteInsertAndEndInTheGrid) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    auto tecla = [&](Qt::Key k) { QTest::keyClick(&g, k); };
    g.setTextMatrix(1, 0, QStringLiteral("A"));
    celda(w, 1, 0);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(texto(w, 1, 0), QStringLiteral("A"));
    tecla(Qt::Key_Insert);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(texto(w, 1, 0), QString());
    EXPECT_EQ(texto(w, 2, 0), QStringLiteral("A"));
    tecla(Qt::Key_Delete);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(texto(w, 1, 0), QStringLiteral("A"));
    g.setFocus();
    tecla(Qt::Key_End);
    EXPECT_EQ(w.focusWidget(), box(w, "ControladoPor"));
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(EdicionTest, EnteringACellShowsTheRowsArticleAndStock) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    g.setRows(4);
    g.setTextMatrix(1, 0, QStringLiteral("4711"));
    g.setTextMatrix(1, 1, QStringLiteral("Filtro de aceite"));
    g.setTextMatrix(1, 5, QStringLiteral("UN"));
    g.setTextMatrix(1, 6, QStringLiteral("2"));
    g.setTextMatrix(2, 0, QStringLiteral("4711"));
    g.setTextMatrix(2, 5, QStringLiteral("UN"));
    const struct {
        int fila;
        const char* stock;
        const char* detalle;
    } casos[] = {
        {1, "8", "4711 - Filtro de aceite"},  // the row's own depot
        {2, "40", "4711 - "},                 // a blank depot: the header's
        {3, "0", " - "},                      // no article
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        celda(w, c.fila, 6);
        EXPECT_EQ(texto(w, c.fila, 31), QString::fromLatin1(c.stock));
        EXPECT_EQ(w.StatusBar1->Panels().Item(1).Text(), QString::fromLatin1(c.detalle));
        EXPECT_EQ(w.StatusBar1->Panels().Item(QStringLiteral("STOCK")).Text(),
                  QStringLiteral("Stock: ") + QString::fromLatin1(c.stock));
        EXPECT_EQ(w.ControlActivo.data(), w.txtEdit2);
        EXPECT_EQ(w.txtEdit2->DataField(), QStringLiteral("Deposito"));
    }
}

// ---------------------------------------------------------------- look-ups

TEST_F(EdicionTest, APickInTheDepotLookUpFillsTheBoxAndChecksIt) {
    FrmMvFermiat& w = abre();
    dialogos->modal([](QWidget& lista) {
        auto& d = dynamic_cast<Visor::DialogoSeleccion&>(lista);
        for (int r = 0; r < d.FilasVisibles(); ++r)
            if (d.Texto(r, 0) == QStringLiteral("Móvil de servicio 1")) d.EligeFila(r);
    });
    Ui::TextBox* deposito = box(w, "IdDeposito");
    deposito->setFocus();
    QTest::mouseClick(deposito, Qt::RightButton);
    EXPECT_EQ(campo(w, "IdDeposito"), QStringLiteral("3"));
    EXPECT_EQ(w.LblDescDeposito->text(), QStringLiteral("Móvil de servicio 1"));
    EXPECT_EQ(w.focusWidget(), box(w, "IdMotivoStock"));

    // Closed without a choice, the box keeps its value and nothing is checked.
    dialogos->modal([](QWidget& lista) { dynamic_cast<QDialog&>(lista).reject(); });
    QTest::mouseClick(deposito, Qt::RightButton);
    EXPECT_EQ(campo(w, "IdDeposito"), QStringLiteral("3"));

    // The left button only makes the box the active one; the remarks have no look-up.
    Ui::TextBox* obs = box(w, "ControladoPor");
    QTest::mouseClick(obs, Qt::LeftButton);
    EXPECT_EQ(w.ControlActivo.data(), obs);
    QTest::mouseClick(obs, Qt::RightButton);
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(EdicionTest, APickedDateFillsTheDateAndMovesOn) {
    FrmMvFermiat& w = abre();
    dialogos->modal([](QWidget& ventana) {
        ventana.findChild<QCalendarWidget*>(QStringLiteral("Calendario"))->setSelectedDate(QDate(2026, 12, 3));
        ventana.findChild<QPushButton*>(QStringLiteral("CmdAceptar"))->click();
    });
    Ui::TextBox* fecha = box(w, "FECHA");
    fecha->setFocus();
    QTest::mouseClick(fecha, Qt::RightButton);
    EXPECT_EQ(campo(w, "FECHA"), QStringLiteral("03/12/2026"));
    EXPECT_FALSE(w.HayError);
    EXPECT_EQ(w.focusWidget(), box(w, "SUCURSAL"));
    // Cancelled: the date stays.
    dialogos->modal([](QWidget& ventana) { dynamic_cast<QDialog&>(ventana).reject(); });
    QTest::mouseClick(fecha, Qt::RightButton);
    EXPECT_EQ(campo(w, "FECHA"), QStringLiteral("03/12/2026"));
}

// F3 in the date opens the picker with Spanish month and day names whatever
// the desktop's language.
TEST_F(EdicionTest, TheDatePickerNamesMonthsAndDaysInSpanish) {
    const auto restaura = qScopeGuard([anterior = QLocale()] { QLocale::setDefault(anterior); });
    FrmMvFermiat& w = abre();
    for (const char* escritorio : {"C", "en_US", "de_DE", "es_AR"}) {
        SCOPED_TRACE(escritorio);
        QLocale::setDefault(QLocale(QString::fromLatin1(escritorio)));
        QString mes;
        QStringList dias;
        dialogos->modal([&](QWidget& ventana) {
            auto* calendario = ventana.findChild<QCalendarWidget*>(QStringLiteral("Calendario"));
            calendario->setSelectedDate(QDate(2026, 12, 3));
            mes = ventana.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))->text();
            // The heading row of the days (beside the week numbers' empty corner).
            QAbstractItemModel* modelo =
                ventana.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"))->model();
            for (int columna = 0; columna < modelo->columnCount(); ++columna) {
                const QString dia = modelo->index(0, columna).data().toString();
                if (!dia.isEmpty()) dias << dia.toLower().remove(u'.');
            }
            dynamic_cast<QDialog&>(ventana).reject();
        });
        Ui::TextBox* fecha = box(w, "FECHA");
        QTest::mouseClick(fecha, Qt::LeftButton);
        tecla(Qt::Key_F3);
        EXPECT_EQ(mes.toLower(), QStringLiteral("diciembre"));
        dias.sort();
        EXPECT_EQ(dias, QStringList({"dom", "jue", "lun", "mar", "mié", "sáb", "vie"}));
    }
}

TEST_F(EdicionTest, TheWorkOrderLookUpWithoutAChoiceLeavesEveryBox) {
    FrmMvFermiat& w = abre();
    escribe(w, "P_NUMERO", QStringLiteral("00000102"));
    const QString numero = campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA");
    for (const char* dataField : {"P_SUCURSAL", "NUMERO"}) {
        dialogos->modal([](QWidget& lista) {
            auto& d = dynamic_cast<FrmConsComprobantes&>(lista);
            // The list fills once the window is on screen.
            QApplication::processEvents();
            EXPECT_GT(d.ListView1->ListItems().Count(), 0);
            ParteTeclado::Clic(d.findChild<QPushButton*>(QStringLiteral("CmdCancelar")));
        });
        Ui::TextBox* b = box(w, dataField);
        QTest::mouseClick(b, Qt::RightButton);
    }
    EXPECT_EQ(campo(w, "P_NUMERO"), QStringLiteral("00000102"));
    EXPECT_EQ(campo(w, "SUCURSAL") + campo(w, "NUMERO") + campo(w, "LETRA"), numero);
    EXPECT_FALSE(w.Nuevo || w.Modifica);
    EXPECT_TRUE(dialogos->boxes().empty());
}

// The work-order look-up lists the open work orders; the one chosen fills
// the work-order search boxes.
TEST_F(EdicionTest, TheWorkOrderLookUpFillsTheSearchWithTheChosenOrder) {
    FrmMvFermiat& w = abre();
    QStringList listadas;
    dialogos->modal([&listadas](QWidget& lista) {
        auto& d = dynamic_cast<FrmConsComprobantes&>(lista);
        // The list fills once the window is on screen.
        QApplication::processEvents();
        Ui::ListView& l = *d.ListView1;
        QTreeWidgetItem* elegida = nullptr;
        for (int i = 1; i <= l.ListItems().Count(); ++i) listadas << l.ListItems().Item(i).SubItems(1);
        for (int i = 1; i <= l.ListItems().Count(); ++i)
            if (l.ListItems().Item(i).SubItems(1) == QStringLiteral("000100000102X"))
                elegida = l.ListItems().Item(i).item();
        Clics::DobleEnItem(l, elegida);
    });
    Ui::TextBox* b = box(w, "P_NUMERO");
    QTest::mouseClick(b, Qt::RightButton);
    // Finished work orders are not offered.
    EXPECT_FALSE(listadas.contains(QStringLiteral("000100000104X")));
    EXPECT_EQ(listadas.first(), QStringLiteral("000200000007X"));
    EXPECT_EQ(campo(w, "P_SUCURSAL"), QStringLiteral("0001"));
    EXPECT_EQ(campo(w, "P_NUMERO"), QStringLiteral("00000102"));
    EXPECT_EQ(campo(w, "P_LETRA"), QStringLiteral("X"));
    EXPECT_TRUE(dialogos->boxes().empty());
}

TEST_F(EdicionTest, ConsultarOnTheGridOpensTheUnitsButNotTheArticles) {
    FrmMvFermiat& w = enLineas();
    tipea(w, 1, 0, QStringLiteral("4711"));
    // The article column has no look-up.
    celda(w, 1, 0);
    boton(w, "CONSULTAR");
    EXPECT_TRUE(w.txtEdit2->isHidden());

    celda(w, 1, 5);
    const auto elige = [this](const char* unidad) {
        dialogos->modal([unidad](QWidget& lista) {
            auto& d = dynamic_cast<Visor::DialogoSeleccion&>(lista);
            for (int r = 0; r < d.FilasVisibles(); ++r)
                if (d.Texto(r, 0) == QString::fromLatin1(unidad)) d.EligeFila(r);
        });
    };
    // A unit picked is checked as a typed one: boxes are not the filter's unit.
    elige("Caja");
    dialogos->answer(Ui::vbOK);
    boton(w, "CONSULTAR");
    unAviso(QStringLiteral("La línea 1 (4711) está en la unidad CJ, pero el parte se graba en la unidad del "
                           "artículo, UN, y la cantidad no se convierte: informe la unidad UN y la cantidad en UN."));
    EXPECT_EQ(texto(w, 1, 5), QStringLiteral("UN"));
    EXPECT_EQ(w.MSFlexGrid2->Col(), 5);
    ASSERT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("CJ"));

    dialogos->clear();
    elige("Unidad");
    boton(w, "CONSULTAR");
    EXPECT_EQ(texto(w, 1, 5), QStringLiteral("UN"));
    // On past the hidden depot, as Enter goes.
    EXPECT_EQ(w.MSFlexGrid2->Col(), 7);
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_TRUE(dialogos->boxes().empty());
}

// ---------------------------------------------------------------- the whole report

TEST_F(EdicionTest, TheWholeReportIsCheckedHeaderFirstThenEveryLine) {
    FrmMvFermiat& w = enLineas();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    tipea(w, 1, 0, QStringLiteral("4711"));
    g.setRows(5);
    // An empty row between lines is skipped; a line of blanks counts as empty.
    g.setTextMatrix(3, 0, QStringLiteral("   "));
    g.setTextMatrix(3, 7, QStringLiteral("-5"));
    g.setTextMatrix(4, 0, QStringLiteral("CABLE-2.5"));
    g.setTextMatrix(4, 7, QStringLiteral("2"));
    g.setTextMatrix(4, 5, QStringLiteral("MT"));
    EXPECT_TRUE(w.Datosvalidos());
    EXPECT_TRUE(w.Nuevo);
    EXPECT_EQ(filas(w, {0, 1, 6, 7, 15}),
              QStringList({"4711|Filtro de aceite|1|1|2100", "   |||-5|", "CABLE-2.5|Cable unipolar 2,5 mm|1|2|1040"}));

    // A refused cell stops the pass there, as the grid's current cell.
    g.setTextMatrix(4, 7, QStringLiteral("-3"));
    dialogos->answer(Ui::vbOK);
    EXPECT_FALSE(w.Datosvalidos());
    unAviso(QStringLiteral("La cantidad debe ser mayor o igual a cero"));
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 7);

    // The header comes first: a header refusal ends the pass before any line.
    dialogos->clear();
    dialogos->answer(Ui::vbOK);
    escribe(w, "IdMotivoStock", QString());
    EXPECT_FALSE(w.Datosvalidos());
    unAviso(QStringLiteral("Debe Informar el Motivo de Stock"));
}

// The save's pass leaves each checked line with its stock in column 31 and
// the status bar as the cell it stopped on shows it: here a refusal on the
// last line, reached by a click on the toolbar's "GRABAR".
TEST_F(EdicionTest, TheSavesPassLeavesEveryCheckedLineWithItsStock) {
    FrmMvFermiat& w = enLineas();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    g.setRows(5);
    const struct {
        int fila;
        const char* articulo;
        const char* deposito;
        const char* cantidad;
        const char* stock;
    } lineas[] = {
        {1, "4711", "2", "1", "40"},  // the article check puts the header's depot on the line
        {2, "", "", "", "0"},         // no line: its stock is that of no article
        {3, "4711", "", "1", "40"},
        {4, "4711", "", "-1", "40"},  // refused: the pass stops here
    };
    for (const auto& l : lineas) {
        g.setTextMatrix(l.fila, 0, QString::fromLatin1(l.articulo));
        g.setTextMatrix(l.fila, 6, QString::fromLatin1(l.deposito));
        g.setTextMatrix(l.fila, 7, QString::fromLatin1(l.cantidad));
        g.setTextMatrix(l.fila, 31, QStringLiteral("viejo"));
    }
    grabar(w);
    unAviso(QStringLiteral("La cantidad debe ser mayor o igual a cero"));
    for (const auto& l : lineas) EXPECT_EQ(texto(w, l.fila, 31), QString::fromLatin1(l.stock)) << l.fila;
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 7);
    EXPECT_EQ(w.StatusBar1->Panels().Item(1).Text(), QStringLiteral("4711 - Filtro de aceite"));
    EXPECT_EQ(w.StatusBar1->Panels().Item(QStringLiteral("STOCK")).Text(), QStringLiteral("Stock: 40"));
    // Nothing was saved: the lines are still there.
    EXPECT_EQ(texto(w, 3, 0), QStringLiteral("4711"));
}

// The save's pass finds each line's article as the database compares codes
// (case and the blanks a number is aligned with ignored), a code outside
// plain ASCII included, and refuses one the master lacks on its own cell,
// emptying what the line held of the article.
TEST_F(EdicionTest, TheSavesPassCompletesEveryLineFromTheMasterAndStopsOnAMissingArticle) {
    base().exec(QStringLiteral(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, PRECIO1, USASERIE, USALOTE) VALUES "
        "('PIÑÓN-12', 'Piñón de 12 dientes', 'UN', 450, 0, 0)"));
    FrmMvFermiat& w = enLineas();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    g.setRows(5);
    const struct {
        int fila;
        const char* articulo;
        const char* cantidad;
        const char* esperado;  // columns 1, 5 and 15 after the pass
    } lineas[] = {
        {1, "cable-2.5", "2", "Cable unipolar 2,5 mm|MT|1040"},
        {2, "PIÑÓN-12", "3", "Piñón de 12 dientes|UN|1350"},
        {3, "4711", "1", "Filtro de aceite|UN|2100"},
        {4, "NO-EXISTE", "1", "||"},
    };
    for (const auto& l : lineas) {
        g.setTextMatrix(l.fila, 0, QString::fromUtf8(l.articulo));
        g.setTextMatrix(l.fila, 1, QStringLiteral("viejo"));
        g.setTextMatrix(l.fila, 7, QString::fromLatin1(l.cantidad));
    }
    grabar(w);
    unAviso(QStringLiteral("El Código Informado no es Correcto"));
    for (const auto& l : lineas)
        EXPECT_EQ(texto(w, l.fila, 1) + u'|' + texto(w, l.fila, 5) + u'|' + texto(w, l.fila, 15),
                  QString::fromUtf8(l.esperado))
            << l.fila;
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(texto(w, 4, 0), QStringLiteral("NO-EXISTE"));
}

// The save's pass checks the unit of every line, lines sharing a unit
// included, and what it found holds only for that pass: a unit removed
// between two saves is refused by the next one on the first line that uses
// it. The hidden editor shows the cell it stopped on.
TEST_F(EdicionTest, EachSavesPassChecksTheUnitsAsTheyStandThen) {
    base().exec(QStringLiteral(
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, PRECIO1, USASERIE, USALOTE) VALUES "
        "('CAJA-10', 'Caja de 10 filtros', 'CJ', 900, 0, 0)"));
    FrmMvFermiat& w = enLineas();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    g.setRows(5);
    const struct {
        int fila;
        const char* articulo;
        const char* cantidad;
    } lineas[] = {{1, "4711", "1"}, {2, "CAJA-10", "2"}, {3, "CAJA-10", "1"}, {4, "4711", "-1"}};
    for (const auto& l : lineas) {
        g.setTextMatrix(l.fila, 0, QString::fromLatin1(l.articulo));
        g.setTextMatrix(l.fila, 7, QString::fromLatin1(l.cantidad));
    }

    // Every unit exists: the pass goes past both lines of boxes to the quantity.
    grabar(w);
    unAviso(QStringLiteral("La cantidad debe ser mayor o igual a cero"));
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 7);
    EXPECT_EQ(texto(w, 3, 5), QStringLiteral("CJ"));
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("-1"));
    EXPECT_EQ(w.txtEdit2->displayText(), QStringLiteral("-1"));

    // The boxes' unit goes; the next save stops on its first line.
    base().exec(QStringLiteral("DELETE FROM V_TA_UNIDAD WHERE IDUnidad = 'CJ'"));
    g.setTextMatrix(4, 7, QStringLiteral("1"));
    dialogos->clear();
    grabar(w);
    unAviso(QStringLiteral("El Codigo de Unidad Informado es Inexistente"));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 5);
    EXPECT_EQ(w.txtEdit2->displayText(), QStringLiteral("CJ"));
    EXPECT_EQ(texto(w, 4, 0), QStringLiteral("4711"));
}

// A refusal in a long report shows its box over the grid's view as a walk
// down the lines from the first one leaves it, and keeps that view: the
// refused cell current and in view, the view back at the left edge, and the
// grid drawing, wherever the user had scrolled before the save.
TEST_F(EdicionTest, ARefusalInALongReportShowsTheRefusedCellInView) {
    FrmMvFermiat& w = enLineas();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    constexpr int kLineas = 60;
    const struct {
        const char* nombre;
        int desde;      // the line the user left current before the save
        int rechazada;  // the line whose quantity is refused
    } casos[] = {
        {"rechazo arriba, el usuario abajo", kLineas - 2, 3},
        {"rechazo abajo, el usuario arriba", 1, kLineas - 5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        g.setRows(kLineas + 1);
        for (int fila = 1; fila <= kLineas; ++fila) {
            g.setTextMatrix(fila, 0, QStringLiteral("4711"));
            g.setTextMatrix(fila, 7, fila == c.rechazada ? QStringLiteral("-1") : QStringLiteral("1"));
        }
        celda(w, c.desde, 0);
        g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
        dialogos->clear();
        struct Vista {
            int fila, columna, arriba, izquierda;
            bool dibuja;
            bool operator==(const Vista&) const = default;
        };
        const auto vista = [&] {
            return Vista{g.Row(), g.Col(), g.TopRow(), g.horizontalScrollBar()->value(), g.Redraw()};
        };
        Vista conElAviso{};
        dialogos->onBox([&] { conElAviso = vista(); });
        grabar(w);
        unAviso(QStringLiteral("La cantidad debe ser mayor o igual a cero"));
        EXPECT_TRUE(conElAviso == vista());
        EXPECT_EQ(g.Row(), c.rechazada);
        EXPECT_EQ(g.Col(), 7);
        EXPECT_TRUE(g.Redraw());
        EXPECT_EQ(g.horizontalScrollBar()->value(), 0);
        if (c.rechazada < 10) {
            EXPECT_EQ(g.TopRow(), 1);
        } else {
            // The view went down to the refused line, which shows whole.
            EXPECT_GT(g.TopRow(), 1);
            EXPECT_LE(g.TopRow(), c.rechazada);
            EXPECT_LE(g.CellTop() + g.CellHeight(), g.Height());
        }
    }
}

// ---------------------------------------------------------------- picture

TEST_F(EdicionTest, ScreenshotWithThreeLinesAndTheEditorOnTheFourth) {
    FrmMvFermiat& w = abre();
    // The header as a user fills it, each box checked as it is left.
    escribe(w, "IdTecnico", QStringLiteral("2"));
    for (const char* dataField : {"FECHA", "SUCURSAL", "NUMERO", "LETRA", "IdDeposito", "IdMotivoStock", "IdTecnico"})
        enterEn(w, dataField);
    ASSERT_TRUE(w.CmdBuscar->isEnabled());
    ParteTeclado::Clic(w.CmdBuscar);
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    const struct {
        const char* articulo;
        const char* cantidad;
    } lineas[] = {{"4711", "2"}, {"CABLE-2.5", "12,5"}, {"LAMP-LED-9W", "6"}};
    g.setFocus();
    for (int i = 0; i < 3; ++i) {
        const int fila = i + 1;
        celda(w, fila, 0);
        QTest::keyClicks(&g, QString::fromLatin1(lineas[i].articulo).left(1));
        QTest::keyClicks(w.txtEdit2, QString::fromLatin1(lineas[i].articulo).mid(1));
        QTest::keyClick(w.txtEdit2, Qt::Key_Return);
        celda(w, fila, 7);
        QTest::keyClicks(&g, QString::fromLatin1(lineas[i].cantidad).left(1));
        QTest::keyClicks(w.txtEdit2, QString::fromLatin1(lineas[i].cantidad).mid(1));
        QTest::keyClick(w.txtEdit2, Qt::Key_Return);
    }
    ASSERT_EQ(g.Rows(), 5);
    celda(w, 4, 0);
    QTest::keyClicks(&g, QStringLiteral("T"));
    QTest::keyClicks(w.txtEdit2, QStringLiteral("ALADRO-6"));
    QApplication::processEvents();
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"4711|2", "CABLE-2.5|12.5", "LAMP-LED-9W|6"}));
    EXPECT_FALSE(w.txtEdit2->isHidden());
    EXPECT_TRUE(dialogos->boxes().empty());

    const QString carpeta = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
    QDir().mkpath(carpeta);
    ASSERT_TRUE(w.grab().save(carpeta + QStringLiteral("/FrmMvFermiat_edicion.png")));
}

}  // namespace
