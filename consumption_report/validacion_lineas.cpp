// The rules of the report's item cells, checked through the cell editor on
// the grid's current row: the article completes the line from the article
// master, the unit must exist, and the quantity is neither negative nor, on
// a work-order line, above what is left to issue.

#include <QSet>
#include <QtMath>
#include <cstring>

#include "common/globals.h"
#include "common/numeros.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "consumption_report/frm_mv_fermiat.h"
#include "lots/clave_lote_serie.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "stock_posting/maestro_grabacion.h"
#include "stock_posting/stock.h"
#include "voucher_class/cls_cmn_cptes.h"
#include "voucher_class/grilla_parte.h"

using namespace GrillaParte;

namespace {

// The widths of the codes the lines look up.
constexpr int kAnchoArticulo = 25;
constexpr int kAnchoUnidad = 4;
constexpr int kAnchoDeposito = 4;

void vacia(Ui::FlexGrid& g, int fila, std::initializer_list<int> columnas) {
    for (int c : columnas) g.setTextMatrix(fila, c, QString());
}

}  // namespace

FrmMvFermiat::ArticuloLinea FrmMvFermiat::articuloDeFila(Db::Recordset& rs, bool enOrden) {
    // The pass's own statement names the fields in this order after the
    // code; they are then taken by place, not looked up by name row by row.
    auto campo = [&](int lugar, const char* nombre) {
        return enOrden ? rs.Fields(lugar) : rs.Fields(QString::fromLatin1(nombre));
    };
    auto texto = [&](int lugar, const char* nombre) {
        return recortado(enOrden ? Utilidades::TextoCampo(rs, lugar)
                                 : Utilidades::ValorCampoTexto(rs.Fields(QString::fromLatin1(nombre))));
    };
    return {texto(1, "Descripcion"), texto(2, "IdUnidad"), texto(3, "PRECIO1"), textoBandera(campo(4, "UsaSerie")),
            textoBandera(campo(5, "UsaLote")), texto(0, "IdArticulo")};
}

// The save's pass checks every line's article: their rows are read in a few
// statements rather than one per line. Only plain ASCII codes are asked for,
// since for them the key here finds the row the database's comparison would.
// The same read takes the columns the save's posting needs of them, so that
// the master is read once for the save (Stock::MaestroDeGrabacion).
void FrmMvFermiat::leeArticulosPasada() {
    const Ui::FlexGrid& g = *MSFlexGrid2;
    QList<QString> codigos, claves;
    codigos.reserve(g.Rows());
    claves.reserve(g.Rows());
    QSet<QString> pedidos;
    pedidos.reserve(g.Rows());
    // Each line's key is kept with the code it was made of, for the line's
    // own check to find its row by.
    std::vector<std::pair<QString, QString>> porFila(size_t(g.Rows()));
    for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
        const QString codigo = g.textoCelda(fila, ColArticulo).trimmed();
        if (codigo.isEmpty() || codigo.size() > kAnchoArticulo) continue;
        codigos.append(Utilidades::FormateaCodigo(codigo, kAnchoArticulo));
        claves.append(ModGlobal::ClaveCodigoAscii(codigos.last()));
        if (!claves.last().isEmpty()) pedidos.insert(claves.last());
        porFila[size_t(fila)] = {codigo, claves.last()};
    }
    QHash<QString, ArticuloLinea> leidos;
    leidos.reserve(codigos.size());
    QHash<QString, ArticuloCorrida> paraPosteo;
    paraPosteo.reserve(codigos.size());
    ModGlobal::LeePorCodigos(
        codigos, claves,
        QStringLiteral("SELECT a.IdArticulo, a.Descripcion, a.IdUnidad, a.PRECIO1, a.UsaSerie, a.UsaLote, ") +
            Stock::ColumnasMaestroCorrida() + QStringLiteral(" FROM V_MA_ARTICULOS a WHERE a.IdArticulo "),
        [&](Db::Recordset& rs, const QString& clave) {
            leidos.insert(clave, articuloDeFila(rs, true));
            paraPosteo.insert(clave, Stock::ArticuloCorridaDeFila(rs, 6));
        });
    // Kept only once every read succeeded: a failed read raises into the
    // cell's check, and a repeated check reads again.
    articulosPasada_ = std::move(leidos);
    clavesPasada_ = std::move(porFila);
    articulosLeidos_ = true;
    Stock::MaestroDeGrabacion::Guarda(std::move(paraPosteo), std::move(pedidos));
}

