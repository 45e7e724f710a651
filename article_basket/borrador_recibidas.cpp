// The basket's lines that came from the window it was filled from (the
// consumption report). Each keeps the window's number of its line; while the
// lookup is open the basket follows those lines, and when it is handed back
// it tells the window which of them it changed or removed and which lines
// are new. The window never reads the basket's grid.

#include <QEvent>
#include <QScopedValueRollback>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "article_basket/borrador_lineas.h"
#include "article_basket/receptor_borrador.h"
#include "article_lookup/frm_cons_articulos.h"
#include "common/globals.h"
#include "common/numeros.h"
#include "common/statement_builder.h"
#include "common/utilidades.h"
#include "platform/steps.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"
#include "stock_posting/stock.h"
#include "voucher_class/cls_cmn_cptes.h"

using namespace BorradorLineas;

namespace {

QString codigoDe(const QString& celda) { return Utilidades::LimpiaTexto(celda).trimmed(); }

// The code of a line's article as an insertion looks it up.
QString codigoInsertado(const QString& articulo) { return Utilidades::FormateaCodigo(articulo, 25); }

// The key under which a line's article is read with the others.
QString claveDe(const QString& articulo) { return ModGlobal::ClaveCodigoAscii(codigoInsertado(articulo)); }

bool mismoCodigo(const QString& a, const QString& b) {
    return codigoDe(a).compare(codigoDe(b), Qt::CaseInsensitive) == 0;
}

// Two quantity texts for the same number (the basket keeps four decimals of
// what it is given, in the region's form); texts that are no numbers are
// compared as texts.
bool mismaCantidad(const QString& a, const QString& b) {
    const Numeros::CantidadTecleada x = Numeros::LeeCantidadTecleada(a);
    const Numeros::CantidadTecleada y = Numeros::LeeCantidadTecleada(b);
    if (x.esNumero && y.esNumero) return std::abs(x.valor - y.valor) < 0.00005;
    return a.trimmed() == b.trimmed();
}

// Units compare as the database compares codes.
bool mismaUnidad(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool mismaLinea(const ReceptorBorrador::Linea& a, const ReceptorBorrador::Linea& b) {
    return a.articulo == b.articulo && a.unidad == b.unidad && a.cantidad == b.cantidad;
}

}  // namespace

void FrmConsArticulos::tomaApartadasIguales(Ui::FlexGrid& Grilla, const QSet<int>& guardadas) {
    QSet<int> tomadas;
    for (qsizetype i = 0; i < ListaOrigenes.size();) {
        const int origen = ListaOrigenes[i];
        int fila = -1;
        if (guardadas.contains(origen) && recibidas_.contains(origen))
            for (int r = Grilla.FixedRows(); r < Grilla.Rows() && fila < 0; ++r)
                if (!tomadas.contains(r) && !recibidas_.contains(Grilla.RowData(r)) &&
                    !codigoDe(Grilla.TextMatrix(r, ColArticulo)).isEmpty() &&
                    mismoCodigo(Grilla.TextMatrix(r, ColArticulo), ListaArticulos[i]) &&
                    mismaUnidad(Grilla.TextMatrix(r, ColUnidad), ListaUnidades.value(i)) &&
                    mismaCantidad(Grilla.TextMatrix(r, ColCantidad), ListaCantidades.value(i)))
                    fila = r;
        if (fila < 0) {
            ++i;
            continue;
        }
        tomadas.insert(fila);
        Grilla.setRowData(fila, origen);
        ListaArticulos.removeAt(i);
        ListaCantidades.removeAt(i);
        ListaUnidades.removeAt(i);
        ListaOrigenes.removeAt(i);
    }
}

void FrmConsArticulos::RecibeLineas() {
    InicializaGrids();
    recibidas_.clear();
    recibidasEnSeleccion_.clear();
    if (!Receptor) return;
    recibeTodas(Receptor->LineasParaBorrador({}), {});
}

void FrmConsArticulos::RecibeNuevas() {
    if (!Receptor) return;
    SigueAlReceptor();
    const QList<int> numeros = recibidas_.keys();
    const QSet<int> conocidas(numeros.cbegin(), numeros.cend());
    recibeTodas(Receptor->LineasParaBorrador(conocidas), conocidas);
}

void FrmConsArticulos::recibeTodas(const QList<ReceptorBorrador::Linea>& lineas, const QSet<int>& conocidas) {
    // The lines' articles are read in a few statements, not two a line;
    // a code the read cannot place, or every one when it fails, is read on
    // its own as an insertion reads it.
    QList<QString> codigos;
    codigos.reserve(lineas.size());
    for (const ReceptorBorrador::Linea& linea : lineas)
        if (!conocidas.contains(linea.origen)) codigos << codigoInsertado(linea.articulo);
    QHash<QString, ArticuloCesta> leidos;
    leidos.reserve(codigos.size());
    try {
        ModGlobal::LeePorCodigos(
            codigos,
            QStringLiteral("SELECT ") + ColumnasCesta +
                QStringLiteral(" FROM V_MA_ARTICULOS with(nolock) WHERE IDARTICULO "),
            [&, lugares = std::optional<LugaresCesta>()](Db::Recordset& rs, const QString& clave) mutable {
                // Every read selects the same fields.
                if (!lugares) lugares = lugaresCesta(rs);
                leidos.insert(clave, articuloCesta(rs, *lugares));
            });
    } catch (const std::exception&) {
        leidos.clear();
    }
    // Fitting the columns measures every cell of the basket, and the detail
    // of an article reads several tables: done at every line, a long report
    // would cost the square of its lines, and the detail of lines nobody
    // sees.
    detallePendiente_.reset();
    const ReceptorBorrador::Linea* ultima = nullptr;
    {
        const QScopedValueRollback<bool> recibiendo(recibiendo_, true);
        // The cursor moves for the last line only: going through every row
        // on the way would scroll and repaint the basket for nothing.
        qsizetype ultimaRecibida = -1;
        for (qsizetype i = 0; i < lineas.size(); ++i)
            if (!conocidas.contains(lineas[i].origen)) ultimaRecibida = i;
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            const ReceptorBorrador::Linea& linea = lineas[i];
            if (conocidas.contains(linea.origen)) continue;
            ultima = recibeLinea(linea, leidos, i == ultimaRecibida) ? &linea : nullptr;
        }
    }
    // The quantity panel and the editor hold what the last line left in them.
    if (ultima) {
        TxtCantidad->setText(ultima->cantidad);
        TxtUnidad->setText(ultima->unidad);
        txtEdit2->setText(leidos.value(claveDe(ultima->articulo)).codigo);
    }
    if (detallePendiente_) MuestraDatosArticulo(*std::exchange(detallePendiente_, std::nullopt));
    if (txtEdit2->isHidden()) Steps::runSkipping({[&] { AjustaColumnasBorrador(); }});
}

