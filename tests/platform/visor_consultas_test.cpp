#include "platform/visor/visor_consultas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include "filas_modelo.h"
#include "platform/db/conexion_bd.h"
#include "platform/error.h"
#include "platform/visor/celda_lista.h"
#include "platform/visor/consultas_qvt.h"
#include "platform/visor/dialogo_seleccion.h"
#include "platform/visor/modelo_consulta.h"
#include "support/captura.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/test_database.h"

namespace {

using Visor::DialogoSeleccion;

// Depots keyed as the programs store them: right-aligned in four characters.
class VisorConsultasTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.exec(
            "INSERT INTO V_TA_DEPOSITO (IDDeposito, DESCRIPCION) VALUES "
            "('   1', 'Depósito Central'), ('   2', 'Depósito Taller'), ('   3', 'Móvil de servicio'), "
            "('  12', 'Rezagos')");
        archivo = carpeta.file("consultas.qvt");
        Visor::AgregaRegistros(archivo, {{"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|", ""}});
        visor.setConexion(&db.conexion());
        visor.setArchivoConsultas(archivo);
        visor.setCampoClave("IDDeposito");
    }

    // The call the table look-up makes on its definitions path.
    void muestraDepositos() {
        visor.Muestra("V_TA_Deposito", nullptr, "", "", "", "select DESCRIPCION,IDDeposito from V_TA_Deposito ", 0, "");
    }

    static DialogoSeleccion& dialogo(QWidget& w) {
        auto* d = qobject_cast<DialogoSeleccion*>(&w);
        EXPECT_NE(d, nullptr);
        return *d;
    }
    static QLineEdit& buscar(QWidget& w) { return *w.findChild<QLineEdit*>("txtBuscar"); }
    static QTableView& lista(QWidget& w) { return *w.findChild<QTableView*>("lstRegistros"); }

    TestDatabase db;
    TempFolder carpeta;
    QString archivo;
    ScriptedDialogsScope dialogs;
    Visor::VisorConsultas visor;
};

TEST_F(VisorConsultasTest, SearchAndEnterPicksTheKey) {
    dialogs->modal([](QWidget& w) {
        EXPECT_EQ(w.windowTitle(), "DEPOSITO");
        EXPECT_EQ(dialogo(w).FilasVisibles(), 4);
        QTest::keyClicks(&buscar(w), "TALLER");
        EXPECT_EQ(dialogo(w).FilasVisibles(), 1);
        EXPECT_EQ(dialogo(w).Texto(0, 0), "Depósito Taller");
        QTest::keyClick(&buscar(w), Qt::Key_Return);
    });
    muestraDepositos();
    EXPECT_EQ(visor.Seleccion(), "   2");
    // The definition gave the columns and the title.
    EXPECT_EQ(visor.Sentencia(), "select Descripcion,IdDeposito from V_TA_DEPOSITO ");
    EXPECT_EQ(visor.Titulo(), "DEPOSITO");
}

TEST_F(VisorConsultasTest, EscapeCancelsWithAnEmptySelection) {
    dialogs->modal([](QWidget& w) { QTest::keyClick(&buscar(w), Qt::Key_Down); });
    muestraDepositos();
    EXPECT_EQ(visor.Seleccion(), "");  // closed without a pick

    dialogs->modal([](QWidget& w) { QTest::keyClick(&buscar(w), Qt::Key_Escape); });
    muestraDepositos();
    EXPECT_EQ(visor.Seleccion(), "");

    // A search that leaves no row: Enter picks nothing.
    dialogs->modal([](QWidget& w) {
        QTest::keyClicks(&buscar(w), "no existe");
        EXPECT_EQ(dialogo(w).FilasVisibles(), 0);
        QTest::keyClick(&buscar(w), Qt::Key_Return);
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(&buscar(w), Qt::Key_Escape);
    });
    muestraDepositos();
    EXPECT_EQ(visor.Seleccion(), "");
}

TEST_F(VisorConsultasTest, ArrowKeysAndDoubleClickPick) {
    dialogs->modal([](QWidget& w) {
        QTest::keyClick(&buscar(w), Qt::Key_Down);
        QTest::keyClick(&buscar(w), Qt::Key_Down);
        QTest::keyClick(&buscar(w), Qt::Key_Return);
    });
    muestraDepositos();
    EXPECT_EQ(visor.Seleccion(), "   3");

    dialogs->modal([](QWidget& w) {
        QTableView& t = lista(w);
        const QRect celda = t.visualRect(t.model()->index(3, 0));
        QTest::mousePress(t.viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, celda.center());
    });
    muestraDepositos();
    EXPECT_EQ(visor.Seleccion(), "  12");
}

