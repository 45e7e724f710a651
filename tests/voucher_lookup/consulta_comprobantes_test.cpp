/*
 * Exercises the voucher look-up window on a small company: what it lists for each voucher type,
 * how it searches and sorts, and which number, complement and supplier it hands back. Most tests
 * go through `consulta`, which gives the open window to a callback and returns the chosen number;
 * the last test builds its windows directly so that it can act while rows arrive. Callbacks copy
 * what they need out of the list before they press a closing button, because the window empties
 * its list when it unloads. Expected rows and positions follow from the data of SetUp, so a row
 * changed there moves many expectations.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <ostream>

#include "fixture.h"
#include "platform/ui/image_list.h"
#include "platform/ui/keys.h"
#include "platform/ui/list_view.h"
#include "platform/ui/text_box.h"
#include "support/clics.h"
#include "usuario.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_lookup/frm_cons_comprobantes.h"

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A small company: work orders (one finished, one of two complements, one
// with a creation time), quotes, delivery notes, orders, sales invoices,
// purchase orders with a goods receipt, and an entry note of a supplier.
class ConsultaComprobantes : public BaseConsulta {
protected:
    void SetUp() override {
        BaseConsulta::SetUp();
        // Types are stored padded to four characters, and a number is four digits, eight digits
        // and a letter, as in 0001 00000123 A. The finished work order 000200000123B shares its
        // middle digits with the open 000100000123A, so a search for 123 that finds a single row
        // also shows that finished orders stay out.
        exec(QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, Nombre, Importe, ANULADA, "
            "APROBADO, FINALIZADA, FechaHora_Grabacion, Observaciones, FechaPreparacion, comentarios) VALUES "
            "('OT  ', '000100000010A', 0, '2024-03-01 00:00:00', 'C1', 'GARCIA JUAN', 100, 0, 1, 0, "
            "'2024-03-01 10:20:30', NULL, NULL, NULL),"
            "('OT  ', '000100000123A', 1, '2024-03-05 00:00:00', 'C2', 'O''BRIEN', 250.5, 0, 0, 0, NULL, NULL, NULL, "
            "NULL),"
            "('OT  ', '000200000123B', 0, '2024-03-06 00:00:00', 'C3', 'PEREZ', 10, 0, 0, 1, NULL, NULL, NULL, NULL),"
            "('OT  ', '000100000050A', 0, '2024-02-20 00:00:00', 'C4', 'GARCIA ANA', 40, 0, 0, 0, NULL, NULL, NULL, "
            "NULL),"
            "('PR  ', '000100000031X', 0, '2024-03-10 00:00:00', 'C1', 'GARCIA JUAN', 500, 1, 1, 0, NULL, NULL, NULL, "
            "'Cambio de filtros'),"
            "('PR  ', '000100000032X', 0, '2024-03-11 00:00:00', 'C2', 'LOPEZ', 600, 0, 0, 0, NULL, NULL, NULL, NULL),"
            "('RM  ', '000100000077R', 3, '2024-03-12 00:00:00', 'C2', 'LOPEZ', 70, 0, 0, 0, NULL, 'Entregar tarde', "
            "NULL, NULL),"
            "('FC  ', '000100000088A', 2, '2024-03-13 00:00:00', 'C2', 'LOPEZ', 80, 1, 1, 0, NULL, 'Contado', NULL, "
            "NULL),"
            "('NP  ', '999900000001A', 0, '2024-03-14 00:00:00', 'C5', 'SUAREZ', 90, 0, 0, 0, NULL, 'Urgente', "
            "'2024-03-14 12:00:00', NULL),"
            "('NP  ', '999900000002A', 0, '2024-03-14 00:00:00', 'C5', 'SUAREZ', 95, 0, 0, 0, NULL, NULL, NULL, "
            "NULL)"));
        // Order 000100000160A is not approved and is missing from the expected purchase orders.
        // Order 000100000150A has no name and its Garantia set, which gives it a cell with the
        // bare supplier code and the "OCG" picture.
        exec(QStringLiteral(
            "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, Nombre, Importe, ANULADA, "
            "APROBADO, FINALIZADO, Garantia, comentarios) VALUES "
            "('OC  ', '000100000123A', 0, '2024-03-01 00:00:00', 'P001', 'Proveedor Uno', 1000, 0, 1, 0, 0, 'Urgente'),"
            "('OC  ', '000100000150A', 0, '2024-03-02 00:00:00', 'P002', NULL, 2000, 0, 1, 0, 1, NULL),"
            "('OC  ', '000100000160A', 0, '2024-03-03 00:00:00', 'P002', 'Sin aprobar', 3000, 0, 0, 0, 0, NULL),"
            "('FCC ', '000100000005A', 0, '2024-03-04 00:00:00', 'P001', 'Proveedor Uno', 400, 1, 1, 0, 0, NULL)"));
        exec(QStringLiteral("INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('P001', 'Proveedor Uno S.A.')"));
        // Points back to purchase order 000100000123A through its origin columns, so that order
        // shows 000100000900R under "Inf. Recepción" and the other order an empty cell.
        exec(QStringLiteral(
            "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, fecha, TC_Origen, IdComprobante_Origen) VALUES "
            "('IR  ', '000100000900R', 0, '2024-03-05 00:00:00', 'OC', '000100000123A')"));
        // Two lines of one entry, of which the look-up lists just the supplier's, P001. The number
        // shown is put together from three columns: 0001, 00000007 and A give 000100000007A.
        exec(QStringLiteral(
            "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, Detalle, Importe, Secuencia, Fecha) VALUES "
            "('NCPE', '0001', '00000007', 'A', 'P001', 'Bonificación', 55, 1, '2024-03-06 00:00:00'),"
            "('NCPE', '0001', '00000007', 'A', '4.1.01', 'Contrapartida', 55, 2, '2024-03-06 00:00:00')"));
    }

    // Opens the look-up through the voucher class; `accion` acts on the
    // dialog once its first listing has run.
    QString consulta(const QString& tc, std::function<void(FrmConsComprobantes&)> accion,
                     QString* complemento = nullptr, QString* proveedor = nullptr, const QString& filtro = QString()) {
        // Registered before the call below, which opens the window and comes back once it is
        // closed. `accion` therefore has to close the window itself, by accepting, cancelling or
        // the close box.
        dialogos_->modal([accion](QWidget& w) {
            auto& d = dynamic_cast<FrmConsComprobantes&>(w);
            // The first listing runs once the window is on screen.
            QApplication::processEvents();
            accion(d);
        });
        ClsCmnCptes cptes;
        QString respuesta, c, p;
        cptes.ConsultaComprobante(tc, respuesta, filtro, c, p);
        // The locals start empty on each call and overwrite the caller's variables even when
        // nothing was chosen, so no value of an earlier look-up remains in them.
        if (complemento) *complemento = c;
        if (proveedor) *proveedor = p;
        return respuesta;
    }

    // The rows as shown: every column of every item joined by "|".
    static QStringList filas(const FrmConsComprobantes& d) {
        QStringList out;
        Ui::ListView& l = *d.ListView1;
        for (int i = 1; i <= l.ListItems().Count(); ++i) {
            QStringList celdas;
            // Empty cells are kept, so a row whose last column is blank ends in "|".
            for (int c = 0; c < l.columnCount(); ++c) celdas << l.ListItems().Item(i).SubItems(c);
            out << celdas.join(u'|');
        }
        return out;
    }
    static QStringList cabeceras(const FrmConsComprobantes& d) {
        QStringList out;
        for (int i = 1; i <= d.ListView1->ColumnHeaders().Count(); ++i) out << d.ListView1->ColumnHeaders().Text(i);
        return out;
    }
    // Translates the row's picture index into its tag, so that expectations name a picture instead
    // of its position in the image list.
    static QString imagen(const FrmConsComprobantes& d, int fila) {
        return d.ImageList1->Tag(d.ListView1->ListItems().Item(fila).SmallIcon());
    }
    // A click on the row.
    static void elige(FrmConsComprobantes& d, int fila) {
        Usuario::alFrente(d);
        Clics::EnItem(*d.ListView1, d.ListView1->ListItems().Item(fila).item());
    }
};

// ---- Listing ----------------------------------------------------------------------

TEST_F(ConsultaComprobantes, WorkOrdersListOpenOnesNewestNumberFirst) {
    // The dates run 5 March, 20 February, 1 March, which shows that the number sets the order:
    // 123, 50, 10. The finished order 000200000123B is left out.
    QStringList vistas, titulos;
    consulta(QStringLiteral("OT"), [&](FrmConsComprobantes& d) {
        vistas = filas(d);
        titulos = cabeceras(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Consulta de Comprobantes"));
        EXPECT_FALSE(d.ListView1->Checkboxes());
        EXPECT_EQ(imagen(d, 1), QStringLiteral("OT"));
        Usuario::pulsa(d, "CmdCancelar");
    });
    EXPECT_EQ(titulos, QStringList({"FECHA", "COMPROBANTE", "ID", "NOMBRE", "Referencia", "IMPORTE"}));
    // The statement of the plain work orders selects no creation time: each
    // row shows its date. The amount stands under "Referencia".
    EXPECT_EQ(vistas, QStringList({"05/03/24|000100000123A|1|O'BRIEN|250,5|", "20/02/24|000100000050A|0|GARCIA ANA|40|",
                                   "01/03/24|000100000010A|0|GARCIA JUAN|100|"}));
}

TEST_F(ConsultaComprobantes, SearchByNameOrNumberTheNumberWinning) {
    // A hint text counts as no condition, in capitals too: "garcia" with the number hint finds
    // both GARCIA orders, and the name hint in capitals lists all three open ones. With both boxes
    // filled the name is ignored, so "GARCIA" and "123" find the order of O'BRIEN. The apostrophe
    // in "o'brien" has to reach the query as part of the name.
    const struct {
        const char* nombre;
        const char* numero;
        QStringList numeros;
    } casos[] = {
        {"garcia", "Buscar por Numero...", {"000100000050A", "000100000010A"}},
        {"GARCIA", "123", {"000100000123A"}},
        {"o'brien", "", {"000100000123A"}},
        {"BUSCAR POR NOMBRE...", "", {"000100000123A", "000100000050A", "000100000010A"}},
        {"nadie", "", {}},
    };
    for (const auto& c : casos) {
        QStringList vistos;
        consulta(QStringLiteral("OT"), [&](FrmConsComprobantes& d) {
            d.TxtNombre->setText(QString::fromUtf8(c.nombre));
            d.TxtNumero->setText(QString::fromUtf8(c.numero));
            Usuario::pulsa(d, "CmdBuscar");
            for (int i = 1; i <= d.ListView1->ListItems().Count(); ++i)
                vistos << d.ListView1->ListItems().Item(i).SubItems(1);
            Usuario::pulsa(d, "CmdCancelar");
        });
        EXPECT_EQ(vistos, c.numeros) << c.nombre << " / " << c.numero;
    }
    // No search brought up a message box, neither the one with an apostrophe nor the one that
    // finds nothing.
    EXPECT_TRUE(dialogos_->boxes().empty());
}

TEST_F(ConsultaComprobantes, EachTypeItsHeadersCellsAndPictures) {
    // An empty `titulos` means that the headers of that type are not compared. `filas` and
    // `imagenes` run in parallel, in the order shown: for the pending orders, 999900000002A has no
    // preparation date and gets "Generico", while 999900000001A has one and gets "Aprobado".
    const struct {
        const char* tc;
        const char* filtro;
        QStringList titulos;
        QStringList filas;
        QStringList imagenes;
    } casos[] = {
        // Quotes outside their pending mode list every quote; an annulled one
        // shows its picture.
        {"PR",
         "",
         {"FECHA", "COMPROBANTE", "NOMBRE", "ID", "Referencia", "IMPORTE"},
         {"11/03/24|000100000032X|LOPEZ|||600", "10/03/24|000100000031X|GARCIA JUAN||Cambio de filtros|500"},
         {"PR", "Anulado"}},
        // A delivery note has no complement; its remarks come before the amount.
        {"RM", "", {}, {"12/03/24|000100000077R||LOPEZ|Entregar tarde|70"}, {"Generico"}},
        // Annulled and approved: annulled wins.
        {"FC/ANTICIPOS", "", {}, {"13/03/24|000100000088A|2|LOPEZ|Contado|80"}, {"Anulado"}},
        // A pending order already prepared counts as approved.
        {"NP/PENDIENTES",
         "",
         {},
         {"14/03/24|999900000002A|0|SUAREZ||95", "14/03/24|999900000001A|0|SUAREZ|Urgente|90"},
         {"Generico", "Aprobado"}},
        {"OC",
         "",
         {"FECHA", "PROVEEDOR", "COMPROBANTE", "IMPORTE", "COMENTARIOS", "Inf. Recepción"},
         {"02/03/24|P002 |000100000150A|2000||",
          "01/03/24|P001 Proveedor Uno|000100000123A|1000|Urgente|000100000900R"},
         {"OCG", "OC"}},
        {"FCC",
         "",
         {"FECHA", "COMPROBANTE", "PROVEEDOR", "NOMBRE", "CONCEPTO", "IMPORTE"},
         {"04/03/24|000100000005A|P001|Proveedor Uno|400|"},
         {"Anulado"}},
        {"NCPE",
         "",
         {"FECHA", "COMPROBANTE", "PROVEEDOR", "NOMBRE", "CONCEPTO", "IMPORTE"},
         {"06/03/24|000100000007A|P001|Proveedor Uno S.A.|Bonificación|55"},
         {"Generico"}},
        // With the caller's condition the work orders show their creation time.
        {"OT", "CUENTA = 'C1'", {}, {"01/03/2024 10:20:30|000100000010A|0|GARCIA JUAN|100|"}, {"Aprobado"}},
    };
    for (const auto& c : casos) {
        QStringList titulos, vistas, imagenes;
        consulta(
            QString::fromLatin1(c.tc),
            [&](FrmConsComprobantes& d) {
                // Everything is read before "CmdCancelar", since the list is empty once the window
                // has unloaded.
                titulos = cabeceras(d);
                vistas = filas(d);
                for (int i = 1; i <= d.ListView1->ListItems().Count(); ++i) imagenes << imagen(d, i);
                Usuario::pulsa(d, "CmdCancelar");
            },
            nullptr, nullptr, QString::fromLatin1(c.filtro));
        if (!c.titulos.isEmpty()) {
            EXPECT_EQ(titulos, c.titulos) << c.tc;
        }
        EXPECT_EQ(vistas, c.filas) << c.tc;
        EXPECT_EQ(imagenes, c.imagenes) << c.tc;
    }
}

TEST_F(ConsultaComprobantes, PicturesByTagAndTheGenericOne) {
    consulta(QStringLiteral("OT"), [](FrmConsComprobantes& d) {
        const char* tags[] = {"PR", "Anulado", "Aprobado", "FC", "NC", "ND", "OT", "Generico", "T3", "OC", "OCG"};
        // Indexes count from 1, so the tag at position i of the array is picture i + 1. The order
        // of the image list is part of what is checked.
        for (int i = 0; i < 11; ++i) EXPECT_EQ(d.ObtieneIndiceImagen(QString::fromLatin1(tags[i])), i + 1) << tags[i];
        // Outer blanks and letter case do not matter when a tag is looked up.
        EXPECT_EQ(d.ObtieneIndiceImagen(QStringLiteral(" ocg ")), 11);
        // "RM" has no picture of its own and falls back to 8, the position of "Generico". The
        // delivery note gets its picture the same way.
        EXPECT_EQ(d.ObtieneIndiceImagen(QStringLiteral("RM")), 8);
        Usuario::pulsa(d, "CmdCancelar");
    });
}

// A search lists the same list the window was opened on.
TEST_F(ConsultaComprobantes, ASearchKeepsThePendingList) {
    // A finished order under the same name: a search for "suarez" that forgot the pending
    // condition would list three rows instead of two.
    exec(
        QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, Nombre, FINALIZADA) VALUES "
                       "('NP  ', '999900000003A', '2024-03-14', 'SUAREZ', 1)"));
    consulta(QStringLiteral("NP/PENDIENTES"), [](FrmConsComprobantes& d) {
        // The part after the slash is already gone from TC here, so TC alone cannot tell a later
        // search that it has to stay on the pending list.
        EXPECT_EQ(d.TC, QStringLiteral("NP"));
        d.TxtNombre->setText(QStringLiteral("suarez"));
        Usuario::pulsa(d, "CmdBuscar");
        EXPECT_EQ(d.TC, QStringLiteral("NP"));
        ASSERT_EQ(d.ListView1->ListItems().Count(), 2);
        // Row 2 is 999900000001A. Its preparation date still makes it count as approved after the
        // search.
        EXPECT_EQ(imagen(d, 2), QStringLiteral("Aprobado"));
        Usuario::pulsa(d, "CmdCancelar");
    });
}

// ---- Sorting ---------------------------------------------------------------------

TEST_F(ConsultaComprobantes, EveryHeaderClickFlipsTheOrder) {
    consulta(QStringLiteral("OT"), [](FrmConsComprobantes& d) {
        // Reads the names in the order shown. Cells and header positions both count from 0, so 3
        // is NOMBRE and 1 is COMPROBANTE.
        auto nombres = [&d] {
            QStringList out;
            for (int i = 1; i <= d.ListView1->ListItems().Count(); ++i)
                out << d.ListView1->ListItems().Item(i).SubItems(3);
            return out;
        };
        Clics::EnEncabezado(*d.ListView1, 3);  // descending first
        EXPECT_EQ(nombres(), QStringList({"O'BRIEN", "GARCIA JUAN", "GARCIA ANA"}));
        Clics::EnEncabezado(*d.ListView1, 3);
        EXPECT_EQ(nombres(), QStringList({"GARCIA ANA", "GARCIA JUAN", "O'BRIEN"}));
        // Another column sorts in the opposite order of the last sort.
        Clics::EnEncabezado(*d.ListView1, 1);
        // The second click left the order ascending, so this one sorts descending and brings the
        // highest number to the top.
        EXPECT_EQ(d.ListView1->ListItems().Item(1).SubItems(1), QStringLiteral("000100000123A"));
        // The order holds for the rows of a later search.
        d.TxtNombre->setText(QStringLiteral("GARCIA"));
        Usuario::pulsa(d, "CmdBuscar");
        // Still descending by number: 000100000050A of GARCIA ANA comes before 000100000010A of
        // GARCIA JUAN.
        EXPECT_EQ(nombres(), QStringList({"GARCIA ANA", "GARCIA JUAN"}));
        Usuario::pulsa(d, "CmdCancelar");
    });
}

// ---- Choosing ----------------------------------------------------------------------

TEST_F(ConsultaComprobantes, AcceptingReturnsNumberAndComplementByType) {
    // `fila` is the row to choose, counted from 1 in the listing's own order. The complement comes
    // back for work orders and quotes, even though the quotes' ID cell is blank. The delivery note
    // returns none, although its stored complement is 3, and the two supplier types return the
    // supplier's code in its place.
    const struct {
        const char* tc;
        const char* filtro;
        int fila;
        const char* numero;
        const char* complemento;
        const char* proveedor;
    } casos[] = {
        {"OT", "", 1, "000100000123A", "1", ""},     {"OT/PENDIENTES", "CUENTA <> ''", 2, "000100000050A", "0", ""},
        {"PR", "", 2, "000100000031X", "0", ""},     {"RM", "", 1, "000100000077R", "", ""},
        {"FCC", "", 1, "000100000005A", "", "P001"}, {"NCPE", "", 1, "000100000007A", "", "P001"},
    };
    for (const auto& c : casos) {
        QString complemento, proveedor;
        const QString numero = consulta(
            QString::fromLatin1(c.tc),
            [&](FrmConsComprobantes& d) {
                elige(d, c.fila);
                Usuario::pulsa(d, "CmdAceptar");
                // By the time the button press returns, the window has unloaded and its list is
                // empty. The number and complement checked below must therefore have been taken
                // from the row before the list was cleared.
                EXPECT_TRUE(d.Descargado());
                EXPECT_EQ(d.ListView1->ListItems().Count(), 0);
            },
            &complemento, &proveedor, QString::fromLatin1(c.filtro));
        EXPECT_EQ(numero, QString::fromLatin1(c.numero)) << c.tc;
        EXPECT_EQ(complemento, QString::fromLatin1(c.complemento)) << c.tc;
        EXPECT_EQ(proveedor, QString::fromLatin1(c.proveedor)) << c.tc;
    }
}

TEST_F(ConsultaComprobantes, DoubleClickAndEnterAcceptEnterInTheBoxesMovesOn) {
    QString numero = consulta(QStringLiteral("OT"), [](FrmConsComprobantes& d) {
        // The double click alone accepts: no button is pressed, and the window returns the number
        // of row 3.
        Clics::DobleEnItem(*d.ListView1, d.ListView1->ListItems().Item(3).item());
    });
    EXPECT_EQ(numero, QStringLiteral("000100000010A"));
    numero = consulta(QStringLiteral("OT"), [](FrmConsComprobantes& d) {
        Usuario::alFrente(d);
        Clics::EnItem(*d.ListView1, d.ListView1->ListItems().Item(2).item());
        // The click before left the focus in the list, where Enter accepts the chosen row. In the
        // search boxes, as the next part shows, the same key moves the focus on instead.
        Usuario::tecla(d, Qt::Key_Return);
    });
    EXPECT_EQ(numero, QStringLiteral("000100000050A"));
    numero = consulta(QStringLiteral("OT"), [](FrmConsComprobantes& d) {
        d.TxtNombre->setText(QStringLiteral("GARCIA"));
        Usuario::entraEn(d, *d.TxtNombre);
        Usuario::tecla(d, Qt::Key_Return);
        // The Enter is taken: it moves on and types nothing.
        EXPECT_EQ(QApplication::focusWidget(), d.TxtNumero);
        EXPECT_EQ(d.TxtNombre->text(), QStringLiteral("GARCIA"));
        // Neither Enter searches by itself.
        EXPECT_EQ(d.ListView1->ListItems().Count(), 3);
        Usuario::tecla(d, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.CmdBuscar);
        // The name box holds "GARCIA", which would match two orders, so three rows show that no
        // search has run.
        EXPECT_EQ(d.ListView1->ListItems().Count(), 3);
        // Back into the name box: what it selects is its text without the
        // blanks at its end.
        d.TxtNombre->setText(QStringLiteral("  GARCIA "));
        // From the "Buscar" button the first Shift+Tab leads to the number box and the second to
        // the name box. The focused widget is asked for again on each line because the first key
        // moves it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), d.TxtNombre);
        EXPECT_EQ(d.TxtNombre->selectionStart(), 0);
        // The selection starts at 0 and is six characters long, as many as "GARCIA" has without
        // its blanks. With two blanks in front it therefore ends after "GARC".
        EXPECT_EQ(d.TxtNombre->selectedText(), QStringLiteral("  GARC"));
        Usuario::pulsa(d, "CmdCancelar");
    });
    EXPECT_EQ(numero, QString());
}

// The search boxes select their hint however they get the focus (a click,
// Tab or Shift+Tab, Enter from the name box): what is typed replaces it and
// "Buscar" finds it. A click into a box that has the focus already places
// the cursor where it lands.
TEST_F(ConsultaComprobantes, TypingIntoASearchBoxReplacesItsHintHoweverTheFocusCame) {
    const auto tab = [](FrmConsComprobantes& d) {
        // Puts the focus in the list first, so that the three Tabs start from a known place.
        Clics::EnItem(*d.ListView1, d.ListView1->ListItems().Item(1).item());
        // The list, "Aceptar", "Cancelar", then the name box.
        for (int i = 0; i < 3; ++i) Usuario::tecla(d, Qt::Key_Tab);
    };
    // Enters the name box backwards, from the number box that follows it.
    const auto atras = [](FrmConsComprobantes& d) {
        Usuario::entraEn(d, *d.TxtNumero);
        Usuario::tecla(d, Qt::Key_Backtab);
    };
    const auto enter = [](FrmConsComprobantes& d) {
        Usuario::entraEn(d, *d.TxtNombre);
        Usuario::tecla(d, Qt::Key_Return);
    };
    const QStringList garcia{"000100000050A", "000100000010A"};
    // `llega` brings the focus to the box under test in one particular way, and `como` names that
    // way in failure messages. Each way to reach the name box has to lead to the same two GARCIA
    // orders.
    const struct {
        const char* como;
        bool nombre;  // the name box, else the number box
        std::function<void(FrmConsComprobantes&)> llega;
        const char* tecleado;
        QStringList numeros;
    } casos[] = {
        {"a click", true, [](FrmConsComprobantes& d) { Usuario::entraEn(d, *d.TxtNombre); }, "garcia", garcia},
        {"Tab", true, tab, "garcia", garcia},
        {"Shift+Tab", true, atras, "garcia", garcia},
        {"a click", false, [](FrmConsComprobantes& d) { Usuario::entraEn(d, *d.TxtNumero); }, "123", {"000100000123A"}},
        {"Enter", false, enter, "123", {"000100000123A"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nombre ? "name box, " : "number box, ") + c.como);
        QString texto;
        QStringList vistos;
        // Starts as true so that the check after the look-up fails if the callback stops before it
        // reaches the second click.
        bool seleccionTrasClic = true;
        consulta(QStringLiteral("OT"), [&](FrmConsComprobantes& d) {
            Ui::TextBox* caja = c.nombre ? d.TxtNombre : d.TxtNumero;
            c.llega(d);
            ASSERT_EQ(QApplication::focusWidget(), caja);
            // Sent as real key strokes, because setText would replace the hint whether or not it
            // was selected. Without the selection the keys would be added to the hint and `texto`
            // would differ from what was typed.
            QTest::keyClicks(caja, QString::fromLatin1(c.tecleado));
            texto = caja->text();
            // The box has the focus already, so this click just places the cursor and must leave
            // nothing selected.
            Usuario::entraEn(d, *caja);
            seleccionTrasClic = caja->hasSelectedText();
            Usuario::pulsa(d, "CmdBuscar");
            for (int i = 1; i <= d.ListView1->ListItems().Count(); ++i)
                vistos << d.ListView1->ListItems().Item(i).SubItems(1);
            Usuario::pulsa(d, "CmdCancelar");
        });
        EXPECT_EQ(texto, QString::fromLatin1(c.tecleado));
        EXPECT_FALSE(seleccionTrasClic);
        EXPECT_EQ(vistos, c.numeros);
    }
    EXPECT_TRUE(dialogos_->boxes().empty());
}

TEST_F(ConsultaComprobantes, PurchaseOrdersReturnTheTickedNumbers) {
    // Ticked numbers come back joined by commas in list order: 000100000150A is row 1 and
    // 000100000123A row 2. With nothing ticked the chosen row's number is returned. Ticks without
    // a chosen row return nothing, so a chosen row is needed for any answer.
    const struct {
        const char* nombre;
        std::vector<int> marcadas;
        int elegida;  // 0: none
        const char* numero;
    } casos[] = {
        {"dos marcadas", {1, 2}, 1, "000100000150A,000100000123A"},
        {"ninguna marcada", {}, 2, "000100000123A"},
        {"marcadas sin elegida", {1}, 0, ""},
    };
    for (const auto& c : casos) {
        QString complemento;
        const QString numero = consulta(
            QStringLiteral("OC"),
            [&](FrmConsComprobantes& d) {
                EXPECT_TRUE(d.ListView1->Checkboxes());
                for (int f : c.marcadas) d.ListView1->ListItems().Item(f).setChecked(true);
                if (c.elegida) elige(d, c.elegida);
                Usuario::pulsa(d, "CmdAceptar");
            },
            &complemento);
        EXPECT_EQ(numero, QString::fromLatin1(c.numero)) << c.nombre;
        // The complement is a single value even when two orders are ticked: "0" when a row was
        // chosen and empty when none was.
        EXPECT_EQ(complemento, QString::fromLatin1(c.elegida ? "0" : "")) << c.nombre;
    }
}

TEST_F(ConsultaComprobantes, CancelCloseBoxAndAnEmptyListChooseNothing) {
    // Start with a text so that the checks below show them being emptied, and not merely left as
    // they were.
    QString complemento = QStringLiteral("x"), proveedor = QStringLiteral("y");
    EXPECT_EQ(consulta(
                  QStringLiteral("OT"),
                  [](FrmConsComprobantes& d) {
                      // A row is chosen before cancelling, so the empty answer shows that the
                      // choice is discarded. The close box below is tested in the same way.
                      elige(d, 1);
                      Usuario::pulsa(d, "CmdCancelar");
                  },
                  &complemento, &proveedor),
              QString());
    EXPECT_EQ(complemento, QString());
    EXPECT_EQ(proveedor, QString());
    EXPECT_EQ(consulta(QStringLiteral("OT"),
                       [](FrmConsComprobantes& d) {
                           elige(d, 1);
                           d.close();
                           EXPECT_TRUE(d.Descargado());
                       }),
              QString());
    // Esc does not close the window.
    EXPECT_EQ(consulta(QStringLiteral("OT"),
                       [](FrmConsComprobantes& d) {
                           // Sent straight to the window and not to the focused widget, so that it
                           // is the window's own handling of Esc that is tested. sendEvent returns
                           // after the event has been handled, which lets the next line check the
                           // result at once.
                           QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                           QCoreApplication::sendEvent(&d, &esc);
                           EXPECT_FALSE(d.Descargado());
                           Usuario::pulsa(d, "CmdCancelar");
                       }),
              QString());
    // No voucher of SetUp has the type "ZZ", so the list is empty and "CmdAceptar" is pressed with
    // no row to take. It must close the window like a cancel, with all three results empty.
    EXPECT_EQ(consulta(
                  QStringLiteral("ZZ"),
                  [](FrmConsComprobantes& d) {
                      EXPECT_EQ(d.ListView1->ListItems().Count(), 0);
                      Usuario::pulsa(d, "CmdAceptar");
                  },
                  &complemento, &proveedor),
              QString());
    EXPECT_EQ(complemento, QString());
    EXPECT_EQ(proveedor, QString());
}

// A Cancelar pressed while rows still arrive ends the listing without harm,
// and so does a Buscar that starts a new listing meanwhile.
TEST_F(ConsultaComprobantes, ClosingOrSearchingWhileRowsArrive) {
    QString sql = QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, Nombre) VALUES ");
    // Adds 200 open work orders in one statement, with a comma before each group of values but the
    // first. The counter is padded to eight digits, so i = 123 gives number 000300000123A, which
    // the second half searches for.
    for (int i = 0; i < 200; ++i)
        sql += QStringLiteral("%1('OT  ', '0003%2A', '2024-01-01', 'CLIENTE %2')")
                   .arg(i ? QStringLiteral(",") : QString())
                   .arg(i, 8, 10, QLatin1Char('0'));
    exec(sql);

    // Acts once some rows are in, from inside the listing's own event runs.
    auto cuandoHayFilas = [](FrmConsComprobantes& w, std::function<void()> accion) {
        // An interval of 0 makes the timer fire whenever events are processed, which the listing
        // does between rows. The action thus runs in the middle of the listing. The timer is a
        // child of the window and is deleted with it.
        auto* reloj = new QTimer(&w);
        reloj->setInterval(0);
        QObject::connect(reloj, &QTimer::timeout, &w, [&w, reloj, accion] {
            if (w.ListView1->ListItems().Count() < 5) return;
            // Stopped before the action, because the action may process events itself and the
            // timer would then start it a second time from within.
            reloj->stop();
            accion();
        });
        reloj->start();
    };

    // Built here instead of through `consulta`, so that show() returns at once and the timer is
    // already running when the listing begins.
    FrmConsComprobantes d;
    d.TC = QStringLiteral("OT");
    int vistas = 0;
    cuandoHayFilas(d, [&d, &vistas] {
        vistas = d.ListView1->ListItems().Count();
        Usuario::pulsa(d, "CmdCancelar");
    });
    d.show();
    // The whole listing runs inside this call, including the timer's press of "CmdCancelar".
    QApplication::processEvents();
    EXPECT_TRUE(d.Descargado());
    EXPECT_GE(vistas, 5);
    // A complete listing would have 203 rows, the 200 added here and the three open orders of
    // SetUp. Fewer means that the cancel came while rows were still arriving.
    EXPECT_LT(vistas, 203);
    // The interrupted listing must not add rows after the window has unloaded and cleared its
    // list.
    EXPECT_EQ(d.ListView1->ListItems().Count(), 0);

    FrmConsComprobantes e;
    e.TC = QStringLiteral("OT");
    cuandoHayFilas(e, [&e] {
        // Matches 000300000123A and 000100000123A; 000200000123B has the same digits but is
        // finished.
        e.TxtNumero->setText(QStringLiteral("00000123"));
        Usuario::pulsa(e, "CmdBuscar");
    });
    e.show();
    QApplication::processEvents();
    // Exactly the two matches: no row of the interrupted listing stays behind or arrives later.
    // The higher number, of branch 0003, comes first as in any work order listing.
    ASSERT_EQ(e.ListView1->ListItems().Count(), 2);
    EXPECT_EQ(e.ListView1->ListItems().Item(1).SubItems(1), QStringLiteral("000300000123A"));
    // This window was neither accepted nor cancelled, so it is still on screen at this point.
    e.hide();
}

}  // namespace