bool FrmConsArticulos::recibeLinea(const ReceptorBorrador::Linea& linea, const QHash<QString, ArticuloCesta>& leidos,
                                   bool mueve) {
    Ui::FlexGrid& cesta = *MSFlexGrid2;
    const int antes = cesta.Rows();
    const auto leido = leidos.constFind(claveDe(linea.articulo));
    const bool deLeidos = leido != leidos.constEnd();
    if (deLeidos) {
        // As an insertion writes it, the quantity and unit as the panel's
        // boxes would hand them over.
        const QString cantidad =
            Numeros::TextoPorDefecto(Utilidades::ValorNumerico(linea.cantidad.left(TxtCantidad->maxLength())));
        // Moving the cursor lets the grid close an open editor into its cell.
        mueve = mueve || !txtEdit2->isHidden();
        int fila = cesta.Rows() - 1;
        if (mueve) cesta.setRow(fila);
        if (!cesta.TextMatrix(fila, ColArticulo).isEmpty()) {
            cesta.setRows(cesta.Rows() + 1);
            fila = cesta.Rows() - 1;
            if (mueve) cesta.setRow(fila);
        }
        escribeArticulo(fila, *leido, cantidad, linea.unidad.left(TxtUnidad->maxLength()));
        cesta.setRows(cesta.Rows() + 1);
    } else {
        TxtCantidad->setText(linea.cantidad);
        TxtUnidad->setText(linea.unidad);
        Insertar(linea.articulo);
    }
    // The line just written (an unknown code writes none) keeps the number
    // of the line it came from.
    if (cesta.Rows() <= antes || linea.origen <= 0) return deLeidos;
    const int fila = cesta.Rows() - 2;
    cesta.setRowData(fila, linea.origen);
    recibidas_.insert(linea.origen, {linea, cesta.TextMatrix(fila, ColArticulo), cesta.TextMatrix(fila, ColCantidad)});
    return deLeidos;
}

QHash<int, int> FrmConsArticulos::filasRecibidas() const {
    const Ui::FlexGrid& g = *MSFlexGrid2;
    QHash<int, int> filas;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const int numero = g.RowData(r);
        if (numero > 0 && recibidas_.contains(numero) && !filas.contains(numero)) filas.insert(numero, r);
    }
    return filas;
}