// A definition whose names are not plain identifiers is passed over: the list
// runs the program's own statement, titled with the table.
TEST_F(VisorConsultasTest, UnsafeDefinitionIsNotUsed) {
    TempFolder otra;
    const QString ruta = otra.file("consultas.qvt");
    Visor::AgregaRegistros(
        ruta, {{"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|(select VALOR from TA_CONFIGURACION) as x|", ""}});
    visor.setArchivoConsultas(ruta);
    dialogs->modal([](QWidget& w) {
        EXPECT_EQ(w.windowTitle(), "V_TA_Deposito");
        QTest::keyClick(&buscar(w), Qt::Key_Return);
    });
    muestraDepositos();
    EXPECT_EQ(visor.Sentencia(), "select DESCRIPCION,IDDeposito from V_TA_Deposito ");
    EXPECT_EQ(visor.Seleccion(), "   1");

    // Without a definitions file the same.
    visor.setArchivoConsultas("");
    dialogs->modal([](QWidget& w) { QTest::keyClick(&buscar(w), Qt::Key_Escape); });
    muestraDepositos();
    EXPECT_EQ(visor.Sentencia(), "select DESCRIPCION,IDDeposito from V_TA_Deposito ");
}

TEST_F(VisorConsultasTest, WholeStatementAndFilter) {
    // A whole SELECT as the first argument, as the look-up's other path passes it.
    visor.setCampoClave("IDDeposito");
    dialogs->modal([](QWidget& w) {
        EXPECT_EQ(dialogo(w).FilasVisibles(), 4);
        EXPECT_EQ(w.windowTitle(), "V_TA_Deposito");
        QTest::keyClick(&buscar(w), Qt::Key_Return);
    });
    visor.Muestra("select  * ,IDDeposito from V_TA_Deposito ", nullptr, "", "", "", "", 0, "");
    EXPECT_EQ(visor.Seleccion(), "   1");

    // The caller's filter follows the definition's statement.
    dialogs->modal([](QWidget& w) {
        EXPECT_EQ(dialogo(w).FilasVisibles(), 1);
        QTest::keyClick(&buscar(w), Qt::Key_Return);
    });
    visor.Muestra("V_TA_Deposito", nullptr, "", "", " WHERE IDDeposito = '  12'",
                  "select DESCRIPCION,IDDeposito from V_TA_Deposito  WHERE IDDeposito = '  12'", 0, "");
    EXPECT_EQ(visor.Seleccion(), "  12");
}

TEST_F(VisorConsultasTest, FailuresRaiseBeforeAnythingIsShown) {
    // A statement the database refuses, a key column the rows lack, no connection.
    EXPECT_THROW(visor.Muestra("V_TA_NoExiste", nullptr, "", "", "", "select a,b from V_TA_NoExiste ", 0, ""),
                 AppError);
    visor.setCampoClave("IDNoExiste");
    EXPECT_THROW(muestraDepositos(), AppError);
    EXPECT_EQ(visor.Seleccion(), "");
    Visor::VisorConsultas sinConexion;
    EXPECT_THROW(sinConexion.Muestra("V_TA_Deposito", nullptr, "", "", "", "select * from V_TA_Deposito", 0, ""),
                 AppError);
    // An inactive component shows nothing.
    visor.setCampoClave("IDDeposito");
    visor.setActivo(false);
    muestraDepositos();
    EXPECT_EQ(visor.Seleccion(), "");
}

