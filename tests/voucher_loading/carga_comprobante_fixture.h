/*
 * Base for tests that store a voucher in the database and load it into grids. SetUp connects
 * through BaseConectada, replaces the process-wide settings and adds the voucher types; TearDown
 * undoes the settings and disconnects last. A test inserts rows with cabecera, linea and articulo,
 * lays out the grids with diseña, sets the members it wants to vary and calls carga. It then reads
 * the grids, for instance through celda, and the returned values.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFont>
#include <QMap>
#include <QStringList>
#include <QWidget>

#include "common/conversiones.h"
#include "common/globals.h"
#include "common/programas_suite.h"
#include "common/regional.h"
#include "platform/db/conexion_bd.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "support/base_conectada.h"
#include "voucher_loading/carga_comprobante.h"
#include "voucher_class/cls_cmn_cptes.h"

// A company with stored vouchers to load into a voucher window's grids, laid
// out as the window lays them out, with a comma as the decimal separator,
// two configured decimals and the process-wide flags the loader reads at
// their defaults.
class CargaComprobanteTest : public BaseConectada {
protected:
    void SetUp() override {
        BaseConectada::SetUp();
        // Saved before being replaced: these are global functions, and without restoring them
        // later tests in the process would keep the fixed values.
        decimales_ = ModGlobal::LeeCantidadDecimales;
        separador_ = ModGlobal::LeeSeparadorHora;
        ModGlobal::LeeCantidadDecimales = [] { return QStringLiteral("2"); };
        ModGlobal::LeeSeparadorHora = [] { return QStringLiteral(" "); };
        gMaderera = false;
        gMadTiras.clear();
        gUnidadKG = QStringLiteral("KG");
        gLoteAutomaticoIng = false;
        gLoteAutomaticoIngOP = false;
        // Needs the connection opened by the base class. All types belong to sales except FCC,
        // which is the purchase one.
        exec(
            QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES ('NP', 1, 'VENTAS'), "
                           "('FC', 1, 'VENTAS'), ('RM', 1, 'VENTAS'), ('PR', 1, 'VENTAS'), ('OT', 1, 'VENTAS'), "
                           "('FCC', 1, 'COMPRAS')"));
        ventana_.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        e1_.setObjectName(QStringLiteral("TxtEdit"));
        e2_.setObjectName(QStringLiteral("txtEdit2"));
        e3_.setObjectName(QStringLiteral("TxtEdit3"));
    }
    void TearDown() override {
        ModGlobal::LeeCantidadDecimales = decimales_;
        ModGlobal::LeeSeparadorHora = separador_;
        // SetUp does not touch this one; it is cleared here in case a test has set it.
        ModGlobal::setProgramaEnCurso(QString());
        gMaderera = false;
        gMadTiras.clear();
        gUnidadKG.clear();
        gLoteAutomaticoIng = false;
        gLoteAutomaticoIngOP = false;
        // Last, in the reverse order of SetUp.
        BaseConectada::TearDown();
    }

    // The grids as a window lays them out for the voucher type.
    void diseña(const QString& tc) {
        // A separate object from the one carga uses, so the layout reaches the load only through
        // the grids.
        ClsCmnCptes cptes;
        cptes.InicializaGrids(&tareas, &articulos, &otros, &e1_, &e2_, &e3_, ventana_, tc);
    }

    // A header row (V_MV_CPTE, or C_MV_CPTE with `compras`), extra columns given as SQL literals.
    void cabecera(const QString& tc, const QString& id, const QMap<QString, QString>& extra = {},
                  bool compras = false) {
        // The parameter compras hides the member of the same name. Setting the member affects
        // carga alone; the table is chosen by this argument.
        inserta(compras ? QStringLiteral("C_MV_CPTE") : QStringLiteral("V_MV_CPTE"),
                {{QStringLiteral("TC"), lit(tc)},
                 {QStringLiteral("IDCOMPROBANTE"), lit(id)},
                 {QStringLiteral("IDCOMPLEMENTO"), QStringLiteral("0")}},
                extra);
    }
    // An article line of the voucher.
    void linea(const QString& tc, const QString& id, const QString& articulo, double cantidad,
               const QMap<QString, QString>& extra = {}, bool compras = false) {
        // Quantities are written with a decimal point whatever the regional setting, as SQL needs:
        // 2.5 gives 2.5, not 2,5. QString::number keeps six significant digits, so longer
        // quantities must go in extra.
        inserta(compras ? QStringLiteral("C_MV_CPTEINSUMOS") : QStringLiteral("V_MV_CpteInsumos"),
                {{QStringLiteral("TC"), lit(tc)},
                 {QStringLiteral("IDCOMPROBANTE"), lit(id)},
                 {QStringLiteral("IdArticulo"), lit(articulo)},
                 {QStringLiteral("Descripcion"), lit(QStringLiteral("Artículo ") + articulo.trimmed())},
                 {QStringLiteral("IdUnidad"), lit(QStringLiteral("UN"))},
                 {QStringLiteral("Cantidad"), QString::number(cantidad)}},
                extra);
    }
    void articulo(const QString& codigo, const QMap<QString, QString>& extra = {}) {
        inserta(QStringLiteral("V_MA_ARTICULOS"),
                {{QStringLiteral("IDARTICULO"), lit(codigo)},
                 {QStringLiteral("DESCRIPCION"), lit(QStringLiteral("Maestro ") + codigo)},
                 {QStringLiteral("IDUNIDAD"), lit(QStringLiteral("UN"))}},
                extra);
    }
    void inserta(const QString& tabla, QMap<QString, QString> columnas, const QMap<QString, QString>& extra) {
        // An extra value replaces the default for the same column. Keys are case-sensitive, so
        // "cantidad" would not replace "Cantidad" but name the column twice.
        for (auto it = extra.begin(); it != extra.end(); ++it) columnas[it.key()] = it.value();
        // keys() and values() follow the same key order, which pairs each column with its value.
        // The values go in as raw SQL, so texts must pass through lit first. Filling the three
        // places in one arg call keeps a percent sign inside a value from being taken as a
        // placeholder.
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(tabla, QStringList(columnas.keys()).join(QStringLiteral(", ")),
                      QStringList(columnas.values()).join(QStringLiteral(", "))));
    }
    static QString lit(const QString& texto) { return Db::ConexionBD::FormateaLiteral(texto, QStringLiteral("'")); }

    // Loads a voucher with the common arguments; the others come from the members below.
    void carga(const QString& tc, const QString& id) {
        // Each load uses a new object, so nothing carries over between loads except nppCliente,
        // which is passed in and read back. nppCpte is only an output.
        ClsCmnCptes cptes;
        cptes.NPP_Cliente = nppCliente;
        // The header recordset is requested only when devolverCabecera is set; otherwise the
        // loader receives null and cabeceraDevuelta keeps its earlier value.
        cptes.AsignarDatosComprobante(tc, id, QStringLiteral("0"), tareas, articulos, otros, true,
                                      devolverCabecera ? &cabeceraDevuelta : nullptr, compras, proveedor, idReparto,
                                      convertir, whrTareas, destino, letra);
        nppCliente = cptes.NPP_Cliente;
        nppCpte = cptes.NPP_IDCpte;
    }

    QString celda(int fila, int col) const { return articulos.TextMatrix(fila, col); }

    // Public within the fixture for tests to read after carga; the members after them are its
    // optional arguments, with defaults for a plain sales load.
    Ui::FlexGrid tareas, articulos, otros;
    bool compras = false;
    QString proveedor;
    qint16 idReparto = 0;
    bool convertir = false;
    QString whrTareas;
    QString destino;
    QString letra;
    bool devolverCabecera = false;
    Db::RecordsetPtr cabeceraDevuelta;
    QString nppCliente, nppCpte;
    // A member rather than a local of SetUp, so the decimal comma is in force from construction
    // until the fixture is destroyed.
    Regional::Fijacion region_{Regional::Ajustes::ComaDecimal()};

private:
    // Never shown; it supplies the font with which the column widths are measured.
    QWidget ventana_;
    Ui::TextBox e1_, e2_, e3_;
    std::function<QString()> decimales_, separador_;
};
