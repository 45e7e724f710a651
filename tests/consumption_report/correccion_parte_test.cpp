// The report window as a storekeeper corrects it, by keys: a letter no book
// has is refused when its box is left and again by the save, which then
// writes nothing; a number its book refuses, or an error passed over inside
// the posting, stops the save whole; a stored report of a work order is
// reopened, a quantity lowered and saved; the next report, after a save or
// "Cancelar", starts at its date with the grid at its first column; and the
// header frames show whole.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "parte_por_teclado.h"
#include "platform/ui/frame.h"
#include "ventana_fixture.h"

namespace {

const QString kOrden101 = QStringLiteral("OT  000100000101X 0");
const QString kLetraMala = QStringLiteral("La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M");

class CorreccionParteTest : public VentanaTest {
protected:
    // A header box clicked and its text typed over (a click checks nothing).
    static void tipeaCabecera(FrmMvFermiat& w, const char* dataField, const QString& texto) {
        Ui::TextBox* b = w.Campo(QString::fromLatin1(dataField));
        QTest::mouseClick(b, Qt::LeftButton);
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, texto);
    }

    // The technician typed and left with Tab, then Alt+B: the report takes lines.
    void aLineas(FrmMvFermiat& w) {
        tipeaCabecera(w, "IdTecnico", QStringLiteral("1"));
        tecla(Qt::Key_Tab);
        altB();
        ASSERT_TRUE(w.MSFlexGrid2->isEnabled());
    }

    // A line typed into a grid row: the article, Enter, the quantity, Enter.
    static void linea(FrmMvFermiat& w, int fila, const QString& articulo, const QString& cantidad) {
        tipea(w, fila, 0, articulo);
        tipea(w, fila, 7, cantidad);
    }

    // Everything a save writes of branch 0001 (the demo's own reports are
    // of branch 0002): movement rows, audit rows and the book, one a line.
    QString escrito() {
        QStringList out;
        for (const char* sql : {"SELECT IdComprobante || '|' || TRIM(IdArticulo) || '|' || CAST(Cantidad AS int) "
                                "FROM V_MV_STOCK WHERE TC = 'PE' AND IdComprobante LIKE '0001%' ORDER BY ID",
                                "SELECT IdComprobante || '|' || Tipo_accion FROM V_MV_CPTEAcciones "
                                "WHERE IdComprobante LIKE '0001%' ORDER BY ID",
                                "SELECT 'libro|' || X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'"}) {
            Db::RecordsetPtr rs;
            base().conexion().AbreRecordset(QString::fromLatin1(sql), rs);
            for (; !rs->Eof(); rs->MoveNext()) out << rs->Fields(0).toString();
        }
        return out.join(u'\n');
    }
    static QString lineas(std::initializer_list<const char*> l) {
        QStringList out;
        for (const char* s : l) out << QString::fromLatin1(s);
        return out.join(u'\n');
    }
};

// Z and the apostrophe name no book's letter: leaving the box with Enter or
// Tab refuses them and keeps the focus; a letter of a book passes.
TEST_F(CorreccionParteTest, ALetterNoBookHasIsRefusedWhenItsBoxIsLeft) {
    const struct {
        const char* letra;
        Qt::Key tecla;
    } casos[] = {{"Z", Qt::Key_Return}, {"'", Qt::Key_Tab}, {"q", Qt::Key_Return}};
    FrmMvFermiat& w = abre();
    Ui::TextBox* letra = w.Campo(QStringLiteral("LETRA"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.letra);
        dialogos->clear();
        dialogos->answer(Ui::vbOK);
        tipeaCabecera(w, "LETRA", QString::fromLatin1(c.letra));
        ASSERT_EQ(letra->text(), QString::fromLatin1(c.letra));
        tecla(c.tecla);
        ASSERT_EQ(dialogos->texts(), QStringList({kLetraMala}));
        EXPECT_EQ(dialogos->boxes()[0].title, QStringLiteral("Aviso al operador..."));
        EXPECT_EQ(dialogos->boxes()[0].icon, Ui::vbCritical);
        EXPECT_EQ(w.focusWidget(), letra);
        EXPECT_TRUE(w.HayError);
    }
    dialogos->clear();
    tipeaCabecera(w, "LETRA", QStringLiteral("X"));
    tecla(Qt::Key_Return);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_NE(w.focusWidget(), letra);
}