QString FrmMvFermiat::validaArticulo(Ui::TextBox& campo) {
    Ui::FlexGrid& g = *MSFlexGrid2;
    const int fila = g.Row();
    const QString codigo = recortado(textoDe(campo));
    // The status bar shows the line checked; the save's pass draws it once
    // it stops, not at every line.
    auto detalle = [&] {
        if (pasadaGrilla_)
            detallePasada_ = fila;
        else
            muestraDetalle();
    };

    // Another article than the line's own: the lots and serial numbers chosen
    // for the old one do not belong to it, nor, on a line typed by hand, the
    // origin typed for it. The same code checked again keeps them.
    if (codigo.compare(QStringView(g.textoCelda(fila, ColArticulo)).trimmed(), Qt::CaseInsensitive) != 0) {
        vacia(g, fila, {ColClavesLote, ColCantidadesLote});
        if (numeroCelda(g.textoCelda(fila, ColLinea)) <= 0) vacia(g, fila, {ColAplicable, ColOrden, ColLinea});
    }

    auto limpiaLinea = [&] {
        vacia(g, fila, {ColDescripcion, ColUnidad, ColImporte, ColTotal, ColCantidad, ColLote, ColSerie});
    };
    if (codigo.isEmpty()) {
        limpiaLinea();
        detalle();
        return {};
    }
    // Codes are stored fitted to their width; one longer than the column is no article.
    if (codigo.size() > kAnchoArticulo) {
        limpiaLinea();
        return QStringLiteral("El Código Informado no es Correcto");
    }
    ArticuloLinea art;
    const ArticuloLinea* leido = nullptr;
    if (pasadaGrilla_) {
        if (!articulosLeidos_) leeArticulosPasada();
        // The line's key as the pass made it, while the line holds that code.
        const bool mismo = size_t(fila) < clavesPasada_.size() && clavesPasada_[size_t(fila)].first == codigo;
        const QString clave = mismo ? clavesPasada_[size_t(fila)].second
                                    : ModGlobal::ClaveCodigoAscii(Utilidades::FormateaCodigo(codigo, kAnchoArticulo));
        const auto it = articulosPasada_.constFind(clave);
        if (it != articulosPasada_.constEnd()) leido = &*it;
    }
    if (!leido) {
        const QString ajustado = Utilidades::FormateaCodigo(codigo, kAnchoArticulo);
        Db::RecordsetPtr rs;
        const bool hay =
            gConexion().BuscaRegistro(QStringLiteral("V_MA_ARTICULOS"), ajustado, QStringLiteral("idarticulo"), rs, 8);
        if (!hay) {
            gConexion().CierraRecordset(rs);
            limpiaLinea();
            return QStringLiteral("El Código Informado no es Correcto");
        }
        art = articuloDeFila(*rs);
        gConexion().CierraRecordset(rs);
        leido = &art;
    }
    if (pasadaGrilla_) {
        const QString rechazo = otraUnidadODeposito(fila, leido->unidad);
        if (!rechazo.isEmpty()) return rechazo;
    }
    // The line holds the code as the article master spells it ("lamp-led-9w"
    // typed is LAMP-LED-9W), so that what is stored is what the line shows.
    if (!leido->codigo.isEmpty() && leido->codigo != codigo) {
        ponTexto(campo, leido->codigo);
        // The save's pass commits no editor: the line takes it now.
        if (pasadaGrilla_) g.setTextMatrix(fila, ColArticulo, leido->codigo);
    }
    g.setTextMatrix(fila, ColDescripcion, leido->descripcion);
    g.setTextMatrix(fila, ColUnidad, leido->unidad);
    g.setTextMatrix(fila, ColImporte, leido->precio);
    g.setTextMatrix(fila, ColSerie, leido->serie);
    g.setTextMatrix(fila, ColLote, leido->lote);

    // The line issues from the header's depot, whatever it held.
    g.setTextMatrix(fila, ColDeposito, depositoDeCabecera());
    if (enBlanco(g.textoCelda(fila, ColCantidad))) {
        g.setTextMatrix(fila, ColCantidad, QStringLiteral("1"));
        g.setTextMatrix(fila, ColTotal, g.TextMatrix(fila, ColImporte));
    } else {
        g.setTextMatrix(fila, ColTotal,
                        textoTotal(Utilidades::ValorMoneda(g.textoCelda(fila, ColImporte)) *
                                    numeroCelda(g.textoCelda(fila, ColCantidad))));
    }
    if (!pasadaGrilla_)
        g.setTextMatrix(fila, ColStock,
                        textoNumero(stockDeLinea(g.TextMatrix(fila, ColDeposito).trimmed(), codigo,
                                                 g.TextMatrix(fila, ColUnidad).trimmed())));
    detalle();
    return {};
}

