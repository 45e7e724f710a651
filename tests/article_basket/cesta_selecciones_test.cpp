// The basket's saved selections leave the storekeeper's work where he put
// it: a pick from the list keeps every line (the one still being typed on
// the last row too), a name typed over lines he added asks before they are
// replaced, and a selection's name is stored and found as typed. Driven on
// the shown windows by clicks and keys, down to the stored rows.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "article_lookup/frm_cons_articulos.h"
#include "consumption_report/filas_consulta.h"
#include "consumption_report/parte_por_teclado.h"
#include "lots/frm_carga_lotes_y_series.h"
#include "parte_consulta_fixture.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/text_box.h"
#include "support/teclado.h"

namespace {

const QString kServicio = QStringLiteral("Service 10.000 km");

// Keys for a text, a character outside ASCII as the keyboard sends it.
void tecleaTexto(const QString& texto) {
    for (QChar c : texto) {
        if (c.unicode() < 128) {
            teclea(QString(c));
            continue;
        }
        QWidget* foco = QApplication::focusWidget();
        QTest::sendKeyEvent(QTest::Click, foco, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

class CestaSelecciones : public ParteConsultaTest {
protected:
    // The question a name typed over the storekeeper's lines asks.
    static QString pregunta(const QString& nombre) {
        return u'"' + nombre +
               QStringLiteral(
                   "\" es el nombre de una selección guardada, y el borrador tiene renglones agregados o "
                   "cambiados que no están en ella.\n\n¿Carga la selección guardada? Esos renglones se "
                   "pierden.\n\nCon No, el borrador queda como está, y \"Guardar\" lo guarda con ese nombre "
                   "en lugar de la selección guardada.");
    }
    // The name box clicked, emptied with Ctrl+A and Delete, the name typed.
    static void nombra(FrmConsArticulos& c, const QString& nombre) {
        Ui::TextBox* caja = c.Campo(QStringLiteral("NOMBRE"));
        QTest::mouseClick(caja, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), caja);
        tecla(Qt::Key_A, Qt::ControlModifier);
        tecla(Qt::Key_Delete);
        tecleaTexto(nombre);
    }
    // A code typed on the basket's empty last row and confirmed with Enter:
    // the keyboard waits on its quantity.
    static void codigoEnFilaVacia(FrmConsArticulos& c, const QString& codigo) {
        celda(c, c.MSFlexGrid2->Rows() - 1, 0);
        teclea(codigo);
        tecla(Qt::Key_Return);
        ASSERT_EQ(c.MSFlexGrid2->Col(), 7);
    }
    // The stored selections: "name|line;line..." with each line as
    // code|quantity|unit, in name order.
    QStringList selecciones() {
        return filasConsulta(
            base().conexion(),
            QStringLiteral("SELECT IFNULL(c.nombre, '<NULL>'), (SELECT group_concat(TRIM(d.IdArticulo) || ':' || "
                           "d.Cantidad || ':' || TRIM(d.IdUnidad), ';') FROM V_CPTES_MODELO_DET d WHERE "
                           "d.IdCpteModelo = c.IdCpteModelo) FROM V_CPTES_MODELO_CAB c ORDER BY c.IdCpteModelo"));
    }
    // The selection's oil is taken from the lots offered when F2 hands it back.
    void aceptaLotes() {
        dialogos->modal(
            [](QWidget& v) { QTest::mouseClick(dynamic_cast<FrmCargaLotesySeries&>(v).CmdAceptar, Qt::LeftButton); });
    }
};

// A code typed on the basket's empty last row and confirmed with Enter,
// its quantity left as proposed or typed and not confirmed: the selection
// picked from its list comes in and the line stays, with the quantity it
// shows; F2 and F5 store it beside the selection's lines.
TEST_F(CestaSelecciones, AListPickKeepsTheLineBeingTyped) {
    const struct {
        const char* caso;
        const char* cantidad;  // typed into the quantity and left open; nullptr: none typed
        const char* enCesta;
        const char* guardada;
    } casos[] = {
        {"the proposed quantity", nullptr, "4711|1", "4711|-1||0"},
        {"a quantity typed and not confirmed", "3", "4711|3", "4711|-3||0"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        reinicia();
        FrmMvFermiat& w = abre();
        ParteTeclado::Cabecera(w);
        FrmConsArticulos& c = borrador(w);
        ASSERT_NO_FATAL_FAILURE(codigoEnFilaVacia(c, QStringLiteral("4711")));
        if (caso.cantidad) teclea(QString::fromLatin1(caso.cantidad));
        eligeSeleccionDeLista(c, QStringLiteral("service"));
        sinAvisos();
        EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}),
                  QStringList({"4711|1", "4712|1", "ACEITE-15W40|2", QString::fromLatin1(caso.enCesta)}));
        aceptaLotes();
        acepta(c, true);
        dialogos->clear();
        graba(w);
        sinAvisos();
        EXPECT_EQ(guardadoConOrigen(),
                  QStringList({"4711|-1||0", "4712|-1||0", "ACEITE-15W40|-2||0", QString::fromLatin1(caso.guardada)}));
    }
}

// A quantity typed in the basket and left in its editor is what "Guardar"
// saves, as the line shows it; a text the cell refuses is told and saves
// nothing.
TEST_F(CestaSelecciones, GuardarTakesTheQuantityLeftInItsEditor) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    FrmConsArticulos& c = borrador(w);
    ASSERT_NO_FATAL_FAILURE(codigoEnFilaVacia(c, QStringLiteral("4711")));
    teclea(QStringLiteral("abc"));
    const QStringList antes = selecciones();
    nombra(c, QStringLiteral("Taller"));
    dialogos->answer(Ui::vbOK);
    QTest::mouseClick(c.CmdGuardaBorrador, Qt::LeftButton);
    EXPECT_EQ(dialogos->texts(), QStringList{QStringLiteral("La cantidad debe ser mayor o igual a cero")});
    dialogos->clear();
    EXPECT_EQ(selecciones(), antes);