// A letter typed wrong and left with the mouse, which checks nothing, is
// refused by the save before anything is written: the header opens on it
// with the lines kept, and once corrected the report is stored with its
// audit row and its book advanced.
TEST_F(CorreccionParteTest, TheSaveRefusesTheLetterWritesNothingAndOpensTheBox) {
    FrmMvFermiat& w = abre();
    const QString antes = escrito();
    tipeaCabecera(w, "LETRA", QStringLiteral("Z"));
    aLineas(w);
    linea(w, 1, QStringLiteral("4711"), QStringLiteral("1"));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();

    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_F5);
    EXPECT_EQ(dialogos->texts(), QStringList({kLetraMala}));
    EXPECT_EQ(escrito(), antes);
    Ui::TextBox* letra = w.Campo(QStringLiteral("LETRA"));
    EXPECT_TRUE(w.FrmDatos->isEnabled());
    EXPECT_EQ(w.focusWidget(), letra);
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"4711|1"}));

    // Enter on the wrong letter refuses it again; the right one goes on.
    dialogos->clear();
    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_Return);
    EXPECT_EQ(dialogos->texts(), QStringList({kLetraMala}));
    EXPECT_EQ(escrito(), antes);
    dialogos->clear();
    tipeaCabecera(w, "LETRA", QStringLiteral("X"));
    tecla(Qt::Key_Return);
    EXPECT_FALSE(w.FrmDatos->isEnabled());
    EXPECT_EQ(w.focusWidget(), w.MSFlexGrid2);

    tecla(Qt::Key_F5);
    EXPECT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(escrito(), lineas({"000100000001X|4711|-1", "000100000001X|A", "libro|2"}));
    EXPECT_EQ(campo(w, "NUMERO"), QStringLiteral("00000002"));
}

// The report's number past its book's last one: the book's refusal stops the
// save whole (no commit follows a refusal), and the user is told nothing was
// stored. The book's last number itself is saved, and uses the book up.
TEST_F(CorreccionParteTest, ANumberItsBookRefusesStopsTheSaveWhole) {
    base().exec(QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_HASTA = 5 WHERE CODIGO = 'PE'"));
    FrmMvFermiat& w = abre();
    const QString antes = escrito();
    tipeaCabecera(w, "NUMERO", QStringLiteral("7"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(campo(w, "NUMERO"), QStringLiteral("00000007"));
    aLineas(w);
    linea(w, 1, QStringLiteral("4711"), QStringLiteral("1"));

    dialogos->answers({Ui::vbOK, Ui::vbOK});
    tecla(Qt::Key_F5);
    ASSERT_EQ(dialogos->boxes().size(), 2u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogos->boxes()[0].text.contains(QStringLiteral("no respeta el parametro NRO HASTA")))
        << dialogos->boxes()[0].text.toStdString();
    EXPECT_EQ(dialogos->boxes()[1].text, QStringLiteral("El parte no se grabó: no se guardó ninguno de sus cambios."));
    EXPECT_EQ(escrito(), antes);
    EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"4711|1"}));

    // The book's last number: stored, and the next report finds the book used up.
    dialogos->clear();
    w.Campo(QStringLiteral("NUMERO"))->setText(QStringLiteral("00000005"));
    dialogos->answer(Ui::vbOK);
    tecla(Qt::Key_F5);
    EXPECT_EQ(dialogos->texts(), QStringList({"Todos los talonarios del comprobante PE se encuentran utilizados, debe "
                                              "dar de alta un nuevo talonario para el comprobante PE"}));
    EXPECT_EQ(escrito(), lineas({"000100000005X|4711|-1", "000100000005X|A", "libro|6"}));
}