QString FrmMvFermiat::textoTotal(double total) {
    if (!pasadaGrilla_) return textoNumero(total);
    // Compared bit for bit: a zero's sign is not taken for another's.
    if (!totalPasada_ || std::memcmp(&totalPasada_->first, &total, sizeof total) != 0)
        totalPasada_.emplace(total, textoNumero(total));
    return totalPasada_->second;
}

QString FrmMvFermiat::depositoDeCabecera() {
    if (depositoPasada_) return *depositoPasada_;
    const Ui::TextBox* cabecera = Campo(QStringLiteral("IdDeposito"));
    QString deposito = cabecera ? cabecera->text().trimmed() : QString();
    if (pasadaGrilla_) depositoPasada_ = deposito;
    return deposito;
}

namespace {

bool mismoCodigo(const QString& a, const QString& b, int ancho) {
    // The same text is the same code however it is fitted (a line's code
    // nearly always is).
    if (a.compare(b, Qt::CaseInsensitive) == 0) return true;
    return Utilidades::FormateaCodigo(a, ancho).compare(Utilidades::FormateaCodigo(b, ancho), Qt::CaseInsensitive) ==
           0;
}

QString lineaDeTexto(const Ui::FlexGrid& g, int fila) {
    return QStringLiteral("La línea %1 (%2) ").arg(fila).arg(g.TextMatrix(fila, ColArticulo).trimmed());
}

}  // namespace

QString FrmMvFermiat::textoOtraUnidad(int fila, const QString& unidad, const QString& unidadArticulo) const {
    return lineaDeTexto(*MSFlexGrid2, fila) +
           QStringLiteral(
               "está en la unidad %1, pero el parte se graba en la unidad del artículo, %2, "
               "y la cantidad no se convierte: informe la unidad %2 y la cantidad en %2.")
               .arg(unidad, unidadArticulo);
}

QString FrmMvFermiat::textoOtroDeposito(int fila, const QString& deposito, const QString& depositoCabecera) const {
    return lineaDeTexto(*MSFlexGrid2, fila) +
           QStringLiteral(
               "está en el depósito %1, pero el parte se graba en el depósito de la "
               "cabecera, %2: informe el depósito %2 en la línea (lo que sale de otro "
               "depósito va en otro parte).")
               .arg(deposito, depositoCabecera);
}