    celda(c, 1, 7);
    teclea(QStringLiteral("0"));
    ASSERT_FALSE(c.txtEdit2->isHidden());
    nombra(c, QStringLiteral("Taller"));
    QTest::mouseClick(c.CmdGuardaBorrador, Qt::LeftButton);
    sinAvisos();
    EXPECT_EQ(selecciones(), antes + QStringList{QStringLiteral("Taller|4711:0:UN")});
    EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList({"4711|0"}));
}

// A saved selection's name typed, with Enter or Tab, over a line the
// storekeeper added asks first. No: nothing is loaded, the name stays, and
// "Guardar" saves the basket under it. Yes: the selection comes in. Its
// quantity changed and the name typed again to save it, the question comes
// again, and No keeps the change for "Guardar".
TEST_F(CestaSelecciones, ANameTypedOverTheStorekeepersLinesAsksFirst) {
    for (Qt::Key final : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(final == Qt::Key_Return ? "Enter" : "Tab");
        reinicia();
        FrmMvFermiat& w = abre();
        ParteTeclado::Cabecera(w);
        FrmConsArticulos& c = borrador(w);
        agrega(c, QStringLiteral("CABLE-2.5"), QStringLiteral("7"));

        nombra(c, kServicio);
        dialogos->answer(Ui::vbNo);
        tecla(final);
        ASSERT_EQ(dialogos->texts(), QStringList{pregunta(kServicio)});
        EXPECT_EQ(dialogos->boxes()[0].style, Ui::vbYesNo | Ui::vbQuestion | Ui::vbDefaultButton2);
        EXPECT_EQ(dialogos->boxes()[0].title, "Aviso al operador");
        dialogos->clear();
        EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList{"CABLE-2.5|7"});
        EXPECT_EQ(c.Campo(QStringLiteral("NOMBRE"))->text(), kServicio);
        EXPECT_EQ(c.Campo(QStringLiteral("DETALLE"))->text(), "");

        nombra(c, kServicio);
        dialogos->answer(Ui::vbYes);
        tecla(final);
        EXPECT_EQ(dialogos->texts(), QStringList{pregunta(kServicio)});
        dialogos->clear();
        EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList({"4711|1", "4712|1", "ACEITE-15W40|2"}));
        EXPECT_EQ(c.Campo(QStringLiteral("DETALLE"))->text(), "Filtros y aceite del service");

        // Loaded as saved, the name typed again loads it again unasked.
        nombra(c, kServicio);
        tecla(final);
        sinAvisos();
        EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList({"4711|1", "4712|1", "ACEITE-15W40|2"}));

        celda(c, 2, 7);
        teclea(QStringLiteral("5"));
        tecla(Qt::Key_Return);
        nombra(c, kServicio);
        dialogos->answer(Ui::vbNo);
        tecla(final);
        EXPECT_EQ(dialogos->texts(), QStringList{pregunta(kServicio)});
        dialogos->clear();
        QTest::mouseClick(c.CmdGuardaBorrador, Qt::LeftButton);
        sinAvisos();
        EXPECT_EQ(selecciones(), QStringList{kServicio + QStringLiteral("|4711:1:UN;4712:5:UN;ACEITE-15W40:2:LT")});

        aceptaLotes();
        acepta(c, true);
        dialogos->clear();
        graba(w);
        sinAvisos();
        EXPECT_EQ(guardadoConOrigen(), QStringList({"4711|-1||0", "4712|-5||0", "ACEITE-15W40|-2||0"}));
    }
}

