/*
 * Turns a sheet into printable pages and shows them in a modal preview. Column widths and row
 * heights are first worked out in millimetres, then tramos cuts both lists into runs that fit
 * between the margins, and each pairing of a column run with a row run becomes one page. A page's
 * strokes are appended in painting order: fills and texts cell by cell, then the borders.
 * VistaPreliminar passes the active sheet of the active book through ComponeImpresion.
 */
#include "platform/hoja/vista_previa_hoja.h"

#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "platform/db/value_text.h"
#include "platform/hoja/hoja_calculo.h"
#include "platform/report/report_preview.h"
#include "platform/ui/dialogs.h"

namespace Hoja {

namespace {

constexpr double kMargenLateral = 17.8;   // mm, left and right
constexpr double kMargenVertical = 19.1;  // mm, top and bottom
// Row height scales with the letter: 11 points give 15 points of height (about 5.3 mm), 22 points
// give 30 (about 10.6 mm).
constexpr double kAltoFila = 15.0;        // points, for the 11-point letter
constexpr double kMmPorPunto = 25.4 / 72.0;
constexpr double kMmPorPixel = 25.4 / 96.0;
constexpr double kSangria = 0.6;  // mm between a cell's edge and its text

// A column's printed width: as the sheet shows it, seven pixels a character
// and five of margin.
double anchoMm(double caracteres) { return caracteres <= 0 ? 0 : (caracteres * 7.0 + 5.0) * kMmPorPixel; }

// Runs of consecutive items (1..n) whose sizes fit in `util`; an item
// wider than the room gets a run of its own; items of size 0 are skipped.
std::vector<std::pair<int, int>> tramos(const std::vector<double>& medidas, double util) {
    // With sizes 60, 70 and 80 in a room of 174.4, the first two add up to 130, the third would
    // make 210, so the runs are (1,2) and (3,3). Skipped items can still lie inside a run's
    // bounds, so a caller walking a run has to pass over them itself.
    std::vector<std::pair<int, int>> out;
    int desde = 0;
    double suma = 0;
    for (int i = 1; i < int(medidas.size()); ++i) {
        if (medidas[size_t(i)] <= 0) continue;
        // The check on desde lets the first item of a run in whatever its size; without it an
        // oversized item would close a run that never began.
        if (desde > 0 && suma + medidas[size_t(i)] > util) {
            out.emplace_back(desde, i - 1);
            desde = 0;
            suma = 0;
        }
        if (desde == 0) desde = i;
        suma += medidas[size_t(i)];
    }
    if (desde > 0) out.emplace_back(desde, int(medidas.size()) - 1);
    // The run (1, 0) holds nothing, but it still counts as one run, so an empty sheet gives one
    // blank page instead of a document without pages.
    if (out.empty()) out.emplace_back(1, 0);
    return out;
}

}  // namespace

Reportes::Documento ComponeImpresion(const HojaCalculo& hoja, const QString& titulo) {
    Reportes::Documento doc;
    doc.titulo = titulo;
    // The swap must come before the runs are cut, since they are measured against the page's final
    // width and height.
    if (hoja.OrientacionPagina() == Apaisada) std::swap(doc.ancho, doc.alto);
    const int ultimaFila = hoja.UltimaFila();
    const int ultimaColumna = hoja.UltimaColumna();

    // Element 0 stays unused, so that an index is the sheet's own row or column number; tramos
    // counts from 1 for the same reason.
    std::vector<double> anchos(size_t(ultimaColumna) + 1, 0.0);
    for (int c = 1; c <= ultimaColumna; ++c) anchos[size_t(c)] = anchoMm(hoja.AnchoColumna(c));
    // A row grows with the largest letter in it.
    std::vector<double> altos(size_t(ultimaFila) + 1, 0.0);
    for (int f = 1; f <= ultimaFila; ++f) altos[size_t(f)] = kAltoFila * hoja.TamanoLetraHoja() / 11.0 * kMmPorPunto;
    // The sheet's own letter size is the minimum height here: a cell can raise its row but not
    // lower it. The row number indexes the list unchecked, so no stored cell may lie below
    // UltimaFila.
    for (const auto& [numero, columna] : hoja.Columnas())
        for (const auto& [fila, c] : columna.celdas)
            if (c.tamanoLetra > 0)
                altos[size_t(fila)] = std::max(altos[size_t(fila)], kAltoFila * c.tamanoLetra / 11.0 * kMmPorPunto);

    // On paper 210 mm wide the two side margins leave 174.4 mm for columns.
    const auto columnas = tramos(anchos, doc.ancho - 2 * kMargenLateral);
    const auto filas = tramos(altos, doc.alto - 2 * kMargenVertical);
    for (const auto& [c1, c2] : columnas) {
        for (const auto& [f1, f2] : filas) {
            Reportes::PaginaCompuesta pagina;
            std::vector<Reportes::Trazo> bordes;
            double y = kMargenVertical;
            for (int f = f1; f <= f2; ++f) {
                double x = kMargenLateral;
                for (int c = c1; c <= c2; ++c) {
                    const double ancho = anchos[size_t(c)];
                    if (ancho <= 0) continue;
                    const QRectF caja(x, y, ancho, altos[size_t(f)]);
                    // The position moves on before the test for a missing cell, so an empty cell
                    // still takes up its width and the cells after it stay in line.
                    x += ancho;
                    const Celda* celda = hoja.celda(f, c);
                    if (!celda) continue;
                    if (celda->relleno > 0) {
                        Reportes::Trazo fondo;
                        fondo.tipo = Reportes::Trazo::Recuadro;
                        fondo.rect = caja;
                        fondo.grosor = 0;
                        fondo.relleno = ColorPaleta(celda->relleno);
                        pagina.trazos.push_back(fondo);
                    }
                    const QString texto = hoja.Texto(f, c);
                    // A cell without text may still have a fill or a border, so only the text
                    // stroke is skipped.
                    if (!texto.isEmpty()) {
                        Reportes::Trazo t;
                        t.tipo = Reportes::Trazo::Texto;
                        t.rect = caja.adjusted(kSangria, 0, -kSangria, 0);
                        t.texto = texto;
                        t.fuente.tamano = celda->tamanoLetra > 0 ? celda->tamanoLetra : hoja.TamanoLetraHoja();
                        t.fuente.negrita = celda->negrita;
                        t.color = celda->colorLetra;
                        const QVariant& v = celda->valor;
                        const bool aLaDerecha = Db::isNumberValue(v) || v.typeId() == QMetaType::QDate ||
                                                v.typeId() == QMetaType::QDateTime;
                        // A number too wide for its column shows as "#" marks,
                        // never as a cut number.
                        const double lugar = t.rect.width();
                        // With room for 17 mm and a mark 2 mm wide, 8 marks are drawn; qMax keeps
                        // at least one in a column narrower than a single mark. Other texts are
                        // left whole.
                        if (aLaDerecha && Reportes::AnchoTexto(t.texto, t.fuente) > lugar) {
                            const double marca = Reportes::AnchoTexto(QStringLiteral("#"), t.fuente);
                            t.texto = QString(qMax(1, int(lugar / marca)), u'#');
                        }
                        // Alignment follows the type of the stored value, not the text shown, so
                        // digits typed as text stay on the left. Booleans are tested first and are
                        // centred.
                        t.alineacion = v.typeId() == QMetaType::Bool ? Qt::AlignHCenter
                                       : aLaDerecha                  ? Qt::AlignRight
                                                                     : Qt::AlignLeft;
                        pagina.trazos.push_back(t);
                    }
                    if (celda->bordes) {
                        Reportes::Trazo borde;
                        borde.tipo = Reportes::Trazo::Recuadro;
                        borde.rect = caja;
                        borde.grosor = 0.2;
                        bordes.push_back(borde);
                    }
                }
                y += altos[size_t(f)];
            }
            // Borders over the fills of the neighbouring cells.
            for (const auto& b : bordes) pagina.trazos.push_back(b);
            doc.paginas.push_back(pagina);
        }
    }
    return doc;
}

void Aplicacion::VistaPreliminar() {
    Libro& libro = LibroActivo();
    // The unique_ptr deletes the window when this method returns. If the window also deleted
    // itself on closing, it would be freed twice, hence the attribute is turned off before it is
    // shown.
    auto ventana =
        std::make_unique<Reportes::VistaPrevia>(ComponeImpresion(libro.HojaActiva(), libro.Nombre()), QString(), true);
    // The window is the caller's until it closes.
    ventana->setAttribute(Qt::WA_DeleteOnClose, false);
    ventana->setObjectName(QStringLiteral("VistaPreviaHoja"));
    Ui::ShowModal(*ventana);
}

}  // namespace Hoja