// The article's check puts the article's unit and the header's depot into
// the line, and the report is stored so. A unit or depot the storekeeper
// chose in the line would be replaced without a word, the quantity left as
// it is (nothing converts it between units): the save refuses such a line
// instead, so that what is stored is what the window showed. A blank cell
// is no choice, and a depot column that does not show holds no choice
// either: the line shows the header's depot.
QString FrmMvFermiat::otraUnidadODeposito(int fila, const QString& unidadArticulo) {
    Ui::FlexGrid& g = *MSFlexGrid2;
    const QString unidad = recortado(g.textoCelda(fila, ColUnidad));
    if (!unidad.isEmpty() && !mismoCodigo(unidad, unidadArticulo, kAnchoUnidad)) {
        g.setCol(ColUnidad);
        columnaRechazada_ = ColUnidad;
        return textoOtraUnidad(fila, unidad, unidadArticulo);
    }
    if (g.isColumnHidden(ColDeposito)) return {};
    const QString deposito = recortado(g.textoCelda(fila, ColDeposito));
    const QString depositoCabecera = depositoDeCabecera();
    if (!deposito.isEmpty() && !mismoCodigo(deposito, depositoCabecera, kAnchoDeposito)) {
        g.setCol(ColDeposito);
        columnaRechazada_ = ColDeposito;
        return textoOtroDeposito(fila, deposito, depositoCabecera);
    }
    return {};
}

// The lines stand in the header's depot before the save checks them. Where
// the depot shows, lines left in another one (the header's changed after
// they were typed) are named in one question that moves them all; where it
// does not show, a line shows the header's depot already, and moves without
// a word. A line kept by lot or serial number that moves has its lots chosen
// again, in the depot it now issues from (the save opens its dialog).
bool FrmMvFermiat::lineasAlDepositoDeCabecera() {
    Ui::FlexGrid& g = *MSFlexGrid2;
    const QString cabecera = depositoDeCabecera();
    if (cabecera.isEmpty()) return true;
    QList<int> otras;
    for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
        if (g.TextMatrix(fila, ColArticulo).trimmed().isEmpty()) continue;
        const QString deposito = g.TextMatrix(fila, ColDeposito).trimmed();
        if (!deposito.isEmpty() && !mismoCodigo(deposito, cabecera, kAnchoDeposito)) otras << fila;
    }
    if (otras.isEmpty()) return true;
    if (!g.isColumnHidden(ColDeposito)) {
        // Named one by one, up to a few.
        constexpr int kNombradas = 8;
        QStringList nombradas;
        for (int i = 0; i < otras.size() && i < kNombradas; ++i)
            nombradas << QStringLiteral("%1 (%2, depósito %3)")
                             .arg(otras[i])
                             .arg(g.TextMatrix(otras[i], ColArticulo).trimmed(),
                                  g.TextMatrix(otras[i], ColDeposito).trimmed());
        QString lista;
        if (otras.size() > kNombradas)
            lista = nombradas.join(QStringLiteral(", ")) + QStringLiteral(" y %1 más").arg(otras.size() - kNombradas);
        else if (nombradas.size() > 1)
            lista = nombradas.mid(0, nombradas.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") +
                    nombradas.last();
        else
            lista = nombradas.first();
        const QString pregunta =
            otras.size() == 1
                ? QStringLiteral("La línea %1 no está en el depósito de la cabecera, %2, que es en el que se graba el "
                                 "parte.\n¿Pasa la línea al depósito %2?")
                      .arg(lista, cabecera)
                : QStringLiteral("Las líneas %1 no están en el depósito de la cabecera, %2, que es en el que se graba "
                                 "el parte.\n¿Pasa esas líneas al depósito %2?")
                      .arg(lista, cabecera);
        if (Ui::MsgBox(pregunta, Ui::vbYesNo | Ui::vbQuestion, QStringLiteral("Aviso al operador...")) != Ui::vbYes) {
            HayError = true;
            senalaCelda(otras.first(), ColDeposito);
            return false;
        }
    }
    for (int fila : otras) {
        g.setTextMatrix(fila, ColDeposito, cabecera);
        g.setTextMatrix(fila, ColClavesLote, QString());
        g.setTextMatrix(fila, ColCantidadesLote, QString());
    }
    return true;
}

