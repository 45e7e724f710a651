// The article list exported to a spreadsheet. The export goes on past any
// step that fails: whatever could be written is shown, and nothing stops the
// user's work.
#include "article_lookup/exportacion.h"

#include <QCoreApplication>
#include <QPointer>
#include <memory>

#include "article_lookup/frm_cons_articulos.h"
#include "common/conversiones.h"
#include "common/dll_display.h"
#include "common/numeros.h"
#include "common/utilidades.h"
#include "platform/error.h"
#include "platform/hoja/hoja_calculo.h"
#include "platform/steps.h"
#include "platform/ui/list_view.h"

namespace ModExportarExcel {

namespace {

const QString kTitulo = QStringLiteral("Exportando a Excel");
const QString kFormatoImporte = QStringLiteral("#,##0.00");
const QString kFormatoFecha = QStringLiteral("dd/mm/yyyy");
// The caption band: blue fill, white bold letters.
constexpr int kAzul = 5;
constexpr long kBlanco = 16777215;
// Twips in one character of column width.
constexpr double kTwipsPorCaracter = 90.0;

// The spreadsheet of the export under way; none between exports.
std::unique_ptr<Hoja::Aplicacion>& aplicacion() {
    static std::unique_ptr<Hoja::Aplicacion> app;
    return app;
}

// The application, which a failed creation leaves unset.
Hoja::Aplicacion& excel() {
    if (!aplicacion()) throw AppError(91, QStringLiteral("No se creó la hoja de cálculo"));
    return *aplicacion();
}

Hoja::HojaCalculo& hojaActiva() { return excel().HojaActiva(); }

// Runs a test; a test that cannot be evaluated counts as holding, so the
// work it guards is still tried.
bool vale(const std::function<bool()>& prueba) {
    try {
        return prueba();
    } catch (const AppError&) {
        return true;
    }
}

// One cell of an item: its text at a sheet row and column. The first
// column's text is always text; in the others an amount above zero shows
// with two decimals and a date as a date.
void escribeCelda(int fila, int columna, bool primera, const QString& texto) {
    const QString recortado = texto.trimmed();
    if (primera) {
        Steps::runSkipping({[&] { hojaActiva().setValor(fila, columna, recortado); }});
        return;
    }
    if (vale([&] { return Utilidades::ValorNumerico(texto) > Moneda(); })) {
        Steps::runSkipping({
            [&] { hojaActiva().setFormatoNumero(fila, columna, kFormatoImporte); },
            [&] { hojaActiva().setValor(fila, columna, recortado); },
        });
        return;
    }
    const QDateTime fecha = ModGlobal::LeeFecha(recortado);
    if (fecha.isValid()) {
        Steps::runSkipping({
            [&] { hojaActiva().setValor(fila, columna, fecha.toString(QStringLiteral("yyyy/MM/dd"))); },
            [&] { hojaActiva().setFormatoColumna(columna, kFormatoFecha); },
            [&] { hojaActiva().AutoAjustaColumnas(); },
        });
        return;
    }
    Steps::runSkipping({[&] { hojaActiva().setValor(fila, columna, recortado); }});
}

}  // namespace

void CreaLibroExcel(qint16& CantidadHojas) {
    if (CantidadHojas == 0) CantidadHojas = 2;
    aplicacion() = Hoja::Aplicacion::Crea();
    aplicacion()->setVisible(false);
    aplicacion()->setHojasPorLibroNuevo(CantidadHojas);
    aplicacion()->AgregaLibro();
}

void EncabezadoExcel(qint16 CantidadColumnas, const QStringList& Titulos, const QVector<qint32>& Anchos) {
    Hoja::HojaCalculo& hoja = hojaActiva();
    const int ultima = CantidadColumnas - 1;
    hoja.setTamanoLetraHoja(11);
    hoja.setBordes(1, 1, 1, ultima);
    for (int c = 1; c <= ultima; ++c) hoja.setRelleno(1, c, kAzul);
    for (int c = 1; c <= ultima; ++c) {
        hoja.setColorLetra(1, c, kBlanco);
        hoja.setNegrita(1, c, true);
    }
    for (int c = 1; c <= ultima; ++c) hoja.setValor(1, c, Titulos.value(c));
    // The last column of the band keeps the default width.
    for (int c = 1; c < ultima; ++c) hoja.setAnchoColumna(c, Anchos.value(c) / kTwipsPorCaracter);
}

void ExportaAExcel(Ui::ListView& Lista, bool VistaPrevia, bool SoloMarcados, qint16 ColumnaFecha1, qint16 ColumnaFecha2,
                   qint16 ColumnaFecha3) {
    // The window keeps working while an export runs; an export asked for
    // meanwhile is not started, so it never writes into the first one's sheet.
    static bool exportando = false;
    if (exportando) return;
    exportando = true;
    struct Fin {
        ~Fin() {
            aplicacion().reset();
            exportando = false;
        }
    } fin;

    // The export lets window events run: the list may be closed meanwhile,
    // and then every later step that reads it is skipped.
    const QPointer<Ui::ListView> vista(&Lista);
    auto lista = [&vista]() -> Ui::ListView& {
        if (!vista) throw AppError(91, QStringLiteral("La lista ya no existe"));
        return *vista;
    };

    // The caption and width of each exported column, at its display position.
    qint16 exportadas = 0;
    QStringList Titulos;
    QVector<qint32> Anchos;
    Steps::runSkipping({
        [&] {
            for (int i = 1; i <= lista().ColumnHeaders().Count(); ++i)
                if (lista().ColumnHeaders().Width(i) > AnchoMinimoExportado) ++exportadas;
        },
        [&] {
            Titulos = QStringList(exportadas + 2, QString());
            Anchos = QVector<qint32>(exportadas + 2, 0);
            for (int i = 1; i <= lista().ColumnHeaders().Count(); ++i) {
                const int ancho = lista().ColumnHeaders().Width(i);
                if (ancho <= AnchoMinimoExportado) continue;
                const int posicion = lista().ColumnHeaders().Position(i);
                if (posicion > exportadas + 1) continue;
                Titulos[posicion] = lista().ColumnHeaders().Text(i);
                Anchos[posicion] = Numeros::AEntero32(ancho);
            }
        },
        [&] {
            qint16 hojas = 0;
            CreaLibroExcel(hojas);
        },
        [&] { EncabezadoExcel(qint16(exportadas + 2), Titulos, Anchos); },
    });
    for (qint16 columna : {ColumnaFecha1, ColumnaFecha2, ColumnaFecha3}) {
        if (columna < 0) continue;
        Steps::runSkipping({
            [&] { hojaActiva().setFormatoColumna(columna, kFormatoFecha); },
            [&] { hojaActiva().AutoAjustaColumnas(); },
        });
    }

    bool cancelado = false;
    Steps::runSkipping({[&] { gDisplay().CartelInicio(kTitulo, false); }});
    // Row 1 holds the captions and row 2 stays empty: items from row 3.
    int fila = 1;
    int items = 0;
    Steps::runSkipping({[&] { items = lista().ListItems().Count(); }});
    for (int i = 1; i <= items; ++i) {
        Ui::ListItem item;
        Steps::runSkipping({[&] { item = lista().ListItems().Item(i); }});
        if (SoloMarcados && vale([&] { return !item.Checked(); })) continue;
        ++fila;
        const int filaHoja = fila + 1;
        QCoreApplication::processEvents();
        int columnas = 0;
        Steps::runSkipping({[&] { columnas = lista().ColumnHeaders().Count(); }});
        for (int c = 1; c <= columnas; ++c) {
            QCoreApplication::processEvents();
            QString texto;
            Steps::runSkipping({
                [&] { texto = c == 1 ? item.Text() : item.SubItems(c - 1); },
                [&] {
                    gDisplay().CartelMostrar(cancelado, QVariant(kTitulo), QVariant(QStringLiteral("Espere Por Favor")),
                                             QVariant(texto.trimmed()));
                },
                [&] {
                    if (!vale([&] { return lista().ColumnHeaders().Width(c) > AnchoMinimoExportado; })) return;
                    escribeCelda(filaHoja, lista().ColumnHeaders().Position(c), c == 1, texto);
                },
            });
        }
    }

    Steps::runSkipping({
        [&] { gDisplay().CartelCerrar(); },
        [&] { excel().setVisible(true); },
        [&] {
            if (VistaPrevia) hojaActiva().setOrientacion(Hoja::Apaisada);
        },
        [&] {
            if (VistaPrevia) excel().VistaPreliminar();
        },
        // The workbook stays with the user, open and unsaved.
        [&] { excel().Libera(); },
    });
}

}  // namespace ModExportarExcel

void FrmConsArticulos::CmdExpExcel_Click() { ModExportarExcel::ExportaAExcel(*ListView1, true, false, -1, -1, -1); }