// A look-up of the posting that reports its own error and goes on with an
// empty answer (here a kit's components, whose quantity column is gone): the
// save stores nothing without them. The error asks nothing while the write
// lock is held (going on or repeating is not the operator's to choose
// there); it is told once the save is rolled back.
TEST_F(CorreccionParteTest, AnErrorInsideThePostingStoresNothingAndIsToldAfterTheRollback) {
    base().script(QStringLiteral("ALTER TABLE V_MA_INSUMOS RENAME COLUMN Cantidad TO CantidadVieja;"));
    FrmMvFermiat& w = abre();
    const QString antes = escrito();
    aLineas(w);
    linea(w, 1, QStringLiteral("KIT-SERVICE"), QStringLiteral("1"));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();

    dialogos->answers({Ui::vbOK, Ui::vbOK});
    tecla(Qt::Key_F5);
    ASSERT_EQ(dialogos->boxes().size(), 2u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogos->boxes()[0].title.contains(QStringLiteral("IdArticuloTieneInsumos")))
        << dialogos->boxes()[0].title.toStdString();
    EXPECT_EQ(dialogos->boxes()[0].buttons, Ui::vbOKOnly);
    EXPECT_EQ(dialogos->boxes()[1].text, QStringLiteral("El parte no se grabó: no se guardó ninguno de sus cambios."));
    EXPECT_EQ(escrito(), antes);
    EXPECT_TRUE(w.MSFlexGrid2->isEnabled());
    EXPECT_EQ(filas(w, {0, 7}), QStringList({"KIT-SERVICE|1"}));
}