QString FrmMvFermiat::validaUnidad(const QString& texto) {
    if (texto.isEmpty()) return {};
    // The save's pass asks for the same few units on line after line: each
    // text is fitted and looked up once in it.
    const auto visto = pasadaGrilla_ ? unidadesPasada_.constFind(texto) : unidadesPasada_.constEnd();
    bool hay = false;
    if (visto != unidadesPasada_.constEnd()) {
        hay = *visto;
    } else {
        const QString ajustado =
            texto.size() <= kAnchoUnidad ? Utilidades::FormateaCodigo(texto, kAnchoUnidad) : QString();
        Db::RecordsetPtr rs;
        hay = !ajustado.isEmpty() &&
              gConexion().BuscaRegistro(QStringLiteral("V_TA_Unidad"), ajustado, QStringLiteral("IdUnidad"), rs, 8);
        gConexion().CierraRecordset(rs);
        if (pasadaGrilla_) unidadesPasada_.insert(texto, hay);
    }
    if (!hay) return QStringLiteral("El Codigo de Unidad Informado es Inexistente");
    // The save stores the article's unit and converts no quantity: another
    // unit is refused where it is chosen, as the save would refuse it. (The
    // save's own pass compares the line with its article itself.)
    if (pasadaGrilla_) return {};
    const int fila = MSFlexGrid2->Row();
    const QString codigo = MSFlexGrid2->TextMatrix(fila, ColArticulo).trimmed();
    if (codigo.isEmpty() || codigo.size() > kAnchoArticulo) return {};
    Db::RecordsetPtr rs;
    QString unidadArticulo;
    if (gConexion().BuscaRegistro(QStringLiteral("V_MA_ARTICULOS"), Utilidades::FormateaCodigo(codigo, kAnchoArticulo),
                                  QStringLiteral("idarticulo"), rs, 8))
        unidadArticulo = Utilidades::ValorCampoTexto(rs->Fields(QStringLiteral("IdUnidad"))).trimmed();
    gConexion().CierraRecordset(rs);
    if (unidadArticulo.isEmpty() || mismoCodigo(texto, unidadArticulo, kAnchoUnidad)) return {};
    return textoOtraUnidad(fila, texto, unidadArticulo);
}

QString FrmMvFermiat::validaDepositoLinea(const QString& texto) {
    // The report issues from the header's depot: another one typed on a line
    // is refused where it is typed, as the save would refuse it.
    if (pasadaGrilla_ || texto.isEmpty()) return {};
    const QString cabecera = depositoDeCabecera();
    if (cabecera.isEmpty() || mismoCodigo(texto, cabecera, kAnchoDeposito)) return {};
    return textoOtroDeposito(MSFlexGrid2->Row(), texto, cabecera);
}