// Names as the storekeeper types them: an apostrophe, the word null,
// accents and quotes. Each saved twice is one selection under that very
// name, found again by the name typed and picked from the list; a name that
// differs from a saved one only in case asks before it replaces it.
TEST_F(CestaSelecciones, ASelectionsNameIsStoredAndFoundAsTyped) {
    FrmMvFermiat& w = abre();
    ParteTeclado::Cabecera(w);
    FrmConsArticulos& c = borrador(w);
    const struct {
        QString nombre;
        QString busqueda;  // typed into the list's search box
        const char* codigo;
        const char* unidad;
    } casos[] = {
        {QStringLiteral("Juan's"), QStringLiteral("juan"), "4711", "UN"},
        {QStringLiteral("null"), QStringLiteral("null"), "4712", "UN"},
        {QStringLiteral("Mantención ñandú"), QStringLiteral("mantenci"), "CABLE-2.5", "MT"},
        {QStringLiteral("Obra \"Norte\""), QStringLiteral("norte"), "LAMP-LED-9W", "UN"},
    };
    QStringList esperadas{kServicio + QStringLiteral("|4711:1:UN;4712:1:UN;ACEITE-15W40:2:LT")};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre.toStdString());
        const QString codigo = QString::fromLatin1(caso.codigo);
        // Back from the pick list of the case before.
        activa(c);
        dialogos->answer(Ui::vbYes);
        QTest::mouseClick(c.CmdVaciar, Qt::LeftButton);
        dialogos->clear();
        agrega(c, codigo, QStringLiteral("2"));
        nombra(c, caso.nombre);
        QTest::mouseClick(c.CmdGuardaBorrador, Qt::LeftButton);
        QTest::mouseClick(c.CmdGuardaBorrador, Qt::LeftButton);
        sinAvisos();
        esperadas << caso.nombre + u'|' + codigo + QStringLiteral(":2:") + QString::fromLatin1(caso.unidad);
        EXPECT_EQ(selecciones(), esperadas);

        // By the name typed, with Enter: the basket was emptied, nothing to ask.
        dialogos->answer(Ui::vbYes);
        QTest::mouseClick(c.CmdVaciar, Qt::LeftButton);
        dialogos->clear();
        nombra(c, caso.nombre);
        tecla(Qt::Key_Return);
        sinAvisos();
        EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}), QStringList{codigo + QStringLiteral("|2")});
        EXPECT_EQ(c.Campo(QStringLiteral("NOMBRE"))->text(), caso.nombre);

        // From the list: the basket's line stays and the selection's joins it.
        eligeSeleccionDeLista(c, caso.busqueda);
        sinAvisos();
        EXPECT_EQ(lineasDe(*c.MSFlexGrid2, {0, 7}),
                  QStringList({codigo + QStringLiteral("|2"), codigo + QStringLiteral("|2")}));
        EXPECT_EQ(c.Campo(QStringLiteral("NOMBRE"))->text(), caso.nombre);
    }

    // "SERVICE 10.000 KM" is "Service 10.000 km": No writes nothing and
    // leaves the name selected to be typed over; Yes replaces the selection,
    // under its id, with the new spelling.
    activa(c);
    dialogos->answer(Ui::vbYes);
    QTest::mouseClick(c.CmdVaciar, Qt::LeftButton);
    dialogos->clear();
    agrega(c, QStringLiteral("4711"), QStringLiteral("9"));
    nombra(c, QStringLiteral("SERVICE 10.000 KM"));
    const QString caso = QStringLiteral(
        "Ya hay una selección guardada con el nombre \"Service 10.000 km\": es el mismo nombre, porque "
        "no se distinguen mayúsculas de minúsculas.\n\n¿La reemplaza con este borrador, guardado como "
        "\"SERVICE 10.000 KM\"?");
    dialogos->answer(Ui::vbNo);
    QTest::mouseClick(c.CmdGuardaBorrador, Qt::LeftButton);
    ASSERT_EQ(dialogos->texts(), QStringList{caso});
    EXPECT_EQ(dialogos->boxes()[0].style, Ui::vbYesNo | Ui::vbQuestion | Ui::vbDefaultButton2);
    dialogos->clear();
    EXPECT_EQ(selecciones(), esperadas);
    Ui::TextBox* nombre = c.Campo(QStringLiteral("NOMBRE"));
    EXPECT_EQ(QApplication::focusWidget(), nombre);
    EXPECT_EQ(nombre->selectedText(), "SERVICE 10.000 KM");

    dialogos->answer(Ui::vbYes);
    QTest::mouseClick(c.CmdGuardaBorrador, Qt::LeftButton);
    EXPECT_EQ(dialogos->texts(), QStringList{caso});
    dialogos->clear();
    esperadas[0] = QStringLiteral("SERVICE 10.000 KM|4711:9:UN");
    EXPECT_EQ(selecciones(), esperadas);
    EXPECT_EQ(base()
                  .valor(QStringLiteral("SELECT IdCpteModelo FROM V_CPTES_MODELO_CAB WHERE nombre = "
                                        "'SERVICE 10.000 KM'"))
                  .toInt(),
              1);
}

}  // namespace