// The pick list as a user sees it, filtered by what was typed: the title and
// every caption whole, nothing left unpainted, and each row that matches
// listed and drawn. The picture is kept under the build folder.
TEST_F(VisorConsultasTest, ScreenshotShowsTheMatchingRowsDrawn) {
    db.exec(
        "INSERT INTO V_TA_DEPOSITO (IDDeposito, DESCRIPCION, Domicilio) VALUES "
        "('   5', 'Depósito Norte', 'Ruta 9 km 12'), ('   6', 'Depósito Sur', 'Av. del Puerto 300')");
    bool mostrada = false;
    dialogs->modal([&mostrada](QWidget& w) {
        mostrada = true;
        QTest::keyClicks(&buscar(w), "dep");
        QTest::keyClick(&buscar(w), Qt::Key_Down);
        QApplication::processEvents();
        const QImage foto = w.grab().toImage();
        const QString carpeta = QStringLiteral(FERMIAT_BINARY_DIR) + "/screenshots";
        QDir().mkpath(carpeta);
        EXPECT_TRUE(foto.save(carpeta + "/visor_consultas.png"));

        EXPECT_EQ(foto.size(), w.size());
        EXPECT_EQ(Captura::textosCortados(w).join(u'\n').toStdString(), "");
        EXPECT_EQ(Captura::AreasNegras(w, foto).join(u'\n').toStdString(), "");
        // "dep" matches the four depots, not the van nor the scrap.
        QStringList textos;
        for (int f = 0; f < dialogo(w).FilasVisibles(); ++f) textos << dialogo(w).Texto(f, 0);
        textos.sort();
        EXPECT_EQ(textos, (QStringList{"Depósito Central", "Depósito Norte", "Depósito Sur", "Depósito Taller"}));
        QTableView& t = lista(w);
        const QPoint origen = t.viewport()->mapTo(&w, QPoint(0, 0));
        for (int f = 0; f < t.model()->rowCount(); ++f) {
            const QRect celda = t.visualRect(t.model()->index(f, 0));
            ASSERT_TRUE(t.viewport()->rect().contains(celda)) << "row " << f << " out of view";
            EXPECT_TRUE(Captura::Dibujado(foto, celda.translated(origen).adjusted(1, 1, -1, -1)))
                << t.model()->index(f, 0).data().toString().toStdString();
        }
        QTest::keyClick(&buscar(w), Qt::Key_Escape);
    });
    muestraDepositos();
    EXPECT_TRUE(mostrada);
}

// A key whose text finds the very rows shown leaves them as they are (the
// list lays nothing out again), and its first row becomes the current one
// as after any search; a key that finds other rows shows them.
TEST_F(VisorConsultasTest, AKeyThatFindsTheRowsShownLeavesThemAsTheyAre) {
    dialogs->modal([](QWidget& w) {
        QTableView& t = lista(w);
        const auto filas = [&] {
            QStringList textos;
            for (int f = 0; f < dialogo(w).FilasVisibles(); ++f) textos << dialogo(w).Texto(f, 0);
            return textos;
        };
        QTest::keyClicks(&buscar(w), "dep");
        const QStringList depositos = filas();
        ASSERT_EQ(depositos.size(), 2);
        QTest::keyClick(&buscar(w), Qt::Key_Down);
        ASSERT_EQ(t.currentIndex().row(), 1);
        QSignalSpy reinicios(t.model(), &QAbstractItemModel::modelReset);
        QTest::keyClicks(&buscar(w), "o");
        EXPECT_EQ(reinicios.count(), 0);
        EXPECT_EQ(filas(), depositos);
        EXPECT_EQ(t.currentIndex().row(), 0);
        EXPECT_TRUE(t.selectionModel()->isRowSelected(0, {}));
        EXPECT_FALSE(t.selectionModel()->isRowSelected(1, {}));
        EXPECT_EQ(w.findChild<QLabel*>("lblCuenta")->text(), "2 de 4");
        // "deposito " is searched as "deposito": the same rows again.
        QTest::keyClicks(&buscar(w), "sito t");
        EXPECT_EQ(reinicios.count(), 1);
        EXPECT_EQ(filas(), QStringList{"Depósito Taller"});
        EXPECT_EQ(w.findChild<QLabel*>("lblCuenta")->text(), "1 de 4");
        QTest::keyClick(&buscar(w), Qt::Key_Return);
    });
    muestraDepositos();
    EXPECT_EQ(visor.Seleccion(), "   2");
}