// A stored report that issued a work order's line in full is reopened by its
// number: ticking the order shows what is left to issue without the report's
// own rows, which its save replaces, so lowering the quantity is taken and
// saved in place of the old one.
TEST_F(CorreccionParteTest, AStoredReportOfAWorkOrderIsReopenedAQuantityLoweredAndSaved) {
    FrmMvFermiat& w = abre();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    aLineas(w);
    ParteTeclado::MarcaOrden(w, kOrden101);
    ASSERT_EQ(filas(w, {0, 7, 23}), QStringList({"4711|0|2", "ACEITE-15W40|0|8", "SELLADOR-300|0|1"}));
    tipea(w, 1, 7, QStringLiteral("2"));
    tecla(Qt::Key_F5);
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    ASSERT_EQ(escrito(), lineas({"000100000001X|4711|-2", "000100000001X|A", "libro|2"}));

    // A new report sees the line issued.
    ASSERT_EQ(campo(w, "NUMERO"), QStringLiteral("00000002"));
    ParteTeclado::Cabecera(w);
    ParteTeclado::MarcaOrden(w, kOrden101);
    EXPECT_EQ(filas(w, {0, 23}), QStringList({"4711|0", "ACEITE-15W40|8", "SELLADOR-300|1"}));
    dialogos->answer(Ui::vbYes);
    tecla(Qt::Key_F9);
    dialogos->clear();

    // Report 1 reopened: its number typed, each box left with Enter.
    tipeaCabecera(w, "NUMERO", QStringLiteral("1"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(w.focusWidget(), w.Campo(QStringLiteral("LETRA")));
    tecla(Qt::Key_Return);
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    ASSERT_TRUE(w.Modifica);
    ParteTeclado::Cabecera(w);
    ParteTeclado::MarcaOrden(w, kOrden101);
    EXPECT_EQ(filas(w, {0, 7, 23}), QStringList({"4711|0|2", "ACEITE-15W40|0|8", "SELLADOR-300|0|1"}));
    tipea(w, 1, 7, QStringLiteral("1"));
    ASSERT_TRUE(dialogos->boxes().empty()) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_EQ(g.TextMatrix(1, 7), QStringLiteral("1"));

    dialogos->answer(Ui::vbYes);
    tecla(Qt::Key_F5);
    ASSERT_EQ(dialogos->boxes().size(), 1u) << dialogos->texts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogos->boxes()[0].text.startsWith(QStringLiteral("El parte 0001-00000001-X ya está grabado.")));
    EXPECT_EQ(escrito(), lineas({"000100000001X|4711|-1", "000100000001X|A", "000100000001X|M", "libro|2"}));
    // The order's line now has one left, for this or any other report.
    EXPECT_EQ(base()
                  .valor(QStringLiteral("SELECT Id_Origen || '|' || TC_Origen || '|' || IdComprobante_Origen FROM "
                                        "V_MV_STOCK WHERE TC = 'PE'"))
                  .toString(),
              QStringLiteral("1|OT|000100000101X"));
    ParteTeclado::Cabecera(w);
    ParteTeclado::MarcaOrden(w, kOrden101);
    EXPECT_EQ(filas(w, {0, 23}), QStringList({"4711|1", "ACEITE-15W40|8", "SELLADOR-300|1"}));
}

// After a save (F5) and after "Cancelar" (F9), the next report is typed from
// its date, and its grid shows from its first column, the code in view.
TEST_F(CorreccionParteTest, TheNextReportStartsAtItsDateWithTheGridAtItsFirstColumn) {
    const struct {
        Qt::Key tecla;
        int respuesta;  // the answer to the question the key asks, if any
    } casos[] = {{Qt::Key_F5, 0}, {Qt::Key_F9, Ui::vbYes}};
    FrmMvFermiat& w = abre();
    Ui::FlexGrid& g = *w.MSFlexGrid2;
    Ui::TextBox* fecha = w.Campo(QStringLiteral("FECHA"));
    for (const auto& c : casos) {
        SCOPED_TRACE(QKeySequence(c.tecla).toString().toStdString());
        // The next report on the same window starts from its header.
        if (c.tecla == Qt::Key_F5)
            aLineas(w);
        else
            ParteTeclado::Cabecera(w);
        linea(w, 1, QStringLiteral("4711"), QStringLiteral("1"));
        // The grid walked right with the keyboard until its code scrolls away.
        g.setFocus();
        g.setCol(7);
        for (int i = 0; i < 40 && g.cellRect(1, 0).isValid() && g.cellRect(1, 0).left() >= 0; ++i)
            QTest::keyClick(&g, Qt::Key_Right);
        ASSERT_LT(g.cellRect(g.Row(), 0).left(), 0) << "the grid did not scroll";

        dialogos->clear();
        if (c.respuesta) dialogos->answer(c.respuesta);
        tecla(c.tecla);
        EXPECT_EQ(dialogos->boxes().size(), c.respuesta ? 1u : 0u) << dialogos->texts().join(u'\n').toStdString();
        ASSERT_TRUE(w.FrmDatos->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), fecha);
        EXPECT_EQ(g.LeftCol(), 0);
        EXPECT_EQ(g.cellRect(0, 0).left(), 0);
        EXPECT_EQ(g.Col(), 0);
        EXPECT_EQ(g.Row(), 1);
        // Typing goes into the date.
        QTest::keyClick(fecha, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1/1/2026"));
        EXPECT_EQ(fecha->text(), QStringLiteral("1/1/2026"));
        EXPECT_EQ(campo(w, "ControladoPor"), QString());
        tipeaCabecera(w, "FECHA", QDate::currentDate().toString(Regional::FormatoFechaCorta()));
        tecla(Qt::Key_Return);
        dialogos->clear();
    }
}

// The two header frames show whole under the suite's skin: the search
// frame's right border keeps clear of the window's edge, and every box and
// label lies inside its frame's border.
TEST_F(CorreccionParteTest, TheHeaderFramesShowWholeUnderTheSkin) {
    // A program folder of the test's own holds the skins, as the installed
    // program's does; the window writes its look-up definitions there, so it
    // is never the source tree.
    QTemporaryDir programa;
    ASSERT_TRUE(programa.isValid());
    const QDir origen(QStringLiteral(FERMIAT_SOURCE_DIR "/Styles"));
    QDir(programa.path()).mkpath(QStringLiteral("Styles"));
    for (const QString& f : origen.entryList(QDir::Files))
        QFile::copy(origen.filePath(f), QDir(programa.path()).filePath(QStringLiteral("Styles/") + f));
    ModGlobal::setCarpetaPrograma(programa.path());
    struct Restaura {
        ~Restaura() { ModGlobal::setCarpetaPrograma(QString()); }
    } restaura;
    FrmMvFermiat& w = abre();
    ASSERT_FALSE(w.styleSheet().isEmpty()) << "no skin";
    const QRect busqueda(w.FrmParam->mapTo(&w, QPoint(0, 0)), w.FrmParam->size());
    EXPECT_LE(busqueda.right(), w.width() - 1 - 4);
    const QRect datos(w.FrmDatos->mapTo(&w, QPoint(0, 0)), w.FrmDatos->size());
    EXPECT_LE(datos.right(), busqueda.left() + 1);
    for (Ui::Frame* marco : {w.FrmDatos, w.FrmParam}) {
        for (QWidget* hijo : marco->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (hijo->isHidden()) continue;
            const QRect r = hijo->geometry();
            EXPECT_LE(r.right(), marco->width() - 1 - 2)
                << marco->objectName().toStdString() << " " << hijo->objectName().toStdString();
        }
    }
    const QString carpeta = QStringLiteral(FERMIAT_BINARY_DIR "/screenshots");
    QDir().mkpath(carpeta);
    EXPECT_TRUE(w.grab().save(carpeta + QStringLiteral("/FrmMvFermiat_skin.png")));
}

}  // namespace
