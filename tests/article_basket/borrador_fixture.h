#pragma once

#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <ostream>

#include "article_lookup/consulta_fixture.h"
#include "platform/ui/keys.h"
#include "platform/ui/tab_control.h"
#include "support/clics.h"
#include "support/teclado.h"

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A grid's lines (rows with a code) as the listed columns joined by "|".
inline QStringList lineasDe(const Ui::FlexGrid& g, std::initializer_list<int> columnas) {
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, 0).isEmpty()) continue;
        QStringList celdas;
        for (int c : columnas) celdas << g.TextMatrix(r, c);
        out << celdas.join(u'|');
    }
    return out;
}

// The lookup opened on a small article set for the basket: a plain article,
// a serial-numbered tax-exempt one with a bar code, a suspended one, stock in
// depot 1, two sale conditions and the default depot 1.
class BorradorTest : public ConsultaTest {
protected:
    void SetUp() override {
        ConsultaTest::SetUp();
        contenido_ = TestDatabase::Empty;
        base().script(QStringLiteral(
            "INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('   7', 'Acme');"
            "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, Presentacion, IDUNIDAD, UD_STOCK, idTipo, Costo,"
            " CodigoArtProveedor, codigobarra, Impuestos, PuntoPedido, PuntoMaximo, USASERIE, Exento, suspendido)"
            " VALUES"
            " ('                     4711', ' Filtro ', 'x 1', 'UN', NULL, '   7', 50, 'AB-56', NULL, 21, 10, 50.5,"
            "  0, 0, 0),"
            " ('B2', 'Cable', 'Rollo', 'MT', 'RL', NULL, 10, NULL, '            7790001000012', NULL, NULL, NULL,"
            "  1, 1, 0),"
            " ('S4', 'Suspendido', 'u', 'UN', NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, 0, 0, 1);"
            "INSERT INTO STK_SALDOS_UNIDADES (IDARTICULO, IDDEPOSITO, EQUIVALENCIA, STOCK) VALUES"
            " ('                     4711', '   1', 'UN', 40), ('B2', '   1', 'RL', 2.5);"
            "INSERT INTO V_TA_Cpra_Vta (IDCOND_CPRA_VTA, DESCRIPCION, porcrecargo) VALUES"
            " ('   1', 'Contado', 0), ('   2', ' Cuenta corriente ', 10);"
            "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, NOMBRE, TIPOLISTA) VALUES ('   1', 'Compras', 'C');"
            "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('DEPOSITODEFAULT', '1'), ('NOM_PCLASE2', 'Mayorista');"));
    }
    void TearDown() override {
        gLoteAutomaticoIng = false;
        ConsultaTest::TearDown();
    }

    static QString celda(FrmConsArticulos& w, int fila, int columna) {
        return w.MSFlexGrid2->TextMatrix(fila, columna);
    }
    static void cursor(FrmConsArticulos& w, int fila, int columna) {
        w.MSFlexGrid2->setRow(fila);
        w.MSFlexGrid2->setCol(columna);
    }
    // A double click on a cell, the text typed into the editor and a key
    // pressed in it, on the shown window.
    static void tipea(FrmConsArticulos& w, int fila, int columna, const QString& texto,
                      Qt::Key pulsada = Qt::Key_Return) {
        if (!w.isVisible()) muestra(w);
        Ui::FlexGrid& g = *w.MSFlexGrid2;
        if (g.isColumnHidden(columna)) {
            // A column the basket hides is reached by the keys only: the
            // editor opens on the first key typed on the current cell.
            ASSERT_EQ(QPoint(g.Row(), g.Col()), QPoint(fila, columna)) << "hidden cell not reached by the keys";
            ASSERT_FALSE(texto.isEmpty()) << "a hidden cell opens only by typing";
            g.setFocus();
            QTest::keyClicks(&g, texto.left(1));
        } else {
            Clics::DobleEnCelda(g, fila, columna);
        }
        ASSERT_FALSE(w.txtEdit2->isHidden()) << "no editor on " << fila << "," << columna;
        w.txtEdit2->setText(texto);
        tecla(pulsada);
    }
    // The basket's lines (rows with a code) as the listed columns joined by "|".
    static QStringList lineas(FrmConsArticulos& w, std::initializer_list<int> columnas) {
        return lineasDe(*w.MSFlexGrid2, columnas);
    }
    // A click on the shown window's button of that name; a button on a tab
    // the user does not see is reached by clicking its tab first.
    static void pulsa(FrmConsArticulos& w, const char* nombre) {
        QPushButton* boton = w.findChild<QPushButton*>(QString::fromLatin1(nombre));
        ASSERT_NE(boton, nullptr) << nombre;
        if (!w.isVisible()) muestra(w);
        for (int i = 0; i < w.SSTab2->count() && !boton->isVisible(); ++i) {
            if (!w.SSTab2->widget(i)->isAncestorOf(boton)) continue;
            QTabBar* pestanas = w.SSTab2->tabBar();
            QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(i).center());
        }
        ASSERT_TRUE(boton->isVisible()) << nombre;
        QTest::mouseClick(boton, Qt::LeftButton);
    }
    // Inserts an article as the quantity panel does, with that quantity and unit.
    static void inserta(FrmConsArticulos& w, const QString& codigo, const QString& cantidad,
                        const QString& unidad = QStringLiteral("UN")) {
        w.TxtCantidad->setText(cantidad);
        w.TxtUnidad->setText(unidad);
        w.Insertar(codigo);
    }
};