// The list draws its cells itself, laying each text out once: what it
// draws is what the style's item delegate draws, pixel for pixel, for rows
// selected and not, the current cell with its focus frame, a text elided to
// its column and an empty one.
TEST_F(VisorConsultasTest, CellsAreDrawnAsTheStyleDrawsThem) {
    db.exec(
        "INSERT INTO V_TA_DEPOSITO (IDDeposito, DESCRIPCION) VALUES "
        "('   7', 'Depósito de repuestos de la planta de tratamiento de efluentes del parque industrial norte, "
        "nave tres, estanterías de la A a la K'), ('   8', '')");
    bool mostrada = false;
    dialogs->modal([&mostrada](QWidget& w) {
        mostrada = true;
        QTableView& t = lista(w);
        ASSERT_NE(qobject_cast<Visor::CeldaLista*>(t.itemDelegate()), nullptr);
        const QString carpeta = QStringLiteral(FERMIAT_BINARY_DIR) + "/screenshots";
        QDir().mkpath(carpeta);
        const auto compara = [&](const char* caso) {
            QApplication::processEvents();
            const QImage propia = t.viewport()->grab().toImage();
            QAbstractItemDelegate* celdas = t.itemDelegate();
            QStyledItemDelegate delEstilo;
            t.setItemDelegate(&delEstilo);
            const QImage delEstiloFoto = t.viewport()->grab().toImage();
            t.setItemDelegate(celdas);
            propia.save(carpeta + "/lista_celdas_" + caso + ".png");
            if (propia != delEstiloFoto) delEstiloFoto.save(carpeta + "/lista_celdas_" + caso + "_estilo.png");
            EXPECT_TRUE(propia == delEstiloFoto) << caso;
        };
        // Every row, the first current and selected; the long description
        // is wider than its column.
        ASSERT_EQ(dialogo(w).FilasVisibles(), 6);
        const int fila = [&] {
            for (int f = 0; f < 6; ++f)
                if (dialogo(w).Texto(f, 1) == "   7") return f;
            return -1;
        }();
        ASSERT_GE(fila, 0);
        const QString largo = dialogo(w).Texto(fila, 0);
        EXPECT_LT(t.columnWidth(0), t.fontMetrics().horizontalAdvance(largo));
        const QRect larga = t.visualRect(t.model()->index(fila, 0));
        EXPECT_TRUE(Captura::Dibujado(t.viewport()->grab().toImage(), larga.adjusted(1, 1, -1, -1)));
        compara("todas");
        // A search, the current row moved down.
        QTest::keyClicks(&buscar(w), "dep");
        QTest::keyClick(&buscar(w), Qt::Key_Down);
        compara("buscada");
        // The list takes the focus: the current cell shows its frame.
        const QRect celda = t.visualRect(t.model()->index(1, 1));
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, celda.center());
        QTest::keyClick(&t, Qt::Key_Down);
        EXPECT_TRUE(t.hasFocus());
        compara("foco");
        // The description's column widened to its texts (a double click on
        // its header's edge): the long description, drawn elided before,
        // shows whole.
        QHeaderView& cabecera = *t.horizontalHeader();
        const int antes = t.columnWidth(0);
        QTest::mouseDClick(cabecera.viewport(), Qt::LeftButton, {},
                           QPoint(cabecera.sectionViewportPosition(0) + cabecera.sectionSize(0) - 1,
                                  cabecera.height() / 2));
        ASSERT_GT(t.columnWidth(0), antes);
        EXPECT_GE(t.columnWidth(0), t.fontMetrics().horizontalAdvance(largo));
        compara("ancha");
        QTest::keyClick(&buscar(w), Qt::Key_Escape);
    });
    muestraDepositos();
    EXPECT_TRUE(mostrada);
}

// The database class's own pick list.
TEST_F(VisorConsultasTest, SeleccionaRegistro) {
    int numero = 0;
    QString filtro;
    QString clave = "IDDeposito";
    dialogs->modal([](QWidget& w) {
        EXPECT_EQ(w.windowTitle(), "V_TA_Deposito");
        EXPECT_EQ(lista(w).model()->columnCount(), 2);
        QTest::keyClicks(&buscar(w), "MOVIL");
        QTest::keyClick(&buscar(w), Qt::Key_Return);
    });
    db.conexion().SeleccionaRegistro("V_TA_Deposito", numero, clave, "", "DESCRIPCION", filtro);
    EXPECT_EQ(clave, "   3");

    // A key already chosen in another list (or blank) is kept and nothing is shown.
    db.conexion().SeleccionaRegistro("V_TA_Deposito", numero, clave, "", "DESCRIPCION", filtro);
    EXPECT_EQ(clave, "   3");
    clave = "";
    db.conexion().SeleccionaRegistro("V_TA_Deposito", numero, clave, "", "DESCRIPCION", filtro);
    EXPECT_EQ(clave, "");

    // Cancelled: empty. With a filter and an extra column.
    clave = "IDDeposito";
    filtro = "WHERE IDDeposito <> '   1'";
    dialogs->modal([](QWidget& w) {
        EXPECT_EQ(dialogo(w).FilasVisibles(), 3);
        EXPECT_EQ(lista(w).model()->columnCount(), 3);
        QTest::keyClick(&buscar(w), Qt::Key_Escape);
    });
    db.conexion().SeleccionaRegistro("V_TA_Deposito", numero, clave, "Domicilio", "DESCRIPCION", filtro);
    EXPECT_EQ(clave, "");

    // Names that are not plain identifiers never reach a statement.
    clave = "IDDeposito";
    EXPECT_THROW(db.conexion().SeleccionaRegistro("V_TA_Deposito; DELETE FROM V_TA_DEPOSITO", numero, clave, "",
                                                  "DESCRIPCION", filtro),
                 AppError);
    EXPECT_THROW(db.conexion().SeleccionaRegistro("V_TA_Deposito", numero, clave, "", "DESCRIPCION,(select 1)", filtro),
                 AppError);
}