bool FrmConsArticulos::escribeRecibida(int fila, const ReceptorBorrador::Linea& linea) {
    Ui::FlexGrid& g = *MSFlexGrid2;
    // The quantity as an insertion writes it.
    const QString cantidad = Numeros::TextoPorDefecto(Utilidades::ValorNumerico(linea.cantidad));
    if (fila >= 0 && !g.TextMatrix(fila, ColArticulo).trimmed().isEmpty() &&
        mismoCodigo(g.TextMatrix(fila, ColArticulo), linea.articulo)) {
        g.setTextMatrix(fila, ColCantidad, cantidad);
        g.setTextMatrix(fila, ColUnidad, linea.unidad);
    } else {
        // Another article: the line is written anew from the article master.
        Db::RecordsetPtr rs;
        gConexion().AbreRecordset(QStringLiteral("SELECT * FROM V_MA_ARTICULOS with(nolock) WHERE IDARTICULO = ") +
                                      ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(codigoDe(linea.articulo), 25)),
                                  rs);
        const bool hay = !rs->Eof();
        if (hay) {
            if (fila < 0) {
                fila = g.Rows() - 1;
                if (!g.TextMatrix(fila, ColArticulo).isEmpty()) {
                    g.setRows(g.Rows() + 1);
                    fila = g.Rows() - 1;
                }
            } else {
                for (int c = 0; c < g.Cols(); ++c) g.setTextMatrix(fila, c, QString());
            }
            escribeArticulo(fila, articuloCesta(*rs), cantidad, linea.unidad);
        }
        gConexion().CierraRecordset(rs);
        if (!hay) return false;
    }
    g.setRowData(fila, linea.origen);
    recibidas_.insert(linea.origen, {linea, g.TextMatrix(fila, ColArticulo), g.TextMatrix(fila, ColCantidad)});
    // The basket still ends with its empty line.
    if (!g.TextMatrix(g.Rows() - 1, ColArticulo).trimmed().isEmpty()) g.setRows(g.Rows() + 1);
    return true;
}

void FrmConsArticulos::quitaFilas(QList<int> filas) {
    if (filas.isEmpty()) return;
    Ui::FlexGrid& g = *MSFlexGrid2;
    std::sort(filas.begin(), filas.end(), std::greater<int>());
    filas.erase(std::unique(filas.begin(), filas.end()), filas.end());
    // An edit open on a row that goes goes with it; one open on a row that
    // stays goes into its cell first, before the rows above it move.
    if (!txtEdit2->isHidden()) {
        if (filas.contains(g.Row()))
            txtEdit2->hide();
        else if (filas.last() < g.Row())
            confirmaEditor(g.Row(), g.Col());
    }
    for (int fila : filas) ClsCmnCptes::QuitarFila(g, fila);
    if (!g.TextMatrix(g.Rows() - 1, ColArticulo).trimmed().isEmpty()) g.setRows(g.Rows() + 1);
}

void FrmConsArticulos::SigueAlReceptor() {
    if (!Receptor || recibidas_.isEmpty()) return;
    QHash<int, ReceptorBorrador::Linea> enVentana;
    for (const ReceptorBorrador::Linea& linea : Receptor->LineasNumeradas())
        if (!enVentana.contains(linea.origen)) enVentana.insert(linea.origen, linea);
    const QHash<int, int> filas = filasRecibidas();
    Ui::FlexGrid& g = *MSFlexGrid2;
    QList<int> numeros = recibidas_.keys();
    std::sort(numeros.begin(), numeros.end());
    QList<int> quitar;
    for (int numero : numeros) {
        const int fila = filas.value(numero, -1);
        const auto linea = enVentana.constFind(numero);
        if (linea != enVentana.constEnd() && mismaLinea(*linea, recibidas_.value(numero).enVentana)) continue;
        // The window changed the line since: what the basket did to it
        // before gives way, an edit still open on it too.
        if (fila >= 0 && fila == g.Row() && !txtEdit2->isHidden()) txtEdit2->hide();
        // A line gone from the window, or one the basket cannot show (its
        // code names no article), is let go: the window keeps it as it is.
        if (linea == enVentana.constEnd() || !escribeRecibida(fila, *linea)) {
            if (fila >= 0) quitar.append(fila);
            recibidas_.remove(numero);
        }
    }
    quitaFilas(quitar);
}

void FrmConsArticulos::SueltaRecibidas() {
    if (recibidas_.isEmpty()) return;
    Ui::FlexGrid& g = *MSFlexGrid2;
    // An edit open in the basket goes into its cell first, as a move of the
    // basket's cursor puts it there.
    confirmaEditor(g.Row(), g.Col());
    QList<int> quitar;
    const QHash<int, int> filas = filasRecibidas();
    for (auto it = filas.cbegin(); it != filas.cend(); ++it) {
        if (mismoCodigo(g.TextMatrix(it.value(), ColArticulo), recibidas_.value(it.key()).codigo))
            quitar.append(it.value());
        else
            g.setRowData(it.value(), 0);
    }
    recibidas_.clear();
    recibidasEnSeleccion_.clear();
    quitaFilas(quitar);
}