// Quantities are read as the cell editor writes them, with the region's
// decimal separator (the editor turns both decimal keys into it), so a
// quantity with decimals is compared whole with the balance.
QString FrmMvFermiat::validaCantidad(Ui::TextBox& campo) {
    Ui::FlexGrid& g = *MSFlexGrid2;
    const int fila = g.Row();
    // A point and a comma both mark the decimals of what was typed; the cell
    // keeps it in the region's form, as every later reading of it expects.
    const Numeros::CantidadTecleada leida = Numeros::LeeCantidadTecleada(textoDe(campo));
    if (leida.excesiva) return Numeros::TextoCantidadExcesiva();
    if (!leida.esNumero || leida.valor < 0) return QStringLiteral("La cantidad debe ser mayor o igual a cero");
    QString texto = leida.texto;
    if (textoDe(campo) != texto) ponTexto(campo, texto);
    const double cantidad = leida.valor;
    if (numeroCelda(g.textoCelda(fila, ColLinea)) > 0 && numeroCelda(g.textoCelda(fila, ColAplicable)) < cantidad)
        return QStringLiteral("La Cantidad Informada supera lo Aplicable");

    // Lots and serial numbers are chosen while the line is edited. A save
    // keeps what was chosen; a line whose lots were never chosen (its dialog
    // cancelled, its quantity taken from a work order), or whose lots add up
    // to another quantity, has its dialog opened by the save, one line after
    // another, before anything is written.
    const bool serie = QStringView(g.textoCelda(fila, ColSerie)).trimmed() == QLatin1String("-1");
    const bool lote = QStringView(g.textoCelda(fila, ColLote)).trimmed() == QLatin1String("-1");
    if (lote || serie) {
        const bool pendiente =
            Grabando && ((g.TextMatrix(fila, ColClavesLote).trimmed().isEmpty() && cantidad != 0) ||
                         Lotes::SumaCantidades(g.TextMatrix(fila, ColCantidadesLote)) != Utilidades::ValorMoneda(texto));
        if (!Grabando || pendiente) {
            if (Clase().NumeroEsFraccion(texto))
                return QStringLiteral("No puede fraccionar un Articulo que Use Lote o Serie");
            // The dialog opens over the line it asks for, in view.
            if (antesDeAviso_) antesDeAviso_();
            double pedida = Utilidades::ValorMoneda(texto);
            QString deposito = g.TextMatrix(fila, ColDeposito);
            if (deposito.trimmed().isEmpty()) deposito = depositoDeCabecera();
            QString claves, cantidades;
            Clase().PideSerieLote_Salidas(g, g.TextMatrix(fila, ColArticulo), g.TextMatrix(fila, ColDescripcion),
                                          pedida, g.TextMatrix(fila, ColClavesLote),
                                          g.TextMatrix(fila, ColCantidadesLote), claves, cantidades, lote, serie, false,
                                          deposito, true);
            g.setTextMatrix(fila, ColClavesLote, claves);
            g.setTextMatrix(fila, ColCantidadesLote, cantidades);
            texto = textoNumero(pedida);
            ponTexto(campo, texto);
            g.setTextMatrix(fila, ColCantidad, texto);
        }
        // What the save would store without its lots, or with lots that add
        // up to another quantity (the dialog was cancelled), is refused by
        // name: such an article never leaves stock without them.
        if (Grabando && g.TextMatrix(fila, ColClavesLote).trimmed().isEmpty() && numeroCelda(texto) != 0) {
            const QString cuales = lote && serie ? QStringLiteral("los lotes y números de serie")
                                   : lote        ? QStringLiteral("los lotes")
                                                 : QStringLiteral("los números de serie");
            return QStringLiteral("No se eligieron ") + cuales + QStringLiteral(" de la línea ") +
                   QString::number(fila) + QStringLiteral(" (") + g.TextMatrix(fila, ColArticulo).trimmed() +
                   QStringLiteral(
                       "): vuelva a informar su cantidad y confírmela con Enter para elegirlos en la "
                       "ventana que se abre.");
        }
        const double enLotes = Lotes::SumaCantidades(g.TextMatrix(fila, ColCantidadesLote));
        if (Grabando && enLotes != Utilidades::ValorMoneda(texto))
            return QStringLiteral("La suma de las cantidades por lote y serie de la línea ") + QString::number(fila) +
                   QStringLiteral(" (") + g.TextMatrix(fila, ColArticulo).trimmed() + QStringLiteral(") es ") +
                   textoNumero(enLotes) + QStringLiteral(" y no coincide con su cantidad ") + texto +
                   QStringLiteral(": vuelva a informar la cantidad para elegir los lotes y series");
    }
    g.setTextMatrix(fila, ColTotal,
                    textoTotal(Utilidades::ValorMoneda(g.TextMatrix(fila, ColImporte)) * qAbs(numeroCelda(texto))));
    return {};
}