// A long table: the list shows a page of rows and reads more as the user
// moves past them; a search reads on through the table for its rows; a click
// on a header asks the database for the rows in that order.
TEST_F(VisorConsultasTest, ALongTableIsReadAsTheListMoves) {
    db.script(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 1099) "
                       "INSERT INTO V_TA_DEPOSITO (IDDeposito, DESCRIPCION) SELECT 'D' || i, 'Sucursal ' || i FROM n"));
    int numero = 0;
    QString filtro;
    QString clave = "IDDeposito";
    dialogs->modal([](QWidget& w) {
        const int pagina = Visor::ModeloConsulta::kPagina;
        EXPECT_EQ(dialogo(w).FilasVisibles(), pagina);
        EXPECT_EQ(w.findChild<QLabel*>("lblCuenta")->text(), QStringLiteral("%1+ de 1004").arg(pagina));
        for (int i = 0; i < pagina / 10 + 1; ++i) QTest::keyClick(&buscar(w), Qt::Key_PageDown);
        EXPECT_GT(dialogo(w).FilasVisibles(), pagina);
        EXPECT_EQ(lista(w).currentIndex().row(), (pagina / 10 + 1) * 10);
        // Ordered by the key, last first.
        lista(w).sortByColumn(1, Qt::DescendingOrder);
        EXPECT_EQ(dialogo(w).Texto(0, 1), "D999");
        QTest::keyClicks(&buscar(w), "sucursal 1098");
        EXPECT_EQ(dialogo(w).FilasVisibles(), 1);
        EXPECT_EQ(w.findChild<QLabel*>("lblCuenta")->text(), QStringLiteral("1 de 1004"));
        QTest::keyClick(&buscar(w), Qt::Key_Return);
    });
    db.conexion().SeleccionaRegistro("V_TA_Deposito", numero, clave, "", "DESCRIPCION", filtro);
    EXPECT_EQ(clave, "D1098");
}

// The database skips the rows without the text, yet the list keeps the very
// rows that hold it as shown (accents and case aside): names, amounts with the
// decimal separator, dates day first, flags, an apostrophe; also for columns
// that cannot be named apart, and in the statement's own order.
TEST(ModeloConsultaBusca, KeepsTheRowsThatShowTheText) {
    TestDatabase db;
    db.exec(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, Nombre, Importe, ANULADA) VALUES "
        "('FC', '0001-00000001', '2024-01-31 00:00:00', 'Depósito Ñandú', 1234.5, 0), "
        "('FC', '0001-00000002', '2023-12-05 14:30:00', 'DEPOSITO central', 0.25, 1), "
        "('NC', '0001-00000003', NULL, 'O''Higgins', -3, 0), "
        "('NC', '0001-00000004', '2024-02-01 00:00:00', NULL, NULL, 0), "
        "('RE', '0001-00000005', '2022-07-09 08:05:00', 'Camión 12,5 t', 12.5, 0)");
    const char* sentencias[] = {
        "SELECT * FROM V_MV_CPTE",
        "SELECT Nombre AS \"Razón \"\"social\"\"\", FECHA, Importe FROM V_MV_CPTE",
        "SELECT Nombre, TC AS nombre, FECHA FROM V_MV_CPTE",
        "SELECT Nombre, Importe FROM V_MV_CPTE ORDER BY Importe DESC",
    };
    const char* textos[] = {"deposito", "DEPÓSITO", "ñandu", "nandú", "o'hig", "31/01/2024", "14:30", "2024-01",
                            "1234,5",   "0,25",     "12,5",  "-3",    "true",  "0001-000",   "fc",    "zzz"};
    for (const char* sentencia : sentencias) {
        Visor::ModeloConsulta todas(db.conexion(), QString::fromUtf8(sentencia));
        const QVector<QStringList> filas = filasDe(todas);
        ASSERT_EQ(filas.size(), 5) << sentencia;
        for (const char* texto : textos) {
            Visor::ModeloConsulta modelo(db.conexion(), QString::fromUtf8(sentencia));
            modelo.Busca(QString::fromUtf8(texto));
            EXPECT_EQ(filasDe(modelo), conTexto(filas, QString::fromUtf8(texto))) << sentencia << " / " << texto;
        }
    }
}

}  // namespace