DevolucionBorrador FrmConsArticulos::Devolucion(QList<SinEquivalencia>* sinEquivalencia) {
    Ui::FlexGrid& g = *MSFlexGrid2;
    confirmaEditor(g.Row(), g.Col());
    SigueAlReceptor();
    DevolucionBorrador devolucion;
    QSet<int> vistas;
    QHash<QString, QString> unidadesPropias;
    // The quantity of a line in the unit the window keeps it in (the
    // article's own unit, for a line the window types anew): the same number
    // when the units are one, else through the article's equivalences.
    const auto enUnidadDeVentana = [&](int fila, const QString& codigo, QString destino, QString& cantidad) {
        const QString unidad = g.TextMatrix(fila, ColUnidad).trimmed();
        if (unidad.isEmpty()) return;
        if (destino.trimmed().isEmpty()) {
            const QString clave = codigo.toUpper();
            if (!unidadesPropias.contains(clave)) {
                QString propia;
                // An article the master no longer holds keeps its quantity:
                // the window refuses its code.
                Db::RecordsetPtr rs;
                gConexion().AbreRecordset(QStringLiteral("SELECT IDUNIDAD FROM V_MA_ARTICULOS WHERE IDARTICULO = ") +
                                              ModGlobal::LiteralTexto(Utilidades::FormateaCodigo(codigo, 25)),
                                          rs);
                if (!rs->Eof())
                    propia = Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs->Fields(QStringLiteral("IDUNIDAD"))))
                                 .trimmed();
                gConexion().CierraRecordset(rs);
                unidadesPropias.insert(clave, propia);
            }
            destino = unidadesPropias.value(clave);
        }
        if (destino.trimmed().isEmpty() || mismaUnidad(unidad, destino)) return;
        const Numeros::CantidadTecleada leida = Numeros::LeeCantidadTecleada(cantidad);
        const std::optional<double> convertida =
            leida.esNumero ? Stock::CantidadEnOtraUnidad(codigo, unidad, leida.valor, destino.trimmed()) : std::nullopt;
        if (convertida)
            cantidad = Numeros::TextoPorDefecto(*convertida);
        else if (sinEquivalencia)
            sinEquivalencia->append({fila, codigo, unidad, destino.trimmed()});
    };
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const QString codigo = codigoDe(g.TextMatrix(r, ColArticulo));
        if (codigo.isEmpty()) continue;
        QString cantidad = Utilidades::LimpiaTexto(g.TextMatrix(r, ColCantidad));
        const int numero = g.RowData(r);
        const auto recibida = recibidas_.constFind(numero);
        if (numero <= 0 || recibida == recibidas_.constEnd() || vistas.contains(numero)) {
            enUnidadDeVentana(r, codigo, QString(), cantidad);
            devolucion.lineas.append({codigo, cantidad, 0, DevolucionBorrador::Cambio::Ninguno});
            continue;
        }
        vistas.insert(numero);
        DevolucionBorrador::Cambio cambio = DevolucionBorrador::Cambio::Ninguno;
        // A line of the window counted in another unit in the basket has
        // another quantity in the window's unit.
        if (!mismoCodigo(codigo, recibida->codigo))
            cambio = DevolucionBorrador::Cambio::Articulo;
        else if (!mismaCantidad(g.TextMatrix(r, ColCantidad), recibida->cantidad) ||
                 !mismaUnidad(g.TextMatrix(r, ColUnidad), recibida->enVentana.unidad))
            cambio = DevolucionBorrador::Cambio::Cantidad;
        if (cambio != DevolucionBorrador::Cambio::Ninguno)
            enUnidadDeVentana(r, codigo,
                              cambio == DevolucionBorrador::Cambio::Cantidad ? recibida->enVentana.unidad : QString(),
                              cantidad);
        devolucion.lineas.append({codigo, cantidad, numero, cambio});
    }
    for (auto it = recibidas_.cbegin(); it != recibidas_.cend(); ++it)
        if (!vistas.contains(it.key())) devolucion.quitadas.append(it.key());
    std::sort(devolucion.quitadas.begin(), devolucion.quitadas.end());
    return devolucion;
}

void FrmConsArticulos::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Coming back to the lookup, the basket shows what the window did to its
    // lines meanwhile: a change made in the basket from now on is the later.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !aceptando_) SigueAlReceptor();
}
